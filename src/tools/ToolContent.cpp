/*
 * Moves a content folder between disk and memory for the tool's commands, which load it, check or
 * change the configuration and may save it back; failures are printed to stderr and returned as
 * false.
 */
#include "tools/ToolContent.h"

#include <cstdio>
#include <filesystem>

#include "engine/AtomicFile.h"
#include "engine/ContentError.h"
#include "engine/Fields.h"

#include "content/ContentLoader.h"
#include "objects/GameComponents.h"

namespace lightfoot::tool {

bool Load(const std::string& folder, Content& content) {
  // The load is handed this registry, so the components must be registered first.
  RegisterGameComponents(content.registry);
  try {
    content.config = LoadContent(folder, content.store, content.registry);
    return true;
  } catch (const engine::ContentError& error) {
    for (const auto& line : error.Errors()) std::fprintf(stderr, "%s\n", line.c_str());
    std::fprintf(stderr, "%zu problem(s) in the content folder %s\n", error.Errors().size(),
                 folder.c_str());
    return false;
  }
}

std::string ConfigPath(const std::string& folder) {
  return (std::filesystem::path(folder) / ConfigurationFileName).generic_string();
}

std::string Serialise(const Configuration& config) {
  // Import parses this same text again before saving, so what it checks is what Save writes.
  return engine::WriteRecord(config).dump(2) + "\n";
}

bool Save(const Configuration& config, const std::string& path) {
  std::string error;
  if (!engine::WriteFileAtomically(path, Serialise(config), &error)) {
    std::fprintf(stderr, "%s: cannot be written: %s\n", path.c_str(), error.c_str());
    return false;
  }
  return true;
}

}  // namespace lightfoot::tool
