/*
 * Builds the widgets seen during play: the HUD, the pause menu with its countdown, the red flash
 * of a death and the debug lines. LayoutGame puts the HUD together from the helpers above it, each
 * of which stores its widgets in the GameScreen. Much of the HUD is built hidden and waits for the
 * screen to switch it on. Order matters where widgets overlap, because later siblings lie over
 * earlier ones.
 */
#include "ui/layouts/PlayLayouts.h"

#include <string>

#include <glm/vec2.hpp>

#include "engine/SceneObject.h"
#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"
#include "engine/animation/ParticleEffect.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include "content/SwipeVector.h"
#include "core/GameManager.h"
#include "ui/DeathScreen.h"
#include "ui/GameScreen.h"
#include "ui/Icons.h"
#include "ui/LeftHandedMirror.h"
#include "ui/PauseScreen.h"
#include "ui/SpriteLook.h"
#include "ui/TestUI.h"
#include "ui/UIManager.h"
#include "ui/layouts/ScreenLayout.h"

namespace lightfoot {

namespace {

using engine::Color;
using namespace screenstyle;
using Align = engine::Text::Alignment;

// The progress bar with its hidden mark template, and the gift level's title in its place.
void ProgressBar(ScreenLayout& ui, GameScreen& screen) {
  engine::SceneObject* bar = ui.Node("ProgressBar", Top, {0.f, -110.f}, {900.f, 40.f});
  screen.progressBar = bar;
  engine::Image* mark = ui.Box("ProgressItem", Middle, {0.f, 0.f}, {52.f, 22.f}, TextColor, bar);
  kit::StylePanel(*mark, 11.f, false);
  // The template itself must never show; marks made from it need switching on.
  mark->GetObject().SetActive(false);
  screen.progressItemPrefab = &mark->GetObject();
  // Stands at the same spot as the bar, and both are left active here, so the screen decides which
  // one is seen.
  screen.giftLevelTitle = &ui.Label("GiftLevelTitle", Caption("common.gift_level"), Top,
                                    {0.f, -110.f}, {900.f, 110.f}, 90.f, Warm)
                               ->GetObject();
}

// The key slots' row with its hidden slot template (a key, faint while it is still to find,
// gold once collected), and a glow behind it that flashes when a key is collected.
void KeyRow(ScreenLayout& ui, GameScreen& screen) {
  engine::SceneObject* keys = ui.Node("Keys", Top, {0.f, -190.f}, {600.f, 64.f});
  // Order counts: entry 0 is the key still to find, entry 1 the collected one. The template below
  // starts with the colour of entry 0.
  screen.keySprites = {SpriteLook{{icons::Key}, {1.f, 1.f, 1.f, 0.3f}},
                       SpriteLook{{icons::Key}, palette::KeyGold}};
  engine::Image* key = ui.IconImage("KeySlot", icons::Key, Middle, {0.f, 0.f}, 60.f,
                                    screen.keySprites[0].color, keys);
  auto* outline = key->GetObject().AddComponent<engine::Outline>();
  outline->effectColor = palette::Outline;
  outline->effectDistance = {3.f, 3.f};
  key->GetObject().SetActive(false);
  screen.keyPrefab = &key->GetObject();
  // Measured from centre to centre: keys 60 wide leave 16 between them. Eight keys take 7 * 76 +
  // 60 = 592 and still fit the row's 600; a ninth would not.
  screen.keySpacing = 76.f;
  engine::Image* glow =
      ui.Box("KeyCounter", Top, {0.f, -190.f}, {640.f, 84.f}, {1.f, 0.82f, 0.2f, 0.35f});
  kit::StylePanel(*glow, 42.f, false);
  // The glow is created after the keys and would cover them; index 0 moves it behind its siblings.
  glow->GetTransform().SetSiblingIndex(0);
  auto* pulse = glow->GetObject().AddComponent<engine::Animation>();
  // Alpha climbs from 0 to 0.6 in the first 0.1 s and is back at 0 by 0.4 s, so the glow leaves
  // nothing behind when the clip ends.
  pulse->AddClip(AlphaClip("KeyCounter", {{0.f, 0.f}, {0.1f, 0.6f}, {0.4f, 0.f}}));
  // Must match the name the clip was added under.
  pulse->clip = "KeyCounter";
  glow->GetObject().SetActive(false);
  screen.keyCounterAnimation = pulse;
}

// The swipe hint: a text on a dark band, and an arrow above it that points and moves the way to
// swipe (one animator state per direction, named after it; the screen gives the arrow its
// direction's icon).
void TutorialHint(ScreenLayout& ui, GameScreen& screen) {
  engine::Image* hint =
      ui.Box("Tutorial", Bottom, {0.f, 480.f}, {900.f, 220.f}, {0.05f, 0.08f, 0.2f, 0.72f});
  kit::StylePanel(*hint);
  screen.tutorialLabel = ui.Label("TutorialText", "", Middle, {0.f, 0.f}, {860.f, 200.f}, 60.f,
                                  TextColor, &hint->GetObject());
  engine::Image* arrow = ui.IconImage("TutorialArrow", icons::ArrowUp, Middle, {0.f, 190.f}, 170.f,
                                      Warm, &hint->GetObject());
  auto* edge = arrow->GetObject().AddComponent<engine::Outline>();
  edge->effectColor = palette::Outline;
  edge->effectDistance = {6.f, 6.f};
  auto* animator = arrow->GetObject().AddComponent<engine::Animator>();
  // Relies on the directions having the values 1 to 8 without a hole; 0 gets no state.
  for (int d = 1; d <= 8; ++d) {
    const auto direction = static_cast<SwipeDirection>(d);
    // The arrow travels this far in all, half before its resting place and half after. For a
    // vector of (0, 1), `way` is (0, 120): x stays at 0 and y runs from 130 to 250 in 0.8 s.
    const glm::vec2 way = SwipeVector(direction) * 120.f;
    engine::AnimationClip clip(std::string(SwipeDirectionName(direction)), 0.8f, true);
    clip.AddTrack("", engine::AnimationClip::Property::PositionX,
                  engine::Curve::Linear(0.f, -way.x * 0.5f, 0.8f, way.x * 0.5f));
    // The track sets the position itself, not an offset, so 190 has to repeat the height the arrow
    // was built at.
    clip.AddTrack("", engine::AnimationClip::Property::PositionY,
                  engine::Curve::Linear(0.f, 190.f - way.y * 0.5f, 0.8f, 190.f + way.y * 0.5f));
    // The state goes by the direction's name, so whoever plays it must get the name from
    // SwipeDirectionName too.
    animator->AddState(std::string(SwipeDirectionName(direction)), std::move(clip));
  }
  screen.tutorialAnimator = animator;
  screen.tutorialArrow = arrow;
  // The text and the arrow are children of the band, so this hides all three.
  hint->GetObject().SetActive(false);
  screen.tutorial = &hint->GetObject();
}

// Confetti over the gift level's title, from both sides.
void GiftConfetti(ScreenLayout& ui, GameScreen& screen) {
  constexpr BurstLook Confetti{40, 0.5f, 500.f, 0.8f, {0.f, -900.f, 0.f}, 1.5f, 16.f, Warm};
  // One burst for each side, the left one first in the list.
  for (float side : {-300.f, 300.f}) {
    engine::SceneObject* burst = ui.Node("Confetti", Top, {side, -160.f}, {10.f, 10.f});
    screen.giftLevelConfetti.emplace_back(AddBurst(*burst, Confetti));
  }
}

// The debug button that wins the level (hidden unless enableTestButton) and the pause button;
// both change sides for the left-handed.
void CornerButtons(ScreenLayout& ui, GameScreen& screen) {
  engine::Button* test = ui.MakeButton(
      "TestButton", "WIN", TopLeft, {110.f, -260.f}, {160.f, 90.f}, Quiet,
      [] {
        if (GameManager* game = GameManager::Instance()) game->Test();
      },
      nullptr, 40.f);
  // Left in the HUD but out of sight; the screen gets the button so it can bring it back.
  test->GetObject().SetActive(false);
  test->GetObject().AddComponent<LeftHandedMirror>();
  screen.testButton = test;
  engine::Button* pauseButton = ui.MakeButton(
      "PauseButton", icons::Pause, TopRight, {-100.f, -260.f}, {120.f, 120.f}, palette::NavyLight,
      [] {
        // Looked up at the click, not at layout time, so the pause screen need not exist yet. If
        // the manager or the screen is absent, nothing happens.
        UIManager* manager = UIManager::Instance();
        if (PauseScreen* pause = manager ? manager->GetScreen<PauseScreen>() : nullptr) {
          pause->Pause();
        }
      },
      nullptr, 56.f);
  pauseButton->GetObject().AddComponent<LeftHandedMirror>();
}

}  // namespace

// The helpers don't depend on each other's widgets, but their order sets what lies on top: the
// corner buttons come last.
void LayoutGame(ScreenLayout& ui, GameScreen& screen) {
  ProgressBar(ui, screen);
  KeyRow(ui, screen);
  engine::Text* time = ui.Label("LevelTime", "", TopRight, {-120.f, -110.f}, {200.f, 80.f}, 56.f);
  time->GetObject().SetActive(false);
  screen.levelTime = time;
  engine::Text* message =
      ui.Label("FloatingMessage", "", Middle, {0.f, 380.f}, {1000.f, 160.f}, 110.f, Warm);
  kit::OverScene(*message);
  message->GetObject().SetActive(false);
  screen.floatingMessageLabel = message;
  TutorialHint(ui, screen);
  GiftConfetti(ui, screen);
  CornerButtons(ui, screen);
}

void LayoutPause(ScreenLayout& ui, PauseScreen& screen) {
  ui.Fill("Background", Backdrop);  // catches the pointer: the HUD beneath takes no clicks
  // Title and buttons go under this object, and the count below stays outside it, so the menu can
  // be hidden while the count is on show.
  engine::SceneObject* menu = ui.Stretched("Menu");
  screen.menu = menu;
  ui.Label("Title", Caption("pause.title"), Top, {0.f, -420.f}, {1000.f, 160.f}, 120.f, TextColor,
           menu);
  screen.resumeButton = ui.MakeButton(
      "ResumeButton", Caption("pause.resume"), Middle, {0.f, 300.f}, WideButton, Accent,
      [&screen] { screen.Resume(); }, menu);
  screen.restartButton = ui.MakeButton(
      "RestartButton", Caption("common.restart"), Middle, {0.f, 100.f}, WideButton, Quiet,
      [&screen] { screen.Restart(); }, menu);
  screen.settingsButton = ui.MakeButton(
      "SettingsButton", Caption("common.settings"), Middle, {0.f, -100.f}, WideButton, Quiet,
      [] { OpenSettings(); }, menu);
  screen.quitButton = ui.MakeButton(
      "QuitButton", Caption("pause.quit"), Middle, {0.f, -300.f}, WideButton, Quiet,
      [&screen] { screen.QuitToMenu(); }, menu);
  // The "3" is just the first text; the label starts hidden and the screen keeps it to change the
  // number.
  engine::Text* count =
      ui.Label("Count", "3", Middle, {0.f, 0.f}, {600.f, 400.f}, 320.f, TextColor);
  count->GetObject().SetActive(false);
  screen.countLabel = count;
}

void LayoutDeath(ScreenLayout& ui, DeathScreen& /*screen*/) {
  // Unlike the pause backdrop, the flash lets the pointer through, so it blocks nothing beneath
  // it.
  ui.Fill("Flash", {0.8f, 0.05f, 0.05f, 0.22f})->raycastTarget = false;
}

void LayoutTestUI(ScreenLayout& ui, TestUI& overlay) {
  // One maker for the three lines, so they share box, size and colour. The steps of 50 between
  // them equal the box height: they touch without overlapping.
  auto line = [&ui](const char* name, float y) {
    return ui.Label(name, "", TopLeft, {330.f, y}, {620.f, 50.f}, 34.f, Warm, nullptr,
                    Align::MiddleLeft);
  };
  overlay.animatorClip = line("AnimatorClip", -330.f);
  overlay.animatorSpeed = line("AnimatorSpeed", -380.f);
  overlay.isRunning = line("IsRunning", -430.f);
}

}  // namespace lightfoot
