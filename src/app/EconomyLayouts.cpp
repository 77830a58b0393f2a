/*
 * Builds the object trees of four screens in code: skins, bonus cases, skin unlocked and skin
 * trial. Each Layout function fills the root it is given, using small helpers that make one node,
 * box, label, button or burst, and stores what it made in the screen's fields, through which the
 * screen later drives it. Buttons call back into the screen by reference, so the screen has to
 * outlive them. Repeated things such as tabs, list items, page buttons, keys and cells are built
 * once as inactive templates.
 */
#include "app/EconomyLayouts.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/Color.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/animation/Animation.h"
#include "engine/animation/ParticleEffect.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include "ui/BonusCaseScreen.h"
#include "ui/BonusCellsListItem.h"
#include "ui/CoinsCounter.h"
#include "ui/SkinTrialScreen.h"
#include "ui/SkinUnlockedScreen.h"
#include "ui/SkinsListItem.h"
#include "ui/SkinsScreen.h"
#include "ui/SkinsTab.h"

namespace lightfoot {

namespace {

using engine::Color;

// The last number is opacity: at 0.94 a trace of what lies behind a screen still shows through.
constexpr Color Backdrop{0.05f, 0.06f, 0.1f, 0.94f};
constexpr Color Accent{0.16f, 0.72f, 0.45f, 1.f};
constexpr Color Warm{1.f, 0.78f, 0.2f, 1.f};
constexpr Color Quiet{0.3f, 0.32f, 0.4f, 1.f};
constexpr Color Panel{0.14f, 0.15f, 0.22f, 1.f};
constexpr Color TextColor{0.95f, 0.96f, 1.f, 1.f};
constexpr Color SoftText{0.7f, 0.74f, 0.82f, 1.f};
constexpr Color Silhouette{0.08f, 0.08f, 0.1f, 1.f};
// Anchors are fractions of the parent, with y growing upwards. Offsets from Top are therefore
// negative to move down into the screen, and offsets from Bottom positive to move up.
constexpr glm::vec2 Top{0.5f, 1.f};
constexpr glm::vec2 Middle{0.5f, 0.5f};
constexpr glm::vec2 Bottom{0.5f, 0.f};
constexpr glm::vec2 TopRight{1.f, 1.f};
constexpr glm::vec2 WideButton{720.f, 150.f};

// The base of every element with a fixed size. The position is an offset from the anchor point in
// the parent.
engine::SceneObject* Node(engine::SceneObject& parent, const char* name, glm::vec2 anchor,
                          glm::vec2 position, glm::vec2 size) {
  engine::SceneObject* object = parent.GetScene()->CreateObject(name, &parent.GetTransform());
  auto* rect = object->AddComponent<engine::RectTransform>();
  // With both anchors on one point the rect does not stretch with its parent, so sizeDelta is its
  // actual size. With the anchors apart it would be added to the parent's size instead.
  rect->anchorMin = rect->anchorMax = anchor;
  rect->anchoredPosition = position;
  rect->sizeDelta = size;
  return object;
}

// Covers the whole parent, whatever its size, by stretching instead of taking a size like Box.
engine::Image* Fill(engine::SceneObject& parent, const char* name, Color color) {
  engine::SceneObject* object = parent.GetScene()->CreateObject(name, &parent.GetTransform());
  object->AddComponent<engine::RectTransform>()->Stretch();
  engine::Image* image = object->AddComponent<engine::Image>();
  image->color = color;
  return image;
}

engine::Image* Box(engine::SceneObject& parent, const char* name, glm::vec2 anchor,
                   glm::vec2 position, glm::vec2 size, Color color, bool catches = false) {
  engine::Image* image = Node(parent, name, anchor, position, size)->AddComponent<engine::Image>();
  image->color = color;
  // Off unless asked for, so a decorative box lying over a button does not swallow the taps meant
  // for it.
  image->raycastTarget = catches;
  return image;
}

// The text may be empty when the screen fills it in later; the returned pointer is what the screen
// keeps for that.
engine::Text* Label(engine::SceneObject& parent, const char* name, const std::string& text,
                    glm::vec2 anchor, glm::vec2 position, glm::vec2 size, float fontSize,
                    Color color = TextColor) {
  engine::Text* label = Node(parent, name, anchor, position, size)->AddComponent<engine::Text>();
  label->text = text;
  label->fontSize = fontSize;
  label->color = color;
  return label;
}

// The image on the button's own object is its visible face, and the caption is a stretched child.
// Callers that need the caption later find it with GetComponentInChildren.
engine::Button* MakeButton(engine::SceneObject& parent, const char* name,
                           const std::string& caption, glm::vec2 anchor, glm::vec2 position,
                           glm::vec2 size, Color color, std::function<void()> onClick,
                           float fontSize = 60.f) {
  engine::SceneObject* object = Node(parent, name, anchor, position, size);
  object->AddComponent<engine::Image>()->color = color;
  engine::Button* button = object->AddComponent<engine::Button>();
  // An empty std::function throws when it is called, so a button without an action gets no
  // listener at all.
  if (onClick) button->onClick.Add(std::move(onClick));
  engine::SceneObject* text = parent.GetScene()->CreateObject("Caption", &object->GetTransform());
  text->AddComponent<engine::RectTransform>()->Stretch();
  engine::Text* label = text->AddComponent<engine::Text>();
  label->text = caption;
  label->fontSize = fontSize;
  label->color = TextColor;
  return button;
}

// A quieter button for declining: its background is fully clear, so only the caption is seen. It
// always hangs from the bottom centre.
engine::Button* TextButton(engine::SceneObject& parent, const char* name,
                           const std::string& caption, glm::vec2 position,
                           std::function<void()> onClick) {
  engine::Button* button = MakeButton(parent, name, caption, Bottom, position, {600.f, 110.f},
                                      Color::Clear(), std::move(onClick), 52.f);
  // MakeButton paints every caption in TextColor, so the softer colour has to be set afterwards.
  if (auto* label = button->GetObject().GetComponentInChildren<engine::Text>()) {
    label->color = SoftText;
  }
  return button;
}

using Property = engine::AnimationClip::Property;

// A clip that scales its object in x and y along `keys` (seconds, scale).
engine::AnimationClip ScaleClip(const char* name, std::vector<engine::Curve::Key> keys) {
  // The clip lasts until its last key, so the keys have to be in order of time: keys at 0, 0.1 and
  // 0.25 make a clip of 0.25 s. No keys give a length of 0.
  const float length = keys.empty() ? 0.f : keys.back().time;
  engine::AnimationClip clip(name, length);
  // The keys are copied for this track and moved into the next one. Moving them here would leave
  // the ScaleY curve without keys.
  clip.AddTrack("", Property::ScaleX, engine::Curve(keys));
  clip.AddTrack("", Property::ScaleY, engine::Curve(std::move(keys)));
  return clip;
}

// A burst of sparks in world units, sized for a skin studio's view (SkinRenderer::PlayEffect
// moves it in front of the model).
engine::ParticleEffect* Burst(engine::SceneObject& parent, const char* name, Color color,
                              int count) {
  // With gravity of -3, a spark thrown straight up at 2.2 climbs for about 0.73 s to roughly 0.8
  // units, then falls back to about 0.5 by the end of its 1.2 s life.
  engine::SceneObject* object = parent.GetScene()->CreateObject(name, &parent.GetTransform());
  auto* burst = object->AddComponent<engine::ParticleEffect>();
  burst->burst = count;
  // The limit equals the burst and the steady rate is 0, so one burst is all there is room for and
  // nothing trickles out after it.
  burst->maxParticles = count;
  burst->rate = 0.f;
  burst->duration = 0.2f;
  burst->startSpeed = 2.2f;
  burst->speedSpread = 0.9f;
  burst->direction = {0.f, 1.f, -0.3f};
  burst->gravity = {0.f, -3.f, 0.f};
  burst->lifetime = 1.2f;
  burst->startSize = 0.07f;
  burst->color = color;
  return burst;
}

// The money label at the top right, counting up or down to each new amount.
CoinsCounter* Coins(engine::SceneObject& root) {
  // The "0" is only a starting text; CoinsCounter sits on the label's own object and writes to it
  // through counterText.
  engine::Text* label =
      Label(root, "Money", "0", TopRight, {-170.f, -90.f}, {240.f, 100.f}, 64.f, Warm);
  auto* counter = label->GetObject().AddComponent<CoinsCounter>();
  counter->counterText = label;
  return counter;
}

// The list item template: background with outline, preview, silhouette, lock, caption, counter.
SkinsListItem* MakeListItem(engine::SceneObject& parent) {
  // The background image, button and outline share the item's own object, while the pictures and
  // texts are children. The item keeps a pointer to each part that it changes.
  engine::SceneObject* object = Node(parent, "SkinItem", Middle, {0.f, 0.f}, {270.f, 270.f});
  engine::Image* background = object->AddComponent<engine::Image>();
  background->color = Panel;
  object->AddComponent<engine::Button>();
  engine::Outline* outline = object->AddComponent<engine::Outline>();
  outline->effectColor = Color::White();
  outline->effectDistance = {6.f, 6.f};
  SkinsListItem* item = object->AddComponent<SkinsListItem>();
  // A short pop when the item is tapped or passed by the random pick.
  auto* animation = object->AddComponent<engine::Animation>();
  // Swells to 1.15 at 0.1 s and ends at exactly 1, so an item keeps its normal size however often
  // the clip plays.
  animation->AddClip(ScaleClip("PickUnlockItem", {{0.f, 1.f}, {0.1f, 1.15f}, {0.25f, 1.f}}));
  item->animations = animation;
  item->background = background;
  item->mainOutline = outline;
  // 290 against the item's 270, so the glow reaches 10 units past each edge.
  item->shine = &Box(*object, "Shine", Middle, {0.f, 0.f}, {290.f, 290.f}, {1.f, 1.f, 0.6f, 0.25f})
                     ->GetObject();
  engine::RawImage* icon =
      Node(*object, "Icon", Middle, {0.f, 10.f}, {240.f, 240.f})->AddComponent<engine::RawImage>();
  // RawImage is made through Node, without Box's default, so taps have to be turned off by hand to
  // let them reach the item's button.
  icon->raycastTarget = false;
  item->icon = icon;
  item->unknownIcon = Box(*object, "Unknown", Middle, {0.f, 10.f}, {150.f, 220.f}, Silhouette);
  item->lockIcon = &Box(*object, "Lock", TopRight, {-40.f, -40.f}, {56.f, 56.f}, Warm)->GetObject();
  item->unlockLabel = Label(*object, "UnlockLabel", "", Bottom, {0.f, 50.f}, {260.f, 90.f}, 40.f);
  // The item holds the node as its label and the text inside it separately, so switching the node
  // off hides the counter with it.
  engine::SceneObject* counter = Node(*object, "Counter", Bottom, {0.f, 30.f}, {160.f, 60.f});
  item->label = counter;
  item->counterOuter = Label(*counter, "Count", "0/0", Middle, {0.f, 0.f}, {160.f, 60.f}, 44.f);
  // The template itself must not appear on the screen, so it is left inactive.
  object->SetActive(false);
  return item;
}

}  // namespace

// Sets the fixed parts of the screen and the templates for its tabs, items and page buttons.
// Captions left empty here are for the screen to write.
void LayoutSkinsScreen(engine::SceneObject& root, SkinsScreen& screen) {
  Fill(root, "Background", Backdrop);
  Label(root, "Title", "SKINS", Top, {0.f, -140.f}, {1000.f, 130.f}, 96.f, Warm);
  screen.money = Coins(root);
  engine::SceneObject* tabs = Node(root, "Tabs", Top, {0.f, -300.f}, {1000.f, 110.f});
  // The one tab built here is a template; its label is empty and it gets no click action in this
  // function.
  engine::SceneObject* tab = Node(*tabs, "Tab", Middle, {0.f, 0.f}, {190.f, 100.f});
  SkinsTab* tabItem = tab->AddComponent<SkinsTab>();
  tabItem->bacground = tab->AddComponent<engine::Image>();
  tab->AddComponent<engine::Button>();
  tabItem->label = Label(*tab, "Label", "", Middle, {0.f, 0.f}, {190.f, 100.f}, 40.f);
  // The tab on show stands out a little larger; the others settle back to their size.
  auto* tabAnimation = tab->AddComponent<engine::Animation>();
  // Overshoots to 1.16 at 0.12 s and settles at 1.1, where it stays: a tab 190 wide ends up 209
  // wide.
  tabAnimation->AddClip(ScaleClip("SkinTabExpand", {{0.f, 1.f}, {0.12f, 1.16f}, {0.2f, 1.1f}}));
  // Both keys are 1, so the clip holds the normal size from its first moment. It is needed because
  // the expand clip leaves its tab at 1.1.
  tabAnimation->AddClip(ScaleClip("SkinTabIdle", {{0.f, 1.f}, {0.1f, 1.f}}));
  tabItem->anim = tabAnimation;
  tab->SetActive(false);
  screen.tabItem = tabItem;
  screen.skinListRarityTitle =
      Label(root, "Rarity", "", Top, {0.f, -410.f}, {1000.f, 90.f}, 64.f, SoftText);

  engine::SceneObject* content = Node(root, "Content", Middle, {0.f, 200.f}, {900.f, 900.f});
  screen.content = content;
  // The template hangs from the root and not from the content node, which starts out empty.
  screen.skinItem = MakeListItem(root);

  engine::SceneObject* pages = Node(root, "Pages", Middle, {0.f, -320.f}, {900.f, 60.f});
  // A bare 44 by 44 square without a caption or click action, again as an inactive template.
  engine::SceneObject* pageButton = Node(*pages, "Page", Middle, {0.f, 0.f}, {44.f, 44.f});
  pageButton->AddComponent<engine::Image>()->color = Quiet;
  pageButton->AddComponent<engine::Button>();
  pageButton->SetActive(false);
  screen.paginationButton = pageButton;
  // The arrows pass a step, not a page number: -1 goes back and 1 goes on. They sit at the
  // content's height, 480 units to either side of the centre.
  screen.previousPage = MakeButton(root, "PreviousPage", "<", Middle, {-480.f, 200.f},
                                   {90.f, 160.f}, Quiet, [&screen] { screen.ChangePage(-1); });
  screen.nextPage = MakeButton(root, "NextPage", ">", Middle, {480.f, 200.f}, {90.f, 160.f}, Quiet,
                               [&screen] { screen.ChangePage(1); });

  // The caption starts empty and is reached through buyOptionText below. The size of 52 is smaller
  // than the usual 60, as this button is only 420 wide.
  screen.buyOptionButton = MakeButton(
      root, "BuyButton", "", Bottom, {-190.f, 470.f}, {420.f, 150.f}, Accent,
      [&screen] { screen.Buy(); }, 52.f);
  screen.buyOptionText = screen.buyOptionButton->GetObject().GetComponentInChildren<engine::Text>();
  // Its centre lies 430 units right of the buy button's and both are 420 wide, which leaves a gap
  // of 10 between them.
  screen.rewardOptionButton = MakeButton(
      root, "EarnButton", "", Bottom, {240.f, 470.f}, {420.f, 150.f}, Warm,
      [&screen] { screen.GetCoins(); }, 52.f);
  screen.rewardOptionText =
      screen.rewardOptionButton->GetObject().GetComponentInChildren<engine::Text>();
  // Shares its height with the buy and earn buttons and, being 720 wide, covers much of both, so
  // it is an alternative to that pair and should not be shown along with it.
  screen.unlockRandomButton =
      MakeButton(root, "UnlockRandomButton", "UNLOCK RANDOM", Bottom, {0.f, 470.f}, WideButton,
                 Warm, [&screen] { screen.UnlockRandomSkin(); });
  // Two bursts of different colour and size make up one effect, 56 sparks in all.
  screen.unlockParticles = {Burst(root, "UnlockBurst", Warm, 40),
                            Burst(root, "UnlockSparks", TextColor, 16)};
  // No pointer is kept, since the screen has nothing to change on it. Its action is the same Back
  // call that the bot's "skins-back" command makes.
  MakeButton(root, "BackButton", "BACK", Bottom, {0.f, 260.f}, WideButton, Quiet,
             [&screen] { screen.Back(); });
}

// Lays out the best prize and keys at the top, the cells in the middle and the ways out at the
// bottom. The key and the cell are inactive templates.
void LayoutBonusCaseScreen(engine::SceneObject& root, BonusCaseScreen& screen) {
  Fill(root, "Background", Backdrop);
  Label(root, "Title", "BONUS CASES", Top, {0.f, -140.f}, {1000.f, 130.f}, 96.f, Warm);
  screen.money = Coins(root);
  Label(root, "BestCaption", "BEST PRIZE", Top, {0.f, -270.f}, {600.f, 70.f}, 48.f, SoftText);
  // This icon and the label further down stand 80 units either side of the centre, and the 200
  // wide skin picture overlaps them both, so the prize is meant to be shown in one form or the
  // other.
  screen.bestCaseIcon = Box(root, "BestCaseIcon", Top, {-80.f, -380.f}, {120.f, 120.f}, Warm);
  engine::RawImage* bestSkin = Node(root, "BestCaseSkin", Top, {0.f, -400.f}, {200.f, 200.f})
                                   ->AddComponent<engine::RawImage>();
  bestSkin->raycastTarget = false;
  screen.bestCaseSkin = bestSkin;
  screen.bestCaseLabel =
      Label(root, "BestCaseLabel", "", Top, {80.f, -380.f}, {200.f, 100.f}, 64.f, Warm);

  engine::SceneObject* keys = Node(root, "Keys", Top, {0.f, -560.f}, {900.f, 90.f});
  // The template key starts 120 units left of the row's centre; nothing here spaces out further
  // keys.
  engine::SceneObject* key =
      &Box(*keys, "Key", Middle, {-120.f, 0.f}, {80.f, 80.f}, Warm)->GetObject();
  key->SetActive(false);
  screen.keyPrefab = key;

  engine::SceneObject* grid = Node(root, "Cells", Middle, {0.f, 0.f}, {950.f, 950.f});
  screen.cellsTransform = grid;
  // The content node has the same centre and size as the grid around it, so positions mean the
  // same in either. The screen holds a pointer to each.
  engine::SceneObject* content = Node(*grid, "Content", Middle, {0.f, 0.f}, {950.f, 950.f});
  screen.content = content;
  engine::SceneObject* cell = Node(root, "Cell", Middle, {0.f, 0.f}, {260.f, 260.f});
  BonusCellsListItem* item = cell->AddComponent<BonusCellsListItem>();
  // The image sits on the cell's own object, so it serves as the cell's face and flips along with
  // everything inside it.
  engine::Image* icon = cell->AddComponent<engine::Image>();
  icon->color = Quiet;
  item->icon = icon;
  cell->AddComponent<engine::Button>();
  // Opening flips the cell over: it narrows to an edge and widens again showing its prize.
  auto* open = cell->AddComponent<engine::Animation>();
  // The length is given by hand here and has to match the last key time of both curves, 0.35 s; a
  // shorter one would cut off the return to full size.
  engine::AnimationClip flip("BonusCellOpen", 0.35f);
  // At 0.15 s a cell 260 wide is down to 13 units, while the next track stretches its height to
  // 286. Both tracks end at 1, so an opened cell has its usual size.
  flip.AddTrack("", Property::ScaleX, engine::Curve({{0.f, 1.f}, {0.15f, 0.05f}, {0.35f, 1.f}}));
  flip.AddTrack("", Property::ScaleY, engine::Curve({{0.f, 1.f}, {0.15f, 1.1f}, {0.35f, 1.f}}));
  open->AddClip(std::move(flip));
  item->anim = open;
  engine::RawImage* prize =
      Node(*cell, "Skin", Middle, {0.f, 0.f}, {240.f, 240.f})->AddComponent<engine::RawImage>();
  prize->raycastTarget = false;
  // Only the prize picture is switched off, so a cell that becomes active still starts without
  // one.
  prize->GetObject().SetActive(false);
  item->skin = &prize->GetObject();
  item->skinTexture = prize;
  item->value = Label(*cell, "Value", "", Middle, {0.f, 0.f}, {240.f, 120.f}, 64.f, TextColor);
  // A child of the cell, so the burst belongs to that cell and not to the screen as a whole.
  item->openParticle = Burst(*cell, "OpenBurst", Warm, 24);
  cell->SetActive(false);
  screen.bonusCellPrefab = cell;

  // Has the same place and size as the continue button below, so only one of the two can sensibly
  // be active at a time.
  screen.claimRewardButton = MakeButton(root, "MoreKeysButton", "MORE KEYS", Bottom, {0.f, 420.f},
                                        WideButton, Warm, [&screen] { screen.GetMoreKeys(); });
  screen.continueButton = MakeButton(root, "ContinueButton", "CONTINUE", Bottom, {0.f, 420.f},
                                     WideButton, Accent, [&screen] { screen.Leave(); });
  // Leaves in the same way as the continue button; only the look and the place differ.
  screen.noThanksButton =
      TextButton(root, "NoThanksButton", "NO, THANKS", {0.f, 260.f}, [&screen] { screen.Leave(); });
}

// The picture of the skin fills the middle, with its name beneath it. Both buttons end in
// Continue, and the flag tells the screen whether the player claimed.
void LayoutSkinUnlockedScreen(engine::SceneObject& root, SkinUnlockedScreen& screen) {
  Fill(root, "Background", Backdrop);
  // The band shares its centre with the rarity text and is 170 high against the text's 130,
  // leaving a margin of 20 above and below.
  screen.rarityHeader = Box(root, "Header", Top, {0.f, -420.f}, {1080.f, 170.f}, Warm);
  screen.rarityText = Label(root, "Rarity", "NEW SKIN", Top, {0.f, -420.f}, {1000.f, 130.f}, 96.f);
  engine::RawImage* holder =
      Node(root, "Model", Middle, {0.f, 260.f}, {620.f, 620.f})->AddComponent<engine::RawImage>();
  // The picture is only for looking at, so it takes no taps.
  holder->raycastTarget = false;
  screen.unlockedSkinHolder = holder;
  screen.skinName = Label(root, "SkinName", "", Middle, {0.f, -120.f}, {900.f, 120.f}, 80.f);
  screen.VictoryParticle = Burst(root, "VictoryParticle", Warm, 48);
  // True stands for claiming and false, on the button below, for refusing. The bot presses this
  // one only when it watches optional advertisements.
  screen.claimRewardButton = MakeButton(root, "ClaimButton", "CLAIM", Bottom, {0.f, 540.f},
                                        WideButton, Accent, [&screen] { screen.Continue(true); });
  screen.noThanksButton = TextButton(root, "NoThanksButton", "NO, THANKS", {0.f, 370.f},
                                     [&screen] { screen.Continue(false); });
}

// Keeps the positions of the skin unlocked screen for the model, name and buttons, so a change to
// one layout usually calls for the same change in the other.
void LayoutSkinTrialScreen(engine::SceneObject& root, SkinTrialScreen& screen) {
  Fill(root, "Background", Backdrop);
  // There is no coloured band behind this text, so the text itself takes the warm colour.
  screen.rarityText =
      Label(root, "Rarity", "TRY SKIN", Top, {0.f, -420.f}, {1000.f, 130.f}, 96.f, Warm);
  engine::RawImage* holder =
      Node(root, "Model", Middle, {0.f, 260.f}, {620.f, 620.f})->AddComponent<engine::RawImage>();
  holder->raycastTarget = false;
  screen.unlockedSkinHolder = holder;
  screen.skinName = Label(root, "SkinName", "", Middle, {0.f, -120.f}, {900.f, 120.f}, 80.f);
  screen.victoryVFX = Burst(root, "VictoryVFX", Accent, 48);
  screen.claimSkinButton = MakeButton(root, "ClaimButton", "TRY IT", Bottom, {0.f, 540.f},
                                      WideButton, Accent, [&screen] { screen.Continue(true); });
  // Refusing calls Decline, not Continue(false) as on the skin unlocked screen, so the two
  // no-thanks buttons are not interchangeable.
  screen.noThanksButton = TextButton(root, "NoThanksButton", "NO, THANKS", {0.f, 370.f},
                                     [&screen] { screen.Decline(); });
}

}  // namespace lightfoot
