/*
 * Builds the widgets of the mode screens and hands each screen the ones it changes later. Fixed
 * captions are built and let go, while texts made with "" are stored in the screen's fields, since
 * the screen has to fill them. Button callbacks hold no game logic: they call back into a screen,
 * which they capture by reference and which must therefore outlive its buttons. The Add functions
 * extend screens that are laid out elsewhere, so they lean on what those screens already hold,
 * such as a menu object or an opening hook.
 */
#include "ui/layouts/ModeLayouts.h"

#include <string>

#include <glm/vec2.hpp>

#include "engine/Handle.h"
#include "engine/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include "ui/ChallengeScreen.h"
#include "ui/GameScreen.h"
#include "ui/Icons.h"
#include "ui/Kit.h"
#include "ui/LevelCompleteScreen.h"
#include "ui/LevelsScreen.h"
#include "ui/LocalizedText.h"
#include "ui/ModePieces.h"
#include "ui/ModesScreen.h"
#include "ui/RecordsScreen.h"
#include "ui/RunResultScreen.h"
#include "ui/StarsRow.h"
#include "ui/StartScreen.h"
#include "ui/UIManager.h"
#include "ui/layouts/ScreenLayout.h"

namespace lightfoot {

namespace {

using engine::Color;
using namespace screenstyle;
using Align = engine::Text::Alignment;

// Made to stand in pairs: at x = -230 and 230 two of them leave 460 - 420 = 40 between them, and
// at -240 and 240 they leave 60.
constexpr glm::vec2 HalfButton{420.f, 140.f};

// Returns the label so that a screen whose title changes can keep it, as the level list and the
// run result do; the others ignore the result.
engine::Text* Title(ScreenLayout& ui, const Shown& text, float y = -220.f) {
  engine::Text* title = ui.Label("Title", text, Top, {0.f, y}, {1000.f, 140.f}, 96.f, Warm);
  title->face = engine::Text::Face::Display;
  return title;
}

// A row of three stars under `parent`, `gap` apart, in glyphs of `size`; with sparks when
// `sparks` (the landing of the level complete and result screens).
StarsRow* MakeStars(ScreenLayout& ui, engine::SceneObject& parent, float size, float gap,
                    bool sparks) {
  // The row component lives on `parent` itself, so the caller places, moves or hides the stars
  // through that one object.
  auto* row = parent.AddComponent<StarsRow>();
  // The middle star stays at the centre: a gap of 170 gives x = -170, 0 and 170. The list is
  // filled in the same order, left to right.
  for (int i = 0; i < 3; ++i) {
    // The box is 1.2 times the glyph, so the gap must be larger than that to keep the stars apart:
    // 120 needs 144 and gets 170, 44 needs 52.8 and gets 56.
    engine::Text* star =
        ui.Label("Star", icons::StarEmpty, Middle, {gap * static_cast<float>(i - 1), 0.f},
                 {size * 1.2f, size * 1.2f}, size, TextColor, &parent);
    star->face = engine::Text::Face::Display;
    row->stars.emplace_back(star);
  }
  // Without sparks the row's field is left as it was, so a user of the row can't count on having
  // an effect there.
  if (sparks) {
    engine::SceneObject* burst = ui.Node("Sparks", Middle, {0.f, 0.f}, {10.f, 10.f}, &parent);
    engine::ParticleEffect* effect =
        AddBurst(*burst, {24, 0.15f, 700.f, 0.9f, {0.f, -1400.f, 0.f}, 0.6f, 18.f, Warm});
    effect->maxParticles = 24;
    row->sparks = effect;
  }
  return row;
}

// A caption and its value on one line of the record.
engine::Text* RecordLine(ScreenLayout& ui, const char* key, float y) {
  // The two boxes meet without overlapping: their centres are 480 apart, which is half of 560 plus
  // half of 400. Widen one and the other must shrink or move.
  ui.Label("Caption", Caption(key), Middle, {-200.f, y}, {560.f, 90.f}, 48.f, SoftText, nullptr,
           Align::MiddleLeft);
  engine::Text* value = ui.Label("Value", "", Middle, {280.f, y}, {400.f, 90.f}, 56.f, TextColor,
                                 nullptr, Align::MiddleRight);
  value->face = engine::Text::Face::Display;
  // Digits of equal width keep the values even from line to line.
  value->tabularFigures = true;
  value->minFontSize = 32.f;
  return value;
}

// `index` is the cell's place in the grid, counted from 0, and is captured by value because the
// loop that passes it moves on. Which level it means is up to the screen's Pick.
void LevelCell(ScreenLayout& ui, LevelsScreen& screen, int index, glm::vec2 at) {
  engine::Button* cell = ui.MakeButton(
      "LevelCell", "", Middle, at, {200.f, 220.f}, Surface,
      [&screen, index] { screen.Pick(index); }, nullptr, 40.f);
  engine::SceneObject& object = cell->GetObject();
  engine::Text* number =
      ui.Label("Number", "", Top, {0.f, -70.f}, {180.f, 100.f}, 72.f, TextColor, &object);
  number->face = engine::Text::Face::Display;
  // The lock and the stars share one spot at the bottom of the cell and both are built active, so
  // the screen has to choose which of them shows.
  engine::Text* lock = ui.Icon("Lock", icons::Lock, Bottom, {0.f, 50.f}, 48.f, SoftText, &object);
  engine::SceneObject* stars = ui.Node("Stars", Bottom, {0.f, 50.f}, {180.f, 60.f}, &object);
  // The four lists grow together, one entry per cell, so the same position in each belongs to the
  // same cell. Cells must be made in index order for that position to equal the index given to
  // Pick.
  screen.cellButtons.emplace_back(cell);
  screen.cellNumbers.emplace_back(number);
  screen.cellLocks.emplace_back(lock);
  screen.cellStars.emplace_back(MakeStars(ui, *stars, 44.f, 56.f, false));
}

}  // namespace

void LayoutModes(ScreenLayout& ui, ModesScreen& screen) {
  // Comes first so that what is built after it lies on top.
  ui.Fill("Background", Backdrop);
  Title(ui, Caption("modes.title"));

  engine::Image* endless = ui.Card("Endless", Middle, {0.f, 470.f}, {960.f, 340.f}, Surface);
  // The card is only a ground for its texts and buttons; it takes no pointer hits of its own.
  endless->raycastTarget = false;
  ui.Label("Caption", Caption("modes.endless"), Top, {0.f, -55.f}, {900.f, 80.f}, 64.f, TextColor,
           &endless->GetObject());
  screen.endlessBest = ui.Label("Best", "", Middle, {0.f, 20.f}, {900.f, 70.f}, 48.f, SoftText,
                                &endless->GetObject());
  screen.newRunButton = ui.MakeButton(
      "NewRunButton", Caption("modes.new_run"), Bottom, {-230.f, 90.f}, HalfButton, Accent,
      [&screen] { screen.NewRun(); }, &endless->GetObject(), 56.f);
  // Kept, like the new run button, so the screen can change the pair after the layout; the daily,
  // levels and records buttons below stay as built.
  screen.raceBestButton = ui.MakeButton(
      "RaceBestButton", Caption("modes.race_best"), Bottom, {230.f, 90.f}, HalfButton, Secondary,
      [&screen] { screen.RaceBest(); }, &endless->GetObject(), 48.f);

  engine::Image* daily = ui.Card("Daily", Middle, {0.f, 80.f}, {960.f, 340.f}, Surface);
  daily->raycastTarget = false;
  ui.Label("Caption", Caption("modes.daily"), Top, {0.f, -55.f}, {900.f, 80.f}, 64.f, TextColor,
           &daily->GetObject());
  screen.dailyStatus = ui.Label("Status", "", Middle, {0.f, 20.f}, {900.f, 70.f}, 48.f, SoftText,
                                &daily->GetObject());
  ui.MakeButton(
      "DailyButton", Caption("modes.play_daily"), Bottom, {0.f, 90.f}, {720.f, 140.f}, Accent,
      [&screen] { screen.Daily(); }, &daily->GetObject(), 56.f);

  ui.MakeButton("LevelsButton", Caption("modes.levels"), Middle, {-240.f, -250.f}, HalfButton,
                Secondary, [&screen] { screen.Levels(); });
  // Shares x = -240 with the levels button, which puts the total right under it.
  screen.starsTotal = ui.Label("Stars", "", Middle, {-240.f, -370.f}, {420.f, 70.f}, 48.f, Warm);
  ui.MakeButton("RecordsButton", Caption("modes.record"), Middle, {240.f, -250.f}, HalfButton,
                Secondary, [&screen] { screen.Records(); });
  ui.MakeButton("BackButton", Caption("common.back"), Bottom, {0.f, 200.f}, WideButton, Quiet,
                [&screen] { screen.Back(); });
}

// Builds one fixed grid of cells rather than one per level. The arrows and the title belong to the
// screen, which can refill the same cells when the player moves on.
void LayoutLevels(ScreenLayout& ui, LevelsScreen& screen) {
  ui.Fill("Background", Backdrop);
  screen.locationTitle = Title(ui, "");
  screen.starsTotal = ui.Label("Stars", "", Top, {0.f, -340.f}, {900.f, 80.f}, 56.f, Warm);
  // Both arrows sit at y = -220, the default height of Title, so the three read as one line; move
  // them together.
  screen.previousButton = ui.MakeButton(
      "PreviousButton", icons::ArrowLeft, Top, {-420.f, -220.f}, {140.f, 140.f}, Quiet,
      [&screen] { screen.Previous(); }, nullptr, 72.f);
  screen.nextButton = ui.MakeButton(
      "NextButton", icons::ArrowRight, Top, {420.f, -220.f}, {140.f, 140.f}, Quiet,
      [&screen] { screen.Next(); }, nullptr, 72.f);
  // Twenty cells in all. Changing either number changes how many entries the screen finds in its
  // cell lists.
  constexpr int Columns = 4;
  constexpr int Rows = 5;
  for (int row = 0; row < Rows; ++row) {
    for (int column = 0; column < Columns; ++column) {
      // Columns fall at x = -336, -112, 112 and 336, centred on the screen, and rows go down from
      // 450 to -550. Cells of 200 x 220 leave gaps of 24 and 30. Row 1, column 2 is at (112, 200).
      const glm::vec2 at{-336.f + 224.f * static_cast<float>(column),
                         450.f - 250.f * static_cast<float>(row)};
      // Numbers the cells along each row first: row 1, column 2 is 1 * 4 + 2 = 6, and the last
      // cell is 19.
      LevelCell(ui, screen, row * Columns + column, at);
    }
  }
  ui.MakeButton("BackButton", Caption("common.back"), Bottom, {0.f, 170.f}, WideButton, Quiet,
                [&screen] { screen.Back(); });
}

void LayoutRecords(ScreenLayout& ui, RecordsScreen& screen) {
  ui.Fill("Background", Backdrop);
  Title(ui, Caption("records.title"));
  // Lines are 130 apart; the jump from 170 to -170 leaves room for the week's two rows between
  // them.
  screen.levels = RecordLine(ui, "records.levels", 560.f);
  screen.stars = RecordLine(ui, "records.stars", 430.f);
  screen.endless = RecordLine(ui, "records.endless", 300.f);
  screen.streak = RecordLine(ui, "records.streak", 170.f);
  // The week of the daily challenge: the day of the month over a mark.
  for (int i = 0; i < 7; ++i) {
    // Seven columns centred on 0, from -390 to 390; boxes 110 wide leave 20 between days.
    const float x = -390.f + 130.f * static_cast<float>(i);
    engine::Text* day = ui.Label("Day", "", Middle, {x, 50.f}, {110.f, 60.f}, 40.f, SoftText);
    // The cross is only the starting glyph; the label is kept so the screen can set the mark for
    // each day.
    engine::Text* mark =
        ui.Label("Mark", icons::Cross, Middle, {x, -30.f}, {110.f, 80.f}, 64.f, SoftText);
    // Day and mark of one column share a position in the two lists, left to right.
    screen.weekDays.emplace_back(day);
    screen.weekMarks.emplace_back(mark);
  }
  screen.coins = RecordLine(ui, "records.coins", -170.f);
  screen.timePlayed = RecordLine(ui, "records.time", -300.f);
  ui.MakeButton("BackButton", Caption("common.back"), Bottom, {0.f, 200.f}, WideButton, Quiet,
                [&screen] { screen.Back(); });
}

// Builds the widgets for every kind of ending at once. The screen picks among them afterwards,
// which is why nearly all of them are stored.
void LayoutRunResult(ScreenLayout& ui, RunResultScreen& screen) {
  ui.Fill("Background", Backdrop);
  screen.title = Title(ui, "", -240.f);
  screen.headline = ui.Label("Headline", "", Top, {0.f, -420.f}, {1000.f, 150.f}, 120.f, TextColor);
  screen.headline->face = engine::Text::Face::Display;
  screen.headline->tabularFigures = true;
  // Lets a long headline go down from 120 to 64 rather than outgrow its box.
  screen.headline->minFontSize = 64.f;
  engine::SceneObject* stars = ui.Node("Stars", Top, {0.f, -600.f}, {600.f, 160.f});
  screen.stars = MakeStars(ui, *stars, 120.f, 170.f, true);
  screen.detail = ui.Label("Detail", "", Middle, {0.f, 240.f}, {940.f, 200.f}, 52.f, SoftText);
  screen.detail->minFontSize = 32.f;
  screen.coins = ui.Label("Coins", "", Middle, {0.f, 90.f}, {600.f, 100.f}, 72.f, Warm);
  screen.coins->face = engine::Text::Face::Display;

  // The caption, code and link hang under one object, so the screen can hide the whole block
  // through codeGroup.
  engine::SceneObject* code = ui.Node("ChallengeCode", Middle, {0.f, -110.f}, {960.f, 260.f});
  screen.codeGroup = code;
  ui.Label("Caption", Caption("run_result.code_caption"), Top, {0.f, -30.f}, {940.f, 60.f}, 40.f,
           SoftText, code);
  screen.code = ui.Label("Code", "", Middle, {0.f, 0.f}, {940.f, 90.f}, 60.f, TextColor, code);
  screen.code->face = engine::Text::Face::Display;
  screen.code->minFontSize = 32.f;
  screen.link = ui.Label("Link", "", Bottom, {0.f, 30.f}, {940.f, 60.f}, 32.f, SoftText, code);
  screen.link->minFontSize = 28.f;

  screen.continueButton =
      ui.MakeButton("ContinueButton", Caption("common.continue").After(icons::Video), Bottom,
                    {0.f, 700.f}, WideButton, AdColor, [&screen] { screen.ContinueForAd(); });
  screen.againButton =
      ui.MakeButton("AgainButton", Caption("run_result.again"), Bottom, {0.f, 530.f}, WideButton,
                    Accent, [&screen] { screen.Again(); });
  // Takes the same place as the levels button below, y = 370. Both are built active, so the screen
  // must leave at most one of them showing or they cover each other.
  screen.newRunButton =
      ui.MakeButton("NewRunButton", Caption("modes.new_run"), Bottom, {0.f, 370.f}, WideButton,
                    Secondary, [&screen] { screen.NewRun(); });
  screen.levelsButton = ui.MakeButton("LevelsButton", Caption("modes.levels"), Bottom, {0.f, 370.f},
                                      WideButton, Secondary, [&screen] { screen.Levels(); });
  screen.menuButton = ui.TextButton("BackButton", Caption("run_result.menu"), Bottom, {0.f, 220.f},
                                    LinkButton, [&screen] { screen.Menu(); });
}

void LayoutChallenge(ScreenLayout& ui, ChallengeScreen& screen) {
  ui.Fill("Background", Backdrop);
  Title(ui, Caption("challenge.title"), -300.f);
  ui.Label("Body", Caption("challenge.body"), Middle, {0.f, 420.f}, {900.f, 200.f}, 56.f, SoftText);
  // The score and the run's name start empty and belong to the challenge being shown; the screen
  // fills them.
  screen.scoreToBeat = ui.Label("Score", "", Middle, {0.f, 200.f}, {900.f, 180.f}, 140.f, Warm);
  screen.scoreToBeat->face = engine::Text::Face::Display;
  screen.runName = ui.Label("Run", "", Middle, {0.f, 40.f}, {900.f, 80.f}, 48.f, SoftText);
  ui.MakeButton("PlayButton", Caption("challenge.play"), Bottom, {0.f, 520.f}, WideButton, Accent,
                [&screen] { screen.Play(); });
  ui.TextButton("BackButton", Caption("common.back"), Bottom, {0.f, 360.f}, LinkButton,
                [&screen] { screen.Back(); });
}

// Needs screen.menu to be set beforehand: with no menu the button and the stars go under the root
// and no longer show and hide with the menu.
void AddModesEntry(ScreenLayout& ui, StartScreen& screen) {
  // Beside the corner buttons: the modes menu (the start screen shows once the tutorial is
  // done, which opens the modes).
  engine::SceneObject* menu = screen.menu.Get() ? screen.menu.Get() : &ui.Root();
  // The callback captures nothing and looks the manager up at each click; without one the click
  // does nothing.
  ui.MakeButton(
      "ModesButton", Caption("start.more_modes"), Bottom, {0.f, 110.f}, {360.f, 110.f}, Secondary,
      [] {
        if (UIManager* manager = UIManager::Instance()) manager->ShowScreen<ModesScreen>();
      },
      menu, 44.f);
  auto* stars = menu->AddComponent<RoadmapStars>();
  stars->screen = &screen;
}

void AddLevelStars(ScreenLayout& ui, LevelCompleteScreen& screen) {
  engine::SceneObject* row = ui.Node("LevelStars", Top, {0.f, -180.f}, {520.f, 140.f});
  // Built with sparks, and larger than in the level list, since these stars land one after another
  // in view.
  StarsRow* stars = MakeStars(ui, *row, 110.f, 160.f, true);
  auto* shows = row->AddComponent<LevelStars>();
  shows->row = stars;
  // After the screen's own opening, keeping a hook the scene may have set before.
  engine::Handle<LevelStars> handle(shows);
  // The capture copies the old hook before the new one replaces it, so `before` is not this same
  // function. The handle gives null once the component is gone, and the stars are then skipped.
  // Assigning OnOpen later without chaining it the same way would lose the stars.
  screen.OnOpen = [handle, before = screen.OnOpen] {
    if (before) before();
    if (LevelStars* live = handle.Get()) live->Show();
  };
}

void AddEndlessHud(ScreenLayout& ui, GameScreen& screen) {
  (void)screen;
  engine::SceneObject* panel = ui.Node("EndlessHud", Top, {0.f, -170.f}, {800.f, 280.f});
  // Sits on the root and not on the panel, so switching the panel off doesn't switch this
  // component off with it.
  auto* hud = ui.Root().AddComponent<EndlessHud>();
  hud->panel = panel;
  hud->score = ui.Label("Score", "0", Top, {0.f, -65.f}, {800.f, 130.f}, 120.f, TextColor, panel);
  hud->score->face = engine::Text::Face::Display;
  hud->score->tabularFigures = true;
  hud->combo = ui.Label("Combo", "", Top, {0.f, -170.f}, {800.f, 70.f}, 56.f, Warm, panel);
  hud->combo->face = engine::Text::Face::Display;
  hud->target = ui.Label("Target", "", Top, {0.f, -240.f}, {800.f, 60.f}, 40.f, SoftText, panel);
  // Over the corridor: an outline and a shadow keep them readable on any floor.
  for (engine::Text* text : {hud->score.Get(), hud->combo.Get(), hud->target.Get()}) {
    kit::OverScene(*text);
  }
  // Hides the three texts together; they stay unseen until the panel is switched on.
  panel->SetActive(false);
}

}  // namespace lightfoot
