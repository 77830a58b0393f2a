#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/ComponentRegistry.h"
#include "engine/ContentError.h"
#include "engine/TemplateStore.h"

#include "content/Configuration.h"

namespace lightfoot {

// The content folder: "config.json" (the Configuration) and "templates/" (one file per
// template, see engine/TemplateLoader.h). Every loader here either returns complete, checked
// content or throws engine::ContentError listing every problem, each naming the file, the path
// inside it and the field:
//   data/config.json: locations[1].levels[0]: field "time": expected a number, got a string

inline constexpr const char* ConfigurationFileName = "config.json";
inline constexpr const char* TemplatesFolderName = "templates";

// The installed content folder (the game's data/), used when no --content folder is given.
std::string DefaultContentFolder();

// Reads a Configuration file. Fields left out keep their defaults; unknown fields, values of the
// wrong type or out of range, and content the game cannot run (no location, a location without
// levels, no skin, a level whose obstacle list does not match its ids) are errors.
Configuration LoadConfiguration(const std::string& path);
// The same from text; `fileName` names it in messages.
Configuration ParseConfiguration(std::string_view text, const std::string& fileName);

// The problems above that are not about a single field ("<file>: locations: no location").
std::vector<std::string> CheckConfiguration(const Configuration& config,
                                            const std::string& fileName);
// What a whole content folder needs to be played at all (checked by LoadContent, not on single
// configuration texts): levels that end at the elevator, and a move for every swipe direction.
std::vector<std::string> CheckPlayable(const Configuration& config, const std::string& fileName);
// The skins the game names by id (the fixed trial skins) that the content lacks. Checked on
// whole content folders (LoadContent), not on single configuration texts:
//   data/config.json: field "skins": the game offers the skin "Brannock" as a trial skin, ...
std::vector<std::string> CheckNamedSkins(const Configuration& config, const std::string& fileName);
// Every template reference of `config` that names no template of `store`:
//   data/config.json: locations[0]: field "lane": missing template "Lanes/City"
std::vector<std::string> CheckTemplateReferences(Configuration& config,
                                                 const engine::TemplateStore& store,
                                                 const std::string& fileName);

// Every template the game uses for one purpose that is not made for it: the clue pickup must carry
// a "Clue", the key a "Key", the gift a "Gift", the elevator an "ElevatorController", boosters a
// "Booster", skins a "Skin", lanes a "LevelScrollProvider", obstacles an "ObstacleController"
// (named as template files name their components); a pickup the content places needs its
// template at all.
//   data/config.json: field "elevatorPrefab": the template "Pickups/Key" is no elevator (it has
//   no ElevatorController)
std::vector<std::string> CheckTemplateKinds(const Configuration& config,
                                            const engine::TemplateStore& store,
                                            const engine::ComponentRegistry& registry,
                                            const std::string& fileName);

// Reads the whole content folder: the templates into `store` (which is cleared first), then the
// Configuration, then checks every template reference of both. On any problem `store` is left
// empty and ContentError lists all problems found.
Configuration LoadContent(const std::string& folder, engine::TemplateStore& store,
                          const engine::ComponentRegistry& registry);

}  // namespace lightfoot
