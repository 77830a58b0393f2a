#pragma once

#include <string>

#include "engine/ComponentRegistry.h"
#include "engine/TemplateStore.h"

#include "content/Configuration.h"

namespace lightfoot::tool {

// A content folder loaded by the authoring tool: the component list, the templates and the
// configuration.
struct Content {
  engine::ComponentRegistry registry;
  engine::TemplateStore store;
  Configuration config;
};

// Loads and checks the whole folder; prints every problem and returns false when there is any.
bool Load(const std::string& folder, Content& content);
// The folder's config.json.
std::string ConfigPath(const std::string& folder);
// The configuration written out in full (every field, in declaration order).
std::string Serialise(const Configuration& config);
// Writes the configuration back atomically; prints why and returns false when it cannot.
bool Save(const Configuration& config, const std::string& path);

}  // namespace lightfoot::tool
