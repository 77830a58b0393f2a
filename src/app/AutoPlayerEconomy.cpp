// The bot's answers on the screens that pay: the level complete screen (claim on a seeded share
// of levels, else no thanks), the skin unlocked and trial screens, the bonus game, the skins
// screen (buy the cheapest skin it can afford), and the test advertisement (wait out the
// countdown, then close). Every answer goes through the screens' own buttons, like a player's tap.
#include <algorithm>
#include <limits>
#include <set>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "app/AutoPlayer.h"
#include "core/GameManager.h"
#include "objects/Key.h"
#include "save/GameData.h"
#include "services/Advertisement.h"
#include "systems/ObstacleSystem.h"
#include "ui/BonusCaseScreen.h"
#include "ui/LevelCompleteScreen.h"
#include "ui/SkinTrialScreen.h"
#include "ui/SkinUnlockedScreen.h"
#include "ui/SkinsScreen.h"
#include "ui/UIManager.h"
#include "util/Extensions.h"
#include "util/Saturating.h"

namespace lightfoot {

namespace {

// Makes the same test as AutoPlayer::Press but presses nothing, for a caller that has to know
// first.
bool Pressable(const engine::Handle<engine::Button>& handle) {
  const engine::Button* button = handle.Get();
  return button && button->GetObject().ActiveInHierarchy() && button->IsInteractable();
}

// Skins without an id are left out. The set also sorts the ids, so the list of newly unlocked
// skins in DescribeEconomy comes out in a steady order.
std::set<std::string> UnlockedSkins(GameData& data) {
  std::set<std::string> unlocked;
  for (const GameData::Skin& skin : data.Progress().skins) {
    if (skin.unlocked && skin.id) unlocked.insert(*skin.id);
  }
  return unlocked;
}

}  // namespace

void AutoPlayer::OnCreate() {
  keySubscription_.Subscribe(GameManager::OnHitKey, [this](Key&) { ++economy_.keysCollected; });
  swipeSubscription_.Subscribe(GameManager::OnSwipe, [this](SwipeDirection) { ++swipesAccepted_; });
  // Each judged swipe counts as correct, and one with good timing counts as praised too, so
  // praised can never pass correct within a level.
  judgedSubscription_.Subscribe(ObstacleSystem::OnJudgedSwipe, [this](bool goodTiming, bool) {
    ++levelCorrect_;
    if (goodTiming) ++levelPraised_;
  });
}

// Works from the balance alone, by comparing it with the one at the previous call. Changes between
// two calls net out: 50 earned and 30 spent in between count as 20 earned.
void AutoPlayer::TrackEconomy(GameManager& game) {
  GameData* data = game.Data();
  if (!data || !data->HasProgress()) return;
  // The first call that finds saved progress only takes the starting balance and skins; otherwise
  // money held from earlier sessions would count as earned.
  if (!economyStarted_) {
    economyStarted_ = true;
    lastMoney_ = game.Money();
    const std::set<std::string> unlocked = UnlockedSkins(*data);
    startSkins_.assign(unlocked.begin(), unlocked.end());
    return;
  }
  if (game.Money() > lastMoney_) {
    economy_.moneyEarned = SaturatingAdd(economy_.moneyEarned, game.Money() - lastMoney_);
  }
  if (game.Money() < lastMoney_) {
    economy_.moneySpent = SaturatingAdd(economy_.moneySpent, lastMoney_ - game.Money());
  }
  lastMoney_ = game.Money();
}

// The result says that an advertisement is on screen, not that it was closed: it stays true
// through the countdown, while Press finds nothing to press.
bool AutoPlayer::AnswerAdvertisement() {
  Advertisement* ads = Advertisement::Instance();
  AdOverlay* overlay = ads ? ads->overlay.Get() : nullptr;
  if (!overlay || !overlay->IsOpen()) return false;
  Press(overlay->closeButton);  // shown once the countdown has run out
  return true;
}

// Buttons that simply lead on come first. The claim is weighed only when neither can be pressed
// and the bot watches optional advertisements.
bool AutoPlayer::AnswerLevelComplete(LevelCompleteScreen& screen) {
  if (Press(screen.continueTutorialButton) || Press(screen.nextButton)) return true;
  if (!watchesOptionalAds) return Press(screen.noThanksButton);
  // The number of finished results stands for the level, so the choice is drawn once per level
  // however often this runs while the screen is up. Drawing at each call would raise the real
  // share of claims and shift the generator.
  if (claimLevel_ != static_cast<int>(results_.size())) {
    claimLevel_ = static_cast<int>(results_.size());
    // A replay draws too (the "draw" command), so the shared generator stays in step.
    if (onCommand) onCommand({"draw", ""});
    // With a claimShare of 0.3, a draw of 0.25 claims and one of 0.3 does not. The draw is
    // reported through onCommand above rather than Do, because Do would perform a second draw.
    claimThisLevel_ = Extensions::Range(0.f, 1.f) < claimShare;
  }
  // A level drawn for claiming still falls through to no thanks when the claim button cannot be
  // pressed.
  if (claimThisLevel_ && Pressable(screen.claimRewardButton)) {
    Press(screen.claimRewardButton);
    ++economy_.claims;
    return true;
  }
  return Press(screen.noThanksButton);
}

bool AutoPlayer::AnswerSkinUnlocked(SkinUnlockedScreen& screen) {
  return (watchesOptionalAds && Press(screen.claimRewardButton)) || Press(screen.noThanksButton);
}

// Buttons are tried before cells, so a key is spent only when none of them can be pressed. One
// call opens at most one case, the first closed cell in list order.
bool AutoPlayer::AnswerBonusCases(GameManager& game, BonusCaseScreen& screen) {
  if ((watchesOptionalAds && Press(screen.claimRewardButton)) || Press(screen.continueButton) ||
      Press(screen.noThanksButton)) {
    return true;
  }
  if (!game.IsBonusCaseInteractable || game.RemainingKeys() <= 0) return false;
  for (std::size_t index = 0; index < screen.cells.size(); ++index) {
    BonusCellsListItem* cell = screen.cells[index].Get();
    if (!cell || cell->isOpen) continue;
    Do({"case", std::to_string(index)});
    // The cell is read again after the command, so a click that did not open it is not counted.
    if (cell->isOpen) ++economy_.casesOpened;
    return true;
  }
  return false;
}

// Takes two calls: the first looks through the tabs and buys at most one skin, and the next,
// finding skinsVisited_ set, goes back.
bool AutoPlayer::AnswerSkins(GameManager& game, SkinsScreen& screen) {
  if (skinsVisited_) {
    Do({"skins-back", ""});
    return true;
  }
  skinsVisited_ = true;
  // The cheapest skin on sale that the player knows of and can pay for.
  Configuration::Skin* cheapest = nullptr;
  SkinsTab* cheapestTab = nullptr;
  std::size_t cheapestTabIndex = 0;
  for (std::size_t tabIndex = 0; tabIndex < screen.skinsTabs.size(); ++tabIndex) {
    SkinsTab* tab = screen.skinsTabs[tabIndex].Get();
    if (!tab || (tab->Rarity() != Configuration::Skin::Rarity::Usual &&
                 tab->Rarity() != Configuration::Skin::Rarity::Rare)) {
      continue;
    }
    // The tab is selected before skinsItems is read, because the loop below takes the items on
    // show as this tab's. The change goes through Do, so a replay switches tabs as well.
    Do({"skins-tab", std::to_string(tabIndex)});
    for (const auto& itemHandle : screen.skinsItems) {
      const SkinsListItem* item = itemHandle.Get();
      if (!item || !item->Skin() || item->IsUnknown()) continue;
      const Configuration::Skin& skin = *item->Skin();
      if (game.IsSkinUnlocked(skin.id) || skin.cost > game.Money()) continue;
      // Strictly less, so the first of equal prices wins: costs of 500, 300 and 300 pick the
      // second skin.
      if (!cheapest || skin.cost < cheapest->cost) {
        cheapest = game.GetSkin(skin.id);
        cheapestTab = tab;
        cheapestTabIndex = tabIndex;
      }
    }
  }
  if (cheapest && cheapestTab) {
    // The search leaves the last tab it looked at on show, so the tab holding the chosen skin is
    // selected again before its item is clicked.
    Do({"skins-tab", std::to_string(cheapestTabIndex)});
    Do({"skins-item", cheapest->id});
    // Buys only if the click really selected the wanted skin; otherwise the button could pay for
    // another one.
    if (screen.selectedSkin == cheapest && Press(screen.buyOptionButton)) ++economy_.skinsBought;
  }
  return true;
}

// Newly unlocked skins are those unlocked now but absent from startSkins_, whichever way they were
// won. Without a game the money left reads 0 and the list stays empty.
std::string AutoPlayer::DescribeEconomy() const {
  std::vector<std::string> unlocked;
  if (GameManager* game = GameManager::Instance(); game && game->Data()) {
    for (const std::string& id : UnlockedSkins(*game->Data())) {
      if (std::find(startSkins_.begin(), startSkins_.end(), id) == startSkins_.end()) {
        unlocked.push_back(id);
      }
    }
  }
  using Type = Advertisement::Placement::Type;
  const GameManager* game = GameManager::Instance();
  return fmt::format(
      "economy: money earned {0}, spent {1}, left {2}; keys collected {3}; cases opened {4}; "
      "ads shown: interstitial {5}, rewarded {6}, rewarded earned {7}; claims {8}; "
      "skins bought {9}; skins unlocked {10}{11}",
      economy_.moneyEarned, economy_.moneySpent, game ? game->Money() : 0, economy_.keysCollected,
      economy_.casesOpened, Advertisement::OpenedCount(Type::Interstitial),
      Advertisement::OpenedCount(Type::Rewarded), Advertisement::RewardedCount(), economy_.claims,
      economy_.skinsBought, unlocked.size(),
      unlocked.empty() ? std::string() : fmt::format(" ({0})", fmt::join(unlocked, ", ")));
}

}  // namespace lightfoot
