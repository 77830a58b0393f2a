#pragma once

#include <span>

#include "ecs/Check.h"
#include "ecs/System.h"
#include "ecs/TypeId.h"

namespace ecs {

// A system field that Systems::Init fills with the object handed to Systems::Inject<T> for
// exactly this T (no base or derived types; when T was injected more than once, the last one
// wins). It behaves like a T*: null until Init, and null after it when nothing of type T was
// injected.
//
//   ecs::Inject<GameManager> _gameManager{this};
template <typename T>
class Inject final : public SystemField {
 public:
  explicit Inject(System* owner) : SystemField(owner) {}

  T* get() const { return object_; }
  T* operator->() const {
    Check(object_ != nullptr, "injected object used but never injected");
    return object_;
  }
  T& operator*() const { return *operator->(); }
  explicit operator bool() const { return object_ != nullptr; }

 private:
  void Bind(World&, std::span<const detail::Injection> injections) override {
    object_ = nullptr;
    for (const detail::Injection& injection : injections) {
      if (injection.type == detail::TypeIdOf<T>()) object_ = static_cast<T*>(injection.object);
    }
  }

  T* object_ = nullptr;
};

}  // namespace ecs
