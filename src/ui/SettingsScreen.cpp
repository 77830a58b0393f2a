/*
 * Connects the settings widgets to the stored settings. A change is stored and saved, applied to
 * whatever it controls, shown by Refresh and then announced through OnChanged. Refresh redraws
 * every widget from the current values, so the screen keeps no copies of its own; its one piece of
 * dialog state is the reset step, which counts the questions asked. The language list and the
 * reset question are layers inside the screen, and Back closes them before the screen itself.
 */
#include "ui/SettingsScreen.h"

#include <algorithm>
#include <string>

#include "engine/App.h"
#include "engine/Log.h"
#include "engine/StoredSettings.h"
#include "engine/Transform.h"

#include "core/GameManager.h"
#include "look/ReducedMotion.h"
#include "look/ScreenShake.h"
#include "look/TimingMarker.h"
#include "save/GameData.h"
#include "services/SoundManager.h"
#include "ui/Haptics.h"
#include "ui/Icons.h"
#include "ui/LocalizedText.h"
#include "ui/UIManager.h"
#include "util/StringTable.h"
#include "util/Strings.h"

namespace lightfoot {

namespace {

// Indexed by resetStep_ - 1, so the number of questions has to match the limit of 2 in AskReset.
constexpr const char* ResetQuestionKeys[] = {"settings.reset_question",
                                             "settings.reset_question_again"};

// A switch's caption, "SCREEN SHAKE: ON": the key of its state.
void ShowSwitch(const engine::Handle<engine::Text>& label, const char* onKey, const char* offKey,
                bool on) {
  if (engine::Text* text = label.Get()) SetCaption(*text, Caption(on ? onKey : offKey));
}

// The language as the settings name it: in its own words, in capitals.
std::string NameOf(std::string_view code) {
  for (const Strings::Language& language : Strings::Languages) {
    if (language.code == code) return UpperText(language.name);
  }
  // A code missing from the list is shown as itself, in capitals, rather than as an empty name.
  return UpperText(code);
}

}  // namespace

void SettingsScreen::Init(const ScreenContext& context) {
  UIScreen::Init(context);
  soundManager_ = context.soundManager;
  ui_ = context.ui;
  if (engine::Slider* slider = musicSlider.Get()) {
    // The cast drops the fraction, so a slider at 49.9 stores 49. The callback captures this
    // screen, and it ends in Refresh, which writes the slider back without notifying.
    slider->onValueChanged.Add([this](float value) { SetMusicVolume(static_cast<int>(value)); });
  }
  if (engine::Slider* slider = effectsSlider.Get()) {
    slider->onValueChanged.Add([this](float value) { SetEffectsVolume(static_cast<int>(value)); });
  }
  // The window follows the player's last choice; without one, the command line's.
  const engine::StoredSettings& settings = engine::CurrentSettings();
  if (settings.HasKey(FullscreenKey)) engine::App::SetFullscreen(settings.GetInt(FullscreenKey));
}

void SettingsScreen::Open() {
  UIScreen::Open();
  // A question left half answered must not carry over, or a single press on a later visit could
  // already be the confirming one.
  resetStep_ = 0;
  const GameManager* game = gameManager_.Get();
  // Resetting in the middle of a level would pull the level from under the player.
  if (engine::Button* reset = resetButton.Get()) {
    reset->GetObject().SetActive(!game || game->State() != GameState::Play);
  }
  // A switch for what the device cannot do would switch nothing.
  if (engine::Text* label = vibrationLabel.Get()) {
    // The handle points to the caption; the object to hide is its parent, the button.
    if (engine::Transform* button = label->GetTransform().Parent())
      button->GetObject().SetActive(engine::App::CanVibrate());
  }
  Refresh();
}

void SettingsScreen::Close() {
  resetStep_ = 0;
  // Brings the settings page back, so the next opening does not start in the language list.
  ShowLanguages(false);
  UIScreen::Close();
}

// Each press undoes one layer: first the language list, then a pending reset question, and only
// then the screen. The manager closes the overlay when there is one; otherwise the screen closes
// itself.
void SettingsScreen::Back() {
  if (IsChoosingLanguage()) {
    ShowLanguages(false);
    return;
  }
  if (resetStep_ > 0) {
    CancelReset();
    return;
  }
  if (UIManager* manager = ui_.Get()) {
    manager->CloseOverlay(this);
  } else {
    Close();
  }
}

// The key belongs to SoundManager, so the slider and the sound read the same entry. With nothing
// stored the volume is 100.
int SettingsScreen::MusicVolume() {
  return engine::CurrentSettings().GetInt(SoundManager::MusicVolumeKey, 100);
}
int SettingsScreen::EffectsVolume() {
  return engine::CurrentSettings().GetInt(SoundManager::EffectsVolumeKey, 100);
}
bool SettingsScreen::IsShakeOn() { return ScreenShake::IsOn(); }
bool SettingsScreen::IsReducedMotion() { return ReducedMotion::IsOn(); }
bool SettingsScreen::IsHighContrast() {
  return engine::CurrentSettings().GetInt(TimingMarker::HighContrastKey, 0) != 0;
}
bool SettingsScreen::IsLeftHanded() {
  return engine::CurrentSettings().GetInt(LeftHandedKey, 0) != 0;
}

void SettingsScreen::SetMusicVolume(int percent) {
  // Clamped before storing, so callers other than the sliders cannot save a value outside 0 to
  // 100.
  engine::CurrentSettings().SetInt(SoundManager::MusicVolumeKey, std::clamp(percent, 0, 100));
  ApplyVolumes();
}

void SettingsScreen::SetEffectsVolume(int percent) {
  engine::CurrentSettings().SetInt(SoundManager::EffectsVolumeKey, std::clamp(percent, 0, 100));
  ApplyVolumes();
}

// The caller has to store the new volume first, since the sound manager loads it from the settings
// here. Listeners are told last, when settings, sound and widgets already agree.
void SettingsScreen::ApplyVolumes() {
  engine::CurrentSettings().Save();
  if (SoundManager* sound = soundManager_.Get()) sound->LoadVolumes();
  Refresh();
  OnChanged.Invoke();
}

// The value is stored before Refresh and OnChanged because the captions, and listeners that look
// the setting up again, read it from there.
void SettingsScreen::SetSwitch(const char* key, bool on) {
  engine::StoredSettings& settings = engine::CurrentSettings();
  settings.SetInt(key, on ? 1 : 0);
  settings.Save();
  Refresh();
  OnChanged.Invoke();
}

void SettingsScreen::ToggleShake() { SetSwitch(ScreenShake::Key, !IsShakeOn()); }
void SettingsScreen::ToggleReducedMotion() { SetSwitch(ReducedMotion::Key, !IsReducedMotion()); }
void SettingsScreen::ToggleHighContrast() {
  SetSwitch(TimingMarker::HighContrastKey, !IsHighContrast());
}
void SettingsScreen::ToggleLeftHanded() { SetSwitch(LeftHandedKey, !IsLeftHanded()); }
void SettingsScreen::ToggleFullscreen() {
  const bool full = !engine::App::IsFullscreen();
  // The window changes before SetSwitch runs, because Refresh takes this caption from the window's
  // actual state and not from the stored key.
  engine::App::SetFullscreen(full);
  SetSwitch(FullscreenKey, full);
}

void SettingsScreen::ToggleVibration() { SetSwitch(Haptics::VibrationKey, !Haptics::IsOn()); }

// The list and the settings page are switched as opposites, so one replaces the other. Refresh is
// needed only on showing, to put the tick on the language in use.
void SettingsScreen::ShowLanguages(bool show) {
  if (engine::SceneObject* panel = languagePanel.Get()) panel->SetActive(show);
  if (engine::SceneObject* settings = settingsPage.Get()) settings->SetActive(!show);
  if (show) Refresh();
}

// The panel's own active flag is the state, so there is no separate flag to keep in step. Without
// a panel the answer is false.
bool SettingsScreen::IsChoosingLanguage() const {
  const engine::SceneObject* panel = languagePanel.Get();
  return panel && panel->ActiveSelf();
}

// The choice is saved first, then the strings are switched, and only then does Refresh run,
// because it asks Strings which language is in use for both the caption and the tick.
void SettingsScreen::SetLanguage(std::string_view code) {
  engine::StoredSettings& settings = engine::CurrentSettings();
  settings.SetString(Strings::SettingKey, std::string(code));
  settings.Save();
  // Every caption on show follows at once (LocalizedText).
  Strings::Use(code, engine::App::ContentPath());
  ShowLanguages(false);
  Refresh();
  OnChanged.Invoke();
}

void SettingsScreen::ChooseLanguage(size_t index) {
  // An index past the end of the list is ignored.
  if (index < Strings::Languages.size()) SetLanguage(Strings::Languages[index].code);
}

void SettingsScreen::AskReset() {
  const GameManager* game = gameManager_.Get();
  // Open hides the button during play, but only at the moment of opening; this test also covers
  // calls that arrive by another way.
  if (game && game->State() == GameState::Play) return;
  // The step goes 0, 1, 2, with a question shown at 1 and at 2. A press at 2 skips this branch and
  // carries out the reset.
  if (resetStep_ < 2) {
    ++resetStep_;
    Refresh();
    return;
  }
  resetStep_ = 0;
  ResetProgress();
  Refresh();
}

void SettingsScreen::CancelReset() {
  resetStep_ = 0;
  Refresh();
}

void SettingsScreen::ResetProgress() {
  GameData* data = gameData_.Get();
  GameManager* game = gameManager_.Get();
  if (!data || !game) return;
  std::string copy;
  // When the data reports failure, the running game is left as it is and the screen stays open.
  if (!data->ResetProgress(ResetCopyTag, &copy)) return;
  if (!copy.empty()) engine::Log::Info("Progress reset; the old progress is kept in {0}", copy);
  // The running game takes over the cleared data before its state changes, so the fresh start
  // below is built on the new progress.
  game->ApplySavedProgress();
  // As when the game starts: the level set up afresh and the first run's chain, which begins
  // with the tutorial again.
  game->SetState(GameState::None);
  game->SetState(GameState::Start);
  if (UIManager* manager = ui_.Get()) manager->CloseOverlay(this);
}

void SettingsScreen::Refresh() {
  // Set without notifying: a normal change would call the volume setter, which saves and calls
  // Refresh again.
  if (engine::Slider* slider = musicSlider.Get()) slider->SetValueWithoutNotify(MusicVolume());
  if (engine::Slider* slider = effectsSlider.Get()) {
    slider->SetValueWithoutNotify(EffectsVolume());
  }
  ShowSwitch(shakeLabel, "settings.screen_shake_on", "settings.screen_shake_off", IsShakeOn());
  ShowSwitch(reducedMotionLabel, "settings.reduced_motion_on", "settings.reduced_motion_off",
             IsReducedMotion());
  ShowSwitch(contrastLabel, "settings.high_contrast_on", "settings.high_contrast_off",
             IsHighContrast());
  ShowSwitch(leftHandedLabel, "settings.left_handed_on", "settings.left_handed_off",
             IsLeftHanded());
  ShowSwitch(fullscreenLabel, "settings.full_screen_on", "settings.full_screen_off",
             engine::App::IsFullscreen());
  ShowSwitch(vibrationLabel, "settings.vibration_on", "settings.vibration_off", Haptics::IsOn());
  if (engine::Text* label = languageLabel.Get()) {
    SetCaption(*label, Caption("settings.language", NameOf(Strings::LanguageInUse())));
  }
  // The language in use carries a tick in the list.
  for (size_t i = 0; i < languageButtons.size() && i < Strings::Languages.size(); ++i) {
    // Buttons and languages are paired by index, and the loop stops at the shorter list, so spare
    // buttons keep the caption they had.
    engine::Button* button = languageButtons[i].Get();
    engine::Text* caption =
        button ? button->GetObject().GetComponentInChildren<engine::Text>() : nullptr;
    if (!caption) continue;
    const Strings::Language& language = Strings::Languages[i];
    const std::string name = NameOf(language.code);
    SetPlainText(*caption, language.code == Strings::LanguageInUse()
                               ? std::string(icons::Check) + " " + name
                               : name);
  }
  // The panel is visible exactly while a question is pending. The step is then 1 or 2, which keeps
  // the key index at 0 or 1.
  if (engine::SceneObject* panel = confirmPanel.Get()) panel->SetActive(resetStep_ > 0);
  if (engine::Text* label = confirmLabel.Get(); label && resetStep_ > 0) {
    SetCaption(*label, Caption(ResetQuestionKeys[resetStep_ - 1]));
  }
}

}  // namespace lightfoot
