#pragma once

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

#include <cxxabi.h>

#include "engine/Component.h"
#include "engine/Engine.h"

namespace lightfoot {

// Base of a component with one live instance per game (T is the derived component). The first
// object of T to wake becomes the instance; any later one destroys its own scene object. Once the
// app is quitting, GetInstance gives nothing, so late callers during teardown do not create a
// fresh instance.
template <typename T>
class Singleton : public engine::ComponentOf<T> {
 public:
  // The stored instance, else the first active T in the scene, else a new scene object named
  // after T carrying a new T; nullptr once the app is quitting.
  static T* GetInstance() {
    if (!engine::Engine::HasCurrent() || IsQuitting()) return nullptr;
    if (T* stored = instance.Get()) return stored;
    engine::Scene& scene = engine::Engine::Current().GetScene();
    T* found = scene.template FindFirst<T>();
    if (!found) found = scene.CreateObject(ObjectName())->template AddComponent<T>();
    instance = found;
    return found;
  }

  static bool IsQuitting() {
    return engine::Engine::HasCurrent() && quittingEngine == engine::Engine::Current().Serial();
  }

  void OnCreate() override {
    T* self = static_cast<T*>(this);
    T* stored = instance.Get();
    if (!stored) {
      instance = self;  // one scene in this game: "kept across scene loads" holds by itself
    } else if (stored != self) {
      this->GetObject().GetScene()->Destroy(&this->GetObject());
    }
  }

  void OnAppQuit() override { quittingEngine = engine::Engine::Current().Serial(); }

 protected:
  static inline engine::Handle<T> instance;
  static inline std::uint64_t quittingEngine = 0;

 private:
  // Named ObjectName, not TypeName: that would hide the component's own virtual TypeName.
  static std::string ObjectName() {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? demangled.get() : typeid(T).name();
    size_t colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
  }
};

}  // namespace lightfoot
