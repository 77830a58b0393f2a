// Level flow: the GameManager operations that start, complete, fail, restart and leave levels,
// advance through levels, gift levels, bonus games and locations, choose the menu screen, and
// take the first-run answers.

#include "engine/App.h"
#include "engine/AtomicFile.h"
#include "engine/Log.h"
#include "engine/StoredSettings.h"

#include "core/GameManager.h"
#include "core/GameModes.h"
#include "core/RunState.h"
#include "core/SkinsEconomy.h"
#include "save/GameData.h"
#include "services/Advertisement.h"
#include "services/AnalyticEvents.h"
#include "services/SoundManager.h"
#include "util/Extensions.h"
#include "util/Saturating.h"

namespace lightfoot {

namespace {
using Screen = ScreenNavigator::Screen;
constexpr const char* RestartRoutineName = "Restart";
}  // namespace

void GameManager::Play() {
  // PickTrialSkin leaves out skins whose trial was played, so this mark keeps the skin from being
  // drawn at random again.
  if (IsTrialSkin()) trialSkin_->SetIsTrialPlayed(true);
  ExtraMoney = 0;
  // Gift levels do not use the time authored for the current level; they get a fixed 999.
  SetLevelTime(isGiftLevel_ ? 999.f : static_cast<float>(GetCurrentLevel().time));
  SetState(GameState::Play);
  PlayLocationMusic(true);
}

void GameManager::CompleteLevel() {
  GameData::Data& record = gameData_->Progress();
  gameData_->SaveCompletionCopy();
  // The gift level is played between two levels of the location and is none of them: `Level`
  // names the level that follows it, which is still to be played. The levels of the other modes
  // are not the campaign's either.
  const GameModes* played = modes.Get();
  if (!isGiftLevel_ && !(played && played->InMode())) {
    if (IsInitialLevel()) record.completeTutorial = true;
    if (location_) {
      if (GameData::Location::Level* level = gameData_->GetLevel(location_->id, Level())) {
        level->completed = true;
      }
    }
  }
  // Written by a worker: the frame that reaches the elevator pays only for the text.
  gameData_->SaveInBackground();
  SetState(GameState::LevelComplete);
}

void GameManager::GameOver(TriggerType type) {
  if (RunState* run = runState.Get()) run->deathType = type;
  if (state_ == GameState::Play) SetState(GameState::LevelFailed);
}

void GameManager::Restart() {
  // Stops a restart that is still in its wait, so two quick calls do not leave two routines that
  // both switch to Play.
  StopRoutine(RestartRoutineName);
  StartRoutine(RestartRoutine(), RestartRoutineName);
  // Level() counts from 0 and the event from 1: the first level is reported as 1.
  AnalyticEvents::ReportEvent(
      "level_restart", {{"location", location_ ? location_->id : ""}, {"level", Level() + 1}});
}

engine::Routine GameManager::RestartRoutine() {
  IsRestarting = true;
  RestoreSkin();
  SetState(GameState::Start);
  IsRestarting = false;
  co_await engine::WaitForSeconds{0.1f};
  ExtraMoney = 0;  // the boosters of the failed attempt are not paid
  SetState(GameState::Play);
  PlayLocationMusic(true);
}

// A trial skin takes precedence over the saved one. Without a trial, the skin stored in the
// progress data is put on, and only if it differs from the current one.
void GameManager::RestoreSkin() {
  if (IsTrialSkin()) SetSkin(trialSkin_);
  if (!IsTrialSkin()) {
    Configuration::Skin* saved = GetSkin(gameData_->Progress().skin.value_or(""));
    if (saved != skin_) SetSkin(saved);
  }
}

void GameManager::LeaveGame() {
  RestoreSkin();
  SetState(GameState::Start);
  AnalyticEvents::ReportEvent(
      "level_restart", {{"location", location_ ? location_->id : ""}, {"level", Level() + 1}});
}

void GameManager::NextLevel() {
  SetBonusKeys(SaturatingAdd(bonusKeys_, CollectedKeys));
  int next = Level();
  if (isGiftLevel_) {
    SetIsGiftLevel(false);
  } else {
    ++giftLevelCount_;
    if (giftLevelCount_ >= config_->giftLevelRate) {
      giftLevelCount_ = 0;
      SetIsGiftLevel(true);
    }
    ++next;
  }
  const int count = location_ ? static_cast<int>(location_->levels.size()) : 0;
  if (next < count) {
    SetLevel(next);
    SetState(GameState::Start);
  } else if (!config_->locations.empty() && location_ == &config_->locations.back()) {
    engine::Log::Warning("Reached last location and last level!");
    SetState(GameState::Start);
  } else {
    engine::Log::Warning("Last location level, go to next location");
    if (ScreenNavigator* screens = ui.Get()) screens->ShowScreen(Screen::NextLocation);
  }
  if (bonusKeys_ >= config_->locationKeysCount && !IsGetLocationBonus) {
    IsGetLocationBonus = true;
    gameData_->Progress().locationBonus = true;
    OpenBonusGame();
  }
  if (ScreenNavigator* screens = ui.Get()) screens->CountTowardsReview();
}

void GameManager::OpenBonusGame() {
  SkinsEconomy* economy = skinsEconomy.Get();
  if (!economy || !economy->skinUnlockedByProgress) CurrentUnlockedSkin = nullptr;
  SetBonusKeys(0);
  GetBonusKeys();
  if (ScreenNavigator* screens = ui.Get()) screens->ShowScreen(Screen::BonusGame);
}

void GameManager::CloseBonusGame() {
  IsBonusCaseGame = false;
  SetBonusKeys(0);
  SkinsEconomy* economy = skinsEconomy.Get();
  if (economy) economy->moreKeysCount = 0;
  SetState(GameState::Start);
  if (economy) economy->skinUnlockedByProgress = false;
  ScreenNavigator* screens = ui.Get();
  if (!screens) return;
  // The next location follows only once its last level has been won: a bonus game won before
  // the last level leads back to the start screen, which plays that level.
  const bool locationDone = IsLastLocationLevel() && IsLevelCompleted();
  screens->ShowScreen(locationDone && !IsLastLevel() ? Screen::NextLocation : Screen::Start);
}

void GameManager::SkipBonusGame() {
  if (SkinsEconomy* economy = skinsEconomy.Get()) economy->moreKeysCount = 0;
  SetState(GameState::Start);
  ShowStartScreen();
}

void GameManager::NextLocation() {
  // Passing through None makes Start a real change of state, even when the game was already in
  // Start.
  SetState(GameState::None);
  IsGetLocationBonus = false;
  gameData_->Progress().locationBonus = false;
  // GetNextLocation is evaluated before SetLocation runs, while the old location is still current.
  SetLocation(GetNextLocation());
  SetLevel(0);
  SetState(GameState::Start);
}

void GameManager::ShowCompleteScreen() {
  if (GameModes* played = modes.Get(); played && played->InMode()) {
    played->ShowResult();
    return;
  }
  if (ScreenNavigator* screens = ui.Get()) screens->ShowScreen(Screen::LevelComplete);
}

void GameManager::ShowStartScreen() {
  ScreenNavigator* screens = ui.Get();
  if (!screens) return;
  const SkinsEconomy* economy = skinsEconomy.Get();
  const Screen menu = economy && economy->CheckTrial() ? Screen::SkinTrial : Screen::Start;
  // Leaving the story's end screen goes to the menu, although the last level is still completed.
  if (screens->IsActive(Screen::CompleteStory)) {  // NOLINT(bugprone-branch-clone)
    screens->ShowScreen(menu);
  } else if (IsLastLevel() && IsLevelCompleted()) {
    screens->ShowScreen(Screen::CompleteStory);
  } else if (IsLastLocationLevel() && IsLevelCompleted()) {
    screens->ShowScreen(Screen::NextLocation);
  } else {
    screens->ShowScreen(menu);
  }
}

void GameManager::OpenSkins() {
  if (ScreenNavigator* screens = ui.Get()) screens->ShowScreen(Screen::Skins);
}

void GameManager::SkinUnlockedScreen() {
  if (ScreenNavigator* screens = ui.Get()) screens->ShowScreen(Screen::SkinUnlocked);
}

void GameManager::CloseSkinsScreen() {
  ScreenNavigator* screens = ui.Get();
  if (screens && screens->IsUnlockingSkin()) return;
  ShowStartScreen();
}

void GameManager::ShowTerms() {
  AnalyticEvents::ReportEvent("terms_go");
  engine::App::OpenUrl(config_->termsUrl);
}

void GameManager::ShowPrivacyPolicy() {
  AnalyticEvents::ReportEvent("policy_go");
  engine::App::OpenUrl(config_->privacyPolicyUrl);
}

void GameManager::AcceptTerms() {
  AnalyticEvents::ReportEvent("terms_policy_accept");
  engine::StoredSettings& settings = engine::CurrentSettings();
  // The answer is stored before the state changes, so code that runs on entering Start already
  // finds it.
  settings.SetInt("terms", 1);
  settings.Save();
  SetState(GameState::None);
  SetState(GameState::Start);
}

void GameManager::AcceptConsent(bool accept) {
  engine::StoredSettings& settings = engine::CurrentSettings();
  // A refusal is stored too, as 0, which keeps it apart from a question not yet answered.
  settings.SetInt("consent", accept ? 1 : 0);
  settings.Save();
  Advertisement::SetConsent(accept);
  SetState(GameState::None);
  SetState(GameState::Start);
  AnalyticEvents::ReportEvent("persadspopup_request", {{"accept", accept}});
}

void GameManager::PlayLocationMusic(bool play) {
  SoundManager* sound = soundManager.Get();
  if (!sound) return;
  // Asking for music without a location does nothing: whatever is playing goes on.
  if (play && location_) {
    sound->PlayMusic(location_->music);
  } else if (!play) {
    sound->StopMusic();
  }
}

void GameManager::PlayMenuMusic(bool play) {
  SoundManager* sound = soundManager.Get();
  if (!sound) return;
  if (play) {
    sound->PlayMusic(config_->menuMusic);
  } else {
    sound->StopMusic();
  }
}

void GameManager::ToggleSound() {
  if (SoundManager* sound = soundManager.Get()) sound->ToggleSound();
}

void GameManager::Test() {
  IsTestButtonPressed = true;
  CompleteLevel();
  IsTestButtonPressed = false;
}

void GameManager::TestRestart() {
  gameData_->Flush();
  std::string text;
  std::string why;
  if (!engine::ReadWholeFile(gameData_->TempPath(), &text, &why, GameData::MaxFileBytes)) {
    engine::Log::Warning("Failed to load game data! {0}",
                         std::string(GameData::TempFileName) + " " + why);
    return;
  }
  try {
    gameData_->SetProgress(GameData::Data::FromJson(text));
  } catch (const std::exception& error) {
    engine::Log::Warning("Failed to load game data! {0}", error.what());
    return;
  }
  // The copy may come from other content (a location or skin added or removed since): it gets
  // the same migration as the progress file before the game reads it.
  gameData_->UpdateDataToGameContent();
  gameData_->Save();
  SetTrialSkin(nullptr);
  const GameData::Data& record = gameData_->Progress();
  IsGetLocationBonus = record.locationBonus;
  SetLevel(record.level);
  SetMoney(record.money);
  SetBonusKeys(record.bonusKeys);
  LeaveGame();
}

void GameManager::SetTutorial(int index) {
  // With three tutorials, indexes 0 to 2 are accepted. Any other index, or content without a first
  // level, leaves everything unchanged.
  if (index < 0 || index >= static_cast<int>(config_->tutorials.size()) ||
      config_->locations.empty() || config_->locations.front().levels.empty()) {
    return;
  }
  Extensions::Clone(config_->tutorials[static_cast<size_t>(index)],
                    config_->locations.front().levels.front());
}

}  // namespace lightfoot
