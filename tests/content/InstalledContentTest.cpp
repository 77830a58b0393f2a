// The game's own content is a whole game: five locations with their clue words, corridors, props
// and music; levels that ramp within and between locations and bring in one new obstacle kind at
// a time with a hint; every obstacle template in use; skins over every rarity with a way to get
// each. Run over the installed data/ only (the fixture is deliberately small).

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

  // Obstacles times the level speed (the game's: 1 + the multiplier divided by 100 in whole
  // numbers): the measure of the curve between locations.
  static int Difficulty(const Configuration::Location& location, std::size_t level) {
    return static_cast<int>(location.levels[level].obstacles.size()) *
           (1 + location.gameSpeedMultiplier / 100);
  }

  engine::ComponentRegistry registry_;
  engine::TemplateStore store_;
  Configuration config_;
};

TEST_F(InstalledContentTest, LocationsHaveTheirOwnWordCorridorPropsAndMusic) {
  ASSERT_GE(config_.locations.size(), 5u);
  EXPECT_EQ(config_.locations.front().id, Configuration::Location::TutorialId);
  const auto& music = engine::AudioClipLibrary::MusicNames();
  std::set<std::string> ids, titles, lanes, tracks;
  std::size_t levels = 0;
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
    EXPECT_GE(location.levels.size(), 12u);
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
  EXPECT_GE(levels, 50u);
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
      {ObstacleType::Laser, 10}, {ObstacleType::Movable, 6}, {ObstacleType::Combined, 6},
      {ObstacleType::Camera, 5}, {ObstacleType::Flamer, 5},  {ObstacleType::Destructible, 4}};
  std::map<ObstacleType, int> kinds;
  for (const std::string& path : store_.List("Obstacles")) {
    const auto* provider = store_.Get(path)->GetComponent<lightfoot::ObstacleProvider>();
    ++kinds[provider->value.type];
    EXPECT_GT(uses[path], 0) << path << " is in no level";
  }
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

TEST_F(InstalledContentTest, LevelsRampWithinAndBetweenLocations) {
  const Configuration::Location* previous = nullptr;
  for (const auto& location : config_.locations) {
    if (location.id == Configuration::Location::TutorialId) continue;
    SCOPED_TRACE(location.id);
    for (std::size_t i = 1; i < location.levels.size(); ++i) {
      EXPECT_GE(location.levels[i].obstacles.size(), location.levels[i - 1].obstacles.size())
          << "level " << i + 1;
    }
    EXPECT_GT(location.levels.back().obstacles.size(), location.levels.front().obstacles.size());
    if (previous) {
      EXPECT_GE(location.gameSpeedMultiplier, previous->gameSpeedMultiplier);
      // A new location starts a little above the middle of the one before.
      EXPECT_GT(Difficulty(location, 0), Difficulty(*previous, previous->levels.size() / 2));
    }
    previous = &location;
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
