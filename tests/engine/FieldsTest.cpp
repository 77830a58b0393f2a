/*
 * Exercises the field tables, in which a record lists its members once in DescribeFields and the
 * engine reads, writes, copies, visits and remaps the record from that list. The small records
 * declared between the tests are fixtures, each shaped to bring out one behaviour, with Outer
 * covering the kinds of value. Most reading tests pass JSON text through ReadErrors, which parses
 * it, fills an Outer and hands back the messages gathered in a ReadContext. Expected messages are
 * compared word for word, so a change of wording in the engine shows up here. Later tests call the
 * engine directly, for round trips, paths, inheritance and object handles.
 */
#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Fields.h"
#include "engine/SceneObject.h"

#include "support/TempDir.h"

namespace fieldstest {

// Travels as a number: 2 reads as Happy, while the text "Calm" is refused and 5 falls outside the
// range declared below.
enum class Mood : std::int32_t { Calm = 0, Angry = 1, Happy = 2 };
enum class Shape { Round, Square };
enum class Loose { A = 0, B = 5 };  // neither a range nor names: any integer goes

}  // namespace fieldstest

// The specialisations stand outside fieldstest because a template of engine can only be
// specialised from a namespace that encloses it. They must also come before the records whose
// tables use these enumerations.
template <>
struct engine::EnumRange<fieldstest::Mood> {
  static constexpr auto First = fieldstest::Mood::Calm;
  static constexpr auto Last = fieldstest::Mood::Happy;
};
// The names follow the order of the enumerators: "Square" at index 1 is Shape::Square, whose value
// is 1. The same order appears in the message for an unknown name.
template <>
struct engine::EnumNames<fieldstest::Shape> {
  static constexpr std::string_view Names[] = {"Round", "Square"};
};

namespace fieldstest {

using engine::Json;

// The nested record. It sits in Outer both alone and in a vector, so paths such as inners[1] and
// single can be told apart, and Holder borrows two of its members.
struct Inner {
  int count = 0;
  float speed = 1.f;
  std::vector<int> ids;
  engine::TemplateRef ref;

  static void DescribeFields(engine::FieldTable<Inner>& t) {
    t.Add("count", &Inner::count);
    t.Add("speed", &Inner::speed);
    t.Add("ids", &Inner::ids);
    t.Add("ref", &Inner::ref);
  }
};

// Members start from recognisable defaults, so a test can tell a value that was read from one that
// was left alone.
struct Outer {
  std::string name = "default";
  bool flag = false;
  int percent = 0;
  Mood mood = Mood::Calm;
  Shape shape = Shape::Round;
  Loose loose = Loose::A;
  std::vector<Inner> inners;
  Inner single;
  std::optional<int> maybe;
  engine::Color color = engine::Color::White();
  glm::vec3 pos{0.f};
  engine::Curve curve;
  engine::TemplateRef ref;
  char letter = 'A';
  std::uint8_t small = 0;
  // Left out of DescribeFields on purpose: the copy test relies on the table not knowing it.
  int notListed = 0;

  // The order of these calls is behaviour, not style. Written keys follow it, and so do visits:
  // inners, then single, then ref. The round trip expects "name" first and "small" last, so a
  // field added at either end changes that test.
  static void DescribeFields(engine::FieldTable<Outer>& t) {
    t.Add("name", &Outer::name);
    t.Add("flag", &Outer::flag);
    // Both ends are allowed: 100 would pass and 101 is refused. The limit for "small" needs no
    // such call, as it comes from the type, 0 to 255.
    t.Add("percent", &Outer::percent).Range(0, 100);
    t.Add("mood", &Outer::mood);
    t.Add("shape", &Outer::shape);
    t.Add("loose", &Outer::loose);
    t.Add("inners", &Outer::inners);
    t.Add("single", &Outer::single);
    t.Add("maybe", &Outer::maybe);
    t.Add("color", &Outer::color);
    t.Add("pos", &Outer::pos);
    t.Add("curve", &Outer::curve);
    t.Add("ref", &Outer::ref);
    t.Add("letter", &Outer::letter);
    t.Add("small", &Outer::small);
  }
};

// Parsing and reading share one context, so the result holds the messages of whichever step
// failed; text that does not parse leaves the record untouched. The list is returned by value
// because the context ends with the function, and the record is the caller's so that partly read
// values can be examined.
std::vector<std::string> ReadErrors(const std::string& text, Outer& outer) {
  engine::ReadContext context("f.json");
  Json json;
  if (engine::ParseJson(text, json, context)) engine::ReadRecord(json, outer, context);
  return context.Errors();
}

TEST(Fields, ReadsEveryKindOfValue) {
  Outer outer;
  const auto errors = ReadErrors(R"({
    "name": "agent", "flag": true, "mood": 2, "shape": "Square", "loose": 5,
    "inners": [{"count": 3}, {"speed": 2.5, "ids": [4, 5], "ref": "Obstacles/Lasers/1"}],
    "single": {"count": 7}, "maybe": 9, "color": "#FF000080", "pos": [1, 2, 3],
    "curve": {"keys": [[0, 1], [2, 3, 0.5, -0.5]]}, "ref": null, "letter": "Z", "small": 255,
    "percent": 3.0
  })",
                                 outer);
  // The message is built only when the assertion fails, so front() is not called on the empty list
  // of a good read.
  ASSERT_TRUE(errors.empty()) << errors.front();
  EXPECT_EQ(outer.name, "agent");
  EXPECT_TRUE(outer.flag);
  EXPECT_EQ(outer.percent, 3);  // a whole number written with a fraction part is accepted
  EXPECT_EQ(outer.mood, Mood::Happy);
  EXPECT_EQ(outer.shape, Shape::Square);
  EXPECT_EQ(outer.loose, Loose::B);
  ASSERT_EQ(outer.inners.size(), 2u);
  EXPECT_EQ(outer.inners[0].count, 3);
  EXPECT_EQ(outer.inners[0].speed, 1.f);  // left out: default
  EXPECT_EQ(outer.inners[1].speed, 2.5f);
  EXPECT_EQ(outer.inners[1].ids, (std::vector<int>{4, 5}));
  EXPECT_EQ(outer.inners[1].ref.path, "Obstacles/Lasers/1");
  EXPECT_EQ(outer.single.count, 7);
  EXPECT_EQ(outer.maybe, 9);
  EXPECT_FLOAT_EQ(outer.color.r, 1.f);
  EXPECT_FLOAT_EQ(outer.color.g, 0.f);
  // The last hex pair is alpha: 80 is 128, and 128 / 255 is about 0.502.
  EXPECT_NEAR(outer.color.a, 128.f / 255.f, 1e-6f);
  EXPECT_EQ(outer.pos, glm::vec3(1.f, 2.f, 3.f));
  ASSERT_EQ(outer.curve.Keys().size(), 2u);
  // A key of four numbers is time, value, in tangent, out tangent, so -0.5 is the last one.
  EXPECT_EQ(outer.curve.Keys()[1].outTangent, -0.5f);
  EXPECT_EQ(outer.curve.Length(), 2.f);
  EXPECT_TRUE(outer.ref.Empty());
  EXPECT_EQ(outer.letter, 'Z');
  EXPECT_EQ(outer.small, 255);
}

TEST(Fields, AbsentFieldsKeepTheirValues) {
  Outer outer;
  // Set to something other than the defaults, since a read that reset absent fields would
  // otherwise look the same as one that kept them.
  outer.name = "kept";
  outer.inners.resize(2);
  ASSERT_TRUE(ReadErrors(R"({"flag": true})", outer).empty());
  EXPECT_EQ(outer.name, "kept");
  EXPECT_EQ(outer.inners.size(), 2u);
  EXPECT_TRUE(outer.flag);
}

TEST(Fields, ColoursComeAsHexOrComponents) {
  struct Case {
    const char* json;
    engine::Color expected;
  };
  // The hex strings carry their own quotes because each entry is pasted in as a raw JSON value.
  // Without an alpha part, in either form, alpha is 1; hex digits may be of either case.
  const Case cases[] = {
      {R"("#ff8000")", {1.f, 128.f / 255.f, 0.f, 1.f}},
      {R"("#00000000")", {0.f, 0.f, 0.f, 0.f}},
      {"[0.5, 0.25, 1]", {0.5f, 0.25f, 1.f, 1.f}},
      {"[0, 0, 0, 0.5]", {0.f, 0.f, 0.f, 0.5f}},
  };
  for (const Case& c : cases) {
    Outer outer;
    const auto errors = ReadErrors(std::string(R"({"color": )") + c.json + "}", outer);
    ASSERT_TRUE(errors.empty()) << c.json << ": " << errors.front();
    EXPECT_NEAR(outer.color.r, c.expected.r, 1e-6f) << c.json;
    EXPECT_NEAR(outer.color.g, c.expected.g, 1e-6f) << c.json;
    EXPECT_NEAR(outer.color.b, c.expected.b, 1e-6f) << c.json;
    EXPECT_NEAR(outer.color.a, c.expected.a, 1e-6f) << c.json;
  }
}

// Every message names the file, the record path and the field, then says what is wrong.
TEST(Fields, ErrorsNameTheFileThePathAndTheField) {
  struct Case {
    const char* json;
    const char* error;
  };
  // An element of a list of records belongs to the record path, as in inners[1], while an element
  // of a plain list belongs to the field, as in "ids[1]".
  const Case cases[] = {
      {R"({"inners": [{}, {"speed": "fast"}]})",
       R"(f.json: inners[1]: field "speed": expected a number, got a string)"},
      {R"({"single": {"ids": [1, "x"]}})",
       R"(f.json: single: field "ids[1]": expected a number, got a string)"},
      {R"({"bogus": 1})", R"(f.json: unknown field "bogus")"},
      {R"({"inners": [{"bogus": 1}]})", R"(f.json: inners[0]: unknown field "bogus")"},
      {R"({"percent": 101})", R"(f.json: field "percent": 101 is out of range (0 to 100))"},
      {R"({"percent": 2.5})", R"(f.json: field "percent": expected a whole number, got 2.5)"},
      {R"({"small": 300})", R"(f.json: field "small": 300 is out of range (0 to 255))"},
      {R"({"small": -1})", R"(f.json: field "small": -1 is out of range (0 to 255))"},
      {R"({"mood": 5})", R"(f.json: field "mood": 5 is not a value of this enumeration (0 to 2))"},
      {R"({"mood": "Calm"})", R"(f.json: field "mood": expected a number, got a string)"},
      {R"({"shape": "Oval"})",
       R"(f.json: field "shape": unknown value "Oval" (one of Round, Square))"},
      {R"({"flag": 1})", R"(f.json: field "flag": expected a boolean, got a number)"},
      {R"({"name": null})", R"(f.json: field "name": expected a string, got null)"},
      {R"({"color": "#12345"})",
       R"(f.json: field "color": "#12345" is not a colour ("#RRGGBB" or "#RRGGBBAA"))"},
      {R"({"color": "#GG0000"})",
       R"(f.json: field "color": "#GG0000" is not a colour ("#RRGGBB" or "#RRGGBBAA"))"},
      {R"({"color": [1, 0, 2]})",
       R"(f.json: field "color": colour component 2 is 2, outside 0 to 1)"},
      {R"({"pos": [1, 2]})",
       R"(f.json: field "pos": expected an array of 3 numbers, got 2 elements)"},
      {R"({"pos": [1, 2, "3"]})",
       R"(f.json: field "pos": element 2: expected a number, got a string)"},
      {R"({"curve": {"keys": [[1, 0], [0, 1]]}})",
       R"(f.json: field "curve": key 1: time 0 is before the previous key's time 1)"},
      {R"({"curve": {"keys": [[1]]}})",
       R"(f.json: field "curve": key 0: expected [time, value] or [time, value, inTangent, outTangent], got 1 numbers)"},
      {R"({"curve": {"points": []}})", R"(f.json: field "curve": unknown curve field "points")"},
      {R"({"ref": 5})",
       R"(f.json: field "ref": expected a resource path (a string) or null, got a number)"},
      {R"({"letter": "AB"})", R"(f.json: field "letter": expected one character, got "AB")"},
      {R"({"inners": {}})", R"(f.json: field "inners": expected an array, got an object)"},
      {R"({"single": []})", R"(f.json: field "single": expected an object, got an array)"},
      {R"([])", R"(f.json: expected an object, got an array)"},
  };
  for (const Case& c : cases) {
    Outer outer;
    const auto errors = ReadErrors(c.json, outer);
    // Exactly one message: a bad value must not set off further errors. The check also has to stop
    // the test here, because front() needs an element.
    ASSERT_EQ(errors.size(), 1u) << c.json;
    EXPECT_EQ(errors.front(), c.error) << c.json;
  }
}

TEST(Fields, OneReadListsEveryError) {
  Outer outer;
  const auto errors = ReadErrors(
      R"({"flag": "yes", "inners": [{"count": "x"}, {"count": 1, "speed": []}], "zzz": 0})", outer);
  // One message for "flag", one for each element of inners, and one for the unknown key.
  ASSERT_EQ(errors.size(), 4u);
  EXPECT_EQ(errors[0], R"(f.json: field "flag": expected a boolean, got a string)");
  EXPECT_EQ(errors[1], R"(f.json: inners[0]: field "count": expected a number, got a string)");
  EXPECT_EQ(errors[2], R"(f.json: inners[1]: field "speed": expected a number, got an array)");
  EXPECT_EQ(errors[3], R"(f.json: unknown field "zzz")");
  // The good values around the errors are read.
  EXPECT_EQ(outer.inners.size(), 2u);
  // This element also had a bad speed, so one failed field does not cost its neighbours in the
  // same record.
  EXPECT_EQ(outer.inners[1].count, 1);
}

TEST(Fields, BrokenAndMissingFilesAreReported) {
  engine::ReadContext syntax("bad.json");
  Json json;
  EXPECT_FALSE(engine::ParseJson(R"({"a": 1,})", json, syntax));
  ASSERT_EQ(syntax.ErrorCount(), 1u);
  // rfind with position 0 can match only at the start, which makes this a prefix test. The rest of
  // the message is the JSON parser's own detail and is left unchecked.
  EXPECT_EQ(syntax.Errors()[0].rfind("bad.json: not valid JSON: parse error at line 1", 0), 0u)
      << syntax.Errors()[0];

  // A fresh directory, so the file is certain not to exist.
  testsupport::TempDir dir;
  const std::string missing = dir / "missing.json";
  engine::ReadContext file(missing);
  EXPECT_FALSE(engine::ReadJsonFile(missing, json, file));
  ASSERT_EQ(file.ErrorCount(), 1u);
  EXPECT_EQ(file.Errors()[0], missing + ": does not exist");
}

TEST(Fields, WrittenRecordsReadBackTheSame) {
  Outer outer;
  outer.name = "x";
  outer.flag = true;
  outer.percent = 42;
  outer.mood = Mood::Angry;
  outer.shape = Shape::Square;
  // Braces fill Inner in member order: count, speed, ids, ref. Reordering its members breaks this
  // line and the one in the visitor test.
  outer.inners = {Inner{1, 2.f, {3}, {"A/b"}}, Inner{}};
  outer.maybe = 4;
  // 0.25 is 63.75 parts of 255, not a whole byte, so a colour written as hex would not come back
  // exactly.
  outer.color = {0.25f, 0.5f, 0.75f, 1.f};
  outer.pos = {1.f, -2.f, 3.5f};
  outer.curve = engine::Curve({{0.f, 1.f, 0.f, 2.f}, {1.f, 3.f, 2.f, 0.f}});
  outer.ref = {"Skins/Agent"};
  outer.letter = 'q';
  outer.small = 7;

  const Json written = engine::WriteRecord(outer);
  // Keys in declaration order; enumerations with names by name, others as numbers.
  std::vector<std::string> keys;
  // Sorted keys would begin with "color" but would also end with "small", so it is the check of
  // the first key that proves declaration order.
  for (auto it = written.begin(); it != written.end(); ++it) keys.push_back(it.key());
  // Fields still at their defaults are written too, so the counts agree.
  ASSERT_EQ(keys.size(), engine::FieldTable<Outer>::Of().Size());
  EXPECT_EQ(keys.front(), "name");
  EXPECT_EQ(keys.back(), "small");
  EXPECT_EQ(written["shape"], "Square");
  EXPECT_EQ(written["mood"], 1);
  EXPECT_EQ(written["maybe"], 4);
  EXPECT_TRUE(Outer{}.ref.Empty());
  // An empty reference is written as null, the form the reader accepts for it, rather than being
  // dropped.
  EXPECT_TRUE(engine::WriteRecord(Outer{})["ref"].is_null());

  Outer back;
  engine::ReadContext context("round.json");
  ASSERT_TRUE(engine::ReadRecord(written, back, context));
  EXPECT_EQ(back.name, outer.name);
  EXPECT_EQ(back.percent, outer.percent);
  EXPECT_EQ(back.mood, outer.mood);
  EXPECT_EQ(back.shape, outer.shape);
  ASSERT_EQ(back.inners.size(), 2u);
  EXPECT_EQ(back.inners[0].ids, outer.inners[0].ids);
  EXPECT_EQ(back.inners[0].ref, outer.inners[0].ref);
  EXPECT_EQ(back.maybe, outer.maybe);
  EXPECT_EQ(back.color, outer.color);
  EXPECT_EQ(back.pos, outer.pos);
  EXPECT_EQ(back.curve, outer.curve);
  EXPECT_EQ(back.ref, outer.ref);
  EXPECT_EQ(back.letter, outer.letter);
  EXPECT_EQ(back.small, outer.small);
  // Writing again covers what the lines above do not compare singly, such as flag, loose, single
  // and the second inner record.
  EXPECT_EQ(engine::WriteRecord(back), written);
}

TEST(Fields, CopyFieldsCopiesTheListedFieldsOnly) {
  Outer from;
  from.name = "from";
  from.inners.resize(3);
  from.notListed = 5;
  Outer to;
  engine::CopyFields(from, to);
  EXPECT_EQ(to.name, "from");
  EXPECT_EQ(to.inners.size(), 3u);
  EXPECT_EQ(to.notListed, 0);
}

TEST(Fields, VisitorReachesNestedValuesWithTheirPaths) {
  Outer outer;
  outer.ref = {"Top"};
  outer.inners = {Inner{}, Inner{0, 1.f, {}, {"Second"}}};
  outer.single.ref = {"Single"};
  engine::FieldVisitor visitor(true);
  std::vector<std::string> seen;
  // The handler asks the visitor for its path during the call, while the scopes around the value
  // are still open. It notes the path before adding the mark, so the list below shows the old
  // values.
  visitor.On<engine::TemplateRef>([&](engine::TemplateRef& ref) {
    seen.push_back(visitor.Path().Describe() + " = " + ref.path);
    ref.path += "!";  // values are handed over by reference
  });
  int records = 0;
  // Two in the vector and one alone make 3. Handling a record does not stop the visit from going
  // on to the references inside it.
  visitor.On<Inner>([&](Inner&) { ++records; });
  engine::VisitRecord(outer, visitor);
  // Table order, not the order of assignment above: ref was set first but comes last. The first
  // entry ends in nothing because empty references are visited as well.
  EXPECT_EQ(seen, (std::vector<std::string>{
                      R"(inners[0]: field "ref" = )", R"(inners[1]: field "ref" = Second)",
                      R"(single: field "ref" = Single)", R"(field "ref" = Top)"}));
  EXPECT_EQ(records, 3);
  EXPECT_EQ(outer.ref.path, "Top!");
  EXPECT_EQ(outer.inners[1].ref.path, "Second!");
  EXPECT_TRUE(visitor.Path().Describe().empty());  // scopes put the path back
}

// Two different members under one name, which would leave a key in the file ambiguous.
struct Duplicate {
  int a = 0;
  int b = 0;
  static void DescribeFields(engine::FieldTable<Duplicate>& t) {
    t.Add("a", &Duplicate::a);
    t.Add("a", &Duplicate::b);
  }
};

// A numeric range on text, which has no meaning for the field's type.
struct RangedText {
  std::string text;
  static void DescribeFields(engine::FieldTable<RangedText>& t) {
    t.Add("text", &RangedText::text).Range(0, 1);
  }
};

// The table is checked when Of() is called, and a mistake throws std::logic_error instead of
// joining a read's error list: it lies in the code, not in the data. The table belongs to its
// type, so each mistake gets a record of its own.
TEST(Fields, MistakesInADescriptionAreFoundOnFirstUse) {
  EXPECT_THROW(engine::FieldTable<Duplicate>::Of(), std::logic_error);
  EXPECT_THROW(engine::FieldTable<RangedText>::Of(), std::logic_error);
}

struct Base {
  int level = 1;
  static void DescribeFields(engine::FieldTable<Base>& t) { t.Add("level", &Base::level); }
};
struct Derived : Base {
  float extra = 0.f;
  static void DescribeFields(engine::FieldTable<Derived>& t) {
    // Called before Add, so that "level" comes ahead of "extra" in the table and in the written
    // text.
    t.Inherit<Base>();
    t.Add("extra", &Derived::extra);
  }
};

TEST(Fields, DerivedRecordsListTheirBaseFieldsFirst) {
  const auto& table = engine::FieldTable<Derived>::Of();
  ASSERT_EQ(table.Size(), 2u);
  EXPECT_EQ(table.Fields()[0]->Name(), "level");
  Derived derived;
  engine::ReadContext context("d.json");
  ASSERT_TRUE(engine::ReadRecord(Json::parse(R"({"level": 4, "extra": 0.5})"), derived, context));
  EXPECT_EQ(derived.level, 4);
  EXPECT_EQ(derived.extra, 0.5f);
  // Comparing the whole text checks order as well as values; 0.5 is exact in binary, so it prints
  // without stray digits.
  EXPECT_EQ(engine::WriteRecord(derived).dump(), R"({"level":4,"extra":0.5})");
}

// A record that keeps its authored values in one member, like the scene providers.
struct Holder {
  Inner value;
  std::array<int, 3> triple{};
  static void DescribeFields(engine::FieldTable<Holder>& t) {
    // Two member pointers lead through value to its count. The key sits at the top level of the
    // JSON, with no "value" object around it, and the members of Inner not named here are neither
    // read nor written.
    t.Add("count", &Holder::value, &Inner::count);
    t.Add("ref", &Holder::value, &Inner::ref);
    t.Add("triple", &Holder::triple);
  }
};

TEST(Fields, NestedMembersAndFixedArraysAreFieldsOfTheirOwn) {
  Holder holder;
  engine::ReadContext context("h.json");
  ASSERT_TRUE(engine::ReadRecord(Json::parse(R"({"count": 4, "ref": "A/1", "triple": [1, 2, 3]})"),
                                 holder, context));
  EXPECT_EQ(holder.value.count, 4);
  EXPECT_EQ(holder.value.ref.path, "A/1");
  EXPECT_EQ(holder.triple, (std::array<int, 3>{1, 2, 3}));
  EXPECT_EQ(engine::WriteRecord(holder).dump(), R"({"count":4,"ref":"A/1","triple":[1,2,3]})");

  engine::FieldVisitor visitor(true);
  std::string seen;
  visitor.On<engine::TemplateRef>([&](engine::TemplateRef&) { seen = visitor.Path().Describe(); });
  engine::VisitRecord(holder, visitor);
  // The path names the field as the file does; the member it passes through leaves no trace.
  EXPECT_EQ(seen, R"(field "ref")");

  engine::ReadContext bad("h.json");
  // Both reads report into one context, which keeps the first error when the second arrives. A bad
  // element is named by its index, a wrong length by the field alone, since a fixed array needs
  // exactly its 3 elements.
  EXPECT_FALSE(engine::ReadRecord(Json::parse(R"({"triple": [1, "2", 3]})"), holder, bad));
  EXPECT_FALSE(engine::ReadRecord(Json::parse(R"({"triple": [1, 2]})"), holder, bad));
  ASSERT_EQ(bad.ErrorCount(), 2u);
  EXPECT_EQ(bad.Errors()[0], R"(h.json: field "triple[1]": expected a number, got a string)");
  EXPECT_EQ(bad.Errors()[1], R"(h.json: field "triple": expected an array of 3 elements, got 2)");
}

// Handles both alone and in a vector, so reading and remapping are tried on each form.
struct Links {
  engine::Handle<engine::SceneObject> target;
  std::vector<engine::Handle<engine::SceneObject>> list;
  static void DescribeFields(engine::FieldTable<Links>& t) {
    t.Add("target", &Links::target);
    t.Add("list", &Links::list);
  }
};

// In a file a handle is the path of an object, and outside a template there is no tree to look it
// up in. Null and an empty list need no lookup, so they read without error.
TEST(Fields, HandlesNeedATemplateToBeRead) {
  Links links;
  engine::ReadContext context("c.json");
  EXPECT_FALSE(engine::ReadRecord(Json::parse(R"({"target": "Body"})"), links, context));
  ASSERT_EQ(context.ErrorCount(), 1u);
  EXPECT_EQ(context.Errors()[0],
            R"(c.json: field "target": object paths can only be used inside a template)");
  engine::ReadContext nulls("c.json");
  EXPECT_TRUE(engine::ReadRecord(Json::parse(R"({"target": null, "list": []})"), links, nulls));
}

TEST(Fields, RemapMovesHandlesIntoTheCopiedTree) {
  engine::SceneObject original("original", nullptr);
  engine::SceneObject copy("copy", nullptr);
  engine::SceneObject outside("outside", nullptr);
  Links links;
  links.target = &original;
  links.list = {&original, &outside, nullptr};
  engine::RemapTable table;
  // The pair runs from old to new. The object outside is given no entry, which is what leaves its
  // handle as it was.
  table.Add(original.Id(), copy.Id());
  engine::RemapFieldHandles(links, table);
  EXPECT_EQ(links.target.Get(), &copy);
  EXPECT_EQ(links.list[0].Get(), &copy);
  EXPECT_EQ(links.list[1].Get(), &outside);  // points outside the copied tree: unchanged
  EXPECT_FALSE(links.list[2].IsSet());
}

TEST(Fields, LabelledRecordsNameTheObjectAndComponent) {
  engine::ReadContext context("t.json");
  {
    // Each scope adds to the path while it lives, so all four need names; a temporary would take
    // its part off again at once. Record() turns the field so far into part of the record path,
    // giving "12/Body (Laser).settings", and "speed" then becomes the field of the message.
    auto label = engine::FieldPath::Scope::Label(&context.Path(), "12/Body (Laser)");
    auto field = engine::FieldPath::Scope::Field(&context.Path(), "settings");
    auto record = engine::FieldPath::Scope::Record(&context.Path());
    auto inner = engine::FieldPath::Scope::Field(&context.Path(), "speed");
    context.Error("expected a number");
  }
  // The block has closed its scopes, so only the file name is left in front of the message.
  context.Error("after");
  ASSERT_EQ(context.ErrorCount(), 2u);
  EXPECT_EQ(context.Errors()[0],
            R"(t.json: 12/Body (Laser).settings: field "speed": expected a number)");
  EXPECT_EQ(context.Errors()[1], "t.json: after");
}

}  // namespace fieldstest
