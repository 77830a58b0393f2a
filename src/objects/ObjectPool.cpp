/*
 * Hands out scenery copies after three steps that must run in order. ObjectPool::Fill lists each
 * location's templates in data, Initialize makes an empty Pool per path, and Pool::Fill creates
 * the copies; until then Spawn returns null. Spawn reuses the copy handed out longest ago, even
 * one still on show.
 */
#include "objects/ObjectPool.h"

#include <random>

#include <fmt/format.h>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Transform.h"

#include "content/Configuration.h"
#include "util/Extensions.h"

namespace lightfoot {
namespace {

// The name a template goes by: its root object's name, or the last part of its path when it is
// missing.
std::string TemplateName(const engine::TemplateRef& ref, const engine::SceneObject* root) {
  if (root) return root->name;
  // "Props/x/Crate" gives "Crate"; a path without a slash is returned whole.
  auto slash = ref.path.find_last_of('/');
  return slash == std::string::npos ? ref.path : ref.path.substr(slash + 1);
}

}  // namespace

void ObjectPool::Pool::Fill() {
  engine::Engine& engine = engine::Engine::Current();
  engine::Scene& scene = engine.GetScene();
  // The old copies stay in the scene a little longer, but clearing source means Spawn can no
  // longer return them.
  for (auto& [name, queue] : source)
    for (auto& copy : queue) scene.Destroy(copy.Get(), OldCopiesLifetime);
  source.clear();

  // Built aside and moved into source only at the end, so a missing template leaves no half-filled
  // pool.
  std::vector<std::pair<std::string, Queue>> filled;
  for (const engine::TemplateRef& ref : prefabs) {
    engine::SceneObject* prefab = engine.Templates().Get(ref.path);
    std::string name = TemplateName(ref, prefab);
    Queue queue;
    for (int j = 0; j < size; ++j) {
      if (!prefab) {
        engine::Log::Error("Pool has missing prefab {0}", name);
        // The fill stops and the pool stays empty; the copies made so far go too.
        for (auto& [doneName, doneQueue] : filled)
          for (auto& copy : doneQueue) scene.Destroy(copy.Get());
        for (auto& copy : queue) scene.Destroy(copy.Get());
        return;
      }
      engine::SceneObject* copy = scene.Instantiate(*prefab, parent_.Get());
      std::string copyName = copy->name;
      auto clone = copyName.rfind("(Clone)");
      // 7 is the length of "(Clone)": with j = 2, "Crate(Clone)" becomes "Crate(2)". A name
      // without that suffix is kept.
      if (clone != std::string::npos) copyName.replace(clone, 7, fmt::format("({0})", j));
      copy->name = std::move(copyName);
      copy->SetActive(false);
      queue.emplace_back(copy);
    }
    filled.emplace_back(std::move(name), std::move(queue));
  }
  source = std::move(filled);
}

// The first queue of that name wins. The pointer holds only until Fill replaces source.
ObjectPool::Pool::Queue* ObjectPool::Pool::Find(std::string_view name) {
  for (auto& [key, queue] : source)
    if (key == name) return &queue;
  return nullptr;
}

engine::SceneObject* ObjectPool::Pool::Spawn(std::string_view name) {
  std::string picked(name);
  if (picked.empty() && !source.empty()) {
    const int count = int(source.size());
    // The distribution includes both ends, hence count - 1: three templates give 0 to 2. With no
    // templates picked stays empty, and the lookup below fails with a warning.
    const int index = random_ ? std::uniform_int_distribution<int>(0, count - 1)(*random_)
                              : Extensions::Range(0, count);
    picked = source[size_t(index)].first;
  }
  Queue* queue = Find(picked);
  if (!queue) {
    engine::Log::Warning("Pool {0} doesn't exist!", picked);
    return nullptr;
  }
  // Copies destroyed by someone else drop out of the rotation.
  while (!queue->empty()) {
    // Taking from the front and putting back at the end makes the rotation: copies 0, 1, 2 become
    // 1, 2, 0, so the fourth call returns copy 0 again. A handle that is skipped is not put back,
    // so the queue stays shorter until the next Fill.
    engine::Handle<engine::SceneObject> front = queue->front();
    queue->pop_front();
    engine::SceneObject* copy = front.Get();
    if (!copy || copy->IsDestroying()) continue;
    copy->SetActive(true);
    queue->push_back(front);
    return copy;
  }
  engine::Log::Warning("Pool {0} has no copies!", picked);
  return nullptr;
}

void ObjectPool::Fill() {
  data.clear();
  if (!configuration) return;
  for (const auto& location : configuration->locations) {
    Data entry;
    entry.path = "Props/" + location.id;
    entry.size = configuration->sceneryPerLevel;
    data.push_back(std::move(entry));
  }
  engine::TemplateStore& templates = engine::Engine::Current().Templates();
  for (Data& entry : data) {
    entry.prefabs.clear();
    for (const std::string& path : templates.List(entry.path)) entry.prefabs.push_back({path});
  }
}

void ObjectPool::Initialize(const Configuration* /*config*/) {
  instance_ = this;
  // Pool pointers obtained from GetPool before this call are no longer valid after it.
  pools.clear();
  // These pools share one generator, so a random Spawn in one location also shifts the later picks
  // in the others.
  for (const Data& entry : data)
    pools[entry.path] = Pool(entry.size, entry.prefabs, &GetTransform(), &sceneryRandom_);
}

ObjectPool::Pool* ObjectPool::GetPool(std::string_view path) {
  auto it = pools.find(path);
  return it == pools.end() ? nullptr : &it->second;
}

void ObjectPool::OnDestroy() {
  // Another pool may have become the live one since, and must stay registered.
  if (instance_.Get() == this) instance_.Reset();
}

}  // namespace lightfoot
