/*
 * Loads the game's content, a configuration file and a folder of templates, and refuses it unless
 * it passes a long series of checks. Reading comes first, then range and consistency checks on the
 * plain values, then checks that need the loaded templates. The checks gather their problems as
 * text, so one failed load reports many mistakes together, and the loading functions throw them as
 * one engine::ContentError. LoadContent runs the whole sequence and leaves the template store
 * filled on success or empty when it reports problems. ParseConfiguration and LoadConfiguration
 * stop after the value checks and need no templates.
 */
#include "content/ContentLoader.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string_view>
#include <utility>

#include <fmt/format.h>

#include "engine/Fields.h"
#include "engine/TemplateLoader.h"

namespace lightfoot {

namespace {

// The ids are separated by slashes, so "a/b/c" has two slashes and counts as 3. An empty string
// still counts as 1, which is why CheckLevel returns before calling this when a level has neither
// data nor obstacles.
std::size_t CountIds(const std::string& data) {
  return static_cast<std::size_t>(std::count(data.begin(), data.end(), '/')) + 1;
}

// Limits that keep every value the run needs finite and the level able to end: a scroll speed of
// zero never brings the next obstacle, a huge distance never reaches it, a speed curve that lasts
// for hours holds the game slowed down for good.
constexpr double kMaxSpeed = 1000.0;
constexpr double kMaxDistance = 10000.0;
// Also the bound for the length of a speed curve, the shield duration and the extra booster time.
constexpr double kMaxSeconds = 600.0;
// Bounds of play itself: a scroll slower than a unit a second, a level that takes longer than ten
// minutes to run through, a move quicker than three frames or a move speed that barely moves
// leave a level nobody can finish; a home position far from the corridor puts the character
// where no obstacle ever comes.
constexpr double kMinGameSpeed = 1.0;
constexpr double kMaxLevelSeconds = 600.0;
// Three frames at 60 frames a second: 3 / 60 = 0.05.
constexpr double kMinMoveSeconds = 0.05;
constexpr double kMaxMoveSeconds = 10.0;
constexpr double kMinMoveSpeed = 0.5;
constexpr double kMinAnimationSpeed = 0.05;
// Applied to each axis in both directions, so a coordinate may run from -100 to 100.
constexpr double kMaxAnchor = 100.0;
// Bounds the `time` field written in a level. kMaxLevelSeconds bounds something else, the running
// time that CheckLevelDurations works out from distances and speed.
constexpr double kMaxLevelTime = 3600.0;
// Bounds of what a player earns and pays, so that no reward, multiplier or price comes near the
// largest count a player can hold.
constexpr long long kMaxReward = 100000;        // per obstacle, clue or booster
constexpr long long kMaxPrize = 1000000;        // one jackpot, case prize or advertisement reward
constexpr long long kMaxPrice = 10000000;       // one skin
constexpr double kMaxRewardMultiplier = 100.0;  // the reward multiplier by level
constexpr long long kMaxKeys = 100;             // keys of a location's bonus game

// Collects the problems of one configuration, each naming the file, the record and the field.
class Checker {
 public:
  explicit Checker(const std::string& fileName) : fileName_(fileName) {}

  // An empty place stands for a field at the top of the configuration and is left out of the
  // message. With the place "skins[2]" and the field "cost" the text starts with the file name,
  // then "skins[2]", then the field and the message.
  void Add(const std::string& place, std::string_view field, std::string_view message) {
    const std::string where = place.empty() ? fileName_ : fileName_ + ": " + place;
    errors_.push_back(fmt::format("{}: field \"{}\": {}", where, field, message));
  }

  // A number from `min` to `max`; with `open`, `min` itself is refused too.
  void Number(const std::string& place, std::string_view field, double value, double min,
              double max, bool open = false) {
    // The finite test refuses NaN and the infinities whatever the limits are. With `open`, a
    // minimum of 0 refuses 0 itself but accepts 0.001; without it, 0 passes. The maximum is
    // accepted in both cases.
    if (std::isfinite(value) && (open ? value > min : value >= min) && value <= max) return;
    // The checked values are floats: shown as such, 1e+30 rather than 1.0000000150474662e+30.
    Add(place, field,
        fmt::format("{} is out of range ({} {} to {})", static_cast<float>(value),
                    open ? "above" : "from", static_cast<float>(min), max));
  }
  void NotNegative(const std::string& place, std::string_view field, long long value) {
    if (value < 0) Add(place, field, fmt::format("{} must not be negative", value));
  }
  // A whole number from `min` to `max`.
  void Whole(const std::string& place, std::string_view field, long long value, long long min,
             long long max) {
    if (value < min || value > max) {
      Add(place, field, fmt::format("{} is out of range ({} to {})", value, min, max));
    }
  }
  // A speed curve plays over its length and sets a factor of the game speed.
  void SpeedCurve(std::string_view field, const engine::Curve& curve) {
    // A length of zero passes, so a curve without any extent is allowed.
    Number("", field, curve.Length(), 0.0, kMaxSeconds);
    // Each bad key gets its own message with its index. Only the values at the keys are tested,
    // not what the curve yields between them.
    for (std::size_t i = 0; i < curve.Keys().size(); ++i) {
      const float value = curve.Keys()[i].value;
      if (!std::isfinite(value) || value < 0.f || value > kMaxSpeed) {
        Add("", field,
            fmt::format("key {}: the speed factor {} is out of range (0 to {})", i, value,
                        kMaxSpeed));
      }
    }
  }

  // Handed out as a mutable reference so that the check functions can add finished messages
  // directly and move the list out at the end.
  std::vector<std::string>& Errors() { return errors_; }
  const std::string& FileName() const { return fileName_; }

 private:
  // A reference, not a copy: the string passed to the constructor must outlive the checker. Here
  // it is the parameter of the function that owns the checker, so it does.
  const std::string& fileName_;
  std::vector<std::string> errors_;
};

// Checks one level of a location, a tutorial or the gift level. With `playable` false the level
// may have no obstacles and its time is not looked at, but rewards, distances and the match
// between ids and obstacles are checked all the same.
void CheckLevel(const Configuration::Level& level, const std::string& place, bool playable,
                Checker& check) {
  if (playable && level.obstacles.empty()) {
    check.Add(place, "obstacles", "a level needs at least one obstacle");
  }
  check.Whole(place, "obstacleReward", level.obstacleReward, 0, kMaxReward);
  check.Whole(place, "clueReward", level.clueReward, 0, kMaxReward);
  if (playable) check.Whole(place, "time", level.time, 1, static_cast<long long>(kMaxLevelTime));
  for (std::size_t i = 0; i < level.obstacles.size(); ++i) {
    check.Number(fmt::format("{}.obstacles[{}]", place, i), "distance", level.obstacles[i].distance,
                 0.0, kMaxDistance);
  }
  // Without this return an absent level would be reported, since CountIds gives 1 for empty data
  // while the level has 0 obstacles.
  if (level.data.empty() && level.obstacles.empty()) return;
  const std::size_t ids = CountIds(level.data);
  // Ids and obstacles belong together by position, so the counts must agree: "a/b/c" with two
  // obstacles is reported as 2 obstacles against 3 ids.
  if (ids != level.obstacles.size()) {
    check.Add(place, "obstacles",
              fmt::format("{} obstacles, but \"data\" has {} ids (one per obstacle)",
                          level.obstacles.size(), ids));
  }
}

void CheckMoves(const Configuration& config, Checker& check) {
  // Every swipe the player can make needs its move, once.
  std::vector<int> perDirection(9, 0);
  for (std::size_t i = 0; i < config.playerMoves.size(); ++i) {
    const auto& move = config.playerMoves[i];
    const std::string place = fmt::format("playerMoves[{}]", i);
    // A negative value turns into a huge unsigned number here, so the single comparison with the
    // size refuses values on both sides of the valid range before they can index the vector.
    const auto direction = static_cast<std::size_t>(move.direction);
    if (move.direction == SwipeDirection::None || direction >= perDirection.size()) {
      check.Add(place, "direction", "a move needs a direction");
    } else if (++perDirection[direction] == 2) {
      check.Add(place, "direction",
                fmt::format("a second move for {}", SwipeDirectionName(move.direction)));
    }
    check.Number(place, "moveSpeed", move.moveSpeed, kMinMoveSpeed, kMaxSpeed);
    check.Number(place, "returnSpeed", move.returnSpeed, kMinMoveSpeed, kMaxSpeed);
    check.Number(place, "animationSpeed", move.animationSpeed, kMinAnimationSpeed, kMaxSpeed);
    check.Number(place, "duration", move.duration, kMinMoveSeconds, kMaxMoveSeconds);
    // Unlike the duration, the delay may be zero.
    check.Number(place, "delay", move.delay, 0.0, kMaxMoveSeconds);
  }
  const glm::vec3& anchor = config.mainAnchor;
  for (int axis = 0; axis < 3; ++axis) {
    check.Number("", fmt::format("mainAnchor[{}]", axis), anchor[axis], -kMaxAnchor, kMaxAnchor);
  }
}

// The time a level takes to scroll past its obstacles at its own speed, with the largest random
// distances; a level that takes longer can be played but never ends for anyone.
void CheckLevelDurations(const Configuration& config, Checker& check) {
  const double speed = config.BaseGameSpeed();
  // This also keeps the division below away from a zero base speed.
  if (!std::isfinite(speed) || speed < kMinGameSpeed) return;  // reported on its own
  // The shared distance plus the largest extra distance of the obstacle's id. The first range with
  // that id counts and later ones are ignored; an obstacle without an id or without a range keeps
  // the shared distance. With a shared distance of 20 and a range maximum of 5 the result is 25.
  auto farthest = [&](const Configuration::Level& level, std::size_t index) {
    double distance = config.sharedObstacleSettings.distance;
    const std::optional<std::string> id = level.GetObstacleId(index);
    for (const auto& range : config.obstacleRangeSettings) {
      if (id && range.id == *id) {
        distance += range.max;
        break;
      }
    }
    return distance;
  };
  for (std::size_t l = 0; l < config.locations.size(); ++l) {
    const auto& location = config.locations[l];
    // As GameManager::GetLevelSpeed: whole hundreds of the multiplier.
    const int wholeHundreds = location.gameSpeedMultiplier / 100;
    const double levelSpeed = speed * (1 + wholeHundreds);
    for (std::size_t i = 0; i < location.levels.size(); ++i) {
      const auto& level = location.levels[i];
      double length = 0.0;
      for (std::size_t o = 0; o < level.obstacles.size(); ++o) length += farthest(level, o);
      // For example, 30 obstacles at 25 units each make 750 units. At speed 1 that takes 750 s and
      // is reported; at speed 5 it takes 150 s and passes.
      const double seconds = length / levelSpeed;
      if (seconds > kMaxLevelSeconds) {
        check.Add(fmt::format("locations[{}].levels[{}]", l, i), "obstacles",
                  fmt::format("the level takes {:.0f} s to run through at game speed {} (at most "
                              "{:.0f} s)",
                              seconds, speed, kMaxLevelSeconds));
      }
    }
  }
}

void CheckDistancesAndSpeeds(const Configuration& config, Checker& check) {
  const auto& shared = config.sharedObstacleSettings;
  const std::string place = "sharedObstacleSettings";
  // The spacing must be above zero, because `true` excludes the minimum itself.
  check.Number(place, "distance", shared.distance, 0.0, kMaxDistance, true);
  const std::pair<const char*, float> distances[] = {
      {"enableFlamersDistance", shared.enableFlamersDistance},
      {"selectDistance", shared.selectDistance},
      {"tutorialDistance", shared.tutorialDistance},
      {"minDistance", shared.minDistance},
      {"criticalDistance", shared.criticalDistance},
      {"enterDistance", shared.enterDistance},
      {"exitDistance", shared.exitDistance},
      {"slowMotionDistance", shared.slowMotionDistance},
  };
  // These distances may be negative, so only their size is limited.
  for (const auto& [field, value] : distances) {
    check.Number(place, field, value, -kMaxDistance, kMaxDistance);
  }
  check.Number("", "gameSpeed", config.BaseGameSpeed(), kMinGameSpeed, kMaxSpeed);
  for (std::size_t l = 0; l < config.locations.size(); ++l) {
    // The accepted range is the one CheckLevelDurations relies on when it turns the multiplier
    // into a speed.
    check.Whole(fmt::format("locations[{}]", l), "gameSpeedMultiplier",
                config.locations[l].gameSpeedMultiplier, 0, 100);
  }
  check.Number("", "scaledGameSpeed", config.scaledGameSpeed, 0.0, kMaxSpeed);
  // The range must be above zero while the gap on the next line may be exactly zero.
  check.Number("", "sceneryRange", config.sceneryRange, 0.0, kMaxDistance, true);
  check.Number("", "sceneryGap", config.sceneryGap, 0.0, kMaxDistance);
  check.Number("", "shieldDuration", config.shieldDuration, 0.0, kMaxSeconds);
  check.SpeedCurve("slowdownOnBreakWall", config.slowdownOnBreakWall);
  check.SpeedCurve("speedUpOnBooster", config.speedUpOnBooster);
  check.SpeedCurve("slowdownOnBooster", config.slowdownOnBooster);
  check.SpeedCurve("slowdownOnPoison", config.slowdownOnPoison);
  for (std::size_t i = 0; i < config.obstacleRangeSettings.size(); ++i) {
    const auto& range = config.obstacleRangeSettings[i];
    const std::string at = fmt::format("obstacleRangeSettings[{}]", i);
    check.Number(at, "min", range.min, 0.0, kMaxDistance);
    // The record's own minimum is the lower bound, so the two ends cannot be swapped: a minimum of
    // 3 with a maximum of 2 is reported, and equal ends are accepted.
    check.Number(at, "max", range.max, range.min, kMaxDistance);
  }
}

void CheckPrices(const Configuration& config, Checker& check) {
  for (std::size_t i = 0; i < config.skins.size(); ++i) {
    const auto& skin = config.skins[i];
    const std::string place = fmt::format("skins[{}]", i);
    check.Whole(place, "cost", skin.cost, 0, kMaxPrice);
    // The unlock counts are not money; they merely share the price and reward limits as upper
    // bounds.
    check.Whole(place, "levelsToUnlock", skin.levelsToUnlock, 0, kMaxPrice);
    check.Whole(place, "adsToUnlock", skin.adsToUnlock, 0, kMaxReward);
  }
  for (std::size_t i = 0; i < config.bonusCases.size(); ++i) {
    check.Whole(fmt::format("bonusCases[{}]", i), "money", config.bonusCases[i].money, 0,
                kMaxPrize);
  }
  check.Whole("", "boosterAdditionalTime", config.boosterAdditionalTime, 0,
              static_cast<long long>(kMaxSeconds));
  check.Whole("", "boosterAdditionalMoney", config.boosterAdditionalMoney, 0, kMaxReward);
  check.Whole("", "shopAdReward", config.shopAdReward, 0, kMaxPrize);
  check.Whole("", "giftFinalReward", config.giftFinalReward, 0, kMaxPrize);
  check.Whole("", "giftSkinChance", config.giftSkinChance, 0, 100);
  check.Whole("", "correctSwipeChance", config.correctSwipeChance, 0, 100);
  const auto& curve = config.obstacleRewardByLevel;
  for (std::size_t i = 0; i < curve.Keys().size(); ++i) {
    const auto& key = curve.Keys()[i];
    // The time of a key only has to be finite, while its value must also lie between 0 and the
    // largest multiplier. The explicit finite test is what catches a NaN value, since both
    // comparisons are false for NaN.
    if (!std::isfinite(key.time) || !std::isfinite(key.value) || key.value < 0.f ||
        key.value > kMaxRewardMultiplier) {
      check.Add("", "obstacleRewardByLevel",
                fmt::format("key {}: the reward multiplier {} is out of range (0 to {})", i,
                            key.value, kMaxRewardMultiplier));
    }
  }
  // The bonus game opens with these keys to spend: none leaves the player in it with nothing.
  check.Whole("", "locationKeysCount", config.locationKeysCount, 1, kMaxKeys);
  check.Whole("", "moreKeysCount", config.moreKeysCount, 0, kMaxKeys);
}

}  // namespace

// Picks the folder at run time from up to two candidates. The installed folder is used only if it
// holds a config.json; otherwise the folder set at build time is returned, or "data", which is
// relative to the working folder. Those last two are returned without looking whether they exist.
std::string DefaultContentFolder() {
#ifdef LF_INSTALLED_CONTENT_DIR
  // Installed, the content lies beside the program (<prefix>/bin/../share/lightfoot/data), and
  // the program may be started from any working folder.
  std::error_code error;
  // On Linux this link leads to the running executable. The overload with an error code reports
  // failure through `error` instead of throwing, so a system without the link simply falls through
  // to the defaults below.
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error) {
    const std::filesystem::path installed = program.parent_path() / LF_INSTALLED_CONTENT_DIR;
    // A missing file or a failed lookup both give false and lead on to the fallback. Normalizing
    // the returned path removes the ".." as text only, so "bin/../share" becomes "share".
    if (std::filesystem::is_regular_file(installed / "config.json", error))
      return installed.lexically_normal().string();
  }
#endif
#ifdef LF_DEFAULT_CONTENT_DIR
  return LF_DEFAULT_CONTENT_DIR;
#else
  return "data";
#endif
}

// Checks everything that can be judged from the configuration alone and returns the problems, an
// empty list meaning none. No check stops the ones after it, so each of them must cope with values
// that an earlier one has already reported.
std::vector<std::string> CheckConfiguration(const Configuration& config,
                                            const std::string& fileName) {
  Checker check(fileName);
  // The same list that check.Add fills, so messages pushed here directly and those of the helpers
  // stay in the order of the checks.
  auto& errors = check.Errors();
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
      CheckLevel(location.levels[i], fmt::format("locations[{}].levels[{}]", l, i), true, check);
    }
  }
  for (std::size_t i = 0; i < config.tutorials.size(); ++i) {
    CheckLevel(config.tutorials[i], fmt::format("tutorials[{}]", i), true, check);
  }
  // The gift level is optional: empty means the content has none.
  CheckLevel(config.giftLevel, "giftLevel", false, check);
  CheckMoves(config, check);
  CheckDistancesAndSpeeds(config, check);
  CheckLevelDurations(config, check);
  CheckPrices(config, check);
  // `errors` is a reference into the checker, so a plain return would copy the list. Moving is
  // fine because the checker ends with this function.
  return std::move(errors);
}

// Requirements of a complete game that CheckConfiguration leaves out. LoadContent applies them,
// while ParseConfiguration and LoadConfiguration accept a configuration that fails them.
std::vector<std::string> CheckPlayable(const Configuration& config, const std::string& fileName) {
  Checker check(fileName);
  // The level end is the elevator: without it no level ever ends.
  if (!config.endLevelWithElevator) {
    check.Add("", "endLevelWithElevator", "levels end at the elevator; it must be true");
  }
  // Collects the names of all directions without a move, separated by commas, so that they end up
  // in one message instead of up to eight.
  std::string missing;
  // The numeric values 1 to 8 are the swipe directions; 0 is None and needs no move. The bounds
  // must stay in step with the nine slots in CheckMoves.
  for (int d = 1; d <= 8; ++d) {
    const auto direction = static_cast<SwipeDirection>(d);
    const bool found = std::any_of(
        config.playerMoves.begin(), config.playerMoves.end(),
        [direction](const Configuration::PlayerMove& move) { return move.direction == direction; });
    if (!found)
      missing += (missing.empty() ? "" : ", ") + std::string(SwipeDirectionName(direction));
  }
  if (!missing.empty()) {
    check.Add("", "playerMoves", "every swipe direction needs its move; missing: " + missing);
  }
  return std::move(check.Errors());
}

// The trial skins are named in the code and not in the configuration, so removing or renaming such
// a skin in the content would otherwise go unnoticed by the other checks.
std::vector<std::string> CheckNamedSkins(const Configuration& config, const std::string& fileName) {
  std::vector<std::string> errors;
  for (const char* id :
       {Configuration::Skin::SecondLevelTrialSkin, Configuration::Skin::ThirdLevelTrialSkin}) {
    const bool found = std::any_of(config.skins.begin(), config.skins.end(),
                                   [id](const Configuration::Skin& skin) { return skin.id == id; });
    if (!found) {
      errors.push_back(fmt::format(
          "{}: field \"skins\": the game offers the skin \"{}\" as a trial skin, but no skin "
          "has that id",
          fileName, id));
    }
  }
  return errors;
}

// Reads a configuration from text already in memory; `fileName` serves only to name the source in
// messages. Throws engine::ContentError with the collected problems, so a returned configuration
// has passed CheckConfiguration.
Configuration ParseConfiguration(std::string_view text, const std::string& fileName) {
  engine::ReadContext context(fileName);
  engine::Json json;
  Configuration config;
  if (engine::ParseJson(text, json, context)) engine::ReadRecord(json, config, context);
  // Reading errors are thrown before the value checks run. A record that was read only in part
  // would otherwise add misleading messages about fields that were never filled.
  if (context.HasErrors()) throw engine::ContentError(context.Errors());
  auto problems = CheckConfiguration(config, fileName);
  if (!problems.empty()) throw engine::ContentError(std::move(problems));
  return config;
}

// The same steps as ParseConfiguration, but the text comes from a file and the path doubles as the
// name in the messages.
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

// Visits every template reference that the field visitor reaches in the configuration and lists
// those the store does not have. The configuration is taken as mutable because the visitor hands
// out mutable references; the callback itself changes nothing.
std::vector<std::string> CheckTemplateReferences(Configuration& config,
                                                 const engine::TemplateStore& store,
                                                 const std::string& fileName) {
  std::vector<std::string> errors;
  engine::FieldVisitor visitor(true);
  visitor.On<engine::TemplateRef>([&](engine::TemplateRef& ref) {
    // An empty reference is no error here. Whether a field may stay empty is decided in
    // CheckTemplateKinds.
    if (ref.Empty() || store.Has(ref.path)) return;
    // The visitor knows the place of the field being visited only during the visit, so the
    // description has to be taken inside the callback.
    const std::string where = visitor.Path().Describe();
    errors.push_back(fmt::format("{}{}{}: missing template \"{}\"", fileName,
                                 where.empty() ? "" : ": ", where, ref.path));
  });
  // The callback runs during this call, so it must be registered before and `errors` is complete
  // only afterwards.
  engine::VisitRecord(config, visitor);
  return errors;
}

// Checks that each template has the component its use calls for, such as "Booster" for an entry of
// the boosters, and that templates the content depends on are set at all. A reference to a
// template that exists but serves another purpose passes CheckTemplateReferences and is caught
// here.
std::vector<std::string> CheckTemplateKinds(const Configuration& config,
                                            const engine::TemplateStore& store,
                                            const engine::ComponentRegistry& registry,
                                            const std::string& fileName) {
  std::vector<std::string> errors;
  auto hasKind = [&](const engine::TemplateRef& ref, std::string_view kind) {
    const engine::SceneObject* root = store.Get(ref.path);
    if (!root) return true;  // a missing template is reported on its own
    // Only components on the root object of the template count, so one placed on a child object
    // does not satisfy the check. The name comes from the registry and must match exactly; a
    // component the registry does not know is passed over.
    for (const auto& component : root->Components()) {
      const auto* entry = registry.Find(*component);
      if (entry && entry->name == kind) return true;
    }
    return false;
  };
  // `what` names the purpose in the message ("no clue pickup").
  auto require = [&](const std::string& place, std::string_view field,
                     const engine::TemplateRef& ref, std::string_view kind, std::string_view what,
                     bool needed) {
    const std::string where = place.empty() ? fileName : fileName + ": " + place;
    // An empty reference is reported only if the content needs it, and there is nothing further to
    // check in either case.
    if (ref.Empty()) {
      if (needed) {
        errors.push_back(
            fmt::format("{}: field \"{}\": the content needs {} template", where, field, what));
      }
      return;
    }
    if (!hasKind(ref, kind)) {
      errors.push_back(fmt::format("{}: field \"{}\": the template \"{}\" is not {} (it has no {})",
                                   where, field, ref.path, what, kind));
    }
  };
  // Whether the pickups are needed depends on the content: one clue on any location or obstacle
  // makes the clue template necessary. Both flags must be complete before the calls after the loop
  // use them.
  bool clues = false;
  // CheckConfiguration accepts only a count of 1 or more, so for a configuration that passed it
  // this starts out true and the key template is required even if no obstacle carries a key.
  bool keys = config.locationKeysCount > 0;
  for (std::size_t l = 0; l < config.locations.size(); ++l) {
    const auto& location = config.locations[l];
    clues = clues || !location.clue.empty();
    require(fmt::format("locations[{}]", l), "lane", location.lane, "LevelScrollProvider", "a lane",
            false);
    for (std::size_t i = 0; i < location.levels.size(); ++i) {
      const auto& obstacles = location.levels[i].obstacles;
      for (std::size_t o = 0; o < obstacles.size(); ++o) {
        clues = clues || !obstacles[o].clue.empty();
        keys = keys || obstacles[o].key;
        require(fmt::format("locations[{}].levels[{}].obstacles[{}]", l, i, o), "prefab",
                obstacles[o].prefab, "ObstacleController", "an obstacle", false);
      }
    }
  }
  require("", "elevatorPrefab", config.elevatorPrefab, "ElevatorController", "an elevator", true);
  require("", "cluePrefab", config.cluePrefab, "Clue", "a clue pickup", clues);
  require("", "keyPrefab", config.keyPrefab, "Key", "a key pickup", keys);
  // The gift template is needed only if the content has a gift level, which is recognized by its
  // obstacles.
  require("", "giftPrefab", config.giftPrefab, "Gift", "a gift pickup",
          !config.giftLevel.obstacles.empty());
  require("", "destructibleDebris", config.destructibleDebris, "DestructibleDebris", "debris",
          false);
  for (std::size_t i = 0; i < config.boosters.size(); ++i) {
    require("", fmt::format("boosters[{}]", i), config.boosters[i], "Booster", "a booster", true);
  }
  require("burnedSkin", "prefab", config.burnedSkin.prefab, "Skin", "a skin", false);
  for (std::size_t i = 0; i < config.skins.size(); ++i) {
    require(fmt::format("skins[{}]", i), "prefab", config.skins[i].prefab, "Skin", "a skin", false);
  }
  return errors;
}

// Fills `store` with the templates and returns the checked configuration. Problems from both
// sources are gathered and thrown together as one engine::ContentError, with those of the
// templates first.
Configuration LoadContent(const std::string& folder, engine::TemplateStore& store,
                          const engine::ComponentRegistry& registry) {
  namespace fs = std::filesystem;
  // Emptied first so that a reference cannot be satisfied by a template left over from an earlier
  // load.
  store.Clear();
  engine::TemplateLoader loader(registry);
  std::vector<std::string> errors =
      loader.LoadFolder((fs::path(folder) / TemplatesFolderName).generic_string(), store);
  const std::string configPath = (fs::path(folder) / ConfigurationFileName).generic_string();
  Configuration config;
  try {
    // If this throws, the checks below are skipped and the handler adds its problems to those
    // already found in the templates, so neither list hides the other.
    config = LoadConfiguration(configPath);
    // References are only worth checking once the templates are all there.
    if (errors.empty()) errors = CheckTemplateReferences(config, store, configPath);
    // Runs only when every reference was found, as the kind of a missing template cannot be
    // judged.
    if (errors.empty()) errors = CheckTemplateKinds(config, store, registry, configPath);
    // These two need no templates, so they run even if loading or checking the templates has found
    // problems.
    for (const auto& more :
         {CheckPlayable(config, configPath), CheckNamedSkins(config, configPath)}) {
      errors.insert(errors.end(), more.begin(), more.end());
    }
  } catch (const engine::ContentError& error) {
    errors.insert(errors.end(), error.Errors().begin(), error.Errors().end());
  }
  if (!errors.empty()) {
    // The caller must not be left with templates whose configuration was refused.
    store.Clear();
    throw engine::ContentError(std::move(errors));
  }
  return config;
}

}  // namespace lightfoot
