/*
 * Builds the widget trees of the screens that follow a level and ties them to their screen
 * objects. Each layout function creates its nodes through the ScreenLayout, stores the ones its
 * screen will change in that screen's fields, and gives the buttons lambdas that call back into
 * the screen. Amounts and names start as placeholders, and the choice between widgets that share a
 * spot is left to the screen. The lambdas hold the screen by reference, so it must outlive the
 * buttons. Positions are offsets of a widget's centre from an anchor on its parent, with y growing
 * upwards.
 */
#include "ui/layouts/LevelEndLayouts.h"

#include <string>

#include <glm/vec2.hpp>

#include "engine/Handle.h"
#include "engine/SceneObject.h"
#include "engine/animation/Animation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Shape.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

#include "ui/ClueRenderer.h"
#include "ui/ClueWordLetter.h"
#include "ui/CoinFlight.h"
#include "ui/CoinsCounter.h"
#include "ui/CompleteStoryScreen.h"
#include "ui/Icons.h"
#include "ui/LevelCompleteScreen.h"
#include "ui/LevelFailedScreen.h"
#include "ui/NextLocationScreen.h"
#include "ui/SilhouetteFill.h"
#include "ui/layouts/ScreenLayout.h"

namespace lightfoot {

namespace {

using engine::Color;
using namespace screenstyle;
using Align = engine::Text::Alignment;
using Property = engine::AnimationClip::Property;

// A hidden letter cell: a cream tile with a lip and a deep-blue letter; an outline rings the
// letter just collected.
engine::SceneObject* LetterCell(ScreenLayout& ui, engine::SceneObject& parent) {
  engine::SceneObject* cell =
      ui.Node("ClueWordLetter", {0.5f, 0.5f}, {0.f, 0.f}, {96.f, 110.f}, &parent);
  engine::Image* background = cell->AddComponent<engine::Image>();
  background->color = palette::ClueTile;
  background->raycastTarget = false;
  auto* tile = cell->AddComponent<engine::Shape>();
  tile->cornerRadius = 20.f;
  tile->gradient = 0.06f;
  tile->lip = 6.f;
  // Derived from the tile's colour, so a change of ClueTile carries the lip along with it.
  tile->lipColor = palette::Shaded(palette::ClueTile, -0.3f);
  engine::Outline* outline = cell->AddComponent<engine::Outline>();
  outline->effectColor = TextColor;
  outline->effectDistance = {6.f, 6.f};
  // The ring starts off, so a cell shows it only once it is switched on for the letter just
  // collected.
  outline->SetEnabled(false);
  engine::Text* symbol = ui.Stretched("Symbol", cell)->AddComponent<engine::Text>();
  symbol->fontSize = 72.f;
  symbol->color = palette::ClueGlyph;
  symbol->face = engine::Text::Face::Display;
  // The component gets direct pointers to the cell's own parts, so renaming "Symbol" does not
  // disturb this wiring.
  ClueWordLetter* letter = cell->AddComponent<ClueWordLetter>();
  letter->background = background;
  letter->outline = outline;
  letter->symbol = symbol;
  // The cell is a template for copies and must not appear itself. A copy has to be active before
  // it can be seen.
  cell->SetActive(false);
  return cell;
}

// A clue model template for ClueRenderer, kept hidden under the screen: the whole seal's pulse
// on its root, its four puzzle pieces under the first child, each popping in with
// "ClueCombined".
engine::SceneObject* ClueModelTemplate(ScreenLayout& ui) {
  engine::SceneObject* root = ui.Node("ClueTemplate", Middle, {0.f, 0.f}, {150.f, 150.f});
  auto* whole = root->AddComponent<engine::Animation>();
  // The pulse starts and ends at scale 1, so the seal is back at its resting size when the clip is
  // over.
  whole->AddClip(ScaleClip("CluePulse", {{0.f, 1.f}, {0.3f, 1.15f}, {0.6f, 1.f}}));
  whole->clip = "CluePulse";
  engine::SceneObject* pieces = ui.Stretched("Pieces", root);
  // Listed in the order the loop places the pieces: top left, top right, bottom left, bottom
  // right. Equal colours therefore meet on the diagonals.
  const Color colors[] = {Warm, Accent, Accent, Warm};
  for (int i = 0; i < 4; ++i) {
    // Even indices go left and the first two go up, so piece 2 lands at (-36, -36). With a size of
    // 78 a piece reaches 36 + 39 = 75 from the centre, which is exactly the edge of the 150-unit
    // root, and neighbours overlap by 6 units in the middle.
    const glm::vec2 at{i % 2 == 0 ? -36.f : 36.f, i < 2 ? 36.f : -36.f};
    engine::Image* piece =
        ui.IconImage("Piece", icons::Puzzle, Middle, at, 78.f, colors[i], pieces);
    // The animation sits on the piece and not on the root, so the pieces can pop at different
    // times while the root's pulse scales them all together. The clip begins at scale 0,
    // overshoots to 1.2 and settles at 1.
    auto* pop = piece->GetObject().AddComponent<engine::Animation>();
    pop->AddClip(ScaleClip("ClueCombined", {{0.f, 0.f}, {0.2f, 1.2f}, {0.3f, 1.f}}));
  }
  root->SetActive(false);
  return root;
}

// The money counter at the top right (it pops as coins land on it), and the level's reward
// under the title, where the coins fly from when it is paid.
void MoneyAndReward(ScreenLayout& ui, LevelCompleteScreen& screen) {
  // The names "Coins" and "Coin" are repeated as paths in the MakeCoinFlight call of
  // LayoutLevelComplete; rename them in both places. The group ends 40 units short of the right
  // edge: its centre is 200 in and half its width is 160.
  engine::SceneObject* coins = ui.Node("Coins", TopRight, {-200.f, -90.f}, {320.f, 100.f});
  ui.IconImage("Coin", icons::Coin, {0.f, 0.5f}, {30.f, 0.f}, 68.f, Warm, coins);
  screen.money = coins;
  screen.coinsCounter = MakeCoinsCounter(*ui.Label(
      "Counter", "0", Middle, {40.f, 0.f}, {240.f, 100.f}, 64.f, Warm, coins, Align::MiddleLeft));
  engine::SceneObject* reward = ui.Node("Reward", Top, {0.f, -480.f}, {600.f, 140.f});
  ui.IconImage("Coin", icons::Coin, {0.f, 0.5f}, {110.f, 0.f}, 110.f, Warm, reward);
  screen.moneyText =
      ui.Label("Amount", "0", Middle, {50.f, 0.f}, {400.f, 140.f}, 120.f, TextColor, reward);
}

// The progress towards the next skin: its silhouette beside a bar (the silhouette swells while
// the bar fills), or a line instead of the bar when no skin is left to earn.
void SkinProgress(ScreenLayout& ui, LevelCompleteScreen& screen) {
  engine::SceneObject* skin = ui.Node("SkinProgress", Middle, {0.f, 110.f}, {700.f, 170.f});
  screen.skinProgressGroup = skin;
  ui.Label("Caption", Caption("level_complete.next_skin"), Top, {0.f, -30.f}, {700.f, 60.f}, 48.f,
           SoftText, skin);
  // The next skin beside the bar, on a card: its silhouette, filled with its colours from the
  // feet up as the bar fills; it swells while the bar fills.
  constexpr glm::vec2 Figure{120.f, 150.f};
  // The card hangs outside the 700-wide group on purpose: it spans x from -460 to -340, while the
  // bar's outline starts at -310, which leaves 30 units between them.
  engine::Image* silhouette =
      ui.Card("Silhouette", Bottom, {-400.f, 80.f}, Figure, Surface, skin, kit::CardRadius);
  silhouette->raycastTarget = false;
  screen.skinImage = silhouette;
  engine::RawImage* shape =
      ui.Stretched("Shape", &silhouette->GetObject())->AddComponent<engine::RawImage>();
  shape->silhouette = true;
  shape->color = Silhouette;
  shape->raycastTarget = false;
  // Lies over the dark shape and clips the coloured figure. The figure keeps its full size and is
  // anchored by its feet (its centre is half its height above the bottom edge), so a lower mask
  // crops it instead of squashing it: a mask 75 high shows the lower half of the 150.
  engine::SceneObject* filled = ui.Stretched("Filled", &silhouette->GetObject());
  filled->AddComponent<engine::RectMask>();
  engine::RawImage* colours = ui.Node("Colours", Bottom, {0.f, Figure.y * 0.5f}, Figure, filled)
                                  ->AddComponent<engine::RawImage>();
  colours->raycastTarget = false;
  // Made before the track and 20 units larger both ways, so the track covers its middle and a rim
  // of 10 units stays visible. The radii are half the heights (35 of 70, 25 of 50), which gives
  // round ends.
  engine::Image* outline =
      ui.Panel("ClueOutline", Bottom, {0.f, 45.f}, {620.f, 70.f}, TextColor, skin);
  kit::StylePanel(*outline, 35.f, false);
  screen.clueOutline = &outline->GetObject();
  kit::StylePanel(*ui.Panel("Track", Bottom, {0.f, 45.f}, {600.f, 50.f}, Quiet, skin), 25.f, false);
  engine::Image* fill = ui.Panel("Fill", Bottom, {0.f, 45.f}, {600.f, 50.f}, Accent, skin);
  kit::StylePanel(*fill, 25.f, false);
  // The fill has the same rectangle as the track and is revealed by its fill amount, so its size
  // stays fixed while the progress changes.
  fill->type = engine::Image::Type::Filled;
  screen.skinFill = fill;
  // The figure follows the same image that the screen fills, so bar and silhouette cannot drift
  // apart and the screen has one value to move.
  filled->AddComponent<SilhouetteFill>()->source = fill;
  // The percentage and the two lines below share one spot on the bar. The screen gets each of them
  // separately and has to show the one that fits.
  screen.skinProgress = ui.Label("Percent", Caption("level_complete.percent", 0), Bottom,
                                 {0.f, 45.f}, {600.f, 50.f}, 44.f, TextColor, skin);
  screen.skinsCommingSoon = &ui.Label("ComingSoon", Caption("level_complete.skins_coming_soon"),
                                      Bottom, {0.f, 45.f}, {700.f, 60.f}, 48.f, SoftText, skin)
                                 ->GetObject();
  screen.unknownSkin = &ui.Label("MysterySkin", Caption("level_complete.mystery_skin"), Bottom,
                                 {0.f, 45.f}, {700.f, 60.f}, 56.f, Warm, skin)
                            ->GetObject();
}

// The jackpot's coin and amount; the amount rises and fades when it is paid.
void Jackpot(ScreenLayout& ui, LevelCompleteScreen& screen) {
  screen.jackpot = ui.IconImage("Jackpot", icons::Coin, Middle, {-120.f, -60.f}, 96.f, Warm);
  screen.jackpotAmount =
      ui.Label("JackpotAmount", "", Middle, {60.f, -60.f}, {300.f, 100.f}, 80.f, Warm);
  auto* jackpotClip = screen.jackpotAmount->GetObject().AddComponent<engine::Animation>();
  // The tracks must be added through this reference, because it is the clip held by the component;
  // a copy would leave that one empty.
  engine::AnimationClip& rise = jackpotClip->AddClip({"JackpotAmount", 0.8f});
  // Starts at -60, the height the label was laid out at, so the amount does not jump when the clip
  // begins. Halfway, at 0.4 s, it stands at -10 with half its opacity. Moving the label means
  // changing this curve too.
  rise.AddTrack("", Property::PositionY, engine::Curve::Linear(0.f, -60.f, 0.8f, 40.f));
  rise.AddTrack("", Property::Alpha, engine::Curve::Linear(0.f, 1.f, 0.8f, 0.f));
  screen.jackpotMoneyAnimation = jackpotClip;
}

// The multiplier bar: five zones under a swinging pointer. The slider sits on its own child:
// the screen hides the bar through the slider's parent.
void MultiplierBar(ScreenLayout& ui, LevelCompleteScreen& screen) {
  engine::SceneObject* barGroup = ui.Node("BonusBar", Middle, {0.f, -200.f}, {900.f, 90.f});
  // Bounds of the zones as fractions of the bar's width, one more than there are multipliers
  // because zone i runs from bound i to bound i + 1. Neither array is handed to the screen, so a
  // change here moves or relabels the drawing alone and has to agree with how the screen reads the
  // slider.
  const float zones[] = {0.f, 0.16f, 0.379f, 0.597f, 0.82f, 1.f};
  const int multipliers[] = {3, 4, 5, 4, 3};
  for (int i = 0; i < 5; ++i) {
    // Scales the fractions to the group's 900 units. The first zone runs from 0 to 144: its centre
    // is at 72 from the left edge and its panel is 138 wide, since 6 units are kept as a gap
    // between neighbours.
    const float from = zones[i] * 900.f, to = zones[i + 1] * 900.f;
    const Color color = multipliers[i] == 5 ? Warm : multipliers[i] == 4 ? Accent : Quiet;
    engine::Image* zone = ui.Panel("Zone", {0.f, 0.5f}, {(from + to) * 0.5f, 0.f},
                                   {to - from - 6.f, 70.f}, color, barGroup);
    kit::StylePanel(*zone, 18.f, false);
    ui.Label("Multiplier", "X" + std::to_string(multipliers[i]), Middle, {0.f, 0.f},
             {to - from, 70.f}, 40.f, {0.f, 0.f, 0.f, 0.8f}, &zone->GetObject());
  }
  engine::SceneObject* pointer = ui.Stretched("Pointer", barGroup);
  engine::Slider* slider = pointer->AddComponent<engine::Slider>();
  engine::SceneObject* handleArea = ui.Stretched("HandleArea", pointer);
  // At 110 units the needle is taller than the 70-unit zones, so it sticks out 20 above and below
  // and stays readable over any colour.
  engine::SceneObject* handle =
      ui.Node("Handle", {0.f, 0.5f}, {0.f, 0.f}, {16.f, 110.f}, handleArea);
  engine::Image* needle = handle->AddComponent<engine::Image>();
  needle->color = TextColor;
  kit::StylePanel(*needle, 8.f);
  slider->handleRect = handle->GetComponent<engine::RectTransform>();
  screen.bonusMultiplier = slider;
  screen.bonusBarSpeed = 0.012f;
}

}  // namespace

void LayoutLevelComplete(ScreenLayout& ui, LevelCompleteScreen& screen) {
  ui.Fill("Background", Dim);
  ui.Label("Title", Caption("level_complete.title"), Top, {0.f, -300.f}, {1000.f, 130.f}, 100.f,
           Warm);
  MoneyAndReward(ui, screen);
  // Covers y from 130 to 270, while the skin progress reaches from 25 to 195, so the two would
  // overlap if shown together.
  screen.tutorialCompleteText =
      ui.Label("TutorialComplete", Caption("level_complete.training_complete"), Middle,
               {0.f, 200.f}, {1000.f, 140.f}, 90.f, Accent);
  engine::SceneObject* clue = ui.Node("ClueWord", Middle, {0.f, 330.f}, {1000.f, 120.f});
  screen.clueWord = clue;
  // The template hangs under the root and not in the word's row, so the row starts without
  // children.
  screen.clueWordLetterPrefab = LetterCell(ui, ui.Root());
  // Collected letters on cream tiles, the one just collected on gold, the rest still to find
  // greyed.
  screen.clueLetterUnlocked = palette::ClueTile;
  screen.clueLetterCurrent = palette::KeyGold;
  screen.clueLetterLocked = palette::Hex(0x8E97C4);
  SkinProgress(ui, screen);
  Jackpot(ui, screen);
  MultiplierBar(ui, screen);
  // This button and the next and continue buttons stand on the same spot, so no more than one of
  // them should be visible at a time. This one pays through GetReward; the others go straight to
  // Continue(false).
  screen.claimRewardButton =
      ui.MakeButton("ClaimButton", Caption("level_complete.claim", 3), Bottom, {0.f, 520.f},
                    WideButton, Accent, [&screen] { screen.GetReward(); });
  // Kept apart from the button so the screen can rewrite the caption; the 3 it starts with is the
  // factor of the leftmost zone.
  screen.claimButtonText = CaptionOf(screen.claimRewardButton.Get());
  screen.noThanksButton =
      ui.TextButton("NoThanksButton", Caption("common.no_thanks"), Bottom, {0.f, 360.f}, LinkButton,
                    [&screen] { screen.Continue(false); });
  screen.nextButton =
      ui.MakeButton("NextButton", Caption("level_complete.next"), Bottom, {0.f, 520.f}, WideButton,
                    Accent, [&screen] { screen.Continue(false); });
  screen.continueTutorialButton =
      ui.MakeButton("ContinueButton", Caption("common.continue"), Bottom, {0.f, 520.f}, WideButton,
                    Accent, [&screen] { screen.Continue(false); });
  // Comes after MoneyAndReward because both strings name nodes built there.
  screen.coinFlight = MakeCoinFlight(ui, "Coins/Coin", "Coins");
}

void LayoutLevelFailed(ScreenLayout& ui, LevelFailedScreen& screen) {
  // Dark red at 0.8 opacity, so a fifth of the scene behind still shows through.
  ui.Fill("Background", {0.18f, 0.02f, 0.04f, 0.8f});
  ui.Label("Title", Caption("level_failed.title"), Top, {0.f, -420.f}, {1000.f, 140.f}, 110.f,
           Danger);
  screen.failedMessageText =
      ui.Label("FailedMessage", "", Middle, {0.f, 250.f}, {900.f, 120.f}, 64.f, TextColor);
  screen.restartButton =
      ui.MakeButton("RestartButton", Caption("common.restart"), Bottom, {0.f, 560.f}, WideButton,
                    Accent, [&screen] { screen.Restart(); });
  // The screen gets no pointer to this button, unlike the restart button, so it cannot hide or
  // relabel it through a field.
  ui.TextButton("SkipButton", Caption("level_failed.back_to_menu"), Bottom, {0.f, 380.f},
                LinkButton, [&screen] { screen.Skip(); });
}

void LayoutNextLocation(ScreenLayout& ui, NextLocationScreen& screen) {
  ui.Fill("Background", Backdrop);
  ui.Label("Title", Caption("next_location.title"), Top, {0.f, -380.f}, {1000.f, 130.f}, 96.f,
           Warm);
  ui.Label("Caption", Caption("next_location.the_clue"), Middle, {0.f, 400.f}, {900.f, 80.f}, 56.f,
           SoftText);
  // The middle of the screen is packed tightly: the word takes y from 210 to 330, the clue model
  // 53 to 203, the icon -170 to 50 and the name -310 to -210. Enlarging one of them means moving
  // its neighbours.
  engine::SceneObject* clue = ui.Node("ClueWord", Middle, {0.f, 270.f}, {1000.f, 120.f});
  screen.clueWord = clue;
  screen.clueWordLetterPrefab = LetterCell(ui, ui.Root());
  // The clue model between the word and the icon: a seal of four pieces that come together
  // one after another when the screen opens, then pulse as a whole.
  engine::SceneObject* model = ui.Node("ClueRenderer", Middle, {0.f, 128.f}, {150.f, 150.f});
  auto* renderer = model->AddComponent<ClueRenderer>();
  screen.clueRenderer = renderer;
  engine::SceneObject* clueTemplate = ClueModelTemplate(ui);
  // The callback runs later, when the screen opens, so it keeps handles by value instead of raw
  // pointers. A renderer that is gone by then gives null, and the callback does nothing.
  engine::Handle<ClueRenderer> shows(renderer);
  engine::Handle<engine::SceneObject> seal(clueTemplate);
  screen.OnOpen = [shows, seal] {
    if (ClueRenderer* shown = shows.Get()) shown->Show(seal.Get());
  };
  // The building is a placeholder emblem; the badge is stored so the screen can replace it with
  // the location's own.
  screen.locationIcon =
      ui.Badge("LocationIcon", icons::Building, Middle, {0.f, -60.f}, 220.f, palette::Navy, Quiet);
  screen.locationName =
      ui.Label("LocationName", "", Middle, {0.f, -260.f}, {900.f, 100.f}, 64.f, TextColor);
  ui.MakeButton("ContinueButton", Caption("common.continue"), Bottom, {0.f, 360.f}, WideButton,
                Accent, [&screen] { screen.Continue(); });
}

void LayoutCompleteStory(ScreenLayout& ui, CompleteStoryScreen& screen) {
  ui.Fill("Background", Backdrop);
  ui.Label("Title", Caption("complete_story.title"), Top, {0.f, -420.f}, {1000.f, 130.f}, 96.f,
           Warm);
  ui.Label("Body", Caption("complete_story.body"), Middle, {0.f, 200.f}, {880.f, 360.f}, 56.f,
           SoftText);
  // Both buttons end in Continue, and the flag carries the player's answer: true from this one,
  // false from the dismiss button.
  screen.goToStore =
      ui.MakeButton("StoreButton", Caption("complete_story.rate"), Bottom, {0.f, 540.f}, WideButton,
                    Accent, [&screen] { screen.Continue(true); });
  screen.dismiss = ui.TextButton("DismissButton", Caption("common.later"), Bottom, {0.f, 370.f},
                                 LinkButton, [&screen] { screen.Continue(false); });
}

}  // namespace lightfoot
