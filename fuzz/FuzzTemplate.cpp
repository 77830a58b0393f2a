// Template loader: any text as a template file is read into a store or refused with messages.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/TemplateLoader.h"
#include "engine/TemplateStore.h"

// Parses the input as JSON and, when that succeeds, loads it as template Fuzz/1 into a store made
// anew for each input. The component registry is built once, on the first call, and shared by the
// later ones.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const engine::ComponentRegistry& registry = []() -> engine::ComponentRegistry& {
    static engine::ComponentRegistry built;
    engine::RegisterEngineComponents(built);
    return built;
  }();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  engine::ReadContext context("Fuzz/1.json");
  engine::Json json;
  if (!engine::ParseJson(text, json, context)) return 0;
  engine::TemplateStore store;
  engine::TemplateLoader loader(registry);
  // References are checked only after the template itself has loaded.
  if (loader.LoadTemplate("Fuzz/1", json, store, context)) {
    loader.CheckTemplateReferences(store);
  }
  return 0;
}
