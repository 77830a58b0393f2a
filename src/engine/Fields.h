#pragma once

#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json.hpp>

#include "engine/AssetRef.h"
#include "engine/Color.h"
#include "engine/Curve.h"
#include "engine/EnumRange.h"
#include "engine/Handle.h"
#include "engine/Remap.h"
#include "engine/SceneObject.h"

// The field table: a record type lists its fields once, and that one list serves loading from
// JSON, writing back to JSON, copying and walking every value (remapping handles after a template
// copy, checking the template references of the content).
//
// A record describes its fields with a static member function, in declaration order:
//
//   struct PlayerMove {
//     float moveSpeed = 0.f;
//     SwipeDirection direction = SwipeDirection::None;
//     static void DescribeFields(engine::FieldTable<PlayerMove>& t) {
//       t.Add("moveSpeed", &PlayerMove::moveSpeed).Range(0, 100);
//       t.Add("direction", &PlayerMove::direction);
//     }
//   };
//
// Each value type has a codec, `FieldCodec<V>`, with
//   static bool Read(const Json& json, V& value, ReadContext& context);  // false after an error
//   static Json Write(const V& value);
// and optionally
//   static void Visit(V& value, FieldVisitor& visitor);
// Without Visit, walking hands the value itself to the visitor (`visitor.Offer(value)`), which runs
// the action registered for V, if any. Container codecs define Visit to walk their elements.
//
// Codecs exist for bool, integers, floats, char, strings, enumerations (numbers, or names with
// EnumNames), glm vectors and quaternions, Color, Curve, the asset references, std::vector,
// std::array, std::optional, described records and Handle<T>. A new value type plugs in by
// specialising the codec. The handle codec shows the pattern: it reads and writes its own form
// (a path inside the template being read) and exposes its identity while walking, so that a
// template copy can move it to the copy (RemapFieldHandles):
//
//     static void Visit(Handle<T>& value, FieldVisitor& visitor) {
//       ObjectId id = value.Id();
//       visitor.Offer(id);  // the copier registered On<ObjectId>(...) to move ids to the copies
//       value.SetId(id);
//     }
//
// A codec that needs the loader's own state (the object tree being built) finds it through
// `context.Find<S>()`, which the loader set with `context.Provide(&state)`.

namespace engine {

// Field tables read and write JSON objects with their keys in declaration order.
using Json = nlohmann::ordered_json;

// Where a value sits inside a file: the path of the record that holds it
// ("locations[1].levels[0]", empty at the top) and the field within that record ("speed", or
// "obstacles[3]" for an element of a list field).
class FieldPath {
 public:
  // Changes the path while it lives and puts it back when it ends. A scope made on no path (a
  // visitor that does not track its path) does nothing.
  class [[nodiscard]] Scope {
   public:
    // The named field of the current record.
    static Scope Field(FieldPath* path, std::string_view name) {
      return Scope(path, Kind::Field, name, 0);
    }
    // The element at `index` of the current field's list.
    static Scope Element(FieldPath* path, std::size_t index) {
      return Scope(path, Kind::Element, {}, index);
    }
    // The current field holds a record: its own fields follow.
    static Scope Record(FieldPath* path) { return Scope(path, Kind::Record, {}, 0); }
    // A record named outright, in place of the current path (a component of a template object:
    // "Body/Laser (LaserController)").
    static Scope Label(FieldPath* path, std::string_view label) {
      return Scope(path, Kind::Label, label, 0);
    }

    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    enum class Kind { Field, Element, Record, Label };
    Scope(FieldPath* path, Kind kind, std::string_view name, std::size_t index);

    FieldPath* path_;
    std::string record_;
    std::string field_;
  };

  const std::string& Record() const { return record_; }
  const std::string& Field() const { return field_; }
  // "locations[1].levels[0]: field "speed"", leaving out the parts that are empty.
  std::string Describe() const;

 private:
  std::string record_;
  std::string field_;
};

// The state of one read: the file's name (as it should appear in messages), the current path and
// every error found so far. Reading goes on after an error, so one pass lists them all.
class ReadContext {
 public:
  explicit ReadContext(std::string file = {}) : file_(std::move(file)) {}

  const std::string& File() const { return file_; }
  FieldPath& Path() { return path_; }
  const FieldPath& Path() const { return path_; }

  // "data/config.json: locations[1].levels[0]: field "speed"": where the reader is now.
  std::string Where() const;
  // Records `message` at the current place: "<file>: <record>: field "<field>": <message>".
  void Error(std::string_view message);

  const std::vector<std::string>& Errors() const { return errors_; }
  std::size_t ErrorCount() const { return errors_.size(); }
  // Content refuses fields it does not know (a typing mistake); saved files written by a newer
  // game may carry fields this one does not know, and ignore them.
  void AllowUnknownFields(bool allow) { allowUnknownFields_ = allow; }
  bool UnknownFieldsAllowed() const { return allowUnknownFields_; }
  bool HasErrors() const { return !errors_.empty(); }

  // Loader state that a codec may need; one object per type, not owned.
  template <class S>
  void Provide(S* service) {
    services_[std::type_index(typeid(S))] = service;
  }
  template <class S>
  S* Find() const {
    auto it = services_.find(std::type_index(typeid(S)));
    return it == services_.end() ? nullptr : static_cast<S*>(it->second);
  }

 private:
  std::string file_;
  FieldPath path_;
  std::vector<std::string> errors_;
  bool allowUnknownFields_ = false;
  std::unordered_map<std::type_index, void*> services_;
};

// Receives the values of a walk over records (`VisitRecord`): an action per value type, run for
// every value of that type wherever it sits (fields, list elements, nested records, and the
// records themselves). Types without an action pass by.
class FieldVisitor {
 public:
  // With `trackPath`, Path() names the value being visited (for messages); without it the walk
  // skips the bookkeeping.
  explicit FieldVisitor(bool trackPath = false) : trackPath_(trackPath) {}

  template <class V>
  FieldVisitor& On(std::function<void(V&)> action) {
    actions_[std::type_index(typeid(V))] = [action = std::move(action)](void* value) {
      action(*static_cast<V*>(value));
    };
    return *this;
  }

  template <class V>
  void Offer(V& value) const {
    if (actions_.empty()) return;
    auto it = actions_.find(std::type_index(typeid(V)));
    if (it != actions_.end()) it->second(&value);
  }

  const FieldPath& Path() const { return path_; }
  FieldPath* PathOrNull() { return trackPath_ ? &path_ : nullptr; }

 private:
  bool trackPath_;
  FieldPath path_;
  std::unordered_map<std::type_index, std::function<void(void*)>> actions_;
};

// "a number", "a string", "an array", "an object", "a boolean" or "null".
std::string_view JsonKind(const Json& json);
// "expected <what>, got <kind of json>".
std::string ExpectedGot(std::string_view what, const Json& json);

// Parses `text` (see JsonText.h: depth limit, no exceptions); a syntax error is recorded as
// "<file>: not valid JSON: <where and why>".
bool ParseJson(std::string_view text, Json& json, ReadContext& context);
// Reads and parses a whole file; an unreadable file is recorded as "<file>: cannot be read".
bool ReadJsonFile(const std::string& path, Json& json, ReadContext& context);

// The codec of a value type; see the top of this file. Types without one do not compile.
template <class V>
struct FieldCodec;

template <class T>
class FieldTable;

// A type that lists its fields with `static void DescribeFields(FieldTable<T>&)`.
template <class T>
concept DescribedRecord = requires(FieldTable<T>& table) {
  T::DescribeFields(table);
};

// Walks one value: the codec's Visit when it has one, else the value goes to the visitor.
template <class V>
void VisitValue(V& value, FieldVisitor& visitor) {
  if constexpr (requires { FieldCodec<V>::Visit(value, visitor); }) {
    FieldCodec<V>::Visit(value, visitor);
  } else {
    visitor.Offer(value);
  }
}

// One field of a record type T, with its name and, for numbers, an optional accepted range.
template <class T>
class RecordField {
 public:
  virtual ~RecordField() = default;
  RecordField(const RecordField&) = delete;
  RecordField& operator=(const RecordField&) = delete;

  const std::string& Name() const { return name_; }

  // Accepts only values from min to max (both included) when reading. Number fields only.
  RecordField& Range(double min, double max) {
    if (!isNumber_) throw std::logic_error("field \"" + name_ + "\": a range needs a number field");
    range_ = std::make_pair(min, max);
    return *this;
  }
  const std::optional<std::pair<double, double>>& AcceptedRange() const { return range_; }

  virtual bool Read(const Json& json, T& record, ReadContext& context) const = 0;
  virtual Json Write(const T& record) const = 0;
  virtual void Visit(T& record, FieldVisitor& visitor) const = 0;
  virtual void Copy(const T& from, T& to) const = 0;

 protected:
  RecordField(std::string name, bool isNumber) : name_(std::move(name)), isNumber_(isNumber) {}

 private:
  std::string name_;
  bool isNumber_;
  std::optional<std::pair<double, double>> range_;
};

namespace detail {

template <class V>
inline constexpr bool IsRangedNumber = std::is_arithmetic_v<V> && !std::is_same_v<V, bool>;

// A data member of T (or of a base of T) of type V.
template <class T, class Owner, class V>
class MemberField final : public RecordField<T> {
 public:
  MemberField(std::string name, V Owner::*member)
      : RecordField<T>(std::move(name), IsRangedNumber<V>), member_(member) {}

  bool Read(const Json& json, T& record, ReadContext& context) const override {
    V& value = record.*member_;
    if (!FieldCodec<V>::Read(json, value, context)) return false;
    if constexpr (IsRangedNumber<V>) {
      if (const auto& range = this->AcceptedRange()) {
        const auto number = static_cast<double>(value);
        if (number < range->first || number > range->second) {
          if constexpr (std::is_integral_v<V>) {
            context.Error(fmt::format("{} is out of range ({} to {})", value,
                                      static_cast<long long>(range->first),
                                      static_cast<long long>(range->second)));
          } else {
            context.Error(
                fmt::format("{} is out of range ({} to {})", value, range->first, range->second));
          }
          return false;
        }
      }
    }
    return true;
  }
  Json Write(const T& record) const override { return FieldCodec<V>::Write(record.*member_); }
  void Visit(T& record, FieldVisitor& visitor) const override {
    VisitValue(record.*member_, visitor);
  }
  void Copy(const T& from, T& to) const override { to.*member_ = from.*member_; }

 private:
  V Owner::*member_;
};

// A data member of a record member of T: `value.type` of a provider that holds its authored
// value in one record member.
template <class T, class Owner, class M, class V>
class NestedMemberField final : public RecordField<T> {
 public:
  NestedMemberField(std::string name, M Owner::*outer, V M::*inner)
      : RecordField<T>(std::move(name), false), outer_(outer), inner_(inner) {}

  bool Read(const Json& json, T& record, ReadContext& context) const override {
    return FieldCodec<V>::Read(json, (record.*outer_).*inner_, context);
  }
  Json Write(const T& record) const override {
    return FieldCodec<V>::Write((record.*outer_).*inner_);
  }
  void Visit(T& record, FieldVisitor& visitor) const override {
    VisitValue((record.*outer_).*inner_, visitor);
  }
  void Copy(const T& from, T& to) const override { (to.*outer_).*inner_ = (from.*outer_).*inner_; }

 private:
  M Owner::*outer_;
  V M::*inner_;
};

// A field of a base record, listed again in the table of a derived record.
template <class T, class Base>
class InheritedField final : public RecordField<T> {
 public:
  explicit InheritedField(const RecordField<Base>& field)
      : RecordField<T>(field.Name(), false), field_(field) {}

  bool Read(const Json& json, T& record, ReadContext& context) const override {
    return field_.Read(json, static_cast<Base&>(record), context);
  }
  Json Write(const T& record) const override {
    return field_.Write(static_cast<const Base&>(record));
  }
  void Visit(T& record, FieldVisitor& visitor) const override {
    field_.Visit(static_cast<Base&>(record), visitor);
  }
  void Copy(const T& from, T& to) const override {
    field_.Copy(static_cast<const Base&>(from), static_cast<Base&>(to));
  }

 private:
  const RecordField<Base>& field_;
};

}  // namespace detail

// The fields of record type T in declaration order, built once from T::DescribeFields.
template <class T>
class FieldTable {
 public:
  using FieldList = std::vector<std::unique_ptr<RecordField<T>>>;

  // The table of T (built on first use, then shared; safe to first use from any thread).
  static const FieldTable& Of() requires DescribedRecord<T> {
    static const FieldTable table = [] {
      FieldTable built;
      T::DescribeFields(built);
      return built;
    }();
    return table;
  }

  // Adds a data member of T or of one of its bases. Names are unique within a table.
  template <class V, class Owner>
  requires std::is_base_of_v<Owner, T> RecordField<T>
  &Add(std::string name, V Owner::*member) {
    return Insert(std::make_unique<detail::MemberField<T, Owner, V>>(std::move(name), member));
  }

  // Adds a data member of a record member of T under its own name:
  //   t.Add("type", &ObstacleProvider::value, &Obstacle::type);
  template <class M, class V, class Owner>
  requires std::is_base_of_v<Owner, T> RecordField<T>
  &Add(std::string name, M Owner::*outer, V M::*inner) {
    return Insert(
        std::make_unique<detail::NestedMemberField<T, Owner, M, V>>(std::move(name), outer, inner));
  }

  // Adds every field of a base record here, in the base's order.
  template <DescribedRecord Base>
  requires(std::is_base_of_v<Base, T> && !std::is_same_v<Base, T>) void Inherit() {
    for (const auto& field : FieldTable<Base>::Of().Fields()) {
      Insert(std::make_unique<detail::InheritedField<T, Base>>(*field));
    }
  }

  const FieldList& Fields() const { return fields_; }
  std::size_t Size() const { return fields_.size(); }
  const RecordField<T>* Find(std::string_view name) const {
    auto it = index_.find(name);
    return it == index_.end() ? nullptr : fields_[it->second].get();
  }

 private:
  RecordField<T>& Insert(std::unique_ptr<RecordField<T>> field) {
    // A repeated name is a mistake in the record's description, found the first time it is used.
    if (!index_.emplace(field->Name(), fields_.size()).second) {
      throw std::logic_error("field \"" + field->Name() + "\" is listed twice");
    }
    fields_.push_back(std::move(field));
    return *fields_.back();
  }

  FieldList fields_;
  std::map<std::string, std::size_t, std::less<>> index_;
};

// Reads the fields present in the JSON object `json` into `record` with the fields of `table`;
// absent fields keep their values, so content files may leave defaults out. Unknown fields, wrong
// kinds and values out of range are errors in `context`, which names the file, the path and the
// field. Returns false when this record added an error (it may then be partly read).
template <class T>
bool ReadFields(const FieldTable<T>& table, const Json& json, T& record, ReadContext& context) {
  if (!json.is_object()) {
    context.Error(ExpectedGot("an object", json));
    return false;
  }
  const std::size_t errorsBefore = context.ErrorCount();
  for (auto it = json.begin(); it != json.end(); ++it) {
    const RecordField<T>* field = table.Find(it.key());
    if (!field) {
      if (!context.UnknownFieldsAllowed()) {
        context.Error(fmt::format("unknown field \"{}\"", it.key()));
      }
      continue;
    }
    auto scope = FieldPath::Scope::Field(&context.Path(), field->Name());
    field->Read(it.value(), record, context);
  }
  return context.ErrorCount() == errorsBefore;
}

// Every field of `table`, in declaration order.
template <class T>
Json WriteFields(const FieldTable<T>& table, const T& record) {
  Json json = Json::object();
  for (const auto& field : table.Fields()) json[field->Name()] = field->Write(record);
  return json;
}

// Assigns every field of `table` from `from` to `to`.
template <class T>
void CopyFieldsWith(const FieldTable<T>& table, const T& from, T& to) {
  for (const auto& field : table.Fields()) field->Copy(from, to);
}

// Offers the record itself to the visitor, then walks each field of `table` in order.
template <class T>
void VisitFields(const FieldTable<T>& table, T& record, FieldVisitor& visitor) {
  visitor.Offer(record);
  for (const auto& field : table.Fields()) {
    auto scope = FieldPath::Scope::Field(visitor.PathOrNull(), field->Name());
    field->Visit(record, visitor);
  }
}

// The same with the record's own table (T::DescribeFields).
template <DescribedRecord T>
bool ReadRecord(const Json& json, T& record, ReadContext& context) {
  return ReadFields(FieldTable<T>::Of(), json, record, context);
}

// Every field of `record`, in declaration order.
template <DescribedRecord T>
Json WriteRecord(const T& record) {
  return WriteFields(FieldTable<T>::Of(), record);
}

// Assigns every listed field of `from` to `to` (values are copied deeply; members that are not
// listed are left alone).
template <DescribedRecord T>
void CopyFields(const T& from, T& to) {
  CopyFieldsWith(FieldTable<T>::Of(), from, to);
}

template <DescribedRecord T>
void VisitRecord(T& record, FieldVisitor& visitor) {
  VisitFields(FieldTable<T>::Of(), record, visitor);
}

// ---- Codecs

template <>
struct FieldCodec<bool> {
  static bool Read(const Json& json, bool& value, ReadContext& context);
  static Json Write(bool value) { return value; }
};

template <>
struct FieldCodec<std::string> {
  static bool Read(const Json& json, std::string& value, ReadContext& context);
  static Json Write(const std::string& value) { return value; }
};

namespace detail {
// An integral number (a JSON number without a fraction) of any size.
bool ReadInteger(const Json& json, long long& value, ReadContext& context);
bool ReadNumber(const Json& json, double& value, ReadContext& context);
}  // namespace detail

// Integers of every width: JSON numbers without a fraction that fit the type.
template <std::integral I>
requires(!std::is_same_v<I, bool>) struct FieldCodec<I> {
  static bool Read(const Json& json, I& value, ReadContext& context) {
    long long number = 0;
    if (!detail::ReadInteger(json, number, context)) return false;
    // Compared through the signedness of each side so that wide unsigned limits stay exact.
    if (std::cmp_less(number, std::numeric_limits<I>::min()) ||
        std::cmp_greater(number, std::numeric_limits<I>::max())) {
      context.Error(fmt::format("{} is out of range ({} to {})", number,
                                std::numeric_limits<I>::min(), std::numeric_limits<I>::max()));
      return false;
    }
    value = static_cast<I>(number);
    return true;
  }
  static Json Write(const I& value) { return value; }
};

template <std::floating_point F>
struct FieldCodec<F> {
  static bool Read(const Json& json, F& value, ReadContext& context) {
    double number = 0.0;
    if (!detail::ReadNumber(json, number, context)) return false;
    if (number < static_cast<double>(std::numeric_limits<F>::lowest()) ||
        number > static_cast<double>(std::numeric_limits<F>::max())) {
      context.Error(fmt::format("{} is out of range for this number", number));
      return false;
    }
    value = static_cast<F>(number);
    return true;
  }
  static Json Write(const F& value) { return value; }
};

// Names of an enumeration's values, for files that may write a value by its name. Specialise
// it next to the enumeration, one name per value from 0 up without gaps:
//
//   template <>
//   struct engine::EnumNames<engine::MeshKind> {
//     static constexpr std::string_view Names[] = {"None", "Box", "Cylinder"};
//   };
template <class E>
struct EnumNames {};

namespace detail {
template <class E>
concept NamedEnum = requires {
  std::size(EnumNames<E>::Names);
};

// The value named `name`, or -1; `known` lists the names for the message.
long long FindEnumName(std::string_view name, const std::string_view* names, std::size_t count,
                       std::string& known);
}  // namespace detail

// Enumerations as their integer values, or by name where EnumNames lists them (written by name
// then). With an EnumRange, numbers outside it are errors.
template <class E>
requires std::is_enum_v<E>
struct FieldCodec<E> {
  using Underlying = std::underlying_type_t<E>;

  static bool Read(const Json& json, E& value, ReadContext& context) {
    if constexpr (detail::NamedEnum<E>) {
      if (json.is_string()) {
        std::string known;
        const auto& name = json.get_ref<const std::string&>();
        const long long index =
            detail::FindEnumName(name, EnumNames<E>::Names, std::size(EnumNames<E>::Names), known);
        if (index < 0) {
          context.Error(fmt::format("unknown value \"{}\" (one of {})", name, known));
          return false;
        }
        value = static_cast<E>(index);
        return true;
      }
    }
    Underlying number{};
    if (!FieldCodec<Underlying>::Read(json, number, context)) return false;
    if constexpr (requires {
                    EnumRange<E>::First;
                    EnumRange<E>::Last;
                  }) {
      constexpr auto first = static_cast<long long>(EnumRange<E>::First);
      constexpr auto last = static_cast<long long>(EnumRange<E>::Last);
      const auto given = static_cast<long long>(number);
      if (given < first || given > last) {
        context.Error(
            fmt::format("{} is not a value of this enumeration ({} to {})", given, first, last));
        return false;
      }
    }
    value = static_cast<E>(number);
    return true;
  }
  static Json Write(const E& value) {
    if constexpr (detail::NamedEnum<E>) {
      const auto index = static_cast<long long>(value);
      if (index >= 0 && std::cmp_less(index, std::size(EnumNames<E>::Names))) {
        return std::string(EnumNames<E>::Names[index]);
      }
    }
    return static_cast<Underlying>(value);
  }
};

// Single characters as one-character strings ("A").
template <>
struct FieldCodec<char> {
  static bool Read(const Json& json, char& value, ReadContext& context);
  static Json Write(char value) { return std::string(1, value); }
};

namespace detail {
// An array of exactly `count` numbers.
bool ReadNumbers(const Json& json, double* numbers, std::size_t count, ReadContext& context);
}  // namespace detail

// glm vectors as arrays of numbers: [x, y], [x, y, z], [x, y, z, w].
template <glm::length_t N, std::floating_point F, glm::qualifier Q>
struct FieldCodec<glm::vec<N, F, Q>> {
  static bool Read(const Json& json, glm::vec<N, F, Q>& value, ReadContext& context) {
    double numbers[N];
    if (!detail::ReadNumbers(json, numbers, N, context)) return false;
    for (glm::length_t i = 0; i < N; ++i) value[i] = static_cast<F>(numbers[i]);
    return true;
  }
  static Json Write(const glm::vec<N, F, Q>& value) {
    Json json = Json::array();
    for (glm::length_t i = 0; i < N; ++i) json.push_back(value[i]);
    return json;
  }
};

// Rotations as [x, y, z, w].
template <std::floating_point F, glm::qualifier Q>
struct FieldCodec<glm::qua<F, Q>> {
  static bool Read(const Json& json, glm::qua<F, Q>& value, ReadContext& context) {
    double numbers[4];
    if (!detail::ReadNumbers(json, numbers, 4, context)) return false;
    value.x = static_cast<F>(numbers[0]);
    value.y = static_cast<F>(numbers[1]);
    value.z = static_cast<F>(numbers[2]);
    value.w = static_cast<F>(numbers[3]);
    return true;
  }
  static Json Write(const glm::qua<F, Q>& value) {
    return Json::array({value.x, value.y, value.z, value.w});
  }
};

// Colours as "#RRGGBB" or "#RRGGBBAA" (hex digits of either case), or [r, g, b] or [r, g, b, a]
// with components from 0 to 1 (alpha 1 when left out). Written as [r, g, b, a].
template <>
struct FieldCodec<Color> {
  static bool Read(const Json& json, Color& value, ReadContext& context);
  static Json Write(const Color& value);
};

namespace detail {
// A resource path or name: a string, or null for none.
bool ReadAssetName(const Json& json, std::string& value, ReadContext& context);
Json WriteAssetName(const std::string& value);

template <class Ref, std::string Ref::*Name>
struct AssetRefCodec {
  static bool Read(const Json& json, Ref& value, ReadContext& context) {
    return ReadAssetName(json, value.*Name, context);
  }
  static Json Write(const Ref& value) { return WriteAssetName(value.*Name); }
};
}  // namespace detail

// Asset references as their path or name, or null for none (written as null when empty).
template <>
struct FieldCodec<TemplateRef> : detail::AssetRefCodec<TemplateRef, &TemplateRef::path> {};
template <>
struct FieldCodec<AudioClipRef> : detail::AssetRefCodec<AudioClipRef, &AudioClipRef::name> {};
template <>
struct FieldCodec<PictureRef> : detail::AssetRefCodec<PictureRef, &PictureRef::path> {};
template <>
struct FieldCodec<MaterialRef> : detail::AssetRefCodec<MaterialRef, &MaterialRef::name> {};

// Curves as {"keys": [[time, value], [time, value, inTangent, outTangent], ...]}, keys in time
// order (see Curve.h). Written with all four numbers per key.
template <>
struct FieldCodec<Curve> {
  static bool Read(const Json& json, Curve& value, ReadContext& context);
  static Json Write(const Curve& value);
};

// Lists as arrays; an element's errors name it as "field[index]".
template <class V, class A>
requires(!std::is_same_v<V, bool>) struct FieldCodec<std::vector<V, A>> {
  static bool Read(const Json& json, std::vector<V, A>& value, ReadContext& context) {
    if (!json.is_array()) {
      context.Error(ExpectedGot("an array", json));
      return false;
    }
    std::vector<V, A> elements;
    elements.reserve(json.size());
    bool ok = true;
    std::size_t index = 0;
    for (const Json& element : json) {
      auto scope = FieldPath::Scope::Element(&context.Path(), index++);
      V item{};
      ok = FieldCodec<V>::Read(element, item, context) && ok;
      elements.push_back(std::move(item));
    }
    value = std::move(elements);
    return ok;
  }
  static Json Write(const std::vector<V, A>& value) {
    Json json = Json::array();
    for (const V& element : value) json.push_back(FieldCodec<V>::Write(element));
    return json;
  }
  static void Visit(std::vector<V, A>& value, FieldVisitor& visitor) {
    std::size_t index = 0;
    for (V& element : value) {
      auto scope = FieldPath::Scope::Element(visitor.PathOrNull(), index++);
      VisitValue(element, visitor);
    }
  }
};

// Fixed-size arrays as arrays of exactly N elements.
template <class V, std::size_t N>
struct FieldCodec<std::array<V, N>> {
  static bool Read(const Json& json, std::array<V, N>& value, ReadContext& context) {
    if (!json.is_array() || json.size() != N) {
      context.Error(json.is_array()
                        ? fmt::format("expected an array of {} elements, got {}", N, json.size())
                        : ExpectedGot(fmt::format("an array of {} elements", N), json));
      return false;
    }
    bool ok = true;
    for (std::size_t i = 0; i < N; ++i) {
      auto scope = FieldPath::Scope::Element(&context.Path(), i);
      ok = FieldCodec<V>::Read(json[i], value[i], context) && ok;
    }
    return ok;
  }
  static Json Write(const std::array<V, N>& value) {
    Json json = Json::array();
    for (const V& element : value) json.push_back(FieldCodec<V>::Write(element));
    return json;
  }
  static void Visit(std::array<V, N>& value, FieldVisitor& visitor) {
    for (std::size_t i = 0; i < N; ++i) {
      auto scope = FieldPath::Scope::Element(visitor.PathOrNull(), i);
      VisitValue(value[i], visitor);
    }
  }
};

// Optional values: null for none, else the value's own form.
template <class V>
struct FieldCodec<std::optional<V>> {
  static bool Read(const Json& json, std::optional<V>& value, ReadContext& context) {
    if (json.is_null()) {
      value.reset();
      return true;
    }
    V inner{};
    const bool ok = FieldCodec<V>::Read(json, inner, context);
    value = std::move(inner);
    return ok;
  }
  static Json Write(const std::optional<V>& value) {
    return value ? FieldCodec<V>::Write(*value) : Json(nullptr);
  }
  static void Visit(std::optional<V>& value, FieldVisitor& visitor) {
    if (value) VisitValue(*value, visitor);
  }
};

// Nested records as objects; their fields' errors carry the record's place in the path.
template <DescribedRecord T>
struct FieldCodec<T> {
  static bool Read(const Json& json, T& value, ReadContext& context) {
    if (!json.is_object()) {
      context.Error(ExpectedGot("an object", json));
      return false;
    }
    auto scope = FieldPath::Scope::Record(&context.Path());
    return ReadRecord(json, value, context);
  }
  static Json Write(const T& value) { return WriteRecord(value); }
  static void Visit(T& value, FieldVisitor& visitor) {
    auto scope = FieldPath::Scope::Record(visitor.PathOrNull());
    VisitRecord(value, visitor);
  }
};

// Finds the objects that handles name while a template file is read. The template loader
// provides one (`context.Provide<ObjectPathResolver>(&resolver)`); outside a template, handle
// fields cannot be read.
class ObjectPathResolver {
 public:
  virtual ~ObjectPathResolver() = default;
  // The object at `path` in the tree being read ("." the root, "Body/Laser" a descendant by
  // names); nullptr with the reason in `error`.
  virtual SceneObject* Resolve(std::string_view path, std::string& error) const = 0;
  // The registered name of a component type, for messages.
  virtual std::string TypeName(std::type_index type) const = 0;
};

// The path of `object` within its tree, as handles write it: "." for the root, else the names
// from below the root down to the object ("Body/Laser").
std::string ObjectPathInTree(const SceneObject& object);

// Handles between objects of one template, written as the target's path in the tree (null for
// none). A handle to a component names the object; the component is that object's first of the
// handle's type. Walking offers the handle's ObjectId, so a copy can move it to the copied
// target (RemapFieldHandles).
template <class T>
struct FieldCodec<Handle<T>> {
  static bool Read(const Json& json, Handle<T>& value, ReadContext& context) {
    if (json.is_null()) {
      value.Reset();
      return true;
    }
    if (!json.is_string()) {
      context.Error(ExpectedGot("an object path (a string) or null", json));
      return false;
    }
    const auto* resolver = context.Find<ObjectPathResolver>();
    if (!resolver) {
      context.Error("object paths can only be used inside a template");
      return false;
    }
    const auto& path = json.get_ref<const std::string&>();
    std::string error;
    SceneObject* object = resolver->Resolve(path, error);
    if (!object) {
      context.Error(error);
      return false;
    }
    if constexpr (std::is_same_v<T, SceneObject>) {
      value = Handle<T>(object);
    } else {
      T* component = object->GetComponent<T>();
      if (!component) {
        context.Error(fmt::format("object \"{}\" has no {} component", path,
                                  resolver->TypeName(std::type_index(typeid(T)))));
        return false;
      }
      value = Handle<T>(component);
    }
    return true;
  }
  static Json Write(const Handle<T>& value) {
    T* target = value.Get();
    if (!target) return nullptr;
    if constexpr (std::is_same_v<T, SceneObject>) {
      return ObjectPathInTree(*target);
    } else {
      return ObjectPathInTree(target->GetObject());
    }
  }
  static void Visit(Handle<T>& value, FieldVisitor& visitor) {
    ObjectId id = value.Id();
    visitor.Offer(id);
    value.SetId(id);
  }
};

// Moves every handle field of `record` that points into a copied tree to the copy (what a
// template copy runs for components registered with their field table; see engine/Remap.h).
template <DescribedRecord T>
void RemapFieldHandles(T& record, const RemapTable& table) {
  FieldVisitor visitor;
  visitor.On<ObjectId>([&table](ObjectId& id) {
    auto it = table.ids.find(RemapTable::Key(id));
    if (it != table.ids.end()) id = it->second;
  });
  VisitRecord(record, visitor);
}

}  // namespace engine
