#include "content/ContentLoader.h"

#include <algorithm>
#include <filesystem>

#include <fmt/format.h>

#include "engine/Fields.h"
#include "engine/TemplateLoader.h"

namespace lightfoot {

namespace {

std::size_t CountIds(const std::string& data) {
  return static_cast<std::size_t>(std::count(data.begin(), data.end(), '/')) + 1;
}

void CheckLevel(const Configuration::Level& level, const std::string& place,
                const std::string& fileName, std::vector<std::string>& errors) {
  if (level.data.empty() && level.obstacles.empty()) return;
  const std::size_t ids = CountIds(level.data);
  if (ids != level.obstacles.size()) {
    errors.push_back(fmt::format(
        "{}: {}: field \"obstacles\": {} obstacles, but \"data\" has {} ids (one per obstacle)",
        fileName, place, level.obstacles.size(), ids));
  }
}

}  // namespace

std::string DefaultContentFolder() {
#ifdef LF_DEFAULT_CONTENT_DIR
  return LF_DEFAULT_CONTENT_DIR;
#else
  return "data";
#endif
}

std::vector<std::string> CheckConfiguration(const Configuration& config,
                                            const std::string& fileName) {
  std::vector<std::string> errors;
  if (config.locations.empty()) {
    errors.push_back(fileName + ": field \"locations\": the content needs at least one location");
  }
  if (config.skins.empty()) {
    errors.push_back(fileName + ": field \"skins\": the content needs at least one skin");
  }
  for (std::size_t l = 0; l < config.locations.size(); ++l) {
    const auto& location = config.locations[l];
    if (location.levels.empty()) {
      errors.push_back(fmt::format(
          "{}: locations[{}]: field \"levels\": location \"{}\" needs at least one level", fileName,
          l, location.id));
    }
    for (std::size_t i = 0; i < location.levels.size(); ++i) {
      CheckLevel(location.levels[i], fmt::format("locations[{}].levels[{}]", l, i), fileName,
                 errors);
    }
  }
  for (std::size_t i = 0; i < config.tutorials.size(); ++i) {
    CheckLevel(config.tutorials[i], fmt::format("tutorials[{}]", i), fileName, errors);
  }
  CheckLevel(config.giftLevel, "giftLevel", fileName, errors);
  return errors;
}

Configuration ParseConfiguration(std::string_view text, const std::string& fileName) {
  engine::ReadContext context(fileName);
  engine::Json json;
  Configuration config;
  if (engine::ParseJson(text, json, context)) engine::ReadRecord(json, config, context);
  if (context.HasErrors()) throw engine::ContentError(context.Errors());
  auto problems = CheckConfiguration(config, fileName);
  if (!problems.empty()) throw engine::ContentError(std::move(problems));
  return config;
}

Configuration LoadConfiguration(const std::string& path) {
  engine::ReadContext context(path);
  engine::Json json;
  Configuration config;
  if (engine::ReadJsonFile(path, json, context)) engine::ReadRecord(json, config, context);
  if (context.HasErrors()) throw engine::ContentError(context.Errors());
  auto problems = CheckConfiguration(config, path);
  if (!problems.empty()) throw engine::ContentError(std::move(problems));
  return config;
}

std::vector<std::string> CheckTemplateReferences(Configuration& config,
                                                 const engine::TemplateStore& store,
                                                 const std::string& fileName) {
  std::vector<std::string> errors;
  engine::FieldVisitor visitor(true);
  visitor.On<engine::TemplateRef>([&](engine::TemplateRef& ref) {
    if (ref.Empty() || store.Has(ref.path)) return;
    const std::string where = visitor.Path().Describe();
    errors.push_back(fmt::format("{}{}{}: missing template \"{}\"", fileName,
                                 where.empty() ? "" : ": ", where, ref.path));
  });
  engine::VisitRecord(config, visitor);
  return errors;
}

Configuration LoadContent(const std::string& folder, engine::TemplateStore& store,
                          const engine::ComponentRegistry& registry) {
  namespace fs = std::filesystem;
  store.Clear();
  engine::TemplateLoader loader(registry);
  std::vector<std::string> errors =
      loader.LoadFolder((fs::path(folder) / TemplatesFolderName).generic_string(), store);
  const std::string configPath = (fs::path(folder) / ConfigurationFileName).generic_string();
  Configuration config;
  try {
    config = LoadConfiguration(configPath);
    // References are only worth checking once the templates are all there.
    if (errors.empty()) errors = CheckTemplateReferences(config, store, configPath);
  } catch (const engine::ContentError& error) {
    errors.insert(errors.end(), error.Errors().begin(), error.Errors().end());
  }
  if (!errors.empty()) {
    store.Clear();
    throw engine::ContentError(std::move(errors));
  }
  return config;
}

}  // namespace lightfoot
