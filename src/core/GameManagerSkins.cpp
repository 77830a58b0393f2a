// Skins and bonus cases: which skins can still be won, trial skins, unlocking, and the bonus case
// game with its money prizes and extra-key offers.
#include <algorithm>

#include "core/GameManager.h"
#include "save/GameData.h"
#include "services/Advertisement.h"
#include "util/Extensions.h"

namespace lightfoot {

namespace {
constexpr const char* BonusMoneyRoutineName = "BonusMoney";
constexpr const char* OpenMoreKeysCall = "OpenMoreKeys";
constexpr const char* MoreKeysPlacement = "Reward_Keys";
}  // namespace

std::vector<Configuration::Skin*> GameManager::GetAvailableSkins(
    Configuration::Skin::Rarity rarity, Configuration::Skin::Availability availability) {
  return GetAvailableSkins(rarity, std::vector<Configuration::Skin::Availability>{availability});
}

std::vector<Configuration::Skin*> GameManager::GetAvailableSkins(
    Configuration::Skin::Rarity rarity,
    const std::vector<Configuration::Skin::Availability>& availability) {
  std::vector<Configuration::Skin*> available;
  for (Configuration::Skin& skin : config_->skins) {
    // A skin already unlocked or marked explored is left out, so what remains are the skins of
    // this rarity that can still be won. The result points into config_->skins and is valid only
    // while that list is not resized.
    if (skin.rarity != rarity || IsSkinUnlocked(skin.id) || IsSkinExplored(skin.id)) continue;
    if (skin.IsAvailable(availability)) available.push_back(&skin);
  }
  return available;
}

// Chooses the skin to try after the levels completed so far: a fixed one after two and after
// three, and from seven on a random one if the settings allow it and enough levels have passed.
// With no candidate the wait counter goes up by one and the record is saved.
void GameManager::PickTrialSkin() {
  GameData::Data& record = gameData_->Progress();
  const int completed = record.CompletedLevelsCount();
  std::string candidate;
  if (completed == 2) {
    record.trialSkinLevelsCount = 0;
    candidate = Configuration::Skin::SecondLevelTrialSkin;
  } else if (completed == 3) {
    record.trialSkinLevelsCount = 0;
    candidate = Configuration::Skin::ThirdLevelTrialSkin;
  } else if (completed >= 7 && config_->randomTrialSkins &&
             record.trialSkinLevelsCount >= config_->randomTrialSkinsEveryLevel) {
    // Cleared before the search, so a search that finds nothing ends with the counter at 1 and the
    // full wait starts over.
    record.trialSkinLevelsCount = 0;
    std::vector<Configuration::Skin*> candidates;
    for (Configuration::Skin& skin : config_->skins) {
      const GameData::Skin* saved = gameData_->GetSkin(skin.id);
      // A skin with no saved entry is passed over just like one already explored or unlocked.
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
    SetTrialSkin(GetSkin(candidate));
    IsPlayTrial = true;
    return;
  }
  ++record.trialSkinLevelsCount;
  gameData_->Save();
}

void GameManager::UpdateTrialSkin() {
  if (IsPlayTrial) {
    // The player's own skin is put back and the trial flag cleared before the next pick, because
    // PickTrialSkin may set both the flag and a new trial skin again.
    SetSkin(GetSkin(gameData_->Progress().skin.value_or("")));
    IsPlayTrial = false;
    SetTrialSkin(nullptr);
  }
  PickTrialSkin();
}

bool GameManager::CheckTrial() const { return IsTrialSkin() && trialSkin_ != skin_; }

void GameManager::UnlockAndSelectSkin(Configuration::Skin& skin) {
  skinUnlockedByProgress_ = true;
  CurrentUnlockedSkin = nullptr;
  gameData_->UnlockSkin(skin.id);
  CurrentUnlockedSkin = GetSkin(skin.id);
  UpdateTrialSkin();
}

void GameManager::GetBonusKeys() { SetRemainingKeys(config_->locationKeysCount); }

void GameManager::OpenBonusCases() {
  IsBonusCaseGame = true;
  IsBonusCaseInteractable = true;
  if (ScreenNavigator* screens = ui.Get()) screens->ShowScreen(ScreenNavigator::Screen::BonusCase);
}

// Deals capacity slots, each a copy of a randomly drawn money case, so the same case can come up
// more than once. If a rare case skin can still be won, it then replaces one random slot: of 9
// slots, 8 keep money and 1 holds the skin.
std::vector<Configuration::BonusCase> GameManager::GetBonusCases(int capacity) {
  std::vector<const Configuration::BonusCase*> moneyCases;
  for (const auto& bonus : config_->bonusCases) {
    if (bonus.type == Configuration::BonusCase::Type::Money) moneyCases.push_back(&bonus);
  }
  // Every slot is dealt, also when the content has no coin case (such a slot holds no coins).
  std::vector<Configuration::BonusCase> slots(static_cast<size_t>(std::max(capacity, 0)));
  for (auto& slot : slots) {
    if (moneyCases.empty()) break;
    slot =
        *moneyCases[static_cast<size_t>(Extensions::Range(0, static_cast<int>(moneyCases.size())))];
  }
  std::vector<Configuration::Skin*> skins =
      GetAvailableSkins(Configuration::Skin::Rarity::Rare, Configuration::Skin::Availability::Case);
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

// Spends one key and pays out the case. A skin is unlocked at once and its cost is written into
// the caller's bonus as money; a money case is paid by BonusMoneyRoutine, and the cases stay
// locked until that routine ends.
void GameManager::GetBonusCase(Configuration::BonusCase& bonus) {
  IsBonusCaseInteractable = false;
  SetRemainingKeys(remainingKeys_ - 1);
  if (bonus.type == Configuration::BonusCase::Type::Skin) {
    gameData_->UnlockSkin(bonus.skin.id);
    CurrentUnlockedSkin = GetSkin(bonus.skin.id);
    bonus.money = bonus.skin.cost;
    IsBonusCaseInteractable = true;
  } else {
    StopRoutine(BonusMoneyRoutineName);
    StartRoutine(BonusMoneyRoutine(bonus.money), BonusMoneyRoutineName);
  }
  // The 2 seconds match the two waits of BonusMoneyRoutine, whose payment comes after the first of
  // them.
  if (remainingKeys_ <= 0) Invoke(OpenMoreKeysCall, 2.f, [this] { OpenMoreKeys(); });
}

// The amount is taken by value, so the routine keeps its own copy across the waits. The money is
// added after 1 second; after 2 the screen is updated and the next case can be opened.
engine::Routine GameManager::BonusMoneyRoutine(int money) {
  co_await engine::WaitForSeconds{1.f};
  SetMoney(money_ + money);
  co_await engine::WaitForSeconds{1.f};
  if (ScreenNavigator* screens = ui.Get()) screens->UpdateBonusMoney();
  IsBonusCaseInteractable = true;
}

void GameManager::OpenMoreKeys() {
  ScreenNavigator* screens = ui.Get();
  // An offer counts against the limit when it is made, not when it is accepted. At the limit, or
  // with no advertisement ready, the bonus cases are finished instead.
  if (moreKeysCount_ < config_->moreKeysCount && Advertisement::IsReady(MoreKeysPlacement)) {
    ++moreKeysCount_;
    if (screens) screens->OfferMoreKeys();
  } else if (screens) {
    screens->FinishBonusCases();
  }
}

}  // namespace lightfoot
