/*
 * Turns a content folder into a checked Configuration and a filled template store, or throws one
 * ContentError with the problems found. Text is parsed to JSON and read into the record first; the
 * range and count checks run only if that left no errors, since they would otherwise judge
 * half-read data. A Checker gathers their messages, and a failed check does not stop the later
 * ones, so one run reports as much as it can. LoadContent fills the store before it looks up the
 * configuration's template references there.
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

// Counts separators plus one: "a/b/c" gives 3 and "a/" gives 2. An empty string gives 1, not 0, so
// CheckLevel handles the case of no ids and no obstacles before it calls this.
std::size_t CountIds(const std::string& data) {
  return static_cast<std::size_t>(std::count(data.begin(), data.end(), '/')) + 1;
}

// Limits that keep every value the run needs finite and the level able to end: a scroll speed of
// zero never brings the next obstacle, a huge distance never reaches it, a speed curve that lasts
// for hours holds the game slowed down for good.
constexpr double kMaxSpeed = 1000.0;
constexpr double kMaxDistance = 10000.0;
constexpr double kMaxSeconds = 600.0;

// Collects the problems of one configuration, each naming the file, the record and the field.
class Checker {
 public:
  explicit Checker(const std::string& fileName) : fileName_(fileName) {}

  // An empty `place` stands for a field at the top level of the file; the message then goes
  // straight from the file name to the field.
  void Add(const std::string& place, std::string_view field, std::string_view message) {
    const std::string where = place.empty() ? fileName_ : fileName_ + ": " + place;
    errors_.push_back(fmt::format("{}: field \"{}\": {}", where, field, message));
  }

  // A number from `min` to `max`; with `open`, `min` itself is refused too.
  void Number(const std::string& place, std::string_view field, double value, double min,
              double max, bool open = false) {
    // Both bounds are accepted unless `open` is set, so a minimum of 0 lets 0 pass for a delay but
    // not for a move speed. NaN and infinities always reach the message.
    if (std::isfinite(value) && (open ? value > min : value >= min) && value <= max) return;
    // The checked values are floats: shown as such, 1e+30 rather than 1.0000000150474662e+30.
    Add(place, field,
        fmt::format("{} is out of range ({} {} to {})", static_cast<float>(value),
                    open ? "above" : "from", static_cast<float>(min), max));
  }
  void NotNegative(const std::string& place, std::string_view field, long long value) {
    if (value < 0) Add(place, field, fmt::format("{} must not be negative", value));
  }
  // A speed curve plays over its length and sets a factor of the game speed.
  void SpeedCurve(std::string_view field, const engine::Curve& curve) {
    // The length limit matters because a factor of 0 is accepted below: a curve may stop the game,
    // but not for longer than kMaxSeconds.
    Number("", field, curve.Length(), 0.0, kMaxSeconds);
    for (std::size_t i = 0; i < curve.Keys().size(); ++i) {
      const float value = curve.Keys()[i].value;
      if (!std::isfinite(value) || value < 0.f || value > kMaxSpeed) {
        Add("", field,
            fmt::format("key {}: the speed factor {} is out of range (0 to {})", i, value,
                        kMaxSpeed));
      }
    }
  }

  // Handed out for writing, so that CheckConfiguration can add messages of its own in the same
  // order and move the whole list out at the end.
  std::vector<std::string>& Errors() { return errors_; }
  const std::string& FileName() const { return fileName_; }

 private:
  // Only a reference is kept: the string given to the constructor must outlive the Checker, so
  // never pass a temporary.
  const std::string& fileName_;
  std::vector<std::string> errors_;
};

// `playable` is false for a level that may be missing altogether; such a level can have no
// obstacles without an error.
void CheckLevel(const Configuration::Level& level, const std::string& place, bool playable,
                Checker& check) {
  if (playable && level.obstacles.empty()) {
    check.Add(place, "obstacles", "a level needs at least one obstacle");
  }
  check.NotNegative(place, "obstacleReward", level.obstacleReward);
  check.NotNegative(place, "clueReward", level.clueReward);
  for (std::size_t i = 0; i < level.obstacles.size(); ++i) {
    check.Number(fmt::format("{}.obstacles[{}]", place, i), "distance", level.obstacles[i].distance,
                 0.0, kMaxDistance);
  }
  // An absent level has neither ids nor obstacles. Without this return CountIds would give 1
  // against 0 obstacles and report a mismatch.
  if (level.data.empty() && level.obstacles.empty()) return;
  const std::size_t ids = CountIds(level.data);
  // Ids and obstacles must match in number: "a/b/c" with two obstacles is reported as 2 obstacles
  // against 3 ids.
  if (ids != level.obstacles.size()) {
    check.Add(place, "obstacles",
              fmt::format("{} obstacles, but \"data\" has {} ids (one per obstacle)",
                          level.obstacles.size(), ids));
  }
}

void CheckMoves(const Configuration& config, Checker& check) {
  for (std::size_t i = 0; i < config.playerMoves.size(); ++i) {
    const auto& move = config.playerMoves[i];
    const std::string place = fmt::format("playerMoves[{}]", i);
    // None is a regular value of the enum and inside its EnumRange, so it has to be refused here.
    if (move.direction == SwipeDirection::None) {
      check.Add(place, "direction", "a move needs a direction");
    }
    check.Number(place, "moveSpeed", move.moveSpeed, 0.0, kMaxSpeed, true);
    check.Number(place, "returnSpeed", move.returnSpeed, 0.0, kMaxSpeed, true);
    check.Number(place, "animationSpeed", move.animationSpeed, 0.0, kMaxSpeed, true);
    check.Number(place, "duration", move.duration, 0.0, kMaxSeconds, true);
    // A delay may be zero, unlike the speeds and the duration above.
    check.Number(place, "delay", move.delay, 0.0, kMaxSeconds);
  }
}

void CheckDistancesAndSpeeds(const Configuration& config, Checker& check) {
  const auto& shared = config.sharedObstacleSettings;
  const std::string place = "sharedObstacleSettings";
  check.Number(place, "distance", shared.distance, 0.0, kMaxDistance, true);
  // The names are printed in the messages, so they must stay equal to the field names in the
  // content file.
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
  for (const auto& [field, value] : distances) {
    // These distances may be negative, down to -kMaxDistance, unlike the shared "distance" above,
    // which must be greater than zero.
    check.Number(place, field, value, -kMaxDistance, kMaxDistance);
  }
  check.Number("", "gameSpeed", config.BaseGameSpeed(), 0.0, kMaxSpeed, true);
  // Zero is accepted here, while the base game speed must be above zero.
  check.Number("", "scaledGameSpeed", config.scaledGameSpeed, 0.0, kMaxSpeed);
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
    // The record's own `min` is the lower bound, so a min of 20 with a max of 15 is reported on
    // "max" as outside 20 to 10000. Equal values pass.
    check.Number(at, "max", range.max, range.min, kMaxDistance);
  }
}

// Amounts are checked for their sign only: zero is fine and there is no upper limit.
void CheckPrices(const Configuration& config, Checker& check) {
  for (std::size_t i = 0; i < config.skins.size(); ++i) {
    const auto& skin = config.skins[i];
    const std::string place = fmt::format("skins[{}]", i);
    check.NotNegative(place, "cost", skin.cost);
    check.NotNegative(place, "levelsToUnlock", skin.levelsToUnlock);
    check.NotNegative(place, "adsToUnlock", skin.adsToUnlock);
  }
  for (std::size_t i = 0; i < config.bonusCases.size(); ++i) {
    check.NotNegative(fmt::format("bonusCases[{}]", i), "money", config.bonusCases[i].money);
  }
  check.NotNegative("", "boosterAdditionalTime", config.boosterAdditionalTime);
  check.NotNegative("", "boosterAdditionalMoney", config.boosterAdditionalMoney);
  check.NotNegative("", "shopAdReward", config.shopAdReward);
  check.NotNegative("", "giftFinalReward", config.giftFinalReward);
}

}  // namespace

// Tries the installed folder first, then the folder set at build time, then "data" under the
// working folder. Only the installed folder is tested for existence.
std::string DefaultContentFolder() {
#ifdef LF_INSTALLED_CONTENT_DIR
  // Installed, the content lies beside the program (<prefix>/bin/../share/lightfoot/data), and
  // the program may be started from any working folder.
  std::error_code error;
  // On Linux this link points to the running executable. The overload with an error code does not
  // throw, so a system without the link falls through to the folders below.
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error) {
    const std::filesystem::path installed = program.parent_path() / LF_INSTALLED_CONTENT_DIR;
    // Finding config.json tells an installed program from one started elsewhere, such as a build
    // folder. The path is then normalised to drop the ".." part.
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

std::vector<std::string> CheckConfiguration(const Configuration& config,
                                            const std::string& fileName) {
  Checker check(fileName);
  // Refers to the checker's own list, so messages added directly and those from the Check
  // functions end up together in the order of the checks.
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
  CheckPrices(config, check);
  // `errors` is a reference, so a plain return would copy the list; the checker is gone after this
  // anyway.
  return std::move(errors);
}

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

Configuration ParseConfiguration(std::string_view text, const std::string& fileName) {
  engine::ReadContext context(fileName);
  engine::Json json;
  Configuration config;
  if (engine::ParseJson(text, json, context)) engine::ReadRecord(json, config, context);
  // Thrown before the content checks: a field that could not be read may still hold its default,
  // and checking it would add misleading follow-up messages.
  if (context.HasErrors()) throw engine::ContentError(context.Errors());
  auto problems = CheckConfiguration(config, fileName);
  if (!problems.empty()) throw engine::ContentError(std::move(problems));
  return config;
}

// Takes the same steps as ParseConfiguration but reads from a file, with the path as the name in
// messages. A change to the order or the checks belongs in both.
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
  // The handler runs for each template reference met during the walk and asks the visitor for its
  // current path, so the place can only be described from inside it. It captures `visitor` and
  // `errors` by reference; both live until the walk is over.
  visitor.On<engine::TemplateRef>([&](engine::TemplateRef& ref) {
    // An empty reference means that no template is wanted and is not an error.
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
  // Cleared before loading, so that templates of an earlier folder cannot satisfy references of
  // this one.
  store.Clear();
  engine::TemplateLoader loader(registry);
  // Template problems come back as a list, not as an exception, so the configuration is still read
  // and its problems can be reported in the same run.
  std::vector<std::string> errors =
      loader.LoadFolder((fs::path(folder) / TemplatesFolderName).generic_string(), store);
  const std::string configPath = (fs::path(folder) / ConfigurationFileName).generic_string();
  Configuration config;
  try {
    config = LoadConfiguration(configPath);
    // References are only worth checking once the templates are all there.
    if (errors.empty()) errors = CheckTemplateReferences(config, store, configPath);
    const std::vector<std::string> named = CheckNamedSkins(config, configPath);
    errors.insert(errors.end(), named.begin(), named.end());
  } catch (const engine::ContentError& error) {
    // Appended to the template problems gathered so far. When LoadConfiguration throws, the
    // reference and skin checks are skipped, as there is no complete configuration to check.
    errors.insert(errors.end(), error.Errors().begin(), error.Errors().end());
  }
  if (!errors.empty()) {
    // The caller owns the store and would otherwise keep a partly filled one after the exception.
    store.Clear();
    throw engine::ContentError(std::move(errors));
  }
  return config;
}

}  // namespace lightfoot
