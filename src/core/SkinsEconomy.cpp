/*
 * Decides which skin the player may try next and runs the bonus case game, where keys are spent on
 * cases holding coins or a skin. It keeps little itself: progress, keys, money and the flags read
 * by the screens live in the game manager and its save data, so each method looks the manager up
 * first and does nothing, or returns an empty result, without it. An unlock leads on to a new
 * trial pick. A case game runs from dealing the slots, through opening a case, to offering more
 * keys or finishing.
 */
#include "core/SkinsEconomy.h"

#include <algorithm>

#include "core/GameManager.h"
#include "core/ScreenNavigator.h"
#include "save/GameData.h"
#include "services/Advertisement.h"
#include "util/Extensions.h"
#include "util/Saturating.h"

namespace lightfoot {

namespace {
constexpr const char* BonusMoneyRoutineName = "BonusMoney";
constexpr const char* OpenMoreKeysCall = "OpenMoreKeys";
constexpr const char* MoreKeysPlacement = "Reward_Keys";
}  // namespace

// The pointers refer to entries of the configuration's own skin list, so they must not outlive it
// or a change of its size.
std::vector<Configuration::Skin*> SkinsEconomy::GetAvailableSkins(
    Configuration::Skin::Rarity rarity,
    const std::vector<Configuration::Skin::Availability>& availability) const {
  std::vector<Configuration::Skin*> available;
  const GameManager* game = gameManager.Get();
  if (!game) return available;
  for (Configuration::Skin& skin : game->Config().skins) {
    if (skin.rarity != rarity || game->IsSkinUnlocked(skin.id) || game->IsSkinExplored(skin.id)) {
      continue;
    }
    if (skin.IsAvailable(availability)) available.push_back(&skin);
  }
  return available;
}

// Two and three completed levels give fixed skins; from seven on, the pick is random once the
// counter reaches the configured interval. With an interval of 3, calls that find 0, 1 and 2 only
// count up, and the one that finds 3 picks.
void SkinsEconomy::PickTrialSkin() {
  GameManager* game = gameManager.Get();
  if (!game) return;
  const Configuration& config = game->Config();
  GameData& data = *game->Data();
  GameData::Data& record = data.Progress();
  const int completed = record.CompletedLevelsCount();
  std::string candidate;
  if (completed == 2) {
    record.trialSkinLevelsCount = 0;
    candidate = Configuration::Skin::SecondLevelTrialSkin;
  } else if (completed == 3) {
    record.trialSkinLevelsCount = 0;
    candidate = Configuration::Skin::ThirdLevelTrialSkin;
  } else if (completed >= 7 && config.randomTrialSkins &&
             record.trialSkinLevelsCount >= config.randomTrialSkinsEveryLevel) {
    record.trialSkinLevelsCount = 0;
    std::vector<const Configuration::Skin*> candidates;
    for (const Configuration::Skin& skin : config.skins) {
      const GameData::Skin* saved = data.GetSkin(skin.id);
      // A skin with no entry in the save data is skipped too, not treated as new.
      if (!saved || saved->explored || saved->unlocked) continue;
      if (skin.IsTrialPlayed() || skin.id == Configuration::Skin::NoRandomTrialSkin) continue;
      candidates.push_back(&skin);
    }
    if (!candidates.empty()) {
      Extensions::Shuffle(candidates);
      candidate = candidates.front()->id;
    }
  }
  if (!candidate.empty()) {
    game->SetTrialSkin(game->GetSkin(candidate));
    game->IsPlayTrial = true;
    return;
  }
  // Also reached when a random pick was due but found no candidate: the counter was just zeroed,
  // so it becomes 1.
  record.trialSkinLevelsCount = SaturatingAdd(record.trialSkinLevelsCount, 1);
  data.Save();
}

void SkinsEconomy::UpdateTrialSkin() {
  GameManager* game = gameManager.Get();
  if (!game) return;
  // The running trial ends before the next pick, because the pick may choose nothing and would
  // otherwise leave the old trial skin in place.
  if (game->IsPlayTrial) {
    game->SetSkin(game->GetSkin(game->Data()->Progress().skin.value_or("")));
    game->IsPlayTrial = false;
    game->SetTrialSkin(nullptr);
  }
  PickTrialSkin();
}

bool SkinsEconomy::CheckTrial() const {
  const GameManager* game = gameManager.Get();
  return game && game->IsTrialSkin() && game->TrialSkin() != game->Skin();
}

void SkinsEconomy::UnlockAndSelectSkin(Configuration::Skin& skin) {
  GameManager* game = gameManager.Get();
  if (!game) return;
  skinUnlockedByProgress = true;
  game->CurrentUnlockedSkin = nullptr;
  game->Data()->UnlockSkin(skin.id);
  game->CurrentUnlockedSkin = game->GetSkin(skin.id);
  // Comes after the unlock, so that the pick reads save data which already includes it.
  UpdateTrialSkin();
}

void SkinsEconomy::GetBonusKeys() {
  // Sets the count instead of adding to it, so leftover keys do not carry over.
  if (GameManager* game = gameManager.Get())
    game->SetRemainingKeys(game->Config().locationKeysCount);
}

void SkinsEconomy::OpenBonusCases() {
  GameManager* game = gameManager.Get();
  if (!game) return;
  game->IsBonusCaseGame = true;
  game->IsBonusCaseInteractable = true;
  if (ScreenNavigator* screens = game->ui.Get()) {
    screens->ShowScreen(ScreenNavigator::Screen::BonusCase);
  }
}

// Coin cases are drawn independently, so the same one can fill several slots. At most one slot
// then becomes a skin: a capacity of 9 gives 9 coin cases, or 8 and a skin. A negative capacity
// gives no slots.
std::vector<Configuration::BonusCase> SkinsEconomy::GetBonusCases(int capacity) {
  const GameManager* game = gameManager.Get();
  if (!game) return {};
  std::vector<const Configuration::BonusCase*> moneyCases;
  for (const auto& bonus : game->Config().bonusCases) {
    if (bonus.type == Configuration::BonusCase::Type::Money) moneyCases.push_back(&bonus);
  }
  // Every slot is dealt, also when the content has no coin case (such a slot holds no coins).
  std::vector<Configuration::BonusCase> slots(static_cast<size_t>(std::max(capacity, 0)));
  for (auto& slot : slots) {
    if (moneyCases.empty()) break;
    slot =
        *moneyCases[static_cast<size_t>(Extensions::Range(0, static_cast<int>(moneyCases.size())))];
  }
  std::vector<Configuration::Skin*> skins = GetAvailableSkins(
      Configuration::Skin::Rarity::Rare, {Configuration::Skin::Availability::Case});
  Extensions::Shuffle(skins);
  if (skins.empty() || slots.empty()) return slots;
  Extensions::Shuffle(skins);
  Configuration::BonusCase skinCase;
  skinCase.type = Configuration::BonusCase::Type::Skin;
  skinCase.money = 0;
  skinCase.skin = *skins.front();
  slots[static_cast<size_t>(Extensions::Range(0, static_cast<int>(slots.size())))] = skinCase;
  return slots;
}

void SkinsEconomy::GetBonusCase(Configuration::BonusCase& bonus) {
  GameManager* game = gameManager.Get();
  if (!game) return;
  game->IsBonusCaseInteractable = false;
  game->SetRemainingKeys(game->RemainingKeys() - 1);
  if (bonus.type == Configuration::BonusCase::Type::Skin) {
    game->Data()->UnlockSkin(bonus.skin.id);
    game->CurrentUnlockedSkin = game->GetSkin(bonus.skin.id);
    // Tells the caller the skin's cost through its own case; no coins are added to the player's
    // money here.
    bonus.money = bonus.skin.cost;
    game->IsBonusCaseInteractable = true;
  } else {
    StopRoutine(BonusMoneyRoutineName);
    // The amount is passed by value, so the routine does not depend on the caller's case while it
    // waits.
    StartRoutine(BonusMoneyRoutine(bonus.money), BonusMoneyRoutineName);
  }
  // Two seconds match the two one-second waits of the coin payment.
  if (game->RemainingKeys() <= 0) Invoke(OpenMoreKeysCall, 2.f, [this] { OpenMoreKeys(); });
}

engine::Routine SkinsEconomy::BonusMoneyRoutine(int money) {
  co_await engine::WaitForSeconds{1.f};
  if (GameManager* game = gameManager.Get()) game->SetMoney(SaturatingAdd(game->Money(), money));
  co_await engine::WaitForSeconds{1.f};
  // Looked up again because the manager may have gone during the wait.
  GameManager* game = gameManager.Get();
  if (!game) co_return;
  if (ScreenNavigator* screens = game->ui.Get()) screens->UpdateBonusMoney();
  game->IsBonusCaseInteractable = true;
}

void SkinsEconomy::OpenMoreKeys() {
  const GameManager* game = gameManager.Get();
  if (!game) return;
  ScreenNavigator* screens = game->ui.Get();
  // An offer counts when it is made, whether or not it is accepted: with a limit of 2, the third
  // call finishes the game.
  if (moreKeysCount < game->Config().moreKeysCount && Advertisement::IsReady(MoreKeysPlacement)) {
    ++moreKeysCount;
    if (screens) screens->OfferMoreKeys();
  } else if (screens) {
    screens->FinishBonusCases();
  }
}

}  // namespace lightfoot
