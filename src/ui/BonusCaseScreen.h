#pragma once

#include <string>
#include <tuple>
#include <vector>

#include "engine/Handle.h"
#include "engine/Routine.h"
#include "engine/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"

#include "content/Configuration.h"
#include "services/RewardedAdSubscription.h"
#include "ui/BonusCellsListItem.h"
#include "ui/CoinFlight.h"
#include "ui/CoinsCounter.h"
#include "ui/SkinRenderer.h"
#include "ui/UIScreen.h"

namespace lightfoot {

// The bonus game: a grid of closed cells and a row of keys. Each key opens one cell, which holds
// coins or, in at most one cell, a rare skin; the best prize of the grid shows from the start.
// When the keys run out the player may watch a rewarded advertisement for a new set (a limited
// number of times per bonus game), and finally continues back to the menu.
class BonusCaseScreen final : public ScreenOf<BonusCaseScreen> {
 public:
  static constexpr const char* Name = "BonusCaseScreen";
  static constexpr const char* MoreKeysPlacement = "Reward_Keys";

  engine::Handle<engine::SceneObject> bonusCellPrefab;  // inactive; carries a BonusCellsListItem
  engine::Handle<engine::SceneObject> content;          // parent of the cells
  engine::Handle<engine::SceneObject> cellsTransform;   // the grid, scaled to the screen shape
  engine::Handle<engine::SceneObject> keyPrefab;        // inactive; copies go under its parent
  engine::Handle<engine::Button> claimRewardButton;     // more keys by a rewarded advertisement
  engine::Handle<engine::Button> continueButton;
  engine::Handle<engine::Button> noThanksButton;
  engine::Handle<CoinsCounter> money;
  engine::Handle<CoinFlight> coinFlight;  // a cell's coins fly from it to the counter
  engine::Handle<engine::Image> bestCaseIcon;
  engine::Handle<engine::RawImage> bestCaseSkin;
  engine::Handle<engine::Text> bestCaseLabel;
  int bonusCases = 9;
  float cellSpacing = 300.f;  // reference units between two cells of the 3-wide grid
  float skipDelay = 1.5f;
  std::vector<engine::Handle<engine::SceneObject>> keyItems;
  std::vector<engine::Handle<BonusCellsListItem>> cells;
  engine::Handle<SkinRenderer> skinRenderer;  // the best prize's studio

  void Open() override;
  void UpdateKeysCount(int count);
  void UpdateMoneyCounter();
  void ShowGetMoreKeys();
  void Continue();
  void LoadCells();
  void ShowBestCase(const Configuration::BonusCase& bonusCase);
  void UpdateRewardButton();
  // The get-more-keys control.
  void GetMoreKeys();
  // The continue and no-thanks controls.
  void Leave();

  void OnDisable() override;
  auto HandleFields() {
    return std::tie(bonusCellPrefab, content, cellsTransform, keyPrefab, claimRewardButton,
                    continueButton, noThanksButton, money, coinFlight, bestCaseIcon, bestCaseSkin,
                    bestCaseLabel, keyItems, cells, skinRenderer);
  }

 private:
  engine::Routine GetMoreKeysRoutine();
  engine::Handle<BonusCellsListItem> lastOpened_;  // whose coins are paid next
  void OnRewarded();
  void OnRewardedFailed();

  RewardedAdSubscription rewardedAd_;
};

}  // namespace lightfoot
