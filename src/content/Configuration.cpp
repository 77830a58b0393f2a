/*
 * Binds the configuration's records to named fields and implements the operations that work on a
 * filled Configuration. The DescribeFields functions pair a text key with a member pointer, so one
 * table per record serves every use of that record's fields. After the content is in memory,
 * SetAllObstaclesDistance walks locations, levels and obstacles, asks each level for the
 * obstacle's id and turns that id into a spacing. The trial-skin methods keep no state in the skin
 * itself; they read and write one string in the stored settings. GenerateLevels and LoadSkins
 * overwrite authored content in place.
 */
#include "content/Configuration.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "engine/Fields.h"
#include "engine/Log.h"
#include "engine/StoredSettings.h"

#include "util/Extensions.h"

namespace lightfoot {

// ---- Field tables (declaration order)

void Configuration::Obstacle::Settings::DescribeFields(engine::FieldTable<Settings>& t) {
  // The string is the field's name in the content and the pointer is where its value lives. The
  // two are independent for the compiler: renaming a member leaves the content format alone, while
  // changing a string means content written with the old one no longer fills the member.
  t.Add("distance", &Settings::distance);
  t.Add("enableFlamersDistance", &Settings::enableFlamersDistance);
  t.Add("selectDistance", &Settings::selectDistance);
  t.Add("tutorialDistance", &Settings::tutorialDistance);
  t.Add("minDistance", &Settings::minDistance);
  t.Add("criticalDistance", &Settings::criticalDistance);
  t.Add("enterDistance", &Settings::enterDistance);
  t.Add("exitDistance", &Settings::exitDistance);
  t.Add("slowMotionDistance", &Settings::slowMotionDistance);
  t.Add("movableSpeedOverRange", &Settings::movableSpeedOverRange);
  t.Add("projectorMoveSpeed", &Settings::projectorMoveSpeed).Range(0, 30);
}

void Configuration::Obstacle::DescribeFields(engine::FieldTable<Obstacle>& t) {
  t.Add("prefab", &Obstacle::prefab);
  t.Add("tutorial", &Obstacle::tutorial);
  t.Add("tutorialMove", &Obstacle::tutorialMove);
  t.Add("timingZoneHint", &Obstacle::timingZoneHint);
  t.Add("tutorialText", &Obstacle::tutorialText);
  t.Add("clue", &Obstacle::clue);
  t.Add("key", &Obstacle::key);
  t.Add("clueAnchor", &Obstacle::clueAnchor);
  t.Add("distance", &Obstacle::distance);
  t.Add("startColor", &Obstacle::startColor);
  t.Add("endColor", &Obstacle::endColor);
}

void Configuration::Level::DescribeFields(engine::FieldTable<Level>& t) {
  // This text and the obstacle list below depend on each other by position: GetObstacleId takes
  // the id of obstacles[i] from part i of this text. Inserting, removing or reordering entries in
  // one requires the same change in the other.
  t.Add("data", &Level::data);
  t.Add("obstacleReward", &Level::obstacleReward);
  t.Add("clueReward", &Level::clueReward);
  t.Add("time", &Level::time);
  t.Add("levelEvent", &Level::levelEvent);
  t.Add("obstacles", &Level::obstacles);
}

void Configuration::Location::DescribeFields(engine::FieldTable<Location>& t) {
  t.Add("id", &Location::id);
  t.Add("title", &Location::title);
  t.Add("gameSpeedMultiplier", &Location::gameSpeedMultiplier).Range(0, 100);
  t.Add("music", &Location::music);
  t.Add("levels", &Location::levels);
  t.Add("lane", &Location::lane);
  t.Add("clue", &Location::clue);
  t.Add("icons", &Location::icons);
  t.Add("destructibleWallMaterial", &Location::destructibleWallMaterial);
}

void Configuration::ObstacleRangeSettings::DescribeFields(
    engine::FieldTable<ObstacleRangeSettings>& t) {
  t.Add("id", &ObstacleRangeSettings::id);
  t.Add("min", &ObstacleRangeSettings::min);
  t.Add("max", &ObstacleRangeSettings::max);
}

void Configuration::LevelSettings::DescribeFields(engine::FieldTable<LevelSettings>& t) {
  t.Add("mission", &LevelSettings::mission);
  t.Add("location", &LevelSettings::location);
  t.Add("obstacles", &LevelSettings::obstacles);
  t.Add("obstaclesCount", &LevelSettings::obstaclesCount);
  t.Add("clue", &LevelSettings::clue);
}

void Configuration::PlayerMove::DescribeFields(engine::FieldTable<PlayerMove>& t) {
  t.Add("direction", &PlayerMove::direction);
  t.Add("animation", &PlayerMove::animation);
  t.Add("moveSpeed", &PlayerMove::moveSpeed);
  t.Add("returnSpeed", &PlayerMove::returnSpeed);
  t.Add("animationSpeed", &PlayerMove::animationSpeed);
  t.Add("duration", &PlayerMove::duration);
  t.Add("delay", &PlayerMove::delay);
  t.Add("slowMotion", &PlayerMove::slowMotion);
  t.Add("tutorial", &PlayerMove::tutorial);
}

void Configuration::RelatedDirection::DescribeFields(engine::FieldTable<RelatedDirection>& t) {
  t.Add("direction", &RelatedDirection::direction);
  t.Add("related", &RelatedDirection::related);
}

void Configuration::Skin::DescribeFields(engine::FieldTable<Skin>& t) {
  t.Add("id", &Skin::id);
  t.Add("rarity", &Skin::rarity);
  // A private member; its address can be taken here because this function is itself a member of
  // Skin.
  t.Add("availability", &Skin::availability);
  t.Add("cost", &Skin::cost);
  t.Add("prefab", &Skin::prefab);
  t.Add("levelsToUnlock", &Skin::levelsToUnlock);
  t.Add("adsToUnlock", &Skin::adsToUnlock);
}

void Configuration::BonusCase::DescribeFields(engine::FieldTable<BonusCase>& t) {
  t.Add("type", &BonusCase::type);
  t.Add("money", &BonusCase::money);
  t.Add("skin", &BonusCase::skin);
}

void Configuration::GoogleSheetsSettings::DescribeFields(
    engine::FieldTable<GoogleSheetsSettings>& t) {
  t.Add("sheetId", &GoogleSheetsSettings::sheetId);
  t.Add("levelsSheet", &GoogleSheetsSettings::levelsSheet);
  t.Add("obstacleRangesSheet", &GoogleSheetsSettings::obstacleRangesSheet);
}

void Configuration::DescribeFields(engine::FieldTable<Configuration>& t) {
  using C = Configuration;
  t.Add("endLevelWithElevator", &C::endLevelWithElevator);
  t.Add("slowmotion", &C::slowmotion);
  t.Add("allowJumpOutOfRange", &C::allowJumpOutOfRange);
  t.Add("correctSwipeChance", &C::correctSwipeChance).Range(0, 100);
  t.Add("termsUrl", &C::termsUrl);
  t.Add("privacyPolicyUrl", &C::privacyPolicyUrl);
  t.Add("bonusCases", &C::bonusCases);
  t.Add("bonusCaseIcons", &C::bonusCaseIcons);
  t.Add("sceneryRange", &C::sceneryRange);
  t.Add("sceneryPerLevel", &C::sceneryPerLevel);
  t.Add("sceneryGap", &C::sceneryGap);
  t.Add("playerMoves", &C::playerMoves);
  t.Add("relatedDirections", &C::relatedDirections);
  t.Add("mainAnchor", &C::mainAnchor);
  t.Add("randomLaserColors", &C::randomLaserColors);
  t.Add("burnedSkin", &C::burnedSkin);
  t.Add("skins", &C::skins);
  t.Add("tutorials", &C::tutorials);
  t.Add("locations", &C::locations);
  t.Add("giftLevel", &C::giftLevel);
  t.Add("boosters", &C::boosters);
  t.Add("SpawnOnlyMoneyBooster", &C::SpawnOnlyMoneyBooster);
  t.Add("maxBoostersPerObstacle", &C::maxBoostersPerObstacle);
  t.Add("boosterAdditionalTime", &C::boosterAdditionalTime);
  t.Add("boosterAdditionalMoney", &C::boosterAdditionalMoney);
  t.Add("shieldDuration", &C::shieldDuration);
  t.Add("slowdownOnBreakWall", &C::slowdownOnBreakWall);
  t.Add("speedUpOnBooster", &C::speedUpOnBooster);
  t.Add("slowdownOnBooster", &C::slowdownOnBooster);
  t.Add("slowdownOnPoison", &C::slowdownOnPoison);
  t.Add("randomTrialSkins", &C::randomTrialSkins);
  t.Add("randomTrialSkinsEveryLevel", &C::randomTrialSkinsEveryLevel);
  t.Add("shopAdReward", &C::shopAdReward);
  t.Add("laserColorMode", &C::laserColorMode);
  t.Add("characterMotionMode", &C::characterMotionMode);
  t.Add("floatingMessages", &C::floatingMessages);
  t.Add("obstacleRewardByLevel", &C::obstacleRewardByLevel);
  // Private like the two import entries at the end of this table, so these must be registered from
  // inside the class.
  t.Add("gameSpeed", &C::gameSpeed);
  // The limits belong to this table entry only; GameSpeed() multiplies whatever the member holds.
  // A negative factor reverses the sign: 20 * -1 * 1 gives -20, and 0 gives a speed of 0.
  t.Add("unscaledGameSpeed", &C::unscaledGameSpeed).Range(-1, 1);
  t.Add("scaledGameSpeed", &C::scaledGameSpeed);
  t.Add("menuMusic", &C::menuMusic);
  t.Add("projectorPrefab", &C::projectorPrefab);
  t.Add("elevatorPrefab", &C::elevatorPrefab);
  t.Add("giftPrefab", &C::giftPrefab);
  t.Add("cluePrefab", &C::cluePrefab);
  t.Add("keyPrefab", &C::keyPrefab);
  t.Add("skinRenderer", &C::skinRenderer);
  t.Add("destructibleDebris", &C::destructibleDebris);
  t.Add("locationKeysCount", &C::locationKeysCount);
  t.Add("moreKeysCount", &C::moreKeysCount);
  t.Add("giftLevelRate", &C::giftLevelRate);
  t.Add("giftFinalReward", &C::giftFinalReward);
  t.Add("giftSkinChance", &C::giftSkinChance).Range(0, 100);
  t.Add("obstacleRangeSettings", &C::obstacleRangeSettings);
  t.Add("sharedObstacleSettings", &C::sharedObstacleSettings);
  t.Add("alphabet", &C::alphabet);
  t.Add("googleSheetsSettings", &C::googleSheetsSettings);
  t.Add("levelSettings", &C::levelSettings);
}

// ---- Level

std::optional<std::string> Configuration::Level::GetObstacleId(const Obstacle& obstacle) const {
  // Compares addresses, not contents, so two obstacles with equal fields stay distinct and a copy
  // of an obstacle is never found. Pass a reference into this level's own vector.
  for (std::size_t i = 0; i < obstacles.size(); ++i) {
    if (&obstacles[i] == &obstacle) return GetObstacleId(i);
  }
  return std::nullopt;
}

std::optional<std::string> Configuration::Level::GetObstacleId(std::size_t index) const {
  // The obstacle list sets the limit first: an id in the text beyond the last obstacle is not
  // returned.
  if (index >= obstacles.size()) return std::nullopt;
  // The index-th part of `data` split at "/" (empty parts count as parts).
  std::size_t start = 0;
  // Has no end condition because both exits are inside: the wanted part is reached, or the text
  // runs out. With "a//b", parts 0, 1 and 2 are "a", "" and "b"; an empty text still has one part,
  // the empty string.
  for (std::size_t part = 0;; ++part) {
    const std::size_t end = data.find('/', start);
    // Tested before the end-of-text check because the last part has no "/" after it. For "a/b" and
    // index 1 the search finds no slash, yet "b" is the answer.
    if (part == index) {
      return data.substr(start, end == std::string::npos ? std::string::npos : end - start);
    }
    // Must come before the step below: npos + 1 wraps to 0 and would restart the scan at the
    // beginning of the text.
    if (end == std::string::npos) return std::nullopt;
    start = end + 1;
  }
}

// ---- Skin

namespace {
// The template's name as a path addresses it: the part after the last "/".
std::string TemplateName(const engine::TemplateRef& ref) {
  // "Skins/Ninja" gives "Ninja"; a path without a slash is returned whole.
  const auto slash = ref.path.rfind('/');
  return slash == std::string::npos ? ref.path : ref.path.substr(slash + 1);
}
}  // namespace

// Members are initialised in declaration order, and id is declared before prefab, so the name is
// read before the template is moved away. Declaring prefab first would build the id from a
// moved-from path.
Configuration::Skin::Skin(engine::TemplateRef skinPrefab, int skinCost)
    : id(TemplateName(skinPrefab)), cost(skinCost), prefab(std::move(skinPrefab)) {}

bool Configuration::Skin::IsTrialPlayed() const {
  const std::string played = engine::CurrentSettings().GetString(TrialSkinsKey);
  // The empty check matters for a skin without an id, since an empty string is found even inside
  // an empty string.
  return !played.empty() && played.find(id) != std::string::npos;
}

void Configuration::Skin::SetIsTrialPlayed(bool /*value*/) {
  engine::StoredSettings& settings = engine::CurrentSettings();
  const std::string played = settings.GetString(TrialSkinsKey);
  // Leaves before any write, so repeated calls neither lengthen the text nor save again.
  if (played.find(id) != std::string::npos) return;
  // With "Redmask" stored, marking "Ninja" stores "RedmaskNinja".
  settings.SetString(TrialSkinsKey, played + id);
  settings.Save();
}

bool Configuration::Skin::IsAvailable(const std::vector<Availability>& wanted) const {
  // One shared entry is enough: asking for Gift or Case accepts a skin listed as Default and Case.
  return std::any_of(wanted.begin(), wanted.end(), [this](Availability a) {
    return std::find(availability.begin(), availability.end(), a) != availability.end();
  });
}

// ---- Run-time operations

void Configuration::SetAllObstaclesDistance() {
  const float shared = sharedObstacleSettings.distance;
  for (Location& location : locations) {
    for (Level& level : location.levels) {
      for (std::size_t i = 0; i < level.obstacles.size(); ++i) {
        // Starts again from the shared value instead of the obstacle's current distance, so
        // repeated calls redraw the spacing and do not add up.
        float distance = shared;
        if (const auto id = level.GetObstacleId(i)) {
          // The first entry with a matching id wins; later duplicates have no effect. An obstacle
          // without an id or without an entry keeps the plain shared distance.
          auto range =
              std::find_if(obstacleRangeSettings.begin(), obstacleRangeSettings.end(),
                           [&](const ObstacleRangeSettings& entry) { return entry.id == *id; });
          if (range != obstacleRangeSettings.end()) {
            // With a shared distance of 75 and a range of 2 to 6, the result lies between 77 and
            // 81. Two obstacles with the same id get separate draws.
            distance += Extensions::Range(range->min, range->max);
          }
        }
        level.obstacles[i].distance = distance;
      }
    }
  }
  // No ids are looked up here, so a range entry does not affect the gift level even when its id
  // occurs there.
  for (Obstacle& obstacle : giftLevel.obstacles) obstacle.distance = shared;
}

// ---- Authoring operations

void Configuration::GenerateLevels() {
  for (Location& location : locations) {
    for (Level& level : location.levels) {
      // Replaces whatever rewards were authored. The gift level and the separate tutorials list
      // are not visited and keep theirs.
      level.obstacleReward = 10;
      level.clueReward = 5;
    }
  }
}

void Configuration::LoadSkins(const std::vector<engine::TemplateRef>& skinTemplates) {
  std::vector<Skin> loaded;
  loaded.reserve(skinTemplates.size());
  // Each skin is built new, so rarity, availability and unlock counts return to their defaults
  // even for an id that was in the old list.
  for (const auto& skinTemplate : skinTemplates) loaded.emplace_back(skinTemplate, 2000);
  skins = std::move(loaded);
}

void Configuration::ClearPrefs() {
  engine::StoredSettings& settings = engine::CurrentSettings();
  settings.DeleteAll();
  // Saved at once, so the deletion does not wait for a later change to be stored. It covers every
  // setting, the trial-skin text included.
  settings.Save();
  engine::Log::Info("All stored settings deleted!");
}

}  // namespace lightfoot
