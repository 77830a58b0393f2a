#pragma once

#include <array>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "engine/Color.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "engine/SceneObject.h"
#include "engine/animation/ParticleEffect.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include "content/Configuration.h"
#include "services/RewardedAdSubscription.h"
#include "ui/CoinFlight.h"
#include "ui/CoinsCounter.h"
#include "ui/SkinRenderer.h"
#include "ui/SkinsListItem.h"
#include "ui/SkinsTab.h"
#include "ui/UIScreen.h"

namespace lightfoot {

// The wardrobe: every skin of the content, one tab per rarity, split into pages, with a live
// preview of each. The player previews any skin on the character and unlocks skins by buying
// them with coins (Usual and Rare), by earning coins with a rewarded advertisement, or, in the
// Epic tab, by advertisements that each count towards a randomly picked locked epic skin.
class SkinsScreen final : public ScreenOf<SkinsScreen> {
 public:
  static constexpr const char* Name = "SkinsScreen";
  static constexpr const char* StorePlacement = "Reward_Store";

  engine::Handle<engine::SceneObject> content;  // parent of the list items
  std::array<engine::Color, 2> paginationColors{engine::Color{0.3f, 0.32f, 0.4f, 1.f},
                                                engine::Color{1.f, 0.78f, 0.2f, 1.f}};
  engine::Handle<SkinsListItem> skinItem;                // inactive template of an item
  engine::Handle<engine::SceneObject> paginationButton;  // inactive template of a page button
  engine::Handle<CoinsCounter> money;
  engine::Handle<CoinFlight> coinFlight;          // coins earned fly from the earn button
  engine::Handle<engine::Text> rewardOptionText;  // "Earn {0}"
  engine::Handle<engine::Text> buyOptionText;     // "for {0}"
  engine::Handle<engine::Text> notEnoughCoins;    // shown under the price the coins do not reach
  engine::Handle<engine::Button> rewardOptionButton;
  engine::Handle<engine::Button> buyOptionButton;
  engine::Handle<engine::Button> unlockRandomButton;
  std::vector<engine::Handle<engine::ParticleEffect>> unlockParticles;
  engine::Handle<engine::Button> nextPage;
  engine::Handle<engine::Button> previousPage;
  engine::Handle<engine::Text> skinListRarityTitle;
  std::array<engine::Color, 5> itemBackgroundColors{
      engine::Color{0.3f, 0.62f, 0.95f, 1.f}, engine::Color{0.62f, 0.35f, 0.95f, 1.f},
      engine::Color{0.95f, 0.55f, 0.15f, 1.f}, engine::Color{0.95f, 0.8f, 0.2f, 1.f},
      engine::Color{0.9f, 0.25f, 0.45f, 1.f}};
  engine::Handle<SkinsTab> tabItem;  // inactive template of a tab
  std::vector<std::pair<Configuration::Skin::Rarity, std::vector<Configuration::Skin*>>> skins;
  engine::Handle<SkinsTab> currentSkinTab;
  std::vector<engine::Handle<SkinsTab>> skinsTabs;
  std::vector<engine::Handle<engine::Button>> paginationButtons;
  std::vector<engine::Handle<SkinsListItem>> skinsItems;
  std::vector<engine::Handle<SkinRenderer>> renderers;
  int page = 0;
  int skinsPerPage = 9;
  float itemSpacing = 300.f;  // reference units between two items of the 3-wide grid
  Configuration::Skin* selectedSkin = nullptr;
  Configuration::Skin* appliedSkin = nullptr;
  float pickUnclockItem = 0.25f;

  bool IsUnlocking = false;

  void Open() override;
  void Close() override;
  void SelectTab(SkinsTab* tab);
  void Select(Configuration::Skin* skin);
  void SelectPage(size_t index);
  void ChangePage(int value);
  void SelectSkinPage(const Configuration::Skin* skin);
  void LoadTabs();
  void LoadSkins();
  void ClearAll();
  void ShowOptions();
  void GetCoins();
  void Buy();
  void UnlockRandomSkin();
  void UpdateRewardAvailability();
  // The back button.
  void Back() const;
  // A click on a list item.
  void OnItemClick(SkinsListItem* item);
  SkinsListItem* ItemOf(const Configuration::Skin* skin) const;

  void OnDisable() override;
  auto HandleFields() {
    return std::tie(content, skinItem, paginationButton, money, coinFlight, rewardOptionText,
                    buyOptionText, notEnoughCoins, rewardOptionButton, buyOptionButton,
                    unlockRandomButton, unlockParticles, nextPage, previousPage,
                    skinListRarityTitle, tabItem, currentSkinTab, skinsTabs, paginationButtons,
                    skinsItems, renderers);
  }

 private:
  engine::Routine RandomPick();
  // Counts the watched advertisement for the skin picked and unlocks it when its count is
  // reached (selecting it); returns whether it was unlocked. Forgets the pick.
  bool CountPick();
  // Ends a random unlock under way at once: the advertisement's answer is no longer awaited, a
  // pick already drawn is counted, and the screen is no longer locked.
  void EndRandomUnlock();
  void OnRewarded();
  void OnRewardedRandomSkin();
  void OnRewardedFailed();
  void PlayUnlockParticles();
  // Counts the coin counter from the money shown before a payment to the money now.
  void CountMoney(int from);
  bool IsLocked(const Configuration::Skin* skin) const;

  RewardedAdSubscription rewardedAd_;
  Configuration::Skin* pickedSkin_ = nullptr;  // drawn by the random pick, not yet counted
};

}  // namespace lightfoot
