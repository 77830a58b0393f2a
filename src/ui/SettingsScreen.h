#pragma once

#include <string_view>
#include <tuple>
#include <vector>

#include "engine/ClassEvent.h"
#include "engine/Handle.h"
#include "engine/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

#include "ui/UIScreen.h"
#include "util/Strings.h"

namespace lightfoot {

class SoundManager;
class UIManager;

// The settings, over the start screen or the pause overlay: music and effects volume (sliders,
// dragged or moved by keys), screen shake, reduced motion, the high-contrast timing palette, the
// left-handed HUD, full screen, vibration (only where the device can vibrate), the language of
// the captions (a list of the game's languages, each in its own words; "language" in the stored
// settings), and resetting the progress. Every change is written to the stored settings at once.
// Resetting asks twice; it keeps a copy of the progress file beside it (as the copies of unreadable
// saves are kept) and starts the game from its first run. It is offered only outside play.
class SettingsScreen final : public ScreenOf<SettingsScreen> {
 public:
  static constexpr const char* Name = "SettingsScreen";
  // Stored-settings keys; volumes in percent (0 to 100), the switches 1 (on) or 0 (off).
  static constexpr const char* MusicVolumeKey = "music_volume";
  static constexpr const char* EffectsVolumeKey = "effects_volume";
  static constexpr const char* LeftHandedKey = "left_handed";
  static constexpr const char* FullscreenKey = "fullscreen";
  // The tag of a progress copy kept by a reset ("gameData.json.reset-<UTC time>").
  static constexpr const char* ResetCopyTag = "reset";

  // Raised after any change, so the parts of the game that follow a setting look again.
  static inline engine::ClassEvent<> OnChanged;

  // --- Widgets, set by the scene ---
  engine::Handle<engine::Slider> musicSlider;    // 0 to 100
  engine::Handle<engine::Slider> effectsSlider;  // 0 to 100
  engine::Handle<engine::Text> shakeLabel;       // the captions show the switches' states
  engine::Handle<engine::Text> reducedMotionLabel;
  engine::Handle<engine::Text> contrastLabel;
  engine::Handle<engine::Text> leftHandedLabel;
  engine::Handle<engine::Text> fullscreenLabel;
  engine::Handle<engine::Text> vibrationLabel;        // on a button shown where the device vibrates
  engine::Handle<engine::Text> languageLabel;         // "LANGUAGE: ENGLISH", on the list's button
  engine::Handle<engine::SceneObject> settingsPage;   // every setting, hidden by the list
  engine::Handle<engine::SceneObject> languagePanel;  // the list of languages
  std::vector<engine::Handle<engine::Button>> languageButtons;  // in Strings::Languages' order
  engine::Handle<engine::Button> resetButton;
  engine::Handle<engine::SceneObject> confirmPanel;  // the question of a reset
  engine::Handle<engine::Text> confirmLabel;

  void Init(const ScreenContext& context) override;
  void Open() override;
  void Close() override;

  void SetMusicVolume(int percent);
  void SetEffectsVolume(int percent);
  void ToggleShake();
  void ToggleReducedMotion();
  void ToggleHighContrast();
  void ToggleLeftHanded();
  void ToggleFullscreen();
  void ToggleVibration();
  // The list of languages, in place of the other settings; Back closes it.
  void ShowLanguages(bool show);
  bool IsChoosingLanguage() const;
  // Switches every caption to `code` (a code of Strings::Languages) and keeps the choice.
  void SetLanguage(std::string_view code);
  // The same, by place in the list (Strings::Languages' order).
  void ChooseLanguage(size_t index);
  static constexpr size_t LanguageCount = Strings::Languages.size();
  // First press: the first question; second: the second; third: the reset. Cancel drops it.
  void AskReset();
  void CancelReset();
  int ResetQuestions() const { return resetStep_; }
  // Closes the screen (Back).
  void Back();

  // The stored values with their defaults (volumes 100, shake on, the rest off).
  static int MusicVolume();
  static int EffectsVolume();
  static bool IsShakeOn();
  static bool IsReducedMotion();
  static bool IsHighContrast();
  static bool IsLeftHanded();

  auto HandleFields() {
    return std::tie(musicSlider, effectsSlider, shakeLabel, reducedMotionLabel, contrastLabel,
                    leftHandedLabel, fullscreenLabel, vibrationLabel, languageLabel, settingsPage,
                    languagePanel, languageButtons, resetButton, confirmPanel, confirmLabel);
  }

 private:
  void Refresh();
  void SetSwitch(const char* key, bool on);
  void ApplyVolumes();
  void ResetProgress();

  engine::Handle<SoundManager> soundManager_;
  engine::Handle<UIManager> ui_;
  int resetStep_ = 0;
};

}  // namespace lightfoot
