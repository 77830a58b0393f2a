#include "engine/Remap.h"

#include <mutex>
#include <shared_mutex>

namespace engine {

namespace {

// Locked, so a registry filled off the main thread is safe; copies look up far more often than
// types are registered.
struct FieldRemaps {
  std::shared_mutex mutex;
  std::unordered_map<std::type_index, FieldRemap> byType;
};

FieldRemaps& Remaps() {
  static FieldRemaps remaps;
  return remaps;
}

}  // namespace

void SetFieldRemap(std::type_index type, FieldRemap remap) {
  FieldRemaps& remaps = Remaps();
  std::unique_lock lock(remaps.mutex);
  remaps.byType.insert_or_assign(type, remap);
}

FieldRemap FindFieldRemap(std::type_index type) {
  FieldRemaps& remaps = Remaps();
  std::shared_lock lock(remaps.mutex);
  auto it = remaps.byType.find(type);
  return it == remaps.byType.end() ? nullptr : it->second;
}

}  // namespace engine
