#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/AssetRef.h"
#include "engine/Color.h"
#include "engine/Curve.h"
#include "engine/EnumRange.h"

#include "content/CharactersAnimationMode.h"
#include "content/ComponentType.h"
#include "content/LaserColorMode.h"
#include "content/LevelEvent.h"
#include "content/MoveState.h"
#include "content/ObstacleType.h"
#include "content/SwipeDirection.h"
#include "content/TimingZoneHint.h"

namespace engine {
template <class T>
class FieldTable;
class TemplateStore;
}  // namespace engine

namespace lightfoot {

class RowSource;

// All designer-made content and tuning: locations with their levels and obstacles, skins, bonus
// case prizes, the move table, booster effects and tuning numbers. Loaded once from
// "config.json" of the content folder (see ConfigurationLoader.h) and read by everyone. At run
// time only the speed factors, remote switches, obstacle distances, tutorial flags and road-map
// marks are written, and none of those is saved back.
//
// Every record lists its fields (in declaration order) in DescribeFields; that table reads the
// content file, writes it back and walks the template references for the content check. Defaults
// below are the values a new asset starts with; a content file may leave any field out.
class Configuration {
 public:
  // ---- Records

  struct Obstacle {
    // The distances shared by all obstacles.
    struct Settings {
      float distance = 75.f;  // base distance between obstacles
      float enableFlamersDistance = 1.f;
      float selectDistance = 1.f;  // the obstacle becomes the current one
      float tutorialDistance = 1.f;
      float minDistance = 1.f;       // from here a correct move counts
      float criticalDistance = 1.f;  // after this a move is too late
      float enterDistance = 1.f;
      float exitDistance = 1.f;
      float slowMotionDistance = 15.f;
      engine::Curve movableSpeedOverRange;  // speed of moving parts by obstacle distance
      float projectorMoveSpeed = 10.f;      // 0 to 30; projectors of non-destructible obstacles

      static void DescribeFields(engine::FieldTable<Settings>& table);
    };

    engine::TemplateRef prefab;  // the obstacle's model, resolved from its id
    bool tutorial = false;       // the tutorial hint is shown at this obstacle
    SwipeDirection tutorialMove = SwipeDirection::None;
    TimingZoneHint timingZoneHint = TimingZoneHint::None;
    std::string tutorialText;
    std::string clue;  // the clue letter carried here, or empty
    bool key = false;  // carries a bonus key
    // Where the clue letter is placed; None means at one of the obstacle's moves.
    SwipeDirection clueAnchor = SwipeDirection::None;
    float distance = 0.f;  // from the previous obstacle; set by SetAllObstaclesDistance
    engine::Color startColor = engine::Color::White();  // laser colours in Color mode
    engine::Color endColor = engine::Color::White();

    static void DescribeFields(engine::FieldTable<Obstacle>& table);
  };

  struct Level {
    std::string data;                          // the obstacle ids separated by "/"
    int obstacleReward = 0;                    // money per obstacle passed
    int clueReward = 0;                        // money per clue letter collected
    int time = 30;                             // seconds allowed
    LevelEvent levelEvent = LevelEvent::None;  // road-map icon
    std::vector<Obstacle> obstacles;           // one per id of `data`, in order

    // The id at the position of `obstacle` (which must be an element of `obstacles`, compared
    // by identity) in `data` split at "/"; none when it is not one of this level's obstacles or
    // `data` has no id at that position.
    std::optional<std::string> GetObstacleId(const Obstacle& obstacle) const;
    // The same by position in `obstacles`.
    std::optional<std::string> GetObstacleId(std::size_t index) const;

    static void DescribeFields(engine::FieldTable<Level>& table);
  };

  struct Location {
    // The id of the tutorial location, which counts no completed levels and gets no bonus keys.
    static constexpr const char* TutorialId = "tutorial";

    std::string id;               // saved in progress
    std::string title;            // display name
    int gameSpeedMultiplier = 0;  // percent, 0 to 100
    engine::AudioClipRef music;
    std::vector<Level> levels;              // in play order
    engine::TemplateRef lane;               // the corridor piece
    std::string clue;                       // the clue word; empty means no clue letters
    std::vector<engine::PictureRef> icons;  // 0: start screen, 1: next-location screen
    engine::MaterialRef destructibleWallMaterial;

    static void DescribeFields(engine::FieldTable<Location>& table);
  };

  // Extra random distance for every obstacle with this id.
  struct ObstacleRangeSettings {
    std::string id;
    float min = 0.f;
    float max = 0.f;

    static void DescribeFields(engine::FieldTable<ObstacleRangeSettings>& table);
  };

  // One row of the last level-table import.
  struct LevelSettings {
    std::string mission;
    std::string location;   // lower case
    std::string obstacles;  // the row's `data`
    int obstaclesCount = 0;
    std::string clue;

    static void DescribeFields(engine::FieldTable<LevelSettings>& table);
  };

  // How the character moves for one swipe direction.
  struct PlayerMove {
    SwipeDirection direction = SwipeDirection::None;
    std::string animation;  // clip name
    float moveSpeed = 0.f;
    float returnSpeed = 0.f;
    float animationSpeed = 1.f;
    float duration = 1.f;
    float delay = 0.f;
    bool slowMotion = false;
    bool tutorial = false;

    static void DescribeFields(engine::FieldTable<PlayerMove>& table);
  };

  // For a direction, the candidates the swipe helper may substitute for it.
  struct RelatedDirection {
    SwipeDirection direction = SwipeDirection::None;
    std::vector<SwipeDirection> related;

    static void DescribeFields(engine::FieldTable<RelatedDirection>& table);
  };

  class Skin {
   public:
    enum class Rarity : std::int32_t { Usual = 0, Rare = 1, Epic = 2, Legend = 3, Event = 4 };
    // How a skin can be obtained: Gift skins are gift-level prizes, Case skins bonus case
    // prizes, Default covers the rest.
    enum class Availability : std::int32_t { Default = 0, Gift = 1, Case = 2 };

    // The stored setting that lists the ids of skins already played as trial skins, written one
    // after another without separator.
    static constexpr const char* TrialSkinsKey = "trial_skins";
    // Skins the game names by id: the trial skins offered after the 2nd and the 3rd completed
    // level, and the skin never offered as a random trial.
    static constexpr const char* SecondLevelTrialSkin = "Redmask";
    static constexpr const char* ThirdLevelTrialSkin = "Brannock";
    static constexpr const char* NoRandomTrialSkin = "Ninja";

    std::string id;  // saved in progress
    Rarity rarity = Rarity::Usual;
    int cost = 0;                // price in money
    engine::TemplateRef prefab;  // the character model
    int levelsToUnlock = 0;      // completed levels that unlock it by progress
    int adsToUnlock = 0;         // rewarded advertisements that unlock it

    Skin() = default;
    // A skin for a template: the id is the template's name (the last part of its path), the
    // availability Default.
    Skin(engine::TemplateRef skinPrefab, int skinCost);

    // True when "trial_skins" is not empty and contains the id as a substring.
    bool IsTrialPlayed() const;
    // Appends the id to "trial_skins" (and saves the stored settings) unless it is there
    // already. The value is ignored: the flag can only become true.
    void SetIsTrialPlayed(bool value);

    // Whether any of `availability` occurs in the skin's own list; false for an empty argument.
    bool IsAvailable(const std::vector<Availability>& availability) const;

    // The skin's own availability list (authored; one Default entry for a new skin).
    const std::vector<Availability>& AvailabilityList() const { return availability; }
    void SetAvailabilityList(std::vector<Availability> list) { availability = std::move(list); }

    static void DescribeFields(engine::FieldTable<Skin>& table);

   private:
    std::vector<Availability> availability{Availability::Default};
  };

  struct BonusCase {
    enum class Type : std::int32_t { Money = 0, Skin = 1 };

    Type type = Type::Money;
    int money = 0;
    Skin skin;  // not authored: filled when a skin prize is drawn

    static void DescribeFields(engine::FieldTable<BonusCase>& table);
  };

  // Where the level tables are read from.
  struct GoogleSheetsSettings {
    std::string sheetId;  // the level-design spreadsheet; comes with the content
    std::string levelsSheet = "New lvls (04.05)";
    std::string obstacleRangesSheet = "Obstacle range";

    static void DescribeFields(engine::FieldTable<GoogleSheetsSettings>& table);
  };

  // ---- Fields, in declaration order

  bool endLevelWithElevator = false;
  bool slowmotion = false;           // remote switch "slowmo"
  bool allowJumpOutOfRange = false;  // remote switch "no_prior_jumps"
  int correctSwipeChance = 0;        // percent, 0 to 100; remote value "swipe_helper"
  std::string termsUrl;
  std::string privacyPolicyUrl;
  std::vector<BonusCase> bonusCases;
  std::vector<engine::PictureRef> bonusCaseIcons;
  float sceneryRange = 1.f;  // distance between spawned scenery props
  int sceneryPerLevel = 10;
  float sceneryGap = 2.f;  // gap between obstacles and scenery
  std::vector<PlayerMove> playerMoves;
  std::vector<RelatedDirection> relatedDirections;
  glm::vec3 mainAnchor{0.f, 0.f, 0.f};  // the character's home position
  std::vector<engine::Color> randomLaserColors;
  Skin burnedSkin;
  std::vector<Skin> skins;  // the first one is the starting skin
  std::vector<Level> tutorials;
  std::vector<Location> locations;  // in play order
  Level giftLevel;
  std::vector<engine::TemplateRef> boosters;
  bool SpawnOnlyMoneyBooster = true;
  int maxBoostersPerObstacle = 2;
  int boosterAdditionalTime = 5;    // seconds
  int boosterAdditionalMoney = 50;  // money
  float shieldDuration = 5.f;       // seconds
  engine::Curve slowdownOnBreakWall;
  engine::Curve speedUpOnBooster;
  engine::Curve slowdownOnBooster;
  engine::Curve slowdownOnPoison;
  bool randomTrialSkins = false;
  int randomTrialSkinsEveryLevel = 5;
  int shopAdReward = 300;
  LaserColorMode laserColorMode = LaserColorMode::Random;
  CharactersAnimationMode characterMotionMode = CharactersAnimationMode::Root;
  std::vector<std::string> floatingMessages;
  engine::Curve obstacleRewardByLevel;  // reward multiplier by level index

 private:
  float gameSpeed = 20.f;  // base scroll speed; read through GameSpeed()

 public:
  float unscaledGameSpeed = 1.f;  // -1 to 1
  float scaledGameSpeed = 1.f;    // driven by booster and breakage curves
  engine::AudioClipRef menuMusic;
  engine::TemplateRef projectorPrefab;
  engine::TemplateRef elevatorPrefab;
  engine::TemplateRef giftPrefab;
  engine::TemplateRef cluePrefab;
  engine::TemplateRef keyPrefab;
  engine::TemplateRef skinRenderer;
  engine::TemplateRef destructibleDebris;  // a template carrying a DestructibleDebris
  int locationKeysCount = 3;
  int moreKeysCount = 1;
  int giftLevelRate = 2;
  int giftFinalReward = 200;
  int giftSkinChance = 20;  // percent, 0 to 100
  std::vector<ObstacleRangeSettings> obstacleRangeSettings;
  Obstacle::Settings sharedObstacleSettings;
  std::vector<engine::TemplateRef> alphabet;  // one letter model per letter, named by the letter

 private:
  GoogleSheetsSettings googleSheetsSettings;
  std::vector<LevelSettings> levelSettings;

 public:
  // ---- Run-time operations

  // gameSpeed × unscaledGameSpeed × scaledGameSpeed.
  float GameSpeed() const { return gameSpeed * unscaledGameSpeed * scaledGameSpeed; }
  // The base speed alone (the authored value); set by content and test fixtures.
  float BaseGameSpeed() const { return gameSpeed; }
  void SetBaseGameSpeed(float speed) { gameSpeed = speed; }

  // Gives every obstacle of every level its distance: the shared distance plus, when the
  // obstacle's id has an entry in obstacleRangeSettings, a random value from its min to its max
  // (both included, drawn anew on each call from the game's generator). Gift-level obstacles
  // get the shared distance.
  void SetAllObstaclesDistance();

  // ---- Authoring operations (the authoring tool, never the running game)

  // Sets obstacleReward to 10 and clueReward to 5 on every level of every location.
  void GenerateLevels();
  // Replaces `skins` with Skin(template, 2000) for each template path, in the order given (the
  // tool passes the templates of the folder "Skins").
  void LoadSkins(const std::vector<engine::TemplateRef>& skinTemplates);
  // Deletes all stored settings, saves, and logs that it did.
  static void ClearPrefs();

  // ---- Level-table import (src/content/import/ConfigurationImport.cpp). A step that cannot go
  // on throws ImportError; `templates` answers which obstacle templates exist.

  // Reads the levels sheet, rebuilds the level lists and clue words of the locations named
  // there, drops the locations it does not name, and ends with Validate().
  void FetchLevels(RowSource& source, const engine::TemplateStore& templates);
  // Gives every obstacle record the template of its id and spreads the clue letters.
  void FixLinks(const engine::TemplateStore& templates);
  // Redistributes the bonus keys of every location whose key count is not locationKeysCount.
  void SetLocationKeys();
  void SetLocationKeys(Location* location);
  // FixLinks, SetLocationKeys, then a warning for every empty location and missing template.
  void Validate(const engine::TemplateStore& templates);
  // Replaces obstacleRangeSettings with the rows of the obstacle range sheet (min and max at
  // least 1).
  void GetObstacleRangeSettings(RowSource& source);

  // The level-table import's settings and its last rows (read and written by the import).
  GoogleSheetsSettings& GetGoogleSheetsSettings() { return googleSheetsSettings; }
  const GoogleSheetsSettings& GetGoogleSheetsSettings() const { return googleSheetsSettings; }
  std::vector<LevelSettings>& GetLevelSettings() { return levelSettings; }
  const std::vector<LevelSettings>& GetLevelSettings() const { return levelSettings; }

  static void DescribeFields(engine::FieldTable<Configuration>& table);
};

}  // namespace lightfoot

template <>
struct engine::EnumRange<lightfoot::Configuration::Skin::Rarity> {
  static constexpr auto First = lightfoot::Configuration::Skin::Rarity::Usual;
  static constexpr auto Last = lightfoot::Configuration::Skin::Rarity::Event;
};
template <>
struct engine::EnumRange<lightfoot::Configuration::Skin::Availability> {
  static constexpr auto First = lightfoot::Configuration::Skin::Availability::Default;
  static constexpr auto Last = lightfoot::Configuration::Skin::Availability::Case;
};
template <>
struct engine::EnumRange<lightfoot::Configuration::BonusCase::Type> {
  static constexpr auto First = lightfoot::Configuration::BonusCase::Type::Money;
  static constexpr auto Last = lightfoot::Configuration::BonusCase::Type::Skin;
};
