#pragma once

#include <tuple>

#include "engine/Handle.h"
#include "engine/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include "services/RewardedAdSubscription.h"
#include "ui/StarsRow.h"
#include "ui/UIScreen.h"

namespace lightfoot {

class GameModes;

// The end of a level or run of a mode other than the campaign (GameModes::LastResult): a
// replayed level's stars (the new ones land) and the coins they paid; the endless run's score
// against the best and a friend's challenge, the continue it may still take for a rewarded ad,
// and its challenge code with the link; the daily challenge's bonus and streak. Then again, the
// level list, a new run or the menu.
class RunResultScreen final : public ScreenOf<RunResultScreen> {
 public:
  static constexpr const char* Name = "RunResultScreen";

  engine::Handle<engine::Text> title;
  engine::Handle<engine::Text> headline;  // the score, or the stars' caption
  engine::Handle<engine::Text> detail;    // best, challenge, bonus, streak
  engine::Handle<engine::Text> coins;
  engine::Handle<StarsRow> stars;
  engine::Handle<engine::SceneObject> codeGroup;
  engine::Handle<engine::Text> code;
  engine::Handle<engine::Text> link;
  engine::Handle<engine::Button> continueButton;
  engine::Handle<engine::Button> againButton;
  engine::Handle<engine::Button> newRunButton;
  engine::Handle<engine::Button> levelsButton;
  engine::Handle<engine::Button> menuButton;
  auto HandleFields() {
    return std::tie(title, headline, detail, coins, stars, codeGroup, code, link, continueButton,
                    againButton, newRunButton, levelsButton, menuButton);
  }

  void Open() override;
  void Close() override;
  void OnFrame() override;

  // The buttons.
  void ContinueForAd();
  void Again();
  void NewRun();
  void Levels();
  void Menu();
  void OnRewarded();
  void OnRewardedFailed();

 private:
  GameModes* Modes() const;
  void ShowReplay();
  void ShowEndless();
  void ShowDaily();

  RewardedAdSubscription rewardedAd_;
  bool waitingForAd_ = false;
};

}  // namespace lightfoot
