// The game's own content is a whole game: a campaign of locations with their clue words,
// corridors, props and music; levels that ramp within and between locations, bring in something
// new every few levels, one new obstacle kind at a time, and show a hint the first time a move is
// needed; timing that matters, shown by the timing zone; every obstacle template in use; skins
// over every rarity with a way to get each. Run over the installed data/ only (the fixture is
// deliberately small).

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "engine/AtomicFile.h"
#include "engine/ComponentRegistry.h"
#include "engine/SceneObject.h"
#include "engine/TemplateStore.h"
#include "engine/Transform.h"
#include "engine/audio/AudioClipLibrary.h"
#include "engine/render/MeshRenderer.h"

#include "content/ContentLoader.h"
#include "objects/GameComponents.h"
#include "objects/Providers.h"
#include "objects/Trigger.h"
#include "systems/ObstacleSystem.h"
#include "tools/generator/LevelGenerator.h"
#include "util/StringTable.h"
#include "util/Strings.h"

namespace {

using lightfoot::Configuration;
using lightfoot::ObstacleType;
using Rarity = Configuration::Skin::Rarity;
using Availability = Configuration::Skin::Availability;

class InstalledContentTest : public testing::Test {
 protected:
  InstalledContentTest() {
    lightfoot::RegisterGameComponents(registry_);
    config_ = lightfoot::LoadContent(LF_DATA_DIR, store_, registry_);
  }

  const lightfoot::Obstacle& ObstacleOf(const Configuration::Obstacle& record) const {
    return store_.Get(record.prefab.path)->GetComponent<lightfoot::ObstacleProvider>()->value;
  }

  // The level's score: the decision bits of its obstacles (log2 of 8 over the moves each
  // declares), as the level generator counts them.
  double Difficulty(const Configuration::Location& location, std::size_t level) const {
    double sum = 0.0;
    for (const auto& record : location.levels[level].obstacles) {
      sum += lightfoot::generator::ObstacleDifficulty(
          static_cast<int>(ObstacleOf(record).moves.size()));
    }
    return sum;
  }

  // The campaign in play order: every location but the tutorial.
  std::vector<const Configuration::Location*> Campaign() const {
    std::vector<const Configuration::Location*> campaign;
    for (const auto& location : config_.locations) {
      if (location.id != Configuration::Location::TutorialId) campaign.push_back(&location);
    }
    return campaign;
  }

  engine::ComponentRegistry registry_;
  engine::TemplateStore store_;
  Configuration config_;
};

TEST_F(InstalledContentTest, LocationsHaveTheirOwnWordCorridorPropsAndMusic) {
  ASSERT_GE(config_.locations.size(), 9u);  // the tutorial and at least eight more
  EXPECT_EQ(config_.locations.front().id, Configuration::Location::TutorialId);
  const auto& music = engine::AudioClipLibrary::MusicNames();
  std::set<std::string> ids, titles, lanes, tracks;
  std::size_t levels = 0;
  std::size_t campaignLevels = 0;
  for (const auto& location : config_.locations) {
    SCOPED_TRACE(location.id);
    levels += location.levels.size();
    ids.insert(location.id);
    titles.insert(location.title);
    lanes.insert(location.lane.path);
    tracks.insert(location.music.name);
    EXPECT_NE(std::find(music.begin(), music.end(), location.music.name), music.end());
    EXPECT_FALSE(store_.List("Props/" + location.id).empty());
    if (location.id == Configuration::Location::TutorialId) continue;
    campaignLevels += location.levels.size();
    EXPECT_GE(location.levels.size(), 12u);
    // The level complete screen's row holds 16 cells at its smallest scale.
    EXPECT_LE(location.clue.size(), 16u) << location.clue;
    std::string letters;
    for (char c : location.clue) {
      if (c != ' ') letters += c;
    }
    // One letter per level, and each letter has its model.
    EXPECT_GE(letters.size(), location.levels.size()) << location.clue;
    for (char c : letters) {
      const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      EXPECT_TRUE(store_.Has(std::string("Letters/") + lower)) << c;
    }
  }
  EXPECT_GE(campaignLevels, 150u);
  EXPECT_EQ(ids.size(), config_.locations.size());
  EXPECT_EQ(titles.size(), config_.locations.size());
  EXPECT_EQ(lanes.size(), config_.locations.size());
  EXPECT_EQ(tracks.size(), config_.locations.size());
}

TEST_F(InstalledContentTest, EveryLevelCarriesItsLetterAndEveryLocationItsKeys) {
  for (const auto& location : config_.locations) {
    int keys = 0;
    for (std::size_t i = 0; i < location.levels.size(); ++i) {
      SCOPED_TRACE(location.id + " level " + std::to_string(i + 1));
      const auto& obstacles = location.levels[i].obstacles;
      int letters = 0;
      int levelKeys = 0;
      for (const auto& record : obstacles) {
        letters += record.clue.empty() ? 0 : 1;
        levelKeys += record.key ? 1 : 0;
        EXPECT_FALSE(record.key && !record.clue.empty());
      }
      EXPECT_LE(levelKeys, 1);
      keys += levelKeys;
      if (location.id == Configuration::Location::TutorialId) continue;
      EXPECT_EQ(letters, 1);
      EXPECT_FALSE(obstacles.back().clue.empty());
      EXPECT_NE(location.clue.find(obstacles.back().clue), std::string::npos);
      // One move passes the letter's obstacle, and the letter sits at that move's anchor: a
      // player who passes it has the letter, so no letter can be missed.
      EXPECT_EQ(ObstacleOf(obstacles.back()).moves.size(), 1u) << obstacles.back().prefab.path;
    }
    EXPECT_EQ(keys,
              std::min<int>(config_.locationKeysCount, static_cast<int>(location.levels.size())))
        << location.id;
  }
}

TEST_F(InstalledContentTest, EveryTemplateOfEveryKindIsPlayed) {
  std::map<std::string, int> uses;
  for (const auto& location : config_.locations) {
    for (const auto& level : location.levels) {
      for (const auto& record : level.obstacles) ++uses[record.prefab.path];
    }
  }
  const std::map<ObstacleType, int> least = {
      {ObstacleType::Laser, 15}, {ObstacleType::Movable, 8}, {ObstacleType::Combined, 8},
      {ObstacleType::Camera, 6}, {ObstacleType::Flamer, 6},  {ObstacleType::Destructible, 5}};
  std::map<ObstacleType, int> kinds;
  int templates = 0;
  int combined = 0;
  for (const std::string& path : store_.List("Obstacles")) {
    const engine::SceneObject* prefab = store_.Get(path);
    const auto* provider = prefab->GetComponent<lightfoot::ObstacleProvider>();
    ++kinds[provider->value.type];
    ++templates;
    EXPECT_GT(uses[path], 0) << path << " is in no level";
    // A combined pattern: hazards of two kinds, or hazards in two planes one behind the other,
    // that one move must pass together.
    std::set<int> triggerKinds;
    std::set<float> planes;
    std::vector<const engine::Transform*> open{&prefab->GetTransform()};
    while (!open.empty()) {
      const engine::Transform* next = open.back();
      open.pop_back();
      if (const auto* trigger = next->GetObject().GetComponent<lightfoot::Trigger>()) {
        triggerKinds.insert(static_cast<int>(trigger->type));
        if (next->Parent() == &prefab->GetTransform()) planes.insert(next->localPosition.z);
      }
      for (const engine::Transform* child : next->Children()) open.push_back(child);
    }
    const bool deadly = triggerKinds.size() - triggerKinds.count(4) - triggerKinds.count(5) > 1;
    if (deadly || planes.size() > 1) ++combined;
  }
  EXPECT_GE(templates, 60);
  EXPECT_GE(combined, 10);
  for (const auto& [kind, count] : least) {
    EXPECT_GE(kinds[kind], count) << "kind " << static_cast<int>(kind);
  }
}

TEST_F(InstalledContentTest, NewKindsComeOneAtATimeWithAHint) {
  std::set<ObstacleType> known;
  for (const auto& location : config_.locations) {
    for (std::size_t i = 0; i < location.levels.size(); ++i) {
      SCOPED_TRACE(location.id + " level " + std::to_string(i + 1));
      int newKinds = 0;
      for (const auto& record : location.levels[i].obstacles) {
        const lightfoot::Obstacle& obstacle = ObstacleOf(record);
        if (known.count(obstacle.type)) continue;
        known.insert(obstacle.type);
        ++newKinds;
        // The first obstacle of a kind stops the game and shows how to pass it.
        EXPECT_TRUE(record.tutorial) << record.prefab.path;
        EXPECT_FALSE(record.tutorialText.empty()) << record.prefab.path;
        EXPECT_NE(std::find(obstacle.moves.begin(), obstacle.moves.end(), record.tutorialMove),
                  obstacle.moves.end())
            << record.prefab.path;
      }
      if (location.id != Configuration::Location::TutorialId) {
        EXPECT_LE(newKinds, 1);
      }
    }
  }
  EXPECT_EQ(known.size(), 6u);
}

// The first obstacle that none of the moves shown so far passes stops the game and shows one of
// its moves: no player is asked for a move nobody showed.
TEST_F(InstalledContentTest, AHintShowsEachMoveTheFirstTimeItIsNeeded) {
  std::set<lightfoot::SwipeDirection> shown;
  int needed = 0;
  for (const auto& location : config_.locations) {
    for (std::size_t i = 0; i < location.levels.size(); ++i) {
      for (const auto& record : location.levels[i].obstacles) {
        const auto& moves = ObstacleOf(record).moves;
        const bool known =
            std::any_of(moves.begin(), moves.end(),
                        [&](lightfoot::SwipeDirection move) { return shown.count(move) > 0; });
        if (!known) {
          ++needed;
          SCOPED_TRACE(location.id + " level " + std::to_string(i + 1) + " " + record.prefab.path);
          EXPECT_TRUE(record.tutorial);
          EXPECT_NE(std::find(moves.begin(), moves.end(), record.tutorialMove), moves.end());
        }
        if (record.tutorial) shown.insert(record.tutorialMove);
      }
    }
  }
  EXPECT_EQ(shown.size(), 8u);  // every move is shown somewhere
  EXPECT_GE(needed, 5);
}

// Nothing waits after the training, so the training waits at every obstacle: a player of any
// speed gets through it, each obstacle asking for a move it declares.
TEST_F(InstalledContentTest, TheTrainingStopsForEveryObstacle) {
  const Configuration::Location& training = config_.locations.front();
  ASSERT_EQ(training.id, Configuration::Location::TutorialId);
  for (std::size_t i = 0; i < training.levels.size(); ++i) {
    for (const auto& record : training.levels[i].obstacles) {
      SCOPED_TRACE("level " + std::to_string(i + 1) + " " + record.prefab.path);
      EXPECT_TRUE(record.tutorial);
      EXPECT_FALSE(record.tutorialText.empty());
      const auto& moves = ObstacleOf(record).moves;
      EXPECT_NE(std::find(moves.begin(), moves.end(), record.tutorialMove), moves.end());
    }
  }
}

// The score (decision bits) rises within each location, each location starts no lower than the
// middle of the one before, and something new (a template not played before) comes at least
// every five levels through the last location.
TEST_F(InstalledContentTest, LevelsRampWithinAndBetweenLocations) {
  const Configuration::Location* previous = nullptr;
  std::set<std::string> played;
  for (const auto& level : config_.locations.front().levels) {
    for (const auto& record : level.obstacles) played.insert(record.prefab.path);
  }
  int sinceNew = 0;
  for (const Configuration::Location* location : Campaign()) {
    SCOPED_TRACE(location->id);
    for (std::size_t i = 0; i < location->levels.size(); ++i) {
      if (i > 0) {
        EXPECT_GE(Difficulty(*location, i), Difficulty(*location, i - 1) - 1e-9)
            << "level " << i + 1;
      }
      bool fresh = false;
      for (const auto& record : location->levels[i].obstacles) {
        fresh = played.insert(record.prefab.path).second || fresh;
      }
      sinceNew = fresh ? 0 : sinceNew + 1;
      EXPECT_LT(sinceNew, 5) << "nothing new for five levels up to level " << i + 1;
    }
    EXPECT_GT(Difficulty(*location, location->levels.size() - 1), Difficulty(*location, 0));
    if (previous) {
      EXPECT_GE(location->gameSpeedMultiplier, previous->gameSpeedMultiplier);
      EXPECT_GE(Difficulty(*location, 0),
                Difficulty(*previous, previous->levels.size() / 2) - 1e-9);
    }
    previous = location;
  }
}

// Outside the hints nothing waits: slow motion ends before an obstacle is near enough to stop for
// the swipe. A swipe as the obstacle comes into range still passes (the move holds its anchor
// until the obstacle has arrived), a player who reacts in half a second swipes inside the good
// timing window, which lies within the judging distance, and one two seconds late comes after
// the obstacle. The next obstacle comes into range only after the last move's clip is over.
TEST_F(InstalledContentTest, TimingMattersAndTheTimingZoneShowsIt) {
  const auto& shared = config_.sharedObstacleSettings;
  const float speed = config_.GameSpeed();
  const lightfoot::ObstacleSystem system;
  EXPECT_LT(lightfoot::ObstacleSystem::NearToPlayerDistance,
            shared.slowMotionDistance - system.slowMotionRange);
  for (const auto& move : config_.playerMoves) {
    EXPECT_GE(move.duration, shared.slowMotionDistance / speed) << static_cast<int>(move.direction);
  }
  const float halfSecond = shared.slowMotionDistance - 0.5f * speed;
  EXPECT_GT(halfSecond, shared.criticalDistance);
  EXPECT_LE(halfSecond, shared.minDistance);
  EXPECT_LE(shared.minDistance, shared.tutorialDistance);
  EXPECT_LT(shared.slowMotionDistance - 2.f * speed, 0.f);
  EXPECT_GE(shared.distance, shared.slowMotionDistance + shared.tutorialDistance);
  for (const auto& location : config_.locations) {
    for (const auto& level : location.levels) {
      for (const auto& record : level.obstacles) {
        EXPECT_EQ(record.timingZoneHint, lightfoot::TimingZoneHint::Both) << location.id;
      }
    }
  }
  for (const auto& record : config_.giftLevel.obstacles) {
    EXPECT_EQ(record.timingZoneHint, lightfoot::TimingZoneHint::Both);
  }
}

TEST_F(InstalledContentTest, SkinsCoverEveryRarityLookApartAndCanAllBeHad) {
  ASSERT_GE(config_.skins.size(), 16u);
  int otherLevels = 0;
  for (const auto& location : config_.locations) {
    if (location.id != Configuration::Location::TutorialId) {
      otherLevels += static_cast<int>(location.levels.size());
    }
  }
  const Configuration::Skin& first = config_.skins.front();
  EXPECT_EQ(first.cost, 0);
  std::set<Rarity> rarities;
  std::set<std::string> ids, suits;
  bool caseSkin = false, giftSkin = false;
  for (const auto& skin : config_.skins) {
    SCOPED_TRACE(skin.id);
    rarities.insert(skin.rarity);
    ids.insert(skin.id);
    if (skin.rarity == Rarity::Rare) {
      caseSkin = caseSkin || skin.IsAvailable({Availability::Case});
      giftSkin = giftSkin || skin.IsAvailable({Availability::Gift});
    }
    // A price only where one is charged: coins for the skins the skins screen sells (usual and
    // rare), advertisements for the epic ones its random unlock counts towards; legend skins are
    // the player's once picked, event skins are only shown.
    const bool sold = skin.rarity == Rarity::Usual || skin.rarity == Rarity::Rare;
    if (sold && &skin != &first) {
      EXPECT_GT(skin.cost, 0);
    } else if (!sold) {
      EXPECT_EQ(skin.cost, 0);
    }
    if (skin.rarity != Rarity::Epic) {
      EXPECT_EQ(skin.adsToUnlock, 0);
    }
    if (&skin != &first) {
      // A progress skin is reached before the last level.
      if (skin.rarity == Rarity::Usual && skin.IsAvailable({Availability::Default})) {
        EXPECT_GT(skin.levelsToUnlock, 0);
        EXPECT_LT(skin.levelsToUnlock, otherLevels);
      }
    }
    // The suit colour tells the skins apart.
    const engine::SceneObject* model = store_.Get(skin.prefab.path);
    ASSERT_NE(model, nullptr);
    std::string suit;
    std::vector<const engine::Transform*> open{&model->GetTransform()};
    while (!open.empty() && suit.empty()) {
      const engine::Transform* next = open.back();
      open.pop_back();
      const auto* renderer = next->GetObject().GetComponent<engine::MeshRenderer>();
      if (renderer && renderer->material.name == "Suit") {
        suit = fmt::format("{} {} {}", renderer->material.color.r, renderer->material.color.g,
                           renderer->material.color.b);
      }
      for (const engine::Transform* child : next->Children()) open.push_back(child);
    }
    EXPECT_FALSE(suit.empty());
    suits.insert(suit);
  }
  EXPECT_EQ(rarities.size(), 5u);
  EXPECT_EQ(ids.size(), config_.skins.size());
  EXPECT_EQ(suits.size(), config_.skins.size());
  EXPECT_TRUE(caseSkin);
  EXPECT_TRUE(giftSkin);
  // The first two trial offers name these skins.
  EXPECT_TRUE(ids.count("Redmask"));
  EXPECT_TRUE(ids.count("Brannock"));
}

}  // namespace

// Every language the game offers has its table, with every caption and no text that would lose a
// number or show a stray placeholder; a caption left to English would show in English there.
TEST(InstalledStrings, EveryLanguageHasEveryCaptionWithEnglishPlaceholders) {
  using lightfoot::Strings;
  for (const Strings::Language& language : Strings::Languages) {
    if (language.code == Strings::English) continue;
    SCOPED_TRACE(std::string(language.code));
    std::string text, problem;
    ASSERT_TRUE(engine::ReadWholeFile(
        fmt::format("{0}/strings/{1}.json", LF_DATA_DIR, language.code), &text, &problem))
        << problem;
    lightfoot::StringTable table;
    ASSERT_TRUE(lightfoot::StringTable::Parse(text, table, problem)) << problem;
    EXPECT_EQ(lightfoot::CheckTranslation(Strings::EnglishTable(), table),
              std::vector<std::string>{});
    EXPECT_EQ(lightfoot::MissingCaptions(Strings::EnglishTable(), table),
              std::vector<std::string>{});
  }
}
