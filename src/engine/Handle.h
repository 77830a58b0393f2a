#pragma once

#include <cstdint>
#include <functional>

namespace engine {

class Object;

// Identity of a live engine object: a slot in the object registry and the generation the slot had
// when the object took it. Generations come from one process-wide counter, so an id is never
// reused, even across engine instances (tests make one engine per test).
struct ObjectId {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;  // 0 means "no object"

  bool IsNull() const { return generation == 0; }
  bool operator==(const ObjectId&) const = default;
};

// The process-wide table from ids to live objects. Objects register when they are constructed
// and unregister when they are destroyed, so a stale id resolves to nothing. Main thread only.
class ObjectRegistry {
 public:
  static ObjectId Register(Object* object);
  static void Unregister(ObjectId id);
  static Object* Resolve(ObjectId id);
  static size_t LiveCount();
};

// Base of everything a weak handle can point at (scene objects and components).
class Object {
 public:
  Object() : id_(ObjectRegistry::Register(this)) {}
  // A copy is a new object with an identity of its own.
  Object(const Object&) : Object() {}
  Object& operator=(const Object&) { return *this; }
  virtual ~Object() { ObjectRegistry::Unregister(id_); }

  ObjectId Id() const { return id_; }

 private:
  ObjectId id_;
};

// A weak, generation-checked reference to an engine object of type T. It reports a destroyed
// target as empty, which is how the game asks "does this object still exist?". Every long-lived
// reference between objects is a Handle; raw pointers live no longer than one call.
template <typename T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  Handle(T* object) : id_(object ? static_cast<const Object*>(object)->Id() : ObjectId{}) {}
  Handle(T& object) : Handle(&object) {}
  template <typename U>
  requires std::is_convertible_v<U*, T*> Handle(const Handle<U>& other) : Handle(other.Get()) {}

  // The target, or nullptr when it has been destroyed or was never set.
  T* Get() const {
    Object* object = ObjectRegistry::Resolve(id_);
    return object ? static_cast<T*>(object) : nullptr;
  }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Handle& other) const { return id_ == other.id_; }
  bool operator==(const T* object) const { return Get() == object; }

  // Whether the handle was ever pointed at something (also true after the target died).
  bool IsSet() const { return !id_.IsNull(); }
  ObjectId Id() const { return id_; }
  void SetId(ObjectId id) { id_ = id; }
  void Reset() { id_ = {}; }

 private:
  ObjectId id_;
};

}  // namespace engine

template <typename T>
struct std::hash<engine::Handle<T>> {
  size_t operator()(const engine::Handle<T>& handle) const noexcept {
    return std::hash<std::uint64_t>()((std::uint64_t(handle.Id().index) << 32) |
                                      handle.Id().generation);
  }
};
