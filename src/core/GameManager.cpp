/*
 * Keeps the game's state, progress and selections in memory and passes their changes on. A setter
 * here may limit the value, write it to the saved record, raise an event, update the screens and
 * set a Firebase key, and the order of these steps decides what handlers and screens can read
 * meanwhile. The queries derive their answers from the current location, the level index and the
 * saved records. SetConfig has to come before Initialize, which uses the content unchecked,
 * attaches the save data and then replays the saved progress through the same setters.
 */
#include "core/GameManager.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/Log.h"
#include "engine/Time.h"

#include "core/ConnectionCheck.h"
#include "core/GameModes.h"
#include "core/RunState.h"
#include "core/SkinsEconomy.h"
#include "save/GameData.h"
#include "services/Advertisement.h"
#include "services/AnalyticEvents.h"
#include "services/FirebaseManager.h"

namespace lightfoot {

namespace {
// Not an owner: OnCreate and OnDestroy set and clear it as the scene object comes and goes, so
// callers of Instance() must expect null.
GameManager* liveInstance = nullptr;
}  // namespace

GameManager* GameManager::Instance() { return liveInstance; }

GameState GameManager::CurrentState() {
  return liveInstance ? liveInstance->State() : GameState::None;
}

void GameManager::OnCreate() { liveInstance = this; }

void GameManager::OnDestroy() {
  // A manager created before this one is destroyed has already taken the pointer, and must keep
  // it.
  if (liveInstance == this) liveInstance = nullptr;
}

// ---- State machine

void GameManager::SetState(GameState value) {
  // Setting the current state again raises no event. AcceptTerms and AcceptConsent go through None
  // first for this reason, so that Start is announced even if it was already the state.
  if (value == state_) return;
  if (value == GameState::Play) {
    AnalyticEvents::ReportEvent("level_start", {{"level", Level() + 1}});
  } else if (value == GameState::Start) {
    if (RunState* run = runState.Get()) {
      run->isSlowMotion = false;
      run->isTutorial = false;
    }
    // CancelBoosters stops the speed routines but leaves each factor wherever its curve had
    // brought it, so the base speed is put back here for the next attempt.
    if (config_) {
      config_->unscaledGameSpeed = 1.f;
      config_->scaledGameSpeed = 1.f;
    }
    if (Advertisement::IsInitialized()) Advertisement::RequestAll();
  }
  const GameState previous = state_;
  // Handlers see the previous state while they run.
  OnChangeGameState.Invoke(value, previous);
  state_ = value;
  FirebaseManager::SetCustomKey("game_state", std::string(GameStateName(value)));
}

// ---- Progress properties

int GameManager::Level() {
  // The index is limited on reading, and the limited value is stored: with 12 levels, a level_ of
  // 15 becomes 11. Without a location or levels the result is 0 and level_ stays untouched. The
  // saved record is not changed by this.
  const int count = location_ ? static_cast<int>(location_->levels.size()) : 0;
  if (count == 0) return 0;
  const int clamped = std::clamp(level_, 0, count - 1);
  if (clamped != level_) level_ = clamped;
  return level_;
}

// Only the lower bound is applied here, because the location may not be known yet:
// ApplySavedProgress sets the level before the location. Level() applies the upper bound later.
void GameManager::SetLevel(int value) {
  value = std::max(value, 0);
  if (value != level_ && gameData_ && gameData_->HasProgress()) {
    gameData_->Progress().level = value;
  }
  level_ = value;
  FirebaseManager::SetCustomKey("level", std::to_string(value));
}

void GameManager::SetMoney(int value) {
  value = std::max(value, 0);
  if (value != money_ && gameData_ && gameData_->HasProgress()) gameData_->Progress().money = value;
  ScreenNavigator* screens = ui.Get();
  // Has to run before money_ is overwritten, since the gain is the difference: going from 100 to
  // 150 shows 50. A decrease shows no gain, only the refreshed total.
  if (value > money_ && updateMoneyView && screens) screens->ShowMoneyGain(value - money_);
  // The flag suppresses a single animation and then rearms itself. As it starts out false, loading
  // the saved money at start-up is not shown as a gain.
  updateMoneyView = true;
  money_ = value;
  if (screens) screens->RefreshMoney(money_);
  FirebaseManager::SetCustomKey("money", std::to_string(value));
}

void GameManager::SetBonusKeys(int value) {
  value = std::max(value, 0);
  if (gameData_ && gameData_->HasProgress()) gameData_->Progress().bonusKeys = value;
  bonusKeys_ = value;
  FirebaseManager::SetCustomKey("bonus_keys", std::to_string(value));
}

// Unlike the bonus keys, this count is neither limited to zero nor written to the saved record.
void GameManager::SetRemainingKeys(int value) {
  if (ScreenNavigator* screens = ui.Get()) screens->UpdateBonusKeys(value);
  remainingKeys_ = value;
  FirebaseManager::SetCustomKey("remaining_keys", std::to_string(value));
}

void GameManager::SetLevelTime(float value) { levelTime_ = std::max(value, 0.f); }

void GameManager::SetIsGiftLevel(bool value) {
  if (ScreenNavigator* screens = ui.Get()) screens->ShowLevelTimer(!value);
  isGiftLevel_ = value;
}

// Wearing a skin and saving it as the selection are separate. The id is saved only for an unlocked
// skin that is an element of the content's own list, compared by address, so a locked skin can be
// worn on trial while RestoreSkin still finds the earlier selection.
void GameManager::SetSkin(Configuration::Skin* value) {
  PreviousSkin = skin_;
  if (value && config_ && gameData_ && gameData_->HasProgress()) {
    const bool inContent = std::any_of(config_->skins.begin(), config_->skins.end(),
                                       [value](const auto& skin) { return &skin == value; });
    if (inContent && IsSkinUnlocked(value->id)) gameData_->Progress().skin = value->id;
  }
  // Raised before skin_ changes: a handler gets the new skin as its argument, while Skin() still
  // returns the old one.
  if (value) OnChangeSkin.Invoke(*value);
  skin_ = value;
  FirebaseManager::SetCustomKey("skin", value ? value->id : std::string());
}

void GameManager::SetTrialSkin(Configuration::Skin* value) {
  trialSkin_ = value;
  if (value) FirebaseManager::SetCustomKey("trialSkin", value->id);
}

void GameManager::SetLocation(Configuration::Location* value) {
  if (value == location_) return;
  if (value && gameData_ && gameData_->HasProgress()) gameData_->Progress().location = value->id;
  // Assigned before the event, the reverse of SetSkin, so handlers that call Location() or
  // GetCurrentLevel() already work with the new place.
  location_ = value;
  if (value) OnChangeLocation.Invoke(*value);
  FirebaseManager::SetCustomKey("location", value ? value->id : std::string());
}

void GameManager::PlayAt(Configuration::Location* location, int level) {
  level_ = std::max(level, 0);
  // Reads level_ directly, because Level() would limit it to the length of the location being left
  // and store that.
  FirebaseManager::SetCustomKey("level", std::to_string(level_));
  if (location == location_) return;
  location_ = location;
  if (location) OnChangeLocation.Invoke(*location);
  FirebaseManager::SetCustomKey("location", location ? location->id : std::string());
}

void GameManager::SetInternetConnection(bool value) {
  ScreenNavigator* screens = ui.Get();
  // An open bonus case screen counts as connected, as do the two level end states below, so a lost
  // connection does not cover them with the connection screen. The next call after they are left
  // judges the value afresh.
  bool effective = value || (screens && screens->IsOpen(ScreenNavigator::Screen::BonusCase));
  if (state_ == GameState::LevelComplete || state_ == GameState::LevelFailed) effective = true;
  // The screens react only to a change, not to each repeated check. They are switched before
  // internetConnection_ is updated, so during these calls InternetConnection() still gives the old
  // value.
  if (effective != internetConnection_ && screens) {
    if (!effective) {
      screens->ShowConnectionScreen();
    } else if (!screens->ShowScreensBeforeConnection()) {
      ShowStartScreen();
    }
  }
  internetConnection_ = effective;
}

// ---- Queries

Configuration::Level& GameManager::GetCurrentLevel() {
  // A mode's level takes precedence over the gift level, and that over the campaign's. The result
  // refers to the content itself, not to a copy, so changes made through it last, and config_ must
  // be set for the fallback.
  if (GameModes* played = modes.Get(); played && played->InMode()) return *played->ModeLevel();
  if (isGiftLevel_ || !location_ || location_->levels.empty()) return config_->giftLevel;
  return location_->levels[static_cast<size_t>(Level())];
}

Configuration::Location* GameManager::GetLocation(const std::string& id) const {
  for (auto& location : config_->locations) {
    if (location.id == id) return &location;
  }
  engine::Log::Warning("Location {0} not found!", id);
  // An unknown id, such as one saved with other content, falls back to the first location; null is
  // returned only when there are none.
  return config_->locations.empty() ? nullptr : &config_->locations.front();
}

Configuration::Location* GameManager::GetNextLocation() const {
  auto& locations = config_->locations;
  if (locations.empty()) return nullptr;
  for (size_t i = 0; i < locations.size(); ++i) {
    // The last location is its own successor: with 3 locations, index 2 gives min(3, 2) = 2. A
    // current location that is null or not in the list leads to the first one.
    if (&locations[i] == location_) return &locations[std::min(i + 1, locations.size() - 1)];
  }
  return &locations.front();
}

Configuration::Skin* GameManager::GetSkin(const std::string& id) const {
  for (auto& skin : config_->skins) {
    if (skin.id == id) return &skin;
  }
  // An empty id means that nothing was selected, so it gets the first skin without a warning.
  if (!id.empty()) engine::Log::Warning("Skin {0} not found!", id);
  return config_->skins.empty() ? nullptr : &config_->skins.front();
}

bool GameManager::IsLastLocationLevel() {
  return location_ && !location_->levels.empty() &&
         Level() == static_cast<int>(location_->levels.size()) - 1;
}

bool GameManager::IsLastLevel() {
  return !config_->locations.empty() && location_ == &config_->locations.back() &&
         IsLastLocationLevel();
}

bool GameManager::IsLevelCompleted() {
  if (!gameData_ || !location_) return false;
  const GameData::Location::Level* record = gameData_->GetLevel(location_->id, Level());
  return record && record->completed;
}

bool GameManager::IsInitialLevel() {
  return !config_->locations.empty() && location_ == &config_->locations.front() && Level() == 0;
}

int GameManager::CompletedLevelsCount() const {
  return gameData_ ? gameData_->CompletedLevelsCount() : 0;
}

bool GameManager::IsSkinUnlocked(const std::string& id) const {
  const GameData::Skin* record = gameData_ ? gameData_->GetSkin(id) : nullptr;
  return record && record->unlocked;
}

bool GameManager::IsSkinExplored(const std::string& id) const {
  const GameData::Skin* record = gameData_ ? gameData_->GetSkin(id) : nullptr;
  return record && record->explored;
}

bool GameManager::IsTrialSkin() const { return trialSkin_ && !trialSkin_->id.empty(); }

// Counts levels across locations, from zero, by comparing addresses. With locations of 10 and 8
// levels, the third level of the second gives 12. The gift level is in no location's list and
// gives the total, 18.
int GameManager::GetLevelMissionNumber() {
  const Configuration::Level* current = &GetCurrentLevel();
  int number = 0;
  for (const auto& location : config_->locations) {
    for (const auto& level : location.levels) {
      if (&level == current) return number;
      ++number;
    }
  }
  return number;
}

int GameManager::GetLevelObstaclesCount() {
  return static_cast<int>(GetCurrentLevel().obstacles.size());
}

float GameManager::GetLevelSpeed() const {
  const int multiplier = location_ ? location_->gameSpeedMultiplier : 0;
  // The speed counts whole hundreds of the multiplier: 150 is twice the speed, 99 the base one.
  const int wholeHundreds = multiplier / 100;
  return 1.f + static_cast<float>(wholeHundreds);
}

float GameManager::FrameDependentDelta() { return engine::Time::TimeScale() * 0.02f; }

// True until the first level is completed, and also while no save data is attached.
bool GameManager::SkipAd() const { return CompletedLevelsCount() <= 0; }

// ---- Initialisation and per-frame work

GameData* GameManager::Data() const { return gameData_.Get(); }

void GameManager::Initialize(GameData* gameData) {
  gameData_ = gameData;
  if (ConnectionCheck* check = connectionCheck.Get()) check->StartConnectionCheck(*this);
  // Needs gameData_ set above, as it reads the record unchecked. Boosters are subscribed for
  // cancelling only afterwards, and from then on any state change ends them.
  ApplySavedProgress();
  cancelBoostersSubscription_.Subscribe(OnChangeGameState,
                                        [this](GameState, GameState) { CancelBoosters(); });
  IsInitialized = true;
}

void GameManager::ApplySavedProgress() {
  GameData::Data& saved = gameData_->Progress();
  IsGetLocationBonus = saved.locationBonus;
  SetLevel(saved.level);
  SetMoney(saved.money);
  SetBonusKeys(saved.bonusKeys);
  if (saved.skins.empty() && !config_->skins.empty()) {
    GameData::Skin first;
    first.id = config_->skins.front().id;
    saved.skins.push_back(first);
  }
  SetSkin(GetSkin(saved.skin.value_or("")));
  const std::string savedLocation = saved.location.value_or("");
  // With no saved location the first one is taken directly, which avoids the warning that
  // GetLocation logs for an id it cannot find.
  SetLocation(savedLocation.empty()
                  ? (config_->locations.empty() ? nullptr : &config_->locations.front())
                  : GetLocation(savedLocation));
  // Fills the best case only when none is recorded, so one already in the save is kept.
  if (!saved.bestCase || saved.bestCase->empty()) {
    saved.bestCase = "Skin";
    saved.bestCaseType = 1;
    saved.bestCaseValue = 0;
    if (!config_->skins.empty()) saved.bestCaseItem = config_->skins.front().id;
  }
}

void GameManager::OnFrame() {
  if (state_ != GameState::Play || isGiftLevel_ || !config_) return;
  // Counts down by scaled frame time: at a factor of 0.5, a frame of 0.02 s takes 0.01 s off.
  // SetLevelTime stops it at zero.
  SetLevelTime(levelTime_ - engine::Time::DeltaTime() * config_->unscaledGameSpeed);
}

void GameManager::OnAppPause(bool paused) { OnPause.Invoke(paused); }

void GameManager::OnAppFocus(bool focused) { OnFocus.Invoke(focused); }

// ---- The skins economy's operations

std::vector<Configuration::Skin*> GameManager::GetAvailableSkins(
    Configuration::Skin::Rarity rarity, Configuration::Skin::Availability availability) const {
  return GetAvailableSkins(rarity, std::vector<Configuration::Skin::Availability>{availability});
}

std::vector<Configuration::Skin*> GameManager::GetAvailableSkins(
    Configuration::Skin::Rarity rarity,
    const std::vector<Configuration::Skin::Availability>& availability) const {
  const SkinsEconomy* economy = skinsEconomy.Get();
  return economy ? economy->GetAvailableSkins(rarity, availability)
                 : std::vector<Configuration::Skin*>{};
}

void GameManager::PickTrialSkin() {
  if (SkinsEconomy* economy = skinsEconomy.Get()) economy->PickTrialSkin();
}

void GameManager::UpdateTrialSkin() {
  if (SkinsEconomy* economy = skinsEconomy.Get()) economy->UpdateTrialSkin();
}

void GameManager::UnlockAndSelectSkin(Configuration::Skin& skin) {
  if (SkinsEconomy* economy = skinsEconomy.Get()) economy->UnlockAndSelectSkin(skin);
}

// Returns nothing, unlike the accessor BonusKeys(). OpenBonusGame calls it right after setting the
// bonus keys to zero.
void GameManager::GetBonusKeys() {
  if (SkinsEconomy* economy = skinsEconomy.Get()) economy->GetBonusKeys();
}

void GameManager::OpenBonusCases() {
  if (SkinsEconomy* economy = skinsEconomy.Get()) economy->OpenBonusCases();
}

std::vector<Configuration::BonusCase> GameManager::GetBonusCases(int capacity) {
  SkinsEconomy* economy = skinsEconomy.Get();
  return economy ? economy->GetBonusCases(capacity) : std::vector<Configuration::BonusCase>{};
}

void GameManager::GetBonusCase(Configuration::BonusCase& bonus) {
  if (SkinsEconomy* economy = skinsEconomy.Get()) economy->GetBonusCase(bonus);
}

}  // namespace lightfoot
