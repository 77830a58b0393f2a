#include "ui/layouts/EconomyLayouts.h"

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
#include "engine/ui/Text.h"

#include "ui/BonusCaseScreen.h"
#include "ui/BonusCellsListItem.h"
#include "ui/BonusGameScreen.h"
#include "ui/CoinsCounter.h"
#include "ui/ShopScreen.h"
#include "ui/SkinTrialScreen.h"
#include "ui/SkinUnlockedScreen.h"
#include "ui/SkinsListItem.h"
#include "ui/SkinsScreen.h"
#include "ui/SkinsTab.h"
#include "ui/layouts/ScreenLayout.h"

namespace lightfoot {

namespace {

using engine::Color;
using namespace screenstyle;

// The buttons of these screens have a smaller caption than the menus' (ScreenLayout's 64).
constexpr float CaptionSize = 60.f;

// A coloured panel that lets clicks through to what lies under it.
engine::Image* Box(ScreenLayout& ui, const char* name, glm::vec2 anchor, glm::vec2 position,
                   glm::vec2 size, Color color, engine::SceneObject* parent = nullptr) {
  engine::Image* image = ui.Panel(name, anchor, position, size, color, parent);
  image->raycastTarget = false;
  return image;
}

// "No, thanks" and the like: a caption button at the bottom.
engine::Button* TextButton(ScreenLayout& ui, const char* name, const std::string& caption,
                           glm::vec2 position, std::function<void()> onClick) {
  return ui.TextButton(name, caption, Bottom, position, {600.f, 110.f}, std::move(onClick));
}

using Property = engine::AnimationClip::Property;

// A clip that scales its object in x and y along `keys` (seconds, scale).
engine::AnimationClip ScaleClip(const char* name, std::vector<engine::Curve::Key> keys) {
  const float length = keys.empty() ? 0.f : keys.back().time;
  engine::AnimationClip clip(name, length);
  clip.AddTrack("", Property::ScaleX, engine::Curve(keys));
  clip.AddTrack("", Property::ScaleY, engine::Curve(std::move(keys)));
  return clip;
}

// A burst of sparks in world units, sized for a skin studio's view (SkinRenderer::PlayEffect
// moves it in front of the model).
engine::ParticleEffect* Burst(engine::SceneObject& parent, const char* name, Color color,
                              int count) {
  engine::SceneObject* object = parent.GetScene()->CreateObject(name, &parent.GetTransform());
  auto* burst = object->AddComponent<engine::ParticleEffect>();
  burst->burst = count;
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

// A burst of sparks on a UI object, drawn with the UI in reference units.
engine::ParticleEffect* UiBurst(ScreenLayout& ui, engine::SceneObject& parent, const char* name,
                                Color color, int count) {
  engine::SceneObject* object = ui.Node(name, Middle, {0.f, 0.f}, {10.f, 10.f}, &parent);
  auto* burst = object->AddComponent<engine::ParticleEffect>();
  burst->burst = count;
  burst->maxParticles = count;
  burst->rate = 0.f;
  burst->duration = 0.2f;
  burst->startSpeed = 650.f;
  burst->speedSpread = 0.9f;
  burst->gravity = {0.f, -1600.f, 0.f};
  burst->lifetime = 0.8f;
  burst->startSize = 20.f;
  burst->color = color;
  return burst;
}

// The money label at the top right, counting up or down to each new amount.
CoinsCounter* Coins(ScreenLayout& ui) {
  engine::Text* label =
      ui.Label("Money", "0", TopRight, {-170.f, -90.f}, {240.f, 100.f}, 64.f, Warm);
  auto* counter = label->GetObject().AddComponent<CoinsCounter>();
  counter->counterText = label;
  return counter;
}

// The list item template: background with outline, preview, silhouette, lock, caption, counter.
SkinsListItem* MakeListItem(ScreenLayout& ui) {
  engine::SceneObject* object = ui.Node("SkinItem", Middle, {0.f, 0.f}, {270.f, 270.f});
  engine::Image* background = object->AddComponent<engine::Image>();
  background->color = Surface;
  object->AddComponent<engine::Button>();
  engine::Outline* outline = object->AddComponent<engine::Outline>();
  outline->effectColor = Color::White();
  outline->effectDistance = {6.f, 6.f};
  SkinsListItem* item = object->AddComponent<SkinsListItem>();
  // A short pop when the item is tapped or passed by the random pick.
  auto* animation = object->AddComponent<engine::Animation>();
  animation->AddClip(ScaleClip("PickUnlockItem", {{0.f, 1.f}, {0.1f, 1.15f}, {0.25f, 1.f}}));
  item->animations = animation;
  item->background = background;
  item->mainOutline = outline;
  item->shine =
      &Box(ui, "Shine", Middle, {0.f, 0.f}, {290.f, 290.f}, {1.f, 1.f, 0.6f, 0.25f}, object)
           ->GetObject();
  engine::RawImage* icon = ui.Node("Icon", Middle, {0.f, 10.f}, {240.f, 240.f}, object)
                               ->AddComponent<engine::RawImage>();
  icon->raycastTarget = false;
  item->icon = icon;
  item->unknownIcon = Box(ui, "Unknown", Middle, {0.f, 10.f}, {150.f, 220.f}, Silhouette, object);
  item->lockIcon =
      &Box(ui, "Lock", TopRight, {-40.f, -40.f}, {56.f, 56.f}, Warm, object)->GetObject();
  item->unlockLabel =
      ui.Label("UnlockLabel", "", Bottom, {0.f, 50.f}, {260.f, 90.f}, 40.f, TextColor, object);
  engine::SceneObject* counter = ui.Node("Counter", Bottom, {0.f, 30.f}, {160.f, 60.f}, object);
  item->label = counter;
  item->counterOuter =
      ui.Label("Count", "0/0", Middle, {0.f, 0.f}, {160.f, 60.f}, 44.f, TextColor, counter);
  object->SetActive(false);
  return item;
}

}  // namespace

void LayoutSkins(ScreenLayout& ui, SkinsScreen& screen) {
  ui.Fill("Background", Backdrop);
  ui.Label("Title", "SKINS", Top, {0.f, -140.f}, {1000.f, 130.f}, 96.f, Warm);
  screen.money = Coins(ui);
  engine::SceneObject* tabs = ui.Node("Tabs", Top, {0.f, -300.f}, {1000.f, 110.f});
  engine::SceneObject* tab = ui.Node("Tab", Middle, {0.f, 0.f}, {190.f, 100.f}, tabs);
  SkinsTab* tabItem = tab->AddComponent<SkinsTab>();
  tabItem->bacground = tab->AddComponent<engine::Image>();
  tab->AddComponent<engine::Button>();
  tabItem->label = ui.Label("Label", "", Middle, {0.f, 0.f}, {190.f, 100.f}, 40.f, TextColor, tab);
  // The tab on show stands out a little larger; the others settle back to their size.
  auto* tabAnimation = tab->AddComponent<engine::Animation>();
  tabAnimation->AddClip(ScaleClip("SkinTabExpand", {{0.f, 1.f}, {0.12f, 1.16f}, {0.2f, 1.1f}}));
  tabAnimation->AddClip(ScaleClip("SkinTabIdle", {{0.f, 1.f}, {0.1f, 1.f}}));
  tabItem->anim = tabAnimation;
  tab->SetActive(false);
  screen.tabItem = tabItem;
  screen.skinListRarityTitle =
      ui.Label("Rarity", "", Top, {0.f, -410.f}, {1000.f, 90.f}, 64.f, SoftText);

  engine::SceneObject* content = ui.Node("Content", Middle, {0.f, 200.f}, {900.f, 900.f});
  screen.content = content;
  screen.skinItem = MakeListItem(ui);

  engine::SceneObject* pages = ui.Node("Pages", Middle, {0.f, -320.f}, {900.f, 60.f});
  engine::SceneObject* pageButton = ui.Node("Page", Middle, {0.f, 0.f}, {44.f, 44.f}, pages);
  pageButton->AddComponent<engine::Image>()->color = Quiet;
  pageButton->AddComponent<engine::Button>();
  pageButton->SetActive(false);
  screen.paginationButton = pageButton;
  screen.previousPage = ui.MakeButton(
      "PreviousPage", "<", Middle, {-480.f, 200.f}, {90.f, 160.f}, Quiet,
      [&screen] { screen.ChangePage(-1); }, nullptr, CaptionSize);
  screen.nextPage = ui.MakeButton(
      "NextPage", ">", Middle, {480.f, 200.f}, {90.f, 160.f}, Quiet,
      [&screen] { screen.ChangePage(1); }, nullptr, CaptionSize);

  screen.buyOptionButton = ui.MakeButton(
      "BuyButton", "", Bottom, {-190.f, 470.f}, {420.f, 150.f}, Accent, [&screen] { screen.Buy(); },
      nullptr, 52.f);
  screen.buyOptionText = screen.buyOptionButton->GetObject().GetComponentInChildren<engine::Text>();
  screen.rewardOptionButton = ui.MakeButton(
      "EarnButton", "", Bottom, {240.f, 470.f}, {420.f, 150.f}, Warm,
      [&screen] { screen.GetCoins(); }, nullptr, 52.f);
  screen.rewardOptionText =
      screen.rewardOptionButton->GetObject().GetComponentInChildren<engine::Text>();
  screen.unlockRandomButton = ui.MakeButton(
      "UnlockRandomButton", "UNLOCK RANDOM", Bottom, {0.f, 470.f}, WideButton, Warm,
      [&screen] { screen.UnlockRandomSkin(); }, nullptr, CaptionSize);
  screen.unlockParticles = {Burst(ui.Root(), "UnlockBurst", Warm, 40),
                            Burst(ui.Root(), "UnlockSparks", TextColor, 16)};
  ui.MakeButton(
      "BackButton", "BACK", Bottom, {0.f, 260.f}, WideButton, Quiet, [&screen] { screen.Back(); },
      nullptr, CaptionSize);
}

void LayoutBonusCase(ScreenLayout& ui, BonusCaseScreen& screen) {
  ui.Fill("Background", Backdrop);
  ui.Label("Title", "BONUS CASES", Top, {0.f, -140.f}, {1000.f, 130.f}, 96.f, Warm);
  screen.money = Coins(ui);
  ui.Label("BestCaption", "BEST PRIZE", Top, {0.f, -270.f}, {600.f, 70.f}, 48.f, SoftText);
  screen.bestCaseIcon = Box(ui, "BestCaseIcon", Top, {-80.f, -380.f}, {120.f, 120.f}, Warm);
  engine::RawImage* bestSkin =
      ui.Node("BestCaseSkin", Top, {0.f, -400.f}, {200.f, 200.f})->AddComponent<engine::RawImage>();
  bestSkin->raycastTarget = false;
  screen.bestCaseSkin = bestSkin;
  screen.bestCaseLabel =
      ui.Label("BestCaseLabel", "", Top, {80.f, -380.f}, {200.f, 100.f}, 64.f, Warm);

  engine::SceneObject* keys = ui.Node("Keys", Top, {0.f, -560.f}, {900.f, 90.f});
  engine::SceneObject* key =
      &Box(ui, "Key", Middle, {0.f, 0.f}, {80.f, 80.f}, Warm, keys)->GetObject();
  key->SetActive(false);
  screen.keyPrefab = key;

  engine::SceneObject* grid = ui.Node("Cells", Middle, {0.f, 0.f}, {950.f, 950.f});
  screen.cellsTransform = grid;
  engine::SceneObject* content = ui.Node("Content", Middle, {0.f, 0.f}, {950.f, 950.f}, grid);
  screen.content = content;
  engine::SceneObject* cell = ui.Node("Cell", Middle, {0.f, 0.f}, {260.f, 260.f});
  BonusCellsListItem* item = cell->AddComponent<BonusCellsListItem>();
  engine::Image* icon = cell->AddComponent<engine::Image>();
  icon->color = Quiet;
  item->icon = icon;
  cell->AddComponent<engine::Button>();
  // Opening flips the cell over: it narrows to an edge and widens again showing its prize.
  auto* open = cell->AddComponent<engine::Animation>();
  engine::AnimationClip flip("BonusCellOpen", 0.35f);
  flip.AddTrack("", Property::ScaleX, engine::Curve({{0.f, 1.f}, {0.15f, 0.05f}, {0.35f, 1.f}}));
  flip.AddTrack("", Property::ScaleY, engine::Curve({{0.f, 1.f}, {0.15f, 1.1f}, {0.35f, 1.f}}));
  open->AddClip(std::move(flip));
  item->anim = open;
  engine::RawImage* prize =
      ui.Node("Skin", Middle, {0.f, 0.f}, {240.f, 240.f}, cell)->AddComponent<engine::RawImage>();
  prize->raycastTarget = false;
  prize->GetObject().SetActive(false);
  item->skin = &prize->GetObject();
  item->skinTexture = prize;
  item->value = ui.Label("Value", "", Middle, {0.f, 0.f}, {240.f, 120.f}, 64.f, TextColor, cell);
  item->openParticle = UiBurst(ui, *cell, "OpenBurst", Warm, 24);
  cell->SetActive(false);
  screen.bonusCellPrefab = cell;

  screen.claimRewardButton = ui.MakeButton(
      "MoreKeysButton", "MORE KEYS", Bottom, {0.f, 420.f}, WideButton, Warm,
      [&screen] { screen.GetMoreKeys(); }, nullptr, CaptionSize);
  screen.continueButton = ui.MakeButton(
      "ContinueButton", "CONTINUE", Bottom, {0.f, 420.f}, WideButton, Accent,
      [&screen] { screen.Leave(); }, nullptr, CaptionSize);
  screen.noThanksButton =
      TextButton(ui, "NoThanksButton", "NO, THANKS", {0.f, 260.f}, [&screen] { screen.Leave(); });
}

void LayoutBonusGame(ScreenLayout& ui, BonusGameScreen& screen) {
  LayoutMessage(ui, "BONUS GAME", "You collected every key! Open cases to win prizes.", Backdrop);
  ui.MakeButton("PlayButton", "OPEN CASES", Bottom, {0.f, 540.f}, WideButton, Accent,
                [&screen] { screen.Play(); });
  screen.noThanksButton = ui.TextButton("NoThanksButton", "NO, THANKS", Bottom, {0.f, 370.f},
                                        {600.f, 110.f}, [&screen] { screen.NoThanks(); });
}

void LayoutSkinUnlocked(ScreenLayout& ui, SkinUnlockedScreen& screen) {
  ui.Fill("Background", Backdrop);
  screen.rarityHeader = Box(ui, "Header", Top, {0.f, -420.f}, {1080.f, 170.f}, Warm);
  screen.rarityText = ui.Label("Rarity", "NEW SKIN", Top, {0.f, -420.f}, {1000.f, 130.f}, 96.f);
  engine::RawImage* holder =
      ui.Node("Model", Middle, {0.f, 260.f}, {620.f, 620.f})->AddComponent<engine::RawImage>();
  holder->raycastTarget = false;
  screen.unlockedSkinHolder = holder;
  screen.skinName = ui.Label("SkinName", "", Middle, {0.f, -120.f}, {900.f, 120.f}, 80.f);
  screen.VictoryParticle = Burst(ui.Root(), "VictoryParticle", Warm, 48);
  screen.claimRewardButton = ui.MakeButton(
      "ClaimButton", "CLAIM", Bottom, {0.f, 540.f}, WideButton, Accent,
      [&screen] { screen.Continue(true); }, nullptr, CaptionSize);
  screen.noThanksButton = TextButton(ui, "NoThanksButton", "NO, THANKS", {0.f, 370.f},
                                     [&screen] { screen.Continue(false); });
}

void LayoutSkinTrial(ScreenLayout& ui, SkinTrialScreen& screen) {
  ui.Fill("Background", Backdrop);
  screen.rarityText =
      ui.Label("Rarity", "TRY SKIN", Top, {0.f, -420.f}, {1000.f, 130.f}, 96.f, Warm);
  engine::RawImage* holder =
      ui.Node("Model", Middle, {0.f, 260.f}, {620.f, 620.f})->AddComponent<engine::RawImage>();
  holder->raycastTarget = false;
  screen.unlockedSkinHolder = holder;
  screen.skinName = ui.Label("SkinName", "", Middle, {0.f, -120.f}, {900.f, 120.f}, 80.f);
  screen.victoryVFX = Burst(ui.Root(), "VictoryVFX", Accent, 48);
  screen.claimSkinButton = ui.MakeButton(
      "ClaimButton", "TRY IT", Bottom, {0.f, 540.f}, WideButton, Accent,
      [&screen] { screen.Continue(true); }, nullptr, CaptionSize);
  screen.noThanksButton =
      TextButton(ui, "NoThanksButton", "NO, THANKS", {0.f, 370.f}, [&screen] { screen.Decline(); });
}

void LayoutShop(ScreenLayout& ui, ShopScreen& /*screen*/) {
  LayoutMessage(ui, "SHOP", "", Backdrop);
}

}  // namespace lightfoot
