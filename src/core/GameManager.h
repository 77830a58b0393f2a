#pragma once

#include <string>
#include <vector>

#include "engine/ClassEvent.h"
#include "engine/Component.h"
#include "engine/Curve.h"
#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "engine/Subscription.h"
#include "engine/Transform.h"

#include "content/BoosterType.h"
#include "content/Configuration.h"
#include "content/SwipeDirection.h"
#include "content/TriggerType.h"
#include "core/GameState.h"
#include "core/ScreenNavigator.h"

namespace engine {
class Button;
class ParticleEffect;
}  // namespace engine

namespace lightfoot {

class Booster;
class Clue;
class ConnectionCheck;
class GameData;
class GameModes;
class Gift;
class Key;
class RowSource;
class RunState;
class SkinsEconomy;
class SoundManager;
class Trigger;

// The central component of the game scene: the game state machine, the player's progress in
// memory (mirrored into the saved record), the class-level events the run-systems and screens
// subscribe to, and the queries about the current level and location. The level flow and the
// boosters are operations of this object, in their own source files; the skins economy
// (SkinsEconomy) and the connection check (ConnectionCheck) are components of their own beside
// it. The run-systems share their per-run fields in RunState, and the screens are reached
// through ScreenNavigator.
class GameManager final : public engine::ComponentOf<GameManager> {
 public:
  // Class-level events. Handlers run in subscription order; immediate (raised inside the setter or
  // the contact call that causes them).
  static inline engine::ClassEvent<GameState, GameState> OnChangeGameState;  // new, previous
  static inline engine::ClassEvent<Configuration::Location&> OnChangeLocation;
  static inline engine::ClassEvent<Configuration::Skin&> OnChangeSkin;
  static inline engine::ClassEvent<Trigger&> OnHitTrigger;
  static inline engine::ClassEvent<Clue&> OnHitClue;
  static inline engine::ClassEvent<Key&> OnHitKey;
  static inline engine::ClassEvent<Gift&> OnGift;
  static inline engine::ClassEvent<Booster&> OnBooster;
  static inline engine::ClassEvent<SwipeDirection> OnSwipe;
  static inline engine::ClassEvent<bool> OnPause;  // true when the app pauses
  static inline engine::ClassEvent<bool> OnFocus;  // true when focus is gained
  static inline engine::ClassEvent<> OnLevelTimeOut;

  // The live game manager, set when its object wakes; null before and after.
  static GameManager* Instance();
  // The live game manager's state; None when there is none.
  static GameState CurrentState();

  // --- Set on the scene object ---
  engine::Handle<SoundManager> soundManager;
  engine::Handle<ScreenNavigator> ui;  // the screen manager
  engine::Handle<engine::ParticleEffect> shieldEffect;
  engine::Handle<engine::ParticleEffect> poisonEffect;
  engine::Handle<engine::Transform> snapMoveTarget;
  // Test control: the button that rereads the obstacle ranges, and the table it reads them from
  // (null: the content folder's "levels/ranges.csv").
  engine::Handle<engine::Button> fetchObstacleSettings;
  RowSource* obstacleRangesSource = nullptr;

  // What the run-systems share about the run in progress; the game manager clears its slow
  // motion and tutorial hint on Start and records the death type in GameOver.
  engine::Handle<RunState> runState;
  // The connection check, beside the game manager; Initialize starts it.
  engine::Handle<ConnectionCheck> connectionCheck;
  // The skins economy, beside the game manager.
  engine::Handle<SkinsEconomy> skinsEconomy;
  // The modes beside the campaign (replays, the endless run, the daily challenge): while one is
  // played, GetCurrentLevel is its level and its level end is its own.
  engine::Handle<GameModes> modes;

  bool updateMoneyView = false;  // false: the next Money increase is not animated

  // --- Auto properties ---
  bool IsInitialized = false;
  bool IsTestButtonPressed = false;
  bool IsBonusCaseGame = false;
  bool IsBonusCaseInteractable = false;
  int CollectedKeys = 0;
  bool ObstacleHasTutorial = false;
  int ExtraMoney = 0;  // money of the boosters picked up in this attempt, paid with the reward
  bool IsPlayTrial = false;
  bool UnlockSkin = false;
  const Configuration::Skin* PreviousSkin = nullptr;
  const Configuration::Skin* CurrentUnlockedSkin = nullptr;
  bool IsGetLocationBonus = false;
  bool IsRestarting = false;

  // The content asset; the scene assembly sets it before the start sequence.
  void SetConfig(Configuration* config) { config_ = config; }
  Configuration& Config() const { return *config_; }
  engine::Transform* SnapMoveTarget() const { return snapMoveTarget.Get(); }

  // --- Properties with rules ---
  GameState State() const { return state_; }
  void SetState(GameState value);
  int Level();
  void SetLevel(int value);
  int Money() const { return money_; }
  void SetMoney(int value);
  int BonusKeys() const { return bonusKeys_; }
  void SetBonusKeys(int value);
  int RemainingKeys() const { return remainingKeys_; }
  void SetRemainingKeys(int value);
  float LevelTime() const { return levelTime_; }
  void SetLevelTime(float value);
  bool IsGiftLevel() const { return isGiftLevel_; }
  void SetIsGiftLevel(bool value);
  Configuration::Skin* Skin() const { return skin_; }
  void SetSkin(Configuration::Skin* value);
  Configuration::Skin* TrialSkin() const { return trialSkin_; }
  void SetTrialSkin(Configuration::Skin* value);
  Configuration::Location* Location() const { return location_; }
  void SetLocation(Configuration::Location* value);
  bool InternetConnection() const { return internetConnection_; }
  void SetInternetConnection(bool value);
  bool HasShield() const { return hasShield_; }
  void SetHasShield(bool value);
  bool IsPoisoned() const { return isPoisoned_; }
  void SetIsPoisoned(bool value);

  // --- Queries ---
  Configuration::Level& GetCurrentLevel();
  Configuration::Location* GetLocation(const std::string& id) const;
  Configuration::Location* GetNextLocation() const;
  Configuration::Skin* GetSkin(const std::string& id) const;
  bool IsLastLocationLevel();
  bool IsLastLevel();
  bool IsLevelCompleted();
  bool IsInitialLevel();
  int CompletedLevelsCount() const;
  bool IsSkinUnlocked(const std::string& id) const;
  bool IsSkinExplored(const std::string& id) const;
  bool IsTrialSkin() const;
  int GetLevelMissionNumber();
  int GetLevelObstaclesCount();
  float GetLevelSpeed() const;
  static float FrameDependentDelta();
  bool SkipAd() const;

  // --- Operations ---
  void Initialize(GameData* gameData);
  // Takes level, money, keys, skin and location from the saved record (Initialize does, and a
  // reset of the progress once the record is new).
  void ApplySavedProgress();
  GameData* Data() const;
  // Plays `level` of `location` (the corridor, its music and its speed) without writing either
  // to the saved record: the modes play away from the campaign's place and come back to it.
  void PlayAt(Configuration::Location* location, int level);
  // The skin of the saved selection (or the trial skin) again, after a fire death burned it.
  void RestoreSkin();

  // Boosters and game speed. The effects of a booster picked up and of a hazard touched take
  // their kinds: the pickups and hazards (above the game core) subscribe them to OnBooster and
  // OnHitTrigger for the game manager (SubscribeContactEffects, objects/ContactEffects.h), which
  // holds those handlers here.
  void ApplyBooster(BoosterType type);
  void CancelBoosters();
  void DisableShield();
  void HitTrigger(TriggerType type);
  engine::Subscription hitTriggerSubscription;
  engine::Subscription boosterSubscription;
  void AddLevelTime(int additionalTime);
  // The curve is followed on real time; a null curve only stops the running routine.
  void AdjustScaledSpeedByCurve(const engine::Curve* curve, std::function<void()> onComplete);
  void AdjustUnscaledSpeedByCurve(const engine::Curve* curve, std::function<void()> onComplete);

  // Level flow: moving the game from level to level (each operation says the state it enters).
  void Play();
  void CompleteLevel();
  void GameOver(TriggerType type);
  void Restart();
  void LeaveGame();
  void NextLevel();
  void NextLocation();
  void ShowCompleteScreen();
  void ShowStartScreen();
  void OpenBonusGame();
  void CloseBonusGame();
  void SkipBonusGame();
  void OpenSkins();
  void SkinUnlockedScreen();
  void CloseSkinsScreen();
  void ShowTerms();
  void ShowPrivacyPolicy();
  void AcceptTerms();
  void AcceptConsent(bool accept);
  void PlayLocationMusic(bool play);
  void PlayMenuMusic(bool play);
  void ToggleSound();
  // Test controls of the scene's test panel.
  void Test();
  void TestRestart();
  void SetTutorial(int index);
  // Rereads the obstacle ranges and restarts the level set-up so the distances use them.
  void FetchObstacleSettings();

  // Skins and bonus cases: the skins economy's operations (SkinsEconomy), for the screens. Without
  // an economy they do nothing and find nothing.
  std::vector<Configuration::Skin*> GetAvailableSkins(
      Configuration::Skin::Rarity rarity, Configuration::Skin::Availability availability) const;
  std::vector<Configuration::Skin*> GetAvailableSkins(
      Configuration::Skin::Rarity rarity,
      const std::vector<Configuration::Skin::Availability>& availability) const;
  void PickTrialSkin();
  void UpdateTrialSkin();
  void UnlockAndSelectSkin(Configuration::Skin& skin);
  void GetBonusKeys();
  void OpenBonusCases();
  std::vector<Configuration::BonusCase> GetBonusCases(int capacity);
  void GetBonusCase(Configuration::BonusCase& bonus);

  // --- Engine hooks ---
  void OnCreate() override;
  void OnFrame() override;
  void OnAppPause(bool paused) override;
  void OnAppFocus(bool focused) override;
  void OnDestroy() override;

 private:
  enum class SpeedFactor { Scaled, Unscaled };
  void AdjustSpeedByCurve(SpeedFactor factor, const engine::Curve* curve,
                          std::function<void()> onComplete);
  engine::Routine SpeedCurveRoutine(SpeedFactor factor, engine::Curve curve,
                                    std::function<void()> onComplete);
  engine::Routine RestartRoutine();

  Configuration* config_ = nullptr;
  engine::Handle<GameData> gameData_;  // on the managers' object, beside this component
  GameState state_ = GameState::None;
  int level_ = 0;
  int money_ = 0;
  int bonusKeys_ = 0;
  int remainingKeys_ = 0;
  float levelTime_ = 0.f;
  Configuration::Skin* skin_ = nullptr;
  Configuration::Skin* trialSkin_ = nullptr;
  Configuration::Location* location_ = nullptr;
  bool hasShield_ = false;
  bool isPoisoned_ = false;
  bool internetConnection_ = true;
  bool isGiftLevel_ = false;
  int giftLevelCount_ = 0;  // levels since the last gift level
  engine::Subscription cancelBoostersSubscription_;
  engine::RoutineHandle scaledSpeedRoutine_;
  engine::RoutineHandle unscaledSpeedRoutine_;
};

}  // namespace lightfoot
