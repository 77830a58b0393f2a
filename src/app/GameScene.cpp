#include "app/GameScene.h"

#include <array>
#include <functional>
#include <string>

#include <glm/vec3.hpp>

#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"
#include "engine/animation/ParticleEffect.h"
#include "engine/audio/AudioClipLibrary.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

#include "ecs/scene/ConvertToEntity.h"

#include "app/EconomyLayouts.h"
#include "app/ScreenLayout.h"
#include "content/SwipeVector.h"
#include "core/ConnectionCheck.h"
#include "core/GameManager.h"
#include "core/RunState.h"
#include "core/SkinsEconomy.h"
#include "objects/ObjectPool.h"
#include "objects/Providers.h"
#include "save/GameData.h"
#include "services/AdOverlay.h"
#include "services/Advertisement.h"
#include "services/AnalyticEvents.h"
#include "services/FirebaseManager.h"
#include "services/SoundManager.h"
#include "staging/LookDirector.h"
#include "staging/LookDresser.h"
#include "systems/Startup.h"
#include "ui/AddMoneyView.h"
#include "ui/AppReview.h"
#include "ui/BonusCaseScreen.h"
#include "ui/BonusGameScreen.h"
#include "ui/CUITrail.h"
#include "ui/ClueRenderer.h"
#include "ui/ClueWordLetter.h"
#include "ui/CoinsCounter.h"
#include "ui/CompleteStoryScreen.h"
#include "ui/ConnectionScreen.h"
#include "ui/ConsentScreen.h"
#include "ui/DeathScreen.h"
#include "ui/GameScreen.h"
#include "ui/InitialScreen.h"
#include "ui/LeftHandedMirror.h"
#include "ui/LevelCompleteScreen.h"
#include "ui/LevelFailedScreen.h"
#include "ui/MenuKeys.h"
#include "ui/NextLocationScreen.h"
#include "ui/NoticeView.h"
#include "ui/PauseScreen.h"
#include "ui/ReviewScreen.h"
#include "ui/RoadmapItem.h"
#include "ui/SettingsScreen.h"
#include "ui/ShopScreen.h"
#include "ui/SkinTrialScreen.h"
#include "ui/SkinUnlockedScreen.h"
#include "ui/SkinsScreen.h"
#include "ui/StartScreen.h"
#include "ui/TermsScreen.h"
#include "ui/TestUI.h"
#include "ui/UIManager.h"
#include "util/Extensions.h"

namespace lightfoot {

namespace {

// The tag of the player's root object: the pickups and hazards look for it in their contacts.
constexpr const char* PlayerTag = "Player";

// Where the character can step or jump to, relative to its home position, by SwipeDirection
// value (None, Right, Left, Up, Down, UpRight, UpLeft, DownRight, DownLeft). Down is home: the
// return point of every move.
constexpr std::array<glm::vec3, 9> AnchorOffsets = {{
    {0.f, 0.f, 0.f},
    {1.6f, 0.f, 0.f},
    {-1.6f, 0.f, 0.f},
    {0.f, 1.8f, 0.f},
    {0.f, 0.f, 0.f},
    {1.6f, 1.8f, 0.f},
    {-1.6f, 1.8f, 0.f},
    {1.6f, -0.6f, 0.f},
    {-1.6f, -0.6f, 0.f},
}};
constexpr glm::vec3 CameraOffset{0.f, 4.4f, -6.5f};
constexpr float CameraPitch = 20.f;  // degrees down
constexpr engine::Color SkyColor{0.07f, 0.08f, 0.13f, 1.f};

constexpr std::array<const char*, 9> AnchorNames = {
    "None", "Right", "Left", "Up", "Down", "UpRight", "UpLeft", "DownRight", "DownLeft"};

// ---- Screen layouts: the widgets, colours and anchors of app/ScreenLayout.h.

using engine::Color;
using namespace screenstyle;
using Align = engine::Text::Alignment;

// A hidden letter cell: a square with an outline and a centred character.
engine::SceneObject* LetterCell(ScreenLayout& ui, engine::SceneObject& parent) {
  engine::SceneObject* cell =
      ui.Node("ClueWordLetter", {0.5f, 0.5f}, {0.f, 0.f}, {96.f, 110.f}, &parent);
  engine::Image* background = cell->AddComponent<engine::Image>();
  background->color = Quiet;
  background->raycastTarget = false;
  engine::Outline* outline = cell->AddComponent<engine::Outline>();
  outline->effectColor = TextColor;
  outline->effectDistance = {5.f, 5.f};
  outline->SetEnabled(false);
  engine::Text* symbol = ui.Stretched("Symbol", cell)->AddComponent<engine::Text>();
  symbol->fontSize = 72.f;
  symbol->color = TextColor;
  ClueWordLetter* letter = cell->AddComponent<ClueWordLetter>();
  letter->background = background;
  letter->outline = outline;
  letter->symbol = symbol;
  cell->SetActive(false);
  return cell;
}

void LayoutTerms(ScreenLayout& ui, TermsScreen& screen) {
  ui.Fill("Background", Backdrop);
  ui.Label("Title", "WELCOME, AGENT", Top, {0.f, -420.f}, {1000.f, 120.f}, 96.f);
  ui.Label("Body",
           "Before your first mission, please read and accept our Terms of Use and Privacy "
           "Policy.",
           Middle, {0.f, 260.f}, {880.f, 360.f}, 56.f, SoftText);
  ui.TextButton("TermsLink", "Terms of Use", Middle, {0.f, 20.f}, {600.f, 90.f},
                [&screen] { screen.ShowTerms(); });
  ui.TextButton("PrivacyLink", "Privacy Policy", Middle, {0.f, -90.f}, {600.f, 90.f},
                [&screen] { screen.ShowPrivacyPolicy(); });
  ui.MakeButton("AcceptButton", "ACCEPT", Bottom, {0.f, 360.f}, WideButton, Accent,
                [&screen] { screen.Accept(); });
}

void LayoutConsent(ScreenLayout& ui, ConsentScreen& screen) {
  ui.Fill("Background", Backdrop);
  ui.Label("Title", "YOUR DATA", Top, {0.f, -420.f}, {1000.f, 120.f}, 96.f);
  ui.Label("Body",
           "May we use your data to show you advertisements that suit you? Either way the game "
           "stays free.",
           Middle, {0.f, 200.f}, {880.f, 400.f}, 56.f, SoftText);
  ui.MakeButton("YesButton", "YES", Bottom, {0.f, 540.f}, WideButton, Accent,
                [&screen] { screen.Accept(true); });
  ui.MakeButton("NoButton", "NO", Bottom, {0.f, 340.f}, WideButton, Quiet,
                [&screen] { screen.Accept(false); });
}

void LayoutInitial(ScreenLayout& ui, InitialScreen& screen) {
  ui.Fill("Background", Dim);
  engine::SceneObject* menu = ui.Stretched("Menu");
  ui.Label("Title", "LIGHTFOOT", Top, {0.f, -460.f}, {1000.f, 180.f}, 150.f, Warm, menu);
  ui.Label("Tagline", "Swipe past the lasers at the right moment.", Top, {0.f, -620.f},
           {900.f, 160.f}, 56.f, SoftText, menu);
  engine::SceneObject* howTo = ui.Stretched("Tutorial");
  ui.Label("Title", "HOW TO PLAY", Top, {0.f, -380.f}, {1000.f, 140.f}, 100.f, Warm, howTo);
  ui.Label("Steps",
           "Swipe to step or jump between lanes.\n\nMove when the zone turns green.\n\nDon't "
           "touch the lasers!\n\nKeys: arrows or WASD, Q E Z C for the diagonals.",
           Middle, {0.f, 120.f}, {900.f, 800.f}, 54.f, TextColor, howTo);
  howTo->SetActive(false);
  screen.menu = menu;
  screen.tutorial = howTo;
  ui.MakeButton("PlayButton", "PLAY", Bottom, {0.f, 300.f}, WideButton, Accent,
                [&screen] { screen.Play(); });
}

// Opens the settings over whatever shows.
void OpenSettings() {
  UIManager* manager = UIManager::Instance();
  if (manager) manager->OpenOverlay(manager->GetScreen<SettingsScreen>());
}

void LayoutStart(ScreenLayout& ui, StartScreen& screen) {
  engine::SceneObject* menu = ui.Stretched("Menu");
  screen.menu = menu;
  // Tapping anywhere that is not another button starts the level.
  engine::Button* tap = ui.MakeButton(
      "TapToPlay", "", Middle, {0.f, -200.f}, {1080.f, 1200.f}, Color::Clear(),
      [&screen] { screen.Play(); }, menu);
  screen.tapToPlay = &tap->GetObject();
  ui.Label("Prompt", "TAP TO PLAY", Bottom, {0.f, 260.f}, {900.f, 120.f}, 80.f, TextColor,
           &tap->GetObject());
  ui.Panel("TopBar", Top, {0.f, -90.f}, {1080.f, 180.f}, Dim, menu)->raycastTarget = false;
  screen.locationName = ui.Label("Location", "", TopLeft, {280.f, -90.f}, {480.f, 100.f}, 56.f,
                                 SoftText, menu, Align::MiddleLeft);
  ui.Panel("Coin", TopRight, {-330.f, -90.f}, {56.f, 56.f}, Warm, menu);
  engine::Text* coins = ui.Label("Money", "0", TopRight, {-170.f, -90.f}, {240.f, 100.f}, 64.f,
                                 Warm, menu, Align::MiddleLeft);
  auto* counter = coins->GetObject().AddComponent<CoinsCounter>();
  counter->counterText = coins;
  screen.money = counter;
  screen.level =
      ui.Label("Mission", "MISSION 1", Top, {0.f, -330.f}, {1000.f, 150.f}, 120.f, TextColor, menu);
  engine::SceneObject* roadMap = ui.Node("RoadMap", Top, {0.f, -470.f}, {1000.f, 120.f}, menu);
  screen.roadMap = roadMap;
  screen.currentLocation =
      ui.Panel("CurrentLocation", {0.f, 0.5f}, {40.f, 0.f}, {70.f, 70.f}, Accent, roadMap);
  screen.nextLocation =
      ui.Panel("NextLocation", {1.f, 0.5f}, {-40.f, 0.f}, {70.f, 70.f}, Quiet, roadMap);
  engine::SceneObject* content = ui.Node("Content", Middle, {0.f, 0.f}, {800.f, 60.f}, roadMap);
  screen.roadmapContent = content;
  // One bar: its event icon sits on it, and the bar of the level about to be played flashes.
  engine::Image* bar = ui.Panel("RoadmapItem", Middle, {0.f, 0.f}, {44.f, 20.f}, Quiet, content);
  engine::Image* icon =
      ui.Panel("EventIcon", Middle, {0.f, 0.f}, {34.f, 34.f}, TextColor, &bar->GetObject());
  icon->raycastTarget = false;
  auto* flashing = bar->GetObject().AddComponent<engine::Animation>();
  engine::AnimationClip& pulse = flashing->AddClip({"Flashing", 0.8f, true});
  pulse.AddTrack("", engine::AnimationClip::Property::Alpha,
                 engine::Curve({{0.f, 1.f}, {0.4f, 0.45f}, {0.8f, 1.f}}));
  flashing->clip = "Flashing";
  auto* item = bar->GetObject().AddComponent<RoadmapItem>();
  item->image = bar;
  item->rectTransform = bar->GetObject().GetComponent<engine::RectTransform>();
  item->eventImage = icon;
  item->flashing = flashing;
  bar->GetObject().SetActive(false);
  screen.roadmapItem = item;
  // By LevelEvent: None, Camera, Flamer, Poison, Skin, Gift. Without picture files the icons show
  // their colour.
  screen.levelEventIcons = {{""},           {"Icons/Camera"}, {"Icons/Flamer"}, {"Icons/Poison"},
                            {"Icons/Skin"}, {"Icons/Gift"}};
  screen.giftLevelTitle = &ui.Label("GiftLevelTitle", "GIFT LEVEL", Top, {0.f, -330.f},
                                    {1000.f, 150.f}, 120.f, Warm, menu)
                               ->GetObject();

  engine::Button* settings = ui.MakeButton(
      "SettingsButton", "SETTINGS", BottomLeft, {190.f, 110.f}, {300.f, 110.f}, Quiet,
      [&screen] { screen.ShowSettings(!screen.IsSettingsShown()); }, menu, 44.f);
  (void)settings;
  engine::SceneObject* panel =
      ui.Node("Settings", BottomLeft, {190.f, 260.f}, {300.f, 130.f}, menu);
  screen.soundButton = ui.MakeButton(
      "SoundButton", "SOUND", Middle, {0.f, 0.f}, {300.f, 110.f}, Accent,
      [&screen] { screen.ToggleSound(); }, panel, 44.f);
  ui.MakeButton(
      "MoreSettingsButton", "MORE", Middle, {0.f, 130.f}, {300.f, 110.f}, Quiet,
      [] { OpenSettings(); }, panel, 44.f);
  engine::Button* skins = ui.MakeButton(
      "SkinsButton", "SKINS", BottomRight, {-190.f, 110.f}, {300.f, 110.f}, Quiet, [] {}, menu,
      44.f);
  screen.skinsButton = skins;
  screen.skinsNotificationIcon =
      ui.Panel("Badge", TopRight, {-10.f, -10.f}, {36.f, 36.f}, Danger, &skins->GetObject());
}

void LayoutGame(ScreenLayout& ui, GameScreen& screen) {
  engine::SceneObject* bar = ui.Node("ProgressBar", Top, {0.f, -110.f}, {900.f, 40.f});
  screen.progressBar = bar;
  engine::Image* mark = ui.Panel("ProgressItem", Middle, {0.f, 0.f}, {52.f, 22.f}, TextColor, bar);
  mark->raycastTarget = false;
  mark->GetObject().SetActive(false);
  screen.progressItemPrefab = &mark->GetObject();
  screen.giftLevelTitle =
      &ui.Label("GiftLevelTitle", "GIFT LEVEL", Top, {0.f, -110.f}, {900.f, 110.f}, 90.f, Warm)
           ->GetObject();
  engine::SceneObject* keys = ui.Node("Keys", Top, {0.f, -190.f}, {600.f, 50.f});
  engine::Image* key =
      ui.Panel("KeySlot", Middle, {0.f, 0.f}, {44.f, 44.f}, screen.keySprites[0], keys);
  key->raycastTarget = false;
  key->GetObject().SetActive(false);
  screen.keyPrefab = &key->GetObject();
  // A glow behind the key row flashes when a key is collected.
  engine::Image* glow =
      ui.Panel("KeyCounter", Top, {0.f, -190.f}, {640.f, 70.f}, {1.f, 0.82f, 0.2f, 0.35f});
  glow->raycastTarget = false;
  glow->GetTransform().SetSiblingIndex(0);
  auto* pulse = glow->GetObject().AddComponent<engine::Animation>();
  engine::AnimationClip& flash = pulse->AddClip({"KeyCounter", 0.4f});
  flash.AddTrack("", engine::AnimationClip::Property::Alpha,
                 engine::Curve({{0.f, 0.f}, {0.1f, 0.6f}, {0.4f, 0.f}}));
  pulse->clip = "KeyCounter";
  glow->GetObject().SetActive(false);
  screen.keyCounterAnimation = pulse;
  engine::Text* time = ui.Label("LevelTime", "", TopRight, {-120.f, -110.f}, {200.f, 80.f}, 56.f);
  time->GetObject().SetActive(false);
  screen.levelTime = time;
  engine::Text* message =
      ui.Label("FloatingMessage", "", Middle, {0.f, 380.f}, {1000.f, 160.f}, 110.f, Warm);
  engine::Outline* outline = message->GetObject().AddComponent<engine::Outline>();
  outline->effectColor = {0.f, 0.f, 0.f, 0.6f};
  message->GetObject().SetActive(false);
  screen.floatingMessageLabel = message;
  engine::Image* hint =
      ui.Panel("Tutorial", Bottom, {0.f, 480.f}, {900.f, 220.f}, {0.f, 0.f, 0.f, 0.6f});
  hint->raycastTarget = false;
  screen.tutorialLabel = ui.Label("TutorialText", "", Middle, {0.f, 0.f}, {860.f, 200.f}, 60.f,
                                  TextColor, &hint->GetObject());
  // An arrow beside the hint moves the way to swipe: one animator state per direction.
  engine::Image* arrow =
      ui.Panel("TutorialArrow", Middle, {0.f, 150.f}, {60.f, 60.f}, Warm, &hint->GetObject());
  arrow->raycastTarget = false;
  auto* animator = arrow->GetObject().AddComponent<engine::Animator>();
  for (int d = 1; d <= 8; ++d) {
    const auto direction = static_cast<SwipeDirection>(d);
    const glm::vec2 way = SwipeVector(direction) * 120.f;
    engine::AnimationClip clip(std::string(SwipeDirectionName(direction)), 0.8f, true);
    clip.AddTrack("", engine::AnimationClip::Property::PositionX,
                  engine::Curve::Linear(0.f, 0.f, 0.8f, way.x));
    clip.AddTrack("", engine::AnimationClip::Property::PositionY,
                  engine::Curve::Linear(0.f, 150.f, 0.8f, 150.f + way.y));
    animator->AddState(std::string(SwipeDirectionName(direction)), std::move(clip));
  }
  screen.tutorialAnimator = animator;
  hint->GetObject().SetActive(false);
  screen.tutorial = &hint->GetObject();
  // Confetti over the gift level's title.
  for (float side : {-300.f, 300.f}) {
    engine::SceneObject* burst = ui.Node("Confetti", Top, {side, -160.f}, {10.f, 10.f});
    auto* confetti = burst->AddComponent<engine::ParticleEffect>();
    confetti->burst = 40;
    confetti->duration = 0.5f;
    confetti->rate = 0.f;
    confetti->startSpeed = 500.f;
    confetti->speedSpread = 0.8f;
    confetti->gravity = {0.f, -900.f, 0.f};
    confetti->lifetime = 1.5f;
    confetti->startSize = 16.f;
    confetti->color = Warm;
    screen.giftLevelConfetti.emplace_back(confetti);
  }
  engine::Button* test = ui.MakeButton(
      "TestButton", "WIN", TopLeft, {110.f, -260.f}, {160.f, 90.f}, Quiet,
      [] {
        // The debug button completes the level at once; shown only with enableTestButton.
        if (GameManager* game = GameManager::Instance()) game->Test();
      },
      nullptr, 40.f);
  test->GetObject().SetActive(false);
  test->GetObject().AddComponent<LeftHandedMirror>();
  screen.testButton = test;
  engine::Button* pauseButton = ui.MakeButton(
      "PauseButton", "II", TopRight, {-100.f, -260.f}, {120.f, 120.f}, Dim,
      [] {
        UIManager* manager = UIManager::Instance();
        if (PauseScreen* pause = manager ? manager->GetScreen<PauseScreen>() : nullptr) {
          pause->Pause();
        }
      },
      nullptr, 56.f);
  pauseButton->GetObject().AddComponent<LeftHandedMirror>();
}

// A bar from 0 to 100 with a fill and a handle, dragged or moved by keys.
engine::Slider* VolumeSlider(ScreenLayout& ui, const char* name, const char* caption, float y) {
  ui.Label("Caption", caption, Middle, {0.f, y + 90.f}, {800.f, 80.f}, 56.f, SoftText);
  engine::Image* bar = ui.Panel(name, Middle, {0.f, y}, {800.f, 70.f}, Quiet);
  engine::Image* fill = ui.Fill("Fill", Accent, &bar->GetObject());
  fill->raycastTarget = false;
  engine::Image* handle =
      ui.Panel("Handle", {1.f, 0.5f}, {0.f, 0.f}, {56.f, 110.f}, TextColor, &bar->GetObject());
  handle->raycastTarget = false;
  auto* slider = bar->GetObject().AddComponent<engine::Slider>();
  slider->minValue = 0.f;
  slider->maxValue = 100.f;
  slider->wholeNumbers = true;
  slider->fillRect = fill->GetObject().GetComponent<engine::RectTransform>();
  slider->handleRect = handle->GetObject().GetComponent<engine::RectTransform>();
  slider->SetValueWithoutNotify(100.f);
  return slider;
}

void LayoutSettings(ScreenLayout& ui, SettingsScreen& screen) {
  ui.Fill("Background", Backdrop);
  ui.Label("Title", "SETTINGS", Top, {0.f, -200.f}, {1000.f, 150.f}, 110.f, TextColor);
  screen.musicSlider = VolumeSlider(ui, "MusicSlider", "MUSIC VOLUME", 560.f);
  screen.effectsSlider = VolumeSlider(ui, "EffectsSlider", "EFFECTS VOLUME", 330.f);
  constexpr glm::vec2 Switch{760.f, 120.f};
  const auto caption = [](engine::Button* button) {
    return button->GetObject().GetComponentInChildren<engine::Text>();
  };
  screen.shakeLabel = caption(ui.MakeButton(
      "ShakeButton", "", Middle, {0.f, 140.f}, Switch, Quiet, [&screen] { screen.ToggleShake(); },
      nullptr, 52.f));
  screen.contrastLabel = caption(ui.MakeButton(
      "ContrastButton", "", Middle, {0.f, -10.f}, Switch, Quiet,
      [&screen] { screen.ToggleHighContrast(); }, nullptr, 52.f));
  screen.leftHandedLabel = caption(ui.MakeButton(
      "LeftHandedButton", "", Middle, {0.f, -160.f}, Switch, Quiet,
      [&screen] { screen.ToggleLeftHanded(); }, nullptr, 52.f));
  screen.fullscreenLabel = caption(ui.MakeButton(
      "FullscreenButton", "", Middle, {0.f, -310.f}, Switch, Quiet,
      [&screen] { screen.ToggleFullscreen(); }, nullptr, 52.f));
  screen.resetButton = ui.MakeButton(
      "ResetButton", "RESET PROGRESS", Middle, {0.f, -480.f}, Switch, Danger,
      [&screen] { screen.AskReset(); }, nullptr, 52.f);
  ui.MakeButton("BackButton", "BACK", Bottom, {0.f, 200.f}, WideButton, Accent,
                [&screen] { screen.Back(); });
  // The questions of a reset, over the rest (which they shield from the pointer).
  engine::SceneObject* confirm = ui.Stretched("Confirm");
  ui.Fill("Shade", Dim, confirm);
  ui.Panel("Box", Middle, {0.f, 0.f}, {940.f, 700.f}, Backdrop, confirm);
  screen.confirmLabel =
      ui.Label("Question", "", Middle, {0.f, 150.f}, {860.f, 300.f}, 56.f, TextColor, confirm);
  ui.MakeButton(
      "ConfirmResetButton", "RESET", Middle, {-210.f, -200.f}, {380.f, 130.f}, Danger,
      [&screen] { screen.AskReset(); }, confirm, 56.f);
  ui.MakeButton(
      "CancelButton", "CANCEL", Middle, {210.f, -200.f}, {380.f, 130.f}, Quiet,
      [&screen] { screen.CancelReset(); }, confirm, 56.f);
  confirm->SetActive(false);
  screen.confirmPanel = confirm;
}

void LayoutPause(ScreenLayout& ui, PauseScreen& screen) {
  ui.Fill("Background", Backdrop);  // catches the pointer: the HUD beneath takes no clicks
  engine::SceneObject* menu = ui.Stretched("Menu");
  screen.menu = menu;
  ui.Label("Title", "PAUSED", Top, {0.f, -420.f}, {1000.f, 160.f}, 120.f, TextColor, menu);
  screen.resumeButton = ui.MakeButton(
      "ResumeButton", "RESUME", Middle, {0.f, 300.f}, WideButton, Accent,
      [&screen] { screen.Resume(); }, menu);
  screen.restartButton = ui.MakeButton(
      "RestartButton", "RESTART", Middle, {0.f, 100.f}, WideButton, Quiet,
      [&screen] { screen.Restart(); }, menu);
  screen.settingsButton = ui.MakeButton(
      "SettingsButton", "SETTINGS", Middle, {0.f, -100.f}, WideButton, Quiet,
      [] { OpenSettings(); }, menu);
  screen.quitButton = ui.MakeButton(
      "QuitButton", "QUIT TO MENU", Middle, {0.f, -300.f}, WideButton, Quiet,
      [&screen] { screen.QuitToMenu(); }, menu);
  engine::Text* count =
      ui.Label("Count", "3", Middle, {0.f, 0.f}, {600.f, 400.f}, 320.f, TextColor);
  count->GetObject().SetActive(false);
  screen.countLabel = count;
}

void LayoutLevelComplete(ScreenLayout& ui, LevelCompleteScreen& screen) {
  ui.Fill("Background", Dim);
  ui.Label("Title", "MISSION COMPLETE", Top, {0.f, -300.f}, {1000.f, 130.f}, 100.f, Warm);
  engine::SceneObject* coins = ui.Node("Coins", TopRight, {-200.f, -90.f}, {320.f, 100.f});
  ui.Panel("Coin", {0.f, 0.5f}, {30.f, 0.f}, {56.f, 56.f}, Warm, coins);
  screen.money = coins;
  engine::Text* counterText = ui.Label("Counter", "0", Middle, {40.f, 0.f}, {240.f, 100.f}, 64.f,
                                       Warm, coins, Align::MiddleLeft);
  auto* counter = counterText->GetObject().AddComponent<CoinsCounter>();
  counter->counterText = counterText;
  screen.coinsCounter = counter;
  engine::SceneObject* reward = ui.Node("Reward", Top, {0.f, -480.f}, {600.f, 140.f});
  ui.Panel("Coin", {0.f, 0.5f}, {110.f, 0.f}, {90.f, 90.f}, Warm, reward);
  screen.moneyText =
      ui.Label("Amount", "0", Middle, {50.f, 0.f}, {400.f, 140.f}, 120.f, TextColor, reward);
  screen.tutorialCompleteText = ui.Label("TutorialComplete", "TRAINING COMPLETE!", Middle,
                                         {0.f, 200.f}, {1000.f, 140.f}, 90.f, Accent);

  // The clue word and the progress towards the next skin.
  engine::SceneObject* clue = ui.Node("ClueWord", Middle, {0.f, 330.f}, {1000.f, 120.f});
  screen.clueWord = clue;
  screen.clueWordLetterPrefab = LetterCell(ui, ui.Root());
  engine::SceneObject* skin = ui.Node("SkinProgress", Middle, {0.f, 110.f}, {700.f, 170.f});
  screen.skinProgressGroup = skin;
  ui.Label("Caption", "NEXT SKIN", Top, {0.f, -30.f}, {700.f, 60.f}, 48.f, SoftText, skin);
  // The next skin's silhouette beside the bar; it swells while the bar fills.
  engine::Image* silhouette = ui.Panel("Silhouette", Bottom, {-390.f, 70.f}, {90.f, 120.f},
                                       {0.05f, 0.05f, 0.08f, 1.f}, skin);
  silhouette->raycastTarget = false;
  screen.skinImage = silhouette;
  engine::Image* outline =
      ui.Panel("ClueOutline", Bottom, {0.f, 45.f}, {620.f, 70.f}, TextColor, skin);
  screen.clueOutline = &outline->GetObject();
  ui.Panel("Track", Bottom, {0.f, 45.f}, {600.f, 50.f}, Quiet, skin);
  engine::Image* fill = ui.Panel("Fill", Bottom, {0.f, 45.f}, {600.f, 50.f}, Accent, skin);
  fill->type = engine::Image::Type::Filled;
  screen.skinFill = fill;
  screen.skinProgress =
      ui.Label("Percent", "0%", Bottom, {0.f, 45.f}, {600.f, 50.f}, 44.f, TextColor, skin);
  screen.skinsCommingSoon = &ui.Label("ComingSoon", "NEW SKINS COMING SOON", Bottom, {0.f, 45.f},
                                      {700.f, 60.f}, 48.f, SoftText, skin)
                                 ->GetObject();
  screen.unknownSkin = &ui.Label("MysterySkin", "A MYSTERY SKIN!", Bottom, {0.f, 45.f},
                                 {700.f, 60.f}, 56.f, Warm, skin)
                            ->GetObject();
  screen.jackpot = ui.Panel("Jackpot", Middle, {-120.f, -60.f}, {80.f, 80.f}, Warm);
  screen.jackpotAmount =
      ui.Label("JackpotAmount", "", Middle, {60.f, -60.f}, {300.f, 100.f}, 80.f, Warm);
  // The jackpot's amount rises and fades when it is paid.
  auto* jackpotClip = screen.jackpotAmount->GetObject().AddComponent<engine::Animation>();
  engine::AnimationClip& rise = jackpotClip->AddClip({"JackpotAmount", 0.8f});
  rise.AddTrack("", engine::AnimationClip::Property::PositionY,
                engine::Curve::Linear(0.f, -60.f, 0.8f, 40.f));
  rise.AddTrack("", engine::AnimationClip::Property::Alpha,
                engine::Curve::Linear(0.f, 1.f, 0.8f, 0.f));
  screen.jackpotMoneyAnimation = jackpotClip;

  // The multiplier bar: five zones under a swinging pointer.
  engine::SceneObject* barGroup = ui.Node("BonusBar", Middle, {0.f, -200.f}, {900.f, 90.f});
  const float zones[] = {0.f, 0.16f, 0.379f, 0.597f, 0.82f, 1.f};
  const int multipliers[] = {3, 4, 5, 4, 3};
  for (int i = 0; i < 5; ++i) {
    const float from = zones[i] * 900.f, to = zones[i + 1] * 900.f;
    const Color color = multipliers[i] == 5 ? Warm : multipliers[i] == 4 ? Accent : Quiet;
    engine::Image* zone = ui.Panel("Zone", {0.f, 0.5f}, {(from + to) * 0.5f, 0.f},
                                   {to - from - 4.f, 70.f}, color, barGroup);
    ui.Label("Multiplier", "X" + std::to_string(multipliers[i]), Middle, {0.f, 0.f},
             {to - from, 70.f}, 40.f, {0.f, 0.f, 0.f, 0.8f}, &zone->GetObject());
  }
  // The slider sits on its own child: the screen hides the bar through the slider's parent.
  engine::SceneObject* pointer = ui.Stretched("Pointer", barGroup);
  engine::Slider* slider = pointer->AddComponent<engine::Slider>();
  engine::SceneObject* handleArea = ui.Stretched("HandleArea", pointer);
  engine::SceneObject* handle =
      ui.Node("Handle", {0.f, 0.5f}, {0.f, 0.f}, {16.f, 110.f}, handleArea);
  handle->AddComponent<engine::Image>()->color = TextColor;
  slider->handleRect = handle->GetComponent<engine::RectTransform>();
  screen.bonusMultiplier = slider;
  screen.bonusBarSpeed = 0.012f;

  screen.claimRewardButton = ui.MakeButton("ClaimButton", "CLAIM X3", Bottom, {0.f, 520.f},
                                           WideButton, Accent, [&screen] { screen.GetReward(); });
  screen.claimButtonText =
      screen.claimRewardButton->GetObject().GetComponentInChildren<engine::Text>();
  screen.noThanksButton = ui.TextButton("NoThanksButton", "NO, THANKS", Bottom, {0.f, 360.f},
                                        {600.f, 110.f}, [&screen] { screen.Continue(false); });
  screen.nextButton = ui.MakeButton("NextButton", "NEXT", Bottom, {0.f, 520.f}, WideButton, Accent,
                                    [&screen] { screen.Continue(false); });
  screen.continueTutorialButton =
      ui.MakeButton("ContinueButton", "CONTINUE", Bottom, {0.f, 520.f}, WideButton, Accent,
                    [&screen] { screen.Continue(false); });
}

void LayoutLevelFailed(ScreenLayout& ui, LevelFailedScreen& screen) {
  ui.Fill("Background", {0.18f, 0.02f, 0.04f, 0.8f});
  ui.Label("Title", "MISSION FAILED", Top, {0.f, -420.f}, {1000.f, 140.f}, 110.f, Danger);
  screen.failedMessageText =
      ui.Label("FailedMessage", "", Middle, {0.f, 250.f}, {900.f, 120.f}, 64.f, TextColor);
  screen.restartButton = ui.MakeButton("RestartButton", "RESTART", Bottom, {0.f, 560.f}, WideButton,
                                       Accent, [&screen] { screen.Restart(); });
  ui.TextButton("SkipButton", "BACK TO MENU", Bottom, {0.f, 380.f}, {600.f, 110.f},
                [&screen] { screen.Skip(); });
}

// A clue model template for ClueRenderer, kept hidden under the screen: the whole seal's pulse
// on its root, its four quarter pieces under the first child, each popping in with
// "ClueCombined".
engine::SceneObject* ClueModelTemplate(ScreenLayout& ui) {
  using Property = engine::AnimationClip::Property;
  engine::SceneObject* root = ui.Node("ClueTemplate", Middle, {0.f, 0.f}, {124.f, 124.f});
  auto* whole = root->AddComponent<engine::Animation>();
  engine::AnimationClip& pulse = whole->AddClip({"CluePulse", 0.6f});
  const engine::Curve swell({{0.f, 1.f}, {0.3f, 1.15f}, {0.6f, 1.f}});
  pulse.AddTrack("", Property::ScaleX, swell);
  pulse.AddTrack("", Property::ScaleY, swell);
  whole->clip = "CluePulse";
  engine::SceneObject* pieces = ui.Stretched("Pieces", root);
  const Color colors[] = {Warm, Accent, Accent, Warm};
  for (int i = 0; i < 4; ++i) {
    const glm::vec2 at{i % 2 == 0 ? -31.f : 31.f, i < 2 ? 31.f : -31.f};
    engine::Image* piece = ui.Panel("Piece", Middle, at, {58.f, 58.f}, colors[i], pieces);
    piece->raycastTarget = false;
    auto* pop = piece->GetObject().AddComponent<engine::Animation>();
    engine::AnimationClip& clip = pop->AddClip({"ClueCombined", 0.3f});
    const engine::Curve grow({{0.f, 0.f}, {0.2f, 1.2f}, {0.3f, 1.f}});
    clip.AddTrack("", Property::ScaleX, grow);
    clip.AddTrack("", Property::ScaleY, grow);
  }
  root->SetActive(false);
  return root;
}

void LayoutNextLocation(ScreenLayout& ui, NextLocationScreen& screen) {
  ui.Fill("Background", Backdrop);
  ui.Label("Title", "LOCATION COMPLETE", Top, {0.f, -380.f}, {1000.f, 130.f}, 96.f, Warm);
  ui.Label("Caption", "THE CLUE", Middle, {0.f, 400.f}, {900.f, 80.f}, 56.f, SoftText);
  engine::SceneObject* clue = ui.Node("ClueWord", Middle, {0.f, 270.f}, {1000.f, 120.f});
  screen.clueWord = clue;
  screen.clueWordLetterPrefab = LetterCell(ui, ui.Root());
  // The clue model between the word and the icon: a seal of four pieces that come together
  // one after another when the screen opens, then pulse as a whole.
  engine::SceneObject* model = ui.Node("ClueRenderer", Middle, {0.f, 128.f}, {124.f, 124.f});
  auto* renderer = model->AddComponent<ClueRenderer>();
  screen.clueRenderer = renderer;
  engine::SceneObject* clueTemplate = ClueModelTemplate(ui);
  engine::Handle<ClueRenderer> shows(renderer);
  engine::Handle<engine::SceneObject> seal(clueTemplate);
  screen.OnOpen = [shows, seal] {
    if (ClueRenderer* shown = shows.Get()) shown->Show(seal.Get());
  };
  screen.locationIcon = ui.Panel("LocationIcon", Middle, {0.f, -60.f}, {220.f, 220.f}, Quiet);
  screen.locationName =
      ui.Label("LocationName", "", Middle, {0.f, -260.f}, {900.f, 100.f}, 64.f, TextColor);
  ui.MakeButton("ContinueButton", "CONTINUE", Bottom, {0.f, 360.f}, WideButton, Accent,
                [&screen] { screen.Continue(); });
}

void LayoutCompleteStory(ScreenLayout& ui, CompleteStoryScreen& screen) {
  ui.Fill("Background", Backdrop);
  ui.Label("Title", "ALL MISSIONS DONE", Top, {0.f, -420.f}, {1000.f, 130.f}, 96.f, Warm);
  ui.Label("Body", "New missions are on their way. Tell us what you think of the game!", Middle,
           {0.f, 200.f}, {880.f, 360.f}, 56.f, SoftText);
  screen.goToStore = ui.MakeButton("StoreButton", "RATE THE GAME", Bottom, {0.f, 540.f}, WideButton,
                                   Accent, [&screen] { screen.Continue(true); });
  screen.dismiss = ui.TextButton("DismissButton", "LATER", Bottom, {0.f, 370.f}, {600.f, 110.f},
                                 [&screen] { screen.Continue(false); });
}

// The rating dialog over the screens on show: a dimmed backdrop, a card with five star buttons
// (each star an empty look with its filled look as child 1), rate and later.
void LayoutReview(ScreenLayout& ui, ReviewScreen& screen) {
  ui.Fill("Dim", Dim);
  engine::Image* card = ui.Panel("Card", Middle, {0.f, 0.f}, {920.f, 860.f}, Backdrop);
  engine::SceneObject* panel = &card->GetObject();
  ui.Label("Title", "ENJOYING THE GAME?", Top, {0.f, -110.f}, {860.f, 120.f}, 72.f, TextColor,
           panel);
  ui.Label("Body", "Tell us with a few stars.", Top, {0.f, -220.f}, {860.f, 90.f}, 48.f, SoftText,
           panel);
  for (int i = 0; i < 5; ++i) {
    const int stars = i + 1;
    engine::Button* star = ui.MakeButton(
        "Star", "", Middle, {(static_cast<float>(i) - 2.f) * 160.f, 20.f}, {130.f, 130.f}, Quiet,
        [&screen, stars] { screen.Rate(stars); }, panel);
    engine::SceneObject* filled = ui.Stretched("Filled", &star->GetObject());
    filled->AddComponent<engine::Image>()->color = Warm;
    filled->GetComponent<engine::Image>()->raycastTarget = false;
    screen.ratingStars.emplace_back(&star->GetObject());
  }
  ui.MakeButton(
      "RateButton", "RATE", Bottom, {0.f, 250.f}, {600.f, 140.f}, Accent,
      [&screen] { screen.Rate(); }, panel);
  ui.TextButton("LaterButton", "LATER", Bottom, {0.f, 90.f}, {600.f, 110.f},
                [&screen] { screen.Later(); });
}

void LayoutMessage(ScreenLayout& ui, const char* title, const char* body, Color background) {
  ui.Fill("Background", background);
  ui.Label("Title", title, Middle, {0.f, 120.f}, {1000.f, 130.f}, 96.f, TextColor);
  ui.Label("Body", body, Middle, {0.f, -60.f}, {880.f, 200.f}, 54.f, SoftText);
}

void LayoutSkins(ScreenLayout& ui, SkinsScreen& screen) { LayoutSkinsScreen(ui.Root(), screen); }

void LayoutBonusGame(ScreenLayout& ui, BonusGameScreen& screen) {
  LayoutMessage(ui, "BONUS GAME", "You collected every key! Open cases to win prizes.", Backdrop);
  ui.MakeButton("PlayButton", "OPEN CASES", Bottom, {0.f, 540.f}, WideButton, Accent,
                [&screen] { screen.Play(); });
  screen.noThanksButton = ui.TextButton("NoThanksButton", "NO, THANKS", Bottom, {0.f, 370.f},
                                        {600.f, 110.f}, [&screen] { screen.NoThanks(); });
}

void LayoutBonusCase(ScreenLayout& ui, BonusCaseScreen& screen) {
  LayoutBonusCaseScreen(ui.Root(), screen);
}

void LayoutSkinUnlocked(ScreenLayout& ui, SkinUnlockedScreen& screen) {
  LayoutSkinUnlockedScreen(ui.Root(), screen);
}

void LayoutSkinTrial(ScreenLayout& ui, SkinTrialScreen& screen) {
  LayoutSkinTrialScreen(ui.Root(), screen);
}

template <typename Screen>
Screen* AddScreen(engine::Scene& scene, engine::SceneObject& manager) {
  engine::SceneObject* object = scene.CreateObject(Screen::Name, &manager.GetTransform());
  object->AddComponent<engine::RectTransform>()->Stretch();
  object->AddComponent<engine::Canvas>();
  return object->AddComponent<Screen>();
}

template <typename Screen, typename Build>
void AddScreen(engine::Scene& scene, engine::SceneObject& manager, Build build) {
  Screen* screen = AddScreen<Screen>(scene, manager);
  ScreenLayout layout(scene, screen->GetObject());
  build(layout, *screen);
  // Hidden until the screen manager shows it: the start sequence runs a few frames before the
  // manager closes every screen, and those frames must not draw all screens over each other.
  screen->GetObject().SetActive(false);
}

UIManager* BuildScreens(engine::Scene& scene, engine::SceneObject& addMoneyView) {
  engine::SceneObject* root = scene.CreateObject("UI");
  UIManager* manager = root->AddComponent<UIManager>();
  AddScreen<StartScreen>(scene, *root, LayoutStart);
  AddScreen<GameScreen>(scene, *root, LayoutGame);
  AddScreen<LevelCompleteScreen>(scene, *root, LayoutLevelComplete);
  AddScreen<SkinsScreen>(scene, *root, LayoutSkins);
  AddScreen<BonusCaseScreen>(scene, *root, LayoutBonusCase);
  AddScreen<BonusGameScreen>(scene, *root, LayoutBonusGame);
  AddScreen<SkinUnlockedScreen>(scene, *root, LayoutSkinUnlocked);
  AddScreen<SkinTrialScreen>(scene, *root, LayoutSkinTrial);
  AddScreen<TermsScreen>(scene, *root, LayoutTerms);
  AddScreen<ConsentScreen>(scene, *root, LayoutConsent);
  AddScreen<InitialScreen>(scene, *root, LayoutInitial);
  AddScreen<LevelFailedScreen>(scene, *root, LayoutLevelFailed);
  AddScreen<NextLocationScreen>(scene, *root, LayoutNextLocation);
  AddScreen<CompleteStoryScreen>(scene, *root, LayoutCompleteStory);
  AddScreen<ReviewScreen>(scene, *root, LayoutReview);
  AddScreen<ConnectionScreen>(scene, *root, [](ScreenLayout& ui, ConnectionScreen&) {
    LayoutMessage(ui, "NO CONNECTION", "Check your internet connection to go on.", Backdrop);
  });
  AddScreen<DeathScreen>(scene, *root, [](ScreenLayout& ui, DeathScreen&) {
    ui.Fill("Flash", {0.8f, 0.05f, 0.05f, 0.22f})->raycastTarget = false;
  });
  AddScreen<ShopScreen>(
      scene, *root, [](ScreenLayout& ui, ShopScreen&) { LayoutMessage(ui, "SHOP", "", Backdrop); });
  // The overlays come last, so they draw over every screen.
  AddScreen<PauseScreen>(scene, *root, LayoutPause);
  AddScreen<SettingsScreen>(scene, *root, LayoutSettings);
  // The keyboard and pad focus, drawn above everything (the advertisement overlay is at 1000).
  MenuKeys* keys = scene.CreateObject("MenuKeys")->AddComponent<MenuKeys>();
  keys->ui = manager;
  keys->navigator = engine::FocusNavigator::Create(scene, 1100);
  manager->addMoneyVew = &addMoneyView;
  // One clue model for the scene, on the next-location screen; the level complete screen keeps
  // a reference to it too.
  auto* nextLocation = root->GetComponentInChildren<NextLocationScreen>(true);
  auto* complete = root->GetComponentInChildren<LevelCompleteScreen>(true);
  if (nextLocation && complete) complete->clueRenderer = nextLocation->clueRenderer;
  return manager;
}

// One small line over every screen for the notices about the player's files.
void BuildNoticeView(engine::Scene& scene) {
  engine::SceneObject* object = scene.CreateObject("Notices");
  object->AddComponent<engine::RectTransform>()->Stretch();
  object->AddComponent<engine::Canvas>()->sortingOrder = 100;
  ScreenLayout ui(scene, *object);
  NoticeView* view = object->AddComponent<NoticeView>();
  view->label = ui.Label("Notice", "", Top, {0.f, -70.f}, {1000.f, 110.f}, 30.f, Warm);
  view->label.Get()->GetObject().SetActive(false);
}

// The player: root (the entity), child 0 the body, child 1 the skin model (made on the first
// skin change), and the anchors beside it in the world.
engine::SceneObject* BuildPlayer(engine::Scene& scene, const Configuration& config) {
  engine::SceneObject* player = scene.CreateObject("Player");
  player->tag = PlayerTag;
  player->GetTransform().SetPosition(config.mainAnchor);
  engine::SceneObject* body = scene.CreateObject("Body", &player->GetTransform());
  engine::SceneObject* anchors = scene.CreateObject("Anchors");
  PlayerProvider* provider = player->AddComponent<PlayerProvider>();
  provider->value.bodyTransform = &body->GetTransform();
  for (size_t i = 0; i < AnchorOffsets.size(); ++i) {
    engine::SceneObject* anchor = scene.CreateObject(AnchorNames[i], &anchors->GetTransform());
    anchor->GetTransform().SetPosition(config.mainAnchor + AnchorOffsets[i]);
    provider->value.anchors.emplace_back(&anchor->GetTransform());
  }
  player->AddComponent<ecs::ConvertToEntity>();
  return player;
}

// The debug overlay: three small lines at the top left, over the screens, built hidden.
TestUI* BuildTestUI(engine::Scene& scene, engine::SceneObject& player, GameManager& game) {
  engine::SceneObject* object = scene.CreateObject("TestUI");
  object->AddComponent<engine::RectTransform>()->Stretch();
  object->AddComponent<engine::Canvas>()->sortingOrder = 90;
  object->SetActive(false);
  ScreenLayout ui(scene, *object);
  auto line = [&ui](const char* name, float y) {
    return ui.Label(name, "", TopLeft, {330.f, y}, {620.f, 50.f}, 34.f, Warm, nullptr,
                    Align::MiddleLeft);
  };
  TestUI* overlay = object->AddComponent<TestUI>();
  overlay->animatorClip = line("AnimatorClip", -330.f);
  overlay->animatorSpeed = line("AnimatorSpeed", -380.f);
  overlay->isRunning = line("IsRunning", -430.f);
  overlay->player = &player;
  overlay->gameManager = &game;
  return overlay;
}

void BuildTimingZone(engine::Scene& scene) {
  engine::SceneObject* zone = scene.CreateObject("TimingZone");
  engine::SceneObject* green = scene.CreateObject("Green", &zone->GetTransform());
  engine::SceneObject* red = scene.CreateObject("Red", &zone->GetTransform());
  TimingZoneProvider* provider = zone->AddComponent<TimingZoneProvider>();
  provider->value.green = green;
  provider->value.red = red;
  zone->AddComponent<ecs::ConvertToEntity>();
}

}  // namespace

GameScene BuildGameScene(engine::Engine& engine, Configuration& config,
                         const std::string& connectionProbeUrl) {
  engine::AudioClipLibrary::Prepare();  // no-op when the program started it already
  engine::Scene& scene = engine.GetScene();
  GameScene built;
  // The agent figure, the corridors and the obstacles' effects, before anything is copied.
  LookDresser::DressTemplates(engine.Templates(), config);

  // The services first: they live across scene loads and others report through them.
  scene.CreateObject("FirebaseManager")->AddComponent<FirebaseManager>();
  engine::SceneObject* ads = scene.CreateObject("Advertisement");
  Advertisement* advertisement = ads->AddComponent<Advertisement>();
  advertisement->placements = Advertisement::DefaultPlacements();
  advertisement->random = [] { return Extensions::Range(0.f, 1.f); };
  advertisement->overlay = AdOverlay::Build(*ads);

  std::array<engine::Camera*, 2> cameras{};
  for (size_t i = 0; i < cameras.size(); ++i) {
    engine::SceneObject* object = scene.CreateObject(i == 0 ? "MainCamera" : "DeathCamera");
    // Behind and above the character, looking down the corridor (+z) where the obstacles come
    // from; the fog swallows them until they are near.
    object->GetTransform().SetPosition(config.mainAnchor + CameraOffset);
    object->GetTransform().SetEulerAngles({CameraPitch, 0.f, 0.f});
    cameras[i] = object->AddComponent<engine::Camera>();
    cameras[i]->fieldOfView = 60.f;
    cameras[i]->farClip = 120.f;
    cameras[i]->backgroundColor = SkyColor;
    cameras[i]->SetEnabled(i == 0);
  }

  // The finger trail: a fading ribbon a little in front of the main camera, on during play only.
  engine::SceneObject* trailObject = scene.CreateObject("SwipeTrail");
  engine::SceneObject* ribbon = scene.CreateObject("Trail", &trailObject->GetTransform());
  auto* line = ribbon->AddComponent<engine::LineRenderer>();
  line->startWidth = 0.004f;
  line->endWidth = 0.012f;
  line->SetColors({1.f, 1.f, 1.f, 0.f}, {0.6f, 0.9f, 1.f, 0.85f});
  ribbon->SetActive(false);
  auto* trail = trailObject->AddComponent<CUITrail>();
  trail->trailPrefab = ribbon;
  trail->Cam = cameras[0];
  trail->distanceFromCamera = 0.5f;
  trail->clearSpeed = 1.5f;
  trail->SetEnabled(false);

  engine::SceneObject* managers = scene.CreateObject("Managers");
  built.gameData = managers->AddComponent<GameData>();
  SoundManager* sound = managers->AddComponent<SoundManager>();
  AnalyticEvents* analytics = managers->AddComponent<AnalyticEvents>();
  ObjectPool* pool = managers->AddComponent<ObjectPool>();
  AppReview* review = managers->AddComponent<AppReview>();

  engine::SceneObject* moneyView = scene.CreateObject("AddMoneyView");
  moneyView->AddComponent<AddMoneyView>();
  moneyView->SetActive(false);
  built.ui = BuildScreens(scene, *moneyView);
  BuildNoticeView(scene);
  for (engine::Camera* camera : cameras) built.ui->cameras.emplace_back(camera);
  built.ui->swipeRenderer = trail;

  engine::SceneObject* snapTarget = scene.CreateObject("SnapMoveTarget");
  snapTarget->AddComponent<LevelScrollProvider>()->value.type = ComponentType::SnapTarget;
  snapTarget->AddComponent<ecs::ConvertToEntity>();

  built.gameManager = managers->AddComponent<GameManager>();
  built.gameManager->SetConfig(&config);
  built.gameManager->soundManager = sound;
  built.gameManager->ui = built.ui;
  built.ui->appReview = review;
  review->ui = built.ui;
  if (auto* dialog = scene.FindFirst<ReviewScreen>(true)) dialog->appReview = review;
  if (auto* story = scene.FindFirst<CompleteStoryScreen>(true)) story->appReview = review;
  built.gameManager->snapMoveTarget = &snapTarget->GetTransform();
  ConnectionCheck* connection = managers->AddComponent<ConnectionCheck>();
  connection->connectionProbeUrl = connectionProbeUrl;
  built.gameManager->connectionCheck = connection;
  SkinsEconomy* economy = managers->AddComponent<SkinsEconomy>();
  economy->gameManager = built.gameManager;
  built.gameManager->skinsEconomy = economy;

  // The player's volumes are the ones the trigger pass tests against every other volume.
  engine.GetPhysics().SetActorTag(PlayerTag);
  engine::SceneObject* player = BuildPlayer(scene, config);
  BuildTimingZone(scene);
  built.testUI = BuildTestUI(scene, *player, *built.gameManager);

  engine::SceneObject* entry = scene.CreateObject("Startup");
  built.startup = entry->AddComponent<Startup>();
  built.runState = entry->AddComponent<RunState>();
  built.startup->runState = built.runState;
  built.gameManager->runState = built.runState;
  built.startup->ui = built.ui;
  built.startup->gameData = built.gameData;
  built.startup->gameManager = built.gameManager;
  built.startup->soundManager = sound;
  built.startup->analyticEvents = analytics;
  built.startup->pool = pool;
  built.startup->firebase = FirebaseManager::GetInstance();

  // A low sun from the upper right behind the camera, and a fog in the colour of the sky.
  engine::SceneObject* sun = scene.CreateObject("Sun");
  sun->GetTransform().SetEulerAngles({50.f, -30.f, 0.f});
  engine::Light* light = sun->AddComponent<engine::Light>();
  light->intensity = 1.05f;
  light->color = {1.f, 0.96f, 0.9f, 1.f};
  engine::RenderSettings& render = engine.GetRenderSettings();
  render.ambientLight = {0.38f, 0.4f, 0.48f, 1.f};
  render.fog = true;
  render.fogColor = SkyColor;
  render.fogStart = 30.f;
  render.fogEnd = 95.f;
  // The location's fog and sky, the timing marker, flashes and shakes.
  engine::SceneObject* look = scene.CreateObject("Look");
  look->AddComponent<LookDirector>()->gameManager = built.gameManager;
  return built;
}

void EnableDebugTools(GameScene& scene) {
  if (TestUI* overlay = scene.testUI.Get()) overlay->GetObject().SetActive(true);
  if (UIManager* ui = scene.ui.Get()) {
    // Found in the tree: the manager registers its screens only when the scene starts.
    if (auto* hud = ui->GetObject().GetComponentInChildren<GameScreen>(true))
      hud->enableTestButton = true;
  }
}

}  // namespace lightfoot
