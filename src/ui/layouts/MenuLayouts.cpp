#include "ui/layouts/MenuLayouts.h"

#include <functional>
#include <string>
#include <utility>

#include <glm/vec2.hpp>

#include "engine/App.h"
#include "engine/SceneObject.h"
#include "engine/animation/Animation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

#include "ui/CoinsCounter.h"
#include "ui/ConsentScreen.h"
#include "ui/Icons.h"
#include "ui/InitialScreen.h"
#include "ui/RoadmapItem.h"
#include "ui/SettingsScreen.h"
#include "ui/StartScreen.h"
#include "ui/TermsScreen.h"
#include "ui/layouts/ScreenLayout.h"

namespace lightfoot {

namespace {

using engine::Color;
using namespace screenstyle;
using Align = engine::Text::Alignment;

// A rounded bar from 0 to 100 with a fill and a round handle, dragged or moved by keys.
engine::Slider* VolumeSlider(ScreenLayout& ui, const char* name, Caption caption, float y,
                             engine::SceneObject* parent) {
  ui.Label("Caption", std::move(caption), Middle, {0.f, y + 90.f}, {800.f, 80.f}, 56.f, SoftText,
           parent);
  engine::Image* bar = ui.Panel(name, Middle, {0.f, y}, {800.f, 70.f}, Quiet, parent);
  kit::StylePanel(*bar, 35.f, false);
  engine::Image* fill = ui.Fill("Fill", Accent, &bar->GetObject());
  kit::StylePanel(*fill, 35.f, false);
  fill->raycastTarget = false;
  engine::Image* handle =
      ui.Box("Handle", {1.f, 0.5f}, {0.f, 0.f}, {100.f, 100.f}, TextColor, &bar->GetObject());
  kit::StylePanel(*handle, 50.f);
  auto* slider = bar->GetObject().AddComponent<engine::Slider>();
  slider->minValue = 0.f;
  slider->maxValue = 100.f;
  slider->wholeNumbers = true;
  slider->fillRect = fill->GetObject().GetComponent<engine::RectTransform>();
  slider->handleRect = handle->GetObject().GetComponent<engine::RectTransform>();
  slider->SetValueWithoutNotify(100.f);
  return slider;
}

// The road map under the mission's name: the current and the next location at its ends, and
// between them one bar per level of the location, copied from a hidden bar. A bar carries its
// event's icon, and the bar of the level about to be played flashes.
void RoadMap(ScreenLayout& ui, StartScreen& screen, engine::SceneObject& menu) {
  engine::SceneObject* roadMap = ui.Node("RoadMap", Top, {0.f, -480.f}, {1000.f, 140.f}, &menu);
  screen.roadMap = roadMap;
  // The locations' emblems in circles, in their accents (the screen fills them in).
  screen.currentLocation = ui.Badge("CurrentLocation", icons::Building, {0.f, 0.5f}, {60.f, 0.f},
                                    110.f, palette::Navy, Accent, roadMap);
  screen.nextLocation = ui.Badge("NextLocation", icons::Building, {1.f, 0.5f}, {-60.f, 0.f}, 110.f,
                                 palette::Navy, Quiet, roadMap);
  // The bars at twice their size, so the heights the screen gives them (20 and 30) read on a
  // phone; room for a location of 20 levels between the emblems.
  engine::SceneObject* bars = ui.Node("Bars", Middle, {0.f, 0.f}, {370.f, 30.f}, roadMap);
  bars->GetTransform().localScale = {2.f, 2.f, 1.f};
  engine::SceneObject* content = ui.Node("Content", Middle, {0.f, 0.f}, {370.f, 30.f}, bars);
  screen.roadmapContent = content;
  screen.roadmapSpacing = 20.f;
  // A rounded bar, an event's icon under it.
  engine::Image* bar = ui.Panel("RoadmapItem", Middle, {0.f, 0.f}, {15.f, 20.f}, Quiet, content);
  kit::StylePanel(*bar, 12.f, false);  // corners and outlines are not scaled
  engine::Image* icon = ui.IconImage("EventIcon", icons::Gift, Bottom, {0.f, -14.f}, 19.f,
                                     TextColor, &bar->GetObject());
  auto* outline = icon->GetObject().AddComponent<engine::Outline>();
  outline->effectColor = palette::Outline;
  outline->effectDistance = {3.f, 3.f};
  auto* flashing = bar->GetObject().AddComponent<engine::Animation>();
  flashing->AddClip(AlphaClip("Flashing", {{0.f, 1.f}, {0.4f, 0.45f}, {0.8f, 1.f}}, true));
  flashing->clip = "Flashing";
  auto* item = bar->GetObject().AddComponent<RoadmapItem>();
  item->image = bar;
  item->rectTransform = bar->GetObject().GetComponent<engine::RectTransform>();
  item->eventImage = icon;
  item->flashing = flashing;
  bar->GetObject().SetActive(false);
  screen.roadmapItem = item;
  // By LevelEvent: None, Camera, Flamer, Poison, Skin, Gift.
  screen.levelEventIcons = {{""},           {icons::Camera}, {icons::Flame}, {icons::Poison},
                            {icons::Skins}, {icons::Gift}};
}

// The corner buttons: the settings (which open a small panel with the sound switch and the way
// to the full settings) and the skins with a badge when something new is there.
void StartButtons(ScreenLayout& ui, StartScreen& screen, engine::SceneObject& menu) {
  constexpr glm::vec2 Small{300.f, 110.f};
  constexpr float CornerCaption = 44.f;
  ui.MakeButton(
      "SettingsButton", Caption("common.settings").After(icons::Settings), BottomLeft,
      {190.f, 110.f}, Small, Quiet, [&screen] { screen.ShowSettings(!screen.IsSettingsShown()); },
      &menu, CornerCaption);
  engine::SceneObject* panel =
      ui.Node("Settings", BottomLeft, {190.f, 260.f}, {300.f, 130.f}, &menu);
  screen.soundButton = ui.MakeButton(
      "SoundButton", Caption("start.sound"), Middle, {0.f, 0.f}, Small, Accent,
      [&screen] { screen.ToggleSound(); }, panel, CornerCaption);
  ui.MakeButton(
      "MoreSettingsButton", Caption("start.more"), Middle, {0.f, 130.f}, Small, Quiet,
      [] { OpenSettings(); }, panel, CornerCaption);
  engine::Button* skins = ui.MakeButton(
      "SkinsButton", Caption("start.skins").After(icons::Skins), BottomRight, {-190.f, 110.f},
      Small, Secondary, [] {}, &menu, CornerCaption);
  screen.skinsButton = skins;
  engine::Image* badge =
      ui.Panel("Badge", TopRight, {-10.f, -10.f}, {40.f, 40.f}, Danger, &skins->GetObject());
  kit::StylePanel(*badge, 20.f, false);
  screen.skinsNotificationIcon = badge;
}

// The list of the game's languages, a page of the settings in place of the others, each
// language named in its own words (the screen writes the names and ticks the one in use); the
// way back returns to the settings.
void LanguageList(ScreenLayout& ui, SettingsScreen& screen) {
  engine::SceneObject* list = ui.Stretched("Languages");
  ui.Label("Title", Caption("settings.language_title"), Top, {0.f, -200.f}, {1000.f, 150.f}, 110.f,
           TextColor, list);
  for (size_t i = 0; i < SettingsScreen::LanguageCount; ++i) {
    const float y = 400.f - 140.f * static_cast<float>(i);
    screen.languageButtons.emplace_back(ui.MakeButton(
        "LanguageChoice", "", Middle, {0.f, y}, {760.f, 120.f}, Quiet,
        [&screen, i] { screen.ChooseLanguage(i); }, list, 52.f));
  }
  ui.MakeButton(
      "BackButton", Caption("common.back"), Bottom, {0.f, 200.f}, WideButton, Accent,
      [&screen] { screen.ShowLanguages(false); }, list);
  list->SetActive(false);
  screen.languagePanel = list;
}

}  // namespace

void LayoutTerms(ScreenLayout& ui, TermsScreen& screen) {
  ui.Fill("Background", Backdrop);
  ui.Label("Title", Caption("terms.title"), Top, {0.f, -420.f}, {1000.f, 120.f}, 96.f);
  ui.Label("Body", Caption("terms.body"), Middle, {0.f, 260.f}, {880.f, 360.f}, 56.f, SoftText);
  ui.TextButton("TermsLink", Caption("terms.terms_link"), Middle, {0.f, 20.f}, {600.f, 90.f},
                [&screen] { screen.ShowTerms(); });
  ui.TextButton("PrivacyLink", Caption("terms.privacy_link"), Middle, {0.f, -90.f}, {600.f, 90.f},
                [&screen] { screen.ShowPrivacyPolicy(); });
  ui.MakeButton("AcceptButton", Caption("terms.accept"), Bottom, {0.f, 360.f}, WideButton, Accent,
                [&screen] { screen.Accept(); });
}

void LayoutConsent(ScreenLayout& ui, ConsentScreen& screen) {
  ui.Fill("Background", Backdrop);
  ui.Label("Title", Caption("consent.title"), Top, {0.f, -420.f}, {1000.f, 120.f}, 96.f);
  ui.Label("Body", Caption("consent.body"), Middle, {0.f, 200.f}, {880.f, 400.f}, 56.f, SoftText);
  ui.MakeButton("YesButton", Caption("consent.yes"), Bottom, {0.f, 540.f}, WideButton, Accent,
                [&screen] { screen.Accept(true); });
  ui.MakeButton("NoButton", Caption("consent.no"), Bottom, {0.f, 340.f}, WideButton, Quiet,
                [&screen] { screen.Accept(false); });
}

void LayoutInitial(ScreenLayout& ui, InitialScreen& screen) {
  ui.Fill("Background", Dim);
  engine::SceneObject* menu = ui.Stretched("Menu");
  ui.Label("Title", "LIGHTFOOT", Top, {0.f, -460.f}, {1000.f, 180.f}, 150.f, Warm, menu);
  ui.Label("Tagline", Caption("initial.tagline"), Top, {0.f, -620.f}, {900.f, 160.f}, 56.f,
           SoftText, menu);
  engine::SceneObject* howTo = ui.Stretched("Tutorial");
  ui.Label("Title", Caption("initial.how_to_play"), Top, {0.f, -380.f}, {1000.f, 140.f}, 100.f,
           Warm, howTo);
  // The controls of the device in hand: a phone's finger, or a desktop's keys.
  ui.Label("Steps",
           Caption(engine::App::IsTouchFirst() ? "initial.steps_touch" : "initial.steps_keys"),
           Middle, {0.f, 120.f}, {900.f, 800.f}, 54.f, TextColor, howTo);
  howTo->SetActive(false);
  screen.menu = menu;
  screen.tutorial = howTo;
  ui.MakeButton("PlayButton", Caption("initial.play"), Bottom, {0.f, 300.f}, WideButton, Accent,
                [&screen] { screen.Play(); });
}

void LayoutStart(ScreenLayout& ui, StartScreen& screen) {
  engine::SceneObject* menu = ui.Stretched("Menu");
  screen.menu = menu;
  // Tapping anywhere that is not another button starts the level.
  engine::Button* tap = ui.MakeButton(
      "TapToPlay", "", Middle, {0.f, -200.f}, {1080.f, 1200.f}, Color::Clear(),
      [&screen] { screen.Play(); }, menu);
  screen.tapToPlay = &tap->GetObject();
  // Above the settings' and skins' buttons and the settings panel that opens over them.
  kit::OverScene(*ui.Label("Prompt", Caption("start.tap_to_play"), Bottom, {0.f, 600.f},
                           {900.f, 120.f}, 80.f, TextColor, &tap->GetObject()));
  // The top bar runs the whole width of any canvas.
  engine::Image* topBar = ui.Fill("TopBar", Dim, menu);
  topBar->raycastTarget = false;
  if (auto* rect = topBar->GetObject().GetComponent<engine::RectTransform>()) {
    rect->anchorMin = {0.f, 1.f};
    rect->pivot = {0.5f, 1.f};
    rect->sizeDelta = {0.f, 180.f};
  }
  screen.locationName = ui.Label("Location", "", TopLeft, {280.f, -90.f}, {480.f, 100.f}, 56.f,
                                 SoftText, menu, Align::MiddleLeft);
  ui.Icon("Coin", icons::Coin, TopRight, {-330.f, -90.f}, 60.f, Warm, menu);
  screen.money = MakeCoinsCounter(*ui.Label("Money", "0", TopRight, {-170.f, -90.f}, {240.f, 100.f},
                                            64.f, Warm, menu, Align::MiddleLeft));
  screen.level = ui.Label("Mission", Caption("start.mission", 1), Top, {0.f, -330.f},
                          {1000.f, 150.f}, 120.f, TextColor, menu);
  kit::OverScene(*screen.level.Get());
  RoadMap(ui, screen, *menu);
  screen.giftLevelTitle = &ui.Label("GiftLevelTitle", Caption("common.gift_level"), Top,
                                    {0.f, -330.f}, {1000.f, 150.f}, 120.f, Warm, menu)
                               ->GetObject();
  StartButtons(ui, screen, *menu);
}

void LayoutSettings(ScreenLayout& ui, SettingsScreen& screen) {
  ui.Fill("Background", Backdrop);
  // The settings' own page; the list of languages takes its place while it shows.
  engine::SceneObject* page = ui.Stretched("Page");
  screen.settingsPage = page;
  ui.Label("Title", Caption("common.settings"), Top, {0.f, -200.f}, {1000.f, 150.f}, 110.f,
           TextColor, page);
  screen.musicSlider = VolumeSlider(
      ui, "MusicSlider", Caption("settings.music_volume").After(icons::Music), 560.f, page);
  screen.effectsSlider = VolumeSlider(
      ui, "EffectsSlider", Caption("settings.effects_volume").After(icons::Sound), 330.f, page);
  // Each switch is a button whose caption the screen writes with the switch's state.
  static constexpr glm::vec2 Switch{760.f, 100.f};
  const auto toggle = [&ui, page](const char* name, float y, std::function<void()> onClick) {
    return CaptionOf(
        ui.MakeButton(name, "", Middle, {0.f, y}, Switch, Quiet, std::move(onClick), page, 52.f));
  };
  // Eight rows 120 apart, from the language down to the reset, between the effects slider and
  // the back button.
  screen.languageLabel = toggle("LanguageButton", 220.f, [&screen] { screen.ShowLanguages(true); });
  screen.shakeLabel = toggle("ShakeButton", 100.f, [&screen] { screen.ToggleShake(); });
  screen.reducedMotionLabel =
      toggle("ReducedMotionButton", -20.f, [&screen] { screen.ToggleReducedMotion(); });
  screen.contrastLabel =
      toggle("ContrastButton", -140.f, [&screen] { screen.ToggleHighContrast(); });
  screen.leftHandedLabel =
      toggle("LeftHandedButton", -260.f, [&screen] { screen.ToggleLeftHanded(); });
  screen.fullscreenLabel =
      toggle("FullscreenButton", -380.f, [&screen] { screen.ToggleFullscreen(); });
  // Shown only where the device can vibrate (the screen hides it elsewhere).
  screen.vibrationLabel =
      toggle("VibrationButton", -500.f, [&screen] { screen.ToggleVibration(); });
  screen.resetButton = ui.MakeButton(
      "ResetButton", Caption("settings.reset_progress"), Middle, {0.f, -620.f}, Switch, Danger,
      [&screen] { screen.AskReset(); }, page, 52.f);
  ui.MakeButton(
      "BackButton", Caption("common.back"), Bottom, {0.f, 200.f}, WideButton, Accent,
      [&screen] { screen.Back(); }, page);
  LanguageList(ui, screen);
  // The questions of a reset, over the rest (which they shield from the pointer).
  engine::SceneObject* confirm = ui.Stretched("Confirm");
  ui.Fill("Shade", Dim, confirm);
  ui.Card("Box", Middle, {0.f, 0.f}, {940.f, 700.f}, Backdrop, confirm);
  screen.confirmLabel =
      ui.Label("Question", "", Middle, {0.f, 150.f}, {860.f, 300.f}, 56.f, TextColor, confirm);
  ui.MakeButton(
      "ConfirmResetButton", Caption("settings.reset"), Middle, {-210.f, -200.f}, {380.f, 130.f},
      Danger, [&screen] { screen.AskReset(); }, confirm, 56.f);
  ui.MakeButton(
      "CancelButton", Caption("settings.cancel"), Middle, {210.f, -200.f}, {380.f, 130.f}, Quiet,
      [&screen] { screen.CancelReset(); }, confirm, 56.f);
  confirm->SetActive(false);
  screen.confirmPanel = confirm;
}

}  // namespace lightfoot
