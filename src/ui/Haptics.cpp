#include "ui/Haptics.h"

#include "engine/App.h"
#include "engine/StoredSettings.h"

#include "core/GameManager.h"
#include "core/RunState.h"
#include "ui/AddMoneyView.h"
#include "ui/GameScreen.h"

namespace lightfoot {

bool Haptics::IsOn() {
  return engine::App::CanVibrate() && engine::CurrentSettings().GetInt(VibrationKey, 1) != 0;
}

void Haptics::Buzz(const std::vector<int>& pattern) {
  if (IsOn()) engine::App::Vibrate(pattern);
}

void Haptics::OnStart() {
  // A death: the level fails from play because a hazard got the player (not a time-out or a
  // missing letter).
  death_.Subscribe(GameManager::OnChangeGameState, [](GameState state, GameState previous) {
    if (state != GameState::LevelFailed || previous != GameState::Play) return;
    const GameManager* game = GameManager::Instance();
    const RunState* run = game ? game->runState.Get() : nullptr;
    if (run && run->deathType != TriggerType::None) Buzz(DeathPattern);
  });
  praise_.Subscribe(GameScreen::OnPraise, [] { Buzz(PraisePattern); });
  // Coins come in where the money pop-up shows them.
  reward_.Subscribe(AddMoneyView::OnAnyPlayed, [](int amount) {
    if (amount > 0) Buzz(RewardPattern);
  });
}

}  // namespace lightfoot
