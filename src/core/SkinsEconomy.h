#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Routine.h"

#include "content/Configuration.h"

namespace lightfoot {

class GameManager;

// The skins economy: which skins can still be won, the trial skins, unlocking, and the bonus case
// game with its money prizes and extra-key offers. It works on the game manager's progress (the
// skin, the trial skin, money, the remaining keys and the economy's auto properties), which the
// screens read there; the game manager's operations of the same names call it. Its delayed calls
// and the money routine run on its own object, the game manager's.
class SkinsEconomy final : public engine::ComponentOf<SkinsEconomy> {
 public:
  engine::Handle<GameManager> gameManager;  // set on the scene object, beside this component
  int moreKeysCount = 0;                    // extra-key offers used in the current bonus game
  bool skinUnlockedByProgress = false;      // the last unlock came from progress, not a case

  // The content skins of `rarity`, neither unlocked nor explored, with one of the availabilities,
  // in content order.
  std::vector<Configuration::Skin*> GetAvailableSkins(
      Configuration::Skin::Rarity rarity,
      const std::vector<Configuration::Skin::Availability>& availability) const;
  void PickTrialSkin();
  void UpdateTrialSkin();
  // A trial skin is set and it is not the one worn.
  bool CheckTrial() const;
  void UnlockAndSelectSkin(Configuration::Skin& skin);
  void GetBonusKeys();
  void OpenBonusCases();
  std::vector<Configuration::BonusCase> GetBonusCases(int capacity);
  void GetBonusCase(Configuration::BonusCase& bonus);
  void OpenMoreKeys();

 private:
  engine::Routine BonusMoneyRoutine(int money);
};

}  // namespace lightfoot
