#pragma once

#include <deque>
#include <map>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/AssetRef.h"
#include "engine/Component.h"
#include "engine/Handle.h"

namespace lightfoot {

class Configuration;

// The scenery pools: per location, a fixed number of ready-made inactive copies of every scenery
// template of that location, handed out in turn. Copies are children of the pool's object and
// are never handed back: a spawned copy stays where its user put it until its turn comes again.
// So no scene objects are created or destroyed while scenery scrolls.
class ObjectPool : public engine::ComponentOf<ObjectPool> {
 public:
  // The stored preparation of one location's pool.
  struct Data {
    std::string path;  // "Props/" + location id: the folder of the location's scenery templates
    int size = 0;      // copies per template
    std::vector<engine::TemplateRef> prefabs;
  };

  // The copies of one location.
  class Pool {
   public:
    using Queue = std::deque<engine::Handle<engine::SceneObject>>;

    int size = 0;
    std::vector<engine::TemplateRef> prefabs;
    // Template name to its copies, first in first out; in the order the templates were filled.
    std::vector<std::pair<std::string, Queue>> source;

    Pool() = default;
    Pool(int copies, std::vector<engine::TemplateRef> templates, engine::Transform* parent,
         std::mt19937* random = nullptr)
        : size(copies), prefabs(std::move(templates)), parent_(parent), random_(random) {}

    // (Re)creates the copies: the old ones are destroyed 0.1 s later, the new ones are named
    // after their template with the copy index, "Crate(0)", "Crate(1)", ...
    void Fill();
    // Templates that have a queue.
    int Count() const { return int(source.size()); }
    // An active copy of template `name` (of a random template when empty), or null.
    engine::SceneObject* Spawn(std::string_view name = {});

   private:
    Queue* Find(std::string_view name);
    engine::Handle<engine::Transform> parent_;
    std::mt19937* random_ = nullptr;  // the owner's scenery generator; the shared one without
  };

  // Seconds after a refill at which the previous copies are destroyed.
  static constexpr float OldCopiesLifetime = 0.1f;

  std::vector<Data> data;
  std::map<std::string, Pool, std::less<>> pools;  // by Data::path; built by Initialize
  const Configuration* configuration = nullptr;    // read by Fill

  // The live pool component, set by Initialize.
  static ObjectPool* Instance() { return instance_.Get(); }

  // Content preparation: `data` from the configuration's locations and the templates found under
  // each location's folder.
  void Fill();
  // Makes this the live pool and creates one empty pool per `data` entry (no copies yet).
  void Initialize(const Configuration* config = nullptr);
  void Init() { Initialize(nullptr); }
  // The pool of a location folder ("Props/" + id), or null.
  Pool* GetPool(std::string_view path);

  void OnDestroy() override;

 private:
  static inline engine::Handle<ObjectPool> instance_;
  // Which prop comes next is decoration: the pools draw from a generator of their own (seeded
  // the same every run), so the props never move the game's shared draws (gift rewards, case
  // prizes, ad fill) and a seeded run plays the same with or without scenery.
  std::mt19937 sceneryRandom_{0x5CE7E};
};

}  // namespace lightfoot
