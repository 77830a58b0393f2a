/*
 * Reads typed values from JSON, writes them back, and reports each problem with its place in the
 * content. Callers open FieldPath scopes as they descend; a codec that meets a bad value calls
 * ReadContext::Error, which puts the file and current path before the message, and returns false.
 * Errors collect in the context instead of being thrown, so a caller can go on and report several.
 * The codecs here assign their target only once the whole value has passed, so a failed read
 * leaves the old value in place.
 */
#include "engine/Fields.h"

#include <cmath>

#include "engine/AtomicFile.h"
#include "engine/JsonText.h"
#include "engine/Transform.h"

namespace engine {

// ---- FieldPath

FieldPath::Scope::Scope(FieldPath* path, Kind kind, std::string_view name, std::size_t index)
    : path_(path) {
  // A null path makes the scope do nothing, here and in the destructor.
  if (!path_) return;
  // Both parts are saved before any change and put back by the destructor, so scopes must end in
  // the reverse order of their opening.
  record_ = path_->record_;
  field_ = path_->field_;
  switch (kind) {
    case Kind::Field:
      path_->field_ = std::string(name);
      break;
    case Kind::Element:
      // Appends rather than replaces, so nested lists build up: "grid", then "grid[1]", then
      // "grid[1][2]".
      path_->field_ += fmt::format("[{}]", index);
      break;
    case Kind::Label:
      // Starts a new record path, dropping the outer one until the scope ends.
      path_->record_ = std::string(name);
      path_->field_.clear();
      break;
    case Kind::Record:
      // The field that holds the record becomes part of the record path.
      if (!path_->field_.empty()) {
        // Record "levels[0]" with field "gift" becomes "levels[0].gift"; with no record yet it is
        // just "gift".
        if (!path_->record_.empty()) path_->record_ += '.';
        path_->record_ += path_->field_;
      }
      path_->field_.clear();
      break;
  }
}

FieldPath::Scope::~Scope() {
  if (!path_) return;
  path_->record_ = std::move(record_);
  path_->field_ = std::move(field_);
}

// Gives, for example, levels[0]: field "speed", only one half when the other is empty, and an
// empty string when both are.
std::string FieldPath::Describe() const {
  if (field_.empty()) return record_;
  std::string field = fmt::format("field \"{}\"", field_);
  return record_.empty() ? field : record_ + ": " + field;
}

// ---- ReadContext

std::string ReadContext::Where() const {
  const std::string place = path_.Describe();
  if (file_.empty()) return place;
  return place.empty() ? file_ : file_ + ": " + place;
}

// Only records the problem; the caller must still return false or stop. Empty parts of the place
// are left out, so no message starts with a stray colon.
void ReadContext::Error(std::string_view message) {
  const std::string where = Where();
  errors_.push_back(where.empty() ? std::string(message) : where + ": " + std::string(message));
}

// ---- JSON helpers

std::string_view JsonKind(const Json& json) {
  // Every result is a string literal, so the returned view stays valid after the JSON value is
  // gone.
  switch (json.type()) {
    case Json::value_t::null:
      return "null";
    case Json::value_t::boolean:
      return "a boolean";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float:
      return "a number";
    case Json::value_t::string:
      return "a string";
    case Json::value_t::array:
      return "an array";
    case Json::value_t::object:
      return "an object";
    default:
      return "a value of another kind";
  }
}

std::string ExpectedGot(std::string_view what, const Json& json) {
  return fmt::format("expected {}, got {}", what, JsonKind(json));
}

bool ParseJson(std::string_view text, Json& json, ReadContext& context) {
  std::string error;
  if (ParseJsonText(text, json, error)) return true;
  context.Error(error);
  return false;
}

// An unreadable file and malformed text both end up as errors in the context, so callers need only
// check the result.
bool ReadJsonFile(const std::string& path, Json& json, ReadContext& context) {
  std::string text;
  std::string error;
  if (!ReadWholeFile(path, &text, &error)) {
    context.Error(error);
    return false;
  }
  return ParseJson(text, json, context);
}

// ---- Scalar codecs

bool FieldCodec<bool>::Read(const Json& json, bool& value, ReadContext& context) {
  // Nothing is converted: 0, 1 and "true" are all refused.
  if (!json.is_boolean()) {
    context.Error(ExpectedGot("a boolean", json));
    return false;
  }
  value = json.get<bool>();
  return true;
}

bool FieldCodec<std::string>::Read(const Json& json, std::string& value, ReadContext& context) {
  if (!json.is_string()) {
    context.Error(ExpectedGot("a string", json));
    return false;
  }
  value = json.get<std::string>();
  return true;
}

bool FieldCodec<char>::Read(const Json& json, char& value, ReadContext& context) {
  // The size counts bytes, so a character that takes several bytes in UTF-8 is refused. The type
  // test must come first, because get_ref throws on a value that is not a string.
  if (!json.is_string() || json.get_ref<const std::string&>().size() != 1) {
    context.Error(json.is_string() ? fmt::format("expected one character, got \"{}\"",
                                                 json.get_ref<const std::string&>())
                                   : ExpectedGot("one character (a string)", json));
    return false;
  }
  value = json.get_ref<const std::string&>()[0];
  return true;
}

namespace detail {

long long FindEnumName(std::string_view name, const std::string_view* names, std::size_t count,
                       std::string& known) {
  // The match is exact, including case. Only a miss fills `known`, with the accepted names for the
  // caller's message.
  for (std::size_t i = 0; i < count; ++i) {
    if (names[i] == name) return static_cast<long long>(i);
  }
  for (std::size_t i = 0; i < count; ++i) {
    if (i > 0) known += ", ";
    known += names[i];
  }
  return -1;
}

bool ReadInteger(const Json& json, long long& value, ReadContext& context) {
  // is_number_integer is true for unsigned values as well, so these are excluded here and get
  // their own range check below.
  if (json.is_number_integer() && !json.is_number_unsigned()) {
    value = json.get<long long>();
    return true;
  }
  if (json.is_number_unsigned()) {
    const auto number = json.get<unsigned long long>();
    // Values above 9223372036854775807 would turn negative in the cast.
    if (std::cmp_greater(number, std::numeric_limits<long long>::max())) {
      context.Error(fmt::format("{} is out of range", number));
      return false;
    }
    value = static_cast<long long>(number);
    return true;
  }
  if (json.is_number_float()) {
    // 3.0 or 1e3 are whole numbers written another way; 2.5 is not.
    const double number = json.get<double>();
    // NaN also fails here, as it never equals itself; infinity passes and is caught by the range
    // check below.
    if (std::trunc(number) != number) {
      context.Error(fmt::format("expected a whole number, got {}", number));
      return false;
    }
    // The bound lies just inside the range of long long, about 9.22e18, because casting a double
    // outside that range is undefined behaviour.
    if (number < -9.2e18 || number > 9.2e18) {
      context.Error(fmt::format("{} is out of range", number));
      return false;
    }
    value = static_cast<long long>(number);
    return true;
  }
  context.Error(ExpectedGot("a number", json));
  return false;
}

bool ReadNumber(const Json& json, double& value, ReadContext& context) {
  if (!json.is_number()) {
    context.Error(ExpectedGot("a number", json));
    return false;
  }
  value = json.get<double>();
  return true;
}

// Needs exactly `count` elements. A bad element can leave the earlier ones already written to
// `numbers`, so callers pass a local buffer and copy from it only on success.
bool ReadNumbers(const Json& json, double* numbers, std::size_t count, ReadContext& context) {
  if (!json.is_array() || json.size() != count) {
    context.Error(
        json.is_array()
            ? fmt::format("expected an array of {} numbers, got {} elements", count, json.size())
            : ExpectedGot(fmt::format("an array of {} numbers", count), json));
    return false;
  }
  for (std::size_t i = 0; i < count; ++i) {
    if (!json[i].is_number()) {
      context.Error(fmt::format("element {}: {}", i, ExpectedGot("a number", json[i])));
      return false;
    }
    numbers[i] = json[i].get<double>();
  }
  return true;
}

bool ReadAssetName(const Json& json, std::string& value, ReadContext& context) {
  // Null stands for no asset and is stored as an empty name; WriteAssetName turns that back into
  // null.
  if (json.is_null()) {
    value.clear();
    return true;
  }
  if (!json.is_string()) {
    context.Error(ExpectedGot("a resource path (a string) or null", json));
    return false;
  }
  value = json.get<std::string>();
  return true;
}

Json WriteAssetName(const std::string& value) {
  return value.empty() ? Json(nullptr) : Json(value);
}

}  // namespace detail

// ---- Colour

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

bool FieldCodec<Color>::Read(const Json& json, Color& value, ReadContext& context) {
  if (json.is_string()) {
    const auto text = json.get<std::string>();
    // Only lengths 7 and 9 pass, so the loop always finds a full pair of digits at i and i + 1.
    const bool shaped = (text.size() == 7 || text.size() == 9) && text[0] == '#';
    // Alpha starts at 1, so the forms without it give an opaque colour.
    float channels[4] = {0.f, 0.f, 0.f, 1.f};
    bool ok = shaped;
    for (std::size_t i = 1; ok && i < text.size(); i += 2) {
      const int high = HexDigit(text[i]);
      const int low = HexDigit(text[i + 1]);
      ok = high >= 0 && low >= 0;
      // The pairs start at 1, 3, 5 and 7, which i / 2 maps to channels 0 to 3. In "#FF8000" the
      // pair "80" gives 8 * 16 + 0 = 128, so green is 128 / 255, about 0.502.
      if (ok) channels[i / 2] = static_cast<float>(high * 16 + low) / 255.f;
    }
    if (!ok) {
      context.Error(fmt::format("\"{}\" is not a colour (\"#RRGGBB\" or \"#RRGGBBAA\")", text));
      return false;
    }
    value = Color(channels[0], channels[1], channels[2], channels[3]);
    return true;
  }
  // Arrays of other lengths fall through to the general message at the end, which lists the
  // accepted forms.
  if (json.is_array() && (json.size() == 3 || json.size() == 4)) {
    double numbers[4] = {0.0, 0.0, 0.0, 1.0};
    if (!detail::ReadNumbers(json, numbers, json.size(), context)) return false;
    for (std::size_t i = 0; i < json.size(); ++i) {
      if (numbers[i] < 0.0 || numbers[i] > 1.0) {
        context.Error(fmt::format("colour component {} is {}, outside 0 to 1", i, numbers[i]));
        return false;
      }
    }
    value = Color(static_cast<float>(numbers[0]), static_cast<float>(numbers[1]),
                  static_cast<float>(numbers[2]), static_cast<float>(numbers[3]));
    return true;
  }
  context.Error(
      ExpectedGot("a colour (\"#RRGGBB\", \"#RRGGBBAA\", [r, g, b] or [r, g, b, a])", json));
  return false;
}

Json FieldCodec<Color>::Write(const Color& value) {
  // Always writes four numbers, also for a colour that was read from hex text.
  return Json::array({value.r, value.g, value.b, value.a});
}

// ---- Curve

bool FieldCodec<Curve>::Read(const Json& json, Curve& value, ReadContext& context) {
  if (!json.is_object()) {
    context.Error(ExpectedGot("a curve ({\"keys\": [...]})", json));
    return false;
  }
  // Unknown fields do not stop the read, so they are reported together with the first problem
  // among the keys.
  bool ok = true;
  for (auto it = json.begin(); it != json.end(); ++it) {
    if (it.key() != "keys") {
      context.Error(fmt::format("unknown curve field \"{}\"", it.key()));
      ok = false;
    }
  }
  const auto keys = json.find("keys");
  // A curve without "keys" is valid and empty, and evaluates to 0.
  if (keys == json.end()) {
    if (ok) value = Curve();
    return ok;
  }
  if (!keys->is_array()) {
    context.Error(ExpectedGot("an array of keys", *keys));
    return false;
  }
  std::vector<Curve::Key> read;
  read.reserve(keys->size());
  for (std::size_t i = 0; i < keys->size(); ++i) {
    const Json& key = (*keys)[i];
    if (!key.is_array() || (key.size() != 2 && key.size() != 4)) {
      context.Error(fmt::format(
          "key {}: expected [time, value] or [time, value, inTangent, "
          "outTangent], got {}",
          i, key.is_array() ? fmt::format("{} numbers", key.size()) : std::string(JsonKind(key))));
      return false;
    }
    // The tangents stay 0 when a key gives only time and value, which makes it flat.
    double numbers[4] = {0.0, 0.0, 0.0, 0.0};
    if (!detail::ReadNumbers(key, numbers, key.size(), context)) return false;
    Curve::Key k{static_cast<float>(numbers[0]), static_cast<float>(numbers[1]),
                 static_cast<float>(numbers[2]), static_cast<float>(numbers[3])};
    // Out-of-order keys are almost always a typing mistake in the content.
    if (!read.empty() && k.time < read.back().time) {
      context.Error(fmt::format("key {}: time {} is before the previous key's time {}", i, k.time,
                                read.back().time));
      return false;
    }
    read.push_back(k);
  }
  // Refuses the curve for an unknown field only now, after the keys have been checked too.
  if (!ok) return false;
  value = Curve(std::move(read));
  return true;
}

Json FieldCodec<Curve>::Write(const Curve& value) {
  Json keys = Json::array();
  for (const Curve::Key& key : value.Keys()) {
    // Writes the tangents even when they are 0, so each key comes back in the four-number form.
    keys.push_back(Json::array({key.time, key.value, key.inTangent, key.outTangent}));
  }
  Json json = Json::object();
  json["keys"] = std::move(keys);
  return json;
}

// ---- Handles

std::string ObjectPathInTree(const SceneObject& object) {
  std::string path;
  // Walks up to the topmost object and leaves out its name, so the path is relative to the root. A
  // button under "Panel" under the root gives "Panel/Button", and the root itself gives ".".
  for (const SceneObject* current = &object; current->ParentObject();
       current = current->ParentObject()) {
    path = path.empty() ? current->name : current->name + "/" + path;
  }
  return path.empty() ? "." : path;
}

}  // namespace engine
