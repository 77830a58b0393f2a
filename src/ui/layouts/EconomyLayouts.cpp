#include "ui/layouts/EconomyLayouts.h"

#include <functional>
#include <utility>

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
#include "engine/ui/Shape.h"
#include "engine/ui/Text.h"

#include "ui/BonusCaseScreen.h"
#include "ui/BonusCellsListItem.h"
#include "ui/BonusGameScreen.h"
#include "ui/ButtonFeel.h"
#include "ui/CoinFlight.h"
#include "ui/CoinsCounter.h"
#include "ui/Icons.h"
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
using Property = engine::AnimationClip::Property;

// The buttons of these screens have a smaller caption than the menus' (ScreenLayout's 64).
constexpr float CaptionSize = 60.f;

// A burst of sparks in world units, sized for a skin studio's view (SkinRenderer::PlayEffect
// moves it in front of the model).
engine::ParticleEffect* Burst(engine::SceneObject& parent, const char* name, Color color,
                              int count) {
  engine::SceneObject* object = parent.GetScene()->CreateObject(name, &parent.GetTransform());
  engine::ParticleEffect* burst =
      AddBurst(*object, {count, 0.2f, 2.2f, 0.9f, {0.f, -3.f, 0.f}, 1.2f, 0.07f, color});
  burst->maxParticles = count;
  burst->direction = {0.f, 1.f, -0.3f};
  return burst;
}

// A burst of sparks on a UI object, drawn with the UI in reference units.
engine::ParticleEffect* UiBurst(ScreenLayout& ui, engine::SceneObject& parent, const char* name,
                                Color color, int count) {
  engine::SceneObject* object = ui.Node(name, Middle, {0.f, 0.f}, {10.f, 10.f}, &parent);
  engine::ParticleEffect* burst =
      AddBurst(*object, {count, 0.2f, 650.f, 0.9f, {0.f, -1600.f, 0.f}, 0.8f, 20.f, color});
  burst->maxParticles = count;
  return burst;
}

// The money label at the top right, counting up or down to each new amount, the coin icon on
// its left; the group pops as won coins land on it (MakeCoinFlight).
CoinsCounter* Coins(ScreenLayout& ui) {
  engine::SceneObject* coins = ui.Node("Coins", TopRight, {-250.f, -100.f}, {400.f, 100.f});
  ui.IconImage("CoinIcon", icons::Coin, Middle, {-80.f, 0.f}, 68.f, Warm, coins);
  return MakeCoinsCounter(*ui.Label("Money", "0", Middle, {80.f, 0.f}, {240.f, 100.f}, 64.f, Warm,
                                    coins, engine::Text::Alignment::MiddleLeft));
}

// A button's caption moved right, clear of the icon on the button's left.
void LeaveRoomForIcon(engine::Text& caption) {
  if (auto* rect = caption.GetObject().GetComponent<engine::RectTransform>()) {
    rect->sizeDelta = {-110.f, -20.f};
    rect->anchoredPosition = {40.f, 0.f};
  }
}

// The tab template: a rounded tab with its rarity's name. The tab on show is bright and stands
// out a little larger; the others sit back darker at their size.
SkinsTab* MakeTab(ScreenLayout& ui, engine::SceneObject& tabs) {
  engine::SceneObject* tab = ui.Node("Tab", Middle, {0.f, 0.f}, {190.f, 96.f}, &tabs);
  SkinsTab* tabItem = tab->AddComponent<SkinsTab>();
  engine::Image* background = tab->AddComponent<engine::Image>();
  kit::StyleTab(*background, Surface, false);
  tabItem->bacground = background;
  tab->AddComponent<engine::Button>();
  engine::Text* label =
      ui.Label("Label", "", Middle, {0.f, 0.f}, {180.f, 80.f}, 40.f, TextColor, tab);
  label->face = engine::Text::Face::Display;
  tabItem->label = label;
  auto* tabAnimation = tab->AddComponent<engine::Animation>();
  tabAnimation->AddClip(ScaleClip("SkinTabExpand", {{0.f, 1.f}, {0.12f, 1.16f}, {0.2f, 1.1f}}));
  tabAnimation->AddClip(ScaleClip("SkinTabIdle", {{0.f, 1.f}, {0.1f, 1.f}}));
  tabItem->anim = tabAnimation;
  tab->SetActive(false);
  return tabItem;
}

// The list item template: a card with the skin's preview (or, unknown, its silhouette), the
// lock, the way to unlock it and the advertisements counted.
SkinsListItem* MakeListItem(ScreenLayout& ui) {
  engine::SceneObject* object = ui.Node("SkinItem", Middle, {0.f, 0.f}, {260.f, 260.f});
  engine::Image* background = object->AddComponent<engine::Image>();
  background->color = Surface;
  kit::StylePanel(*background, kit::CardRadius);
  object->AddComponent<engine::Button>();
  object->AddComponent<ButtonFeel>()->lip = 0.f;
  engine::Outline* outline = object->AddComponent<engine::Outline>();
  outline->effectColor = Color::White();
  outline->effectDistance = {4.f, 4.f};
  SkinsListItem* item = object->AddComponent<SkinsListItem>();
  // A short pop when the item is tapped or passed by the random pick.
  auto* animation = object->AddComponent<engine::Animation>();
  animation->AddClip(ScaleClip("PickUnlockItem", {{0.f, 1.f}, {0.1f, 1.15f}, {0.25f, 1.f}}));
  item->animations = animation;
  item->background = background;
  item->mainOutline = outline;
  engine::Image* shine =
      ui.Box("Shine", Middle, {0.f, 0.f}, {284.f, 284.f}, {1.f, 0.94f, 0.6f, 0.3f}, object);
  kit::StylePanel(*shine, kit::CardRadius + 12.f, false);
  item->shine = &shine->GetObject();
  item->icon = ui.Picture("Icon", Middle, {0.f, 10.f}, {150.f, 150.f}, object);
  // An unknown skin shows its figure's real outline: the same preview as a silhouette
  // (SkinsListItem gives both the item's texture).
  engine::Image* unknown =
      ui.Box("Unknown", Middle, {0.f, 10.f}, {150.f, 150.f}, Color::Clear(), object);
  engine::RawImage* shape =
      ui.Picture("Silhouette", Middle, {0.f, 0.f}, {150.f, 150.f}, &unknown->GetObject());
  shape->silhouette = true;
  shape->color = Silhouette;
  item->unknownIcon = unknown;
  item->lockIcon =
      &ui.Icon("Lock", icons::Lock, TopRight, {-30.f, -30.f}, 36.f, Warm, object)->GetObject();
  item->unlockLabel =
      ui.Label("UnlockLabel", "", Bottom, {0.f, 34.f}, {230.f, 64.f}, 30.f, TextColor, object);
  engine::SceneObject* counter = ui.Node("Counter", Top, {0.f, -24.f}, {170.f, 40.f}, object);
  item->label = counter;
  item->counterOuter =
      ui.Label("Count", "0/0", Middle, {0.f, 0.f}, {170.f, 40.f}, 32.f, TextColor, counter);
  object->SetActive(false);
  return item;
}

// The cell template of the bonus cases: a closed case (a card with a briefcase on it) that
// flips over when opened (it narrows to an edge and widens again) and shows its prize, a
// skin's preview or coins with their amount, in a burst.
engine::SceneObject* MakeCell(ScreenLayout& ui) {
  engine::SceneObject* cell = ui.Node("Cell", Middle, {0.f, 0.f}, {260.f, 260.f});
  BonusCellsListItem* item = cell->AddComponent<BonusCellsListItem>();
  engine::Image* card = cell->AddComponent<engine::Image>();
  card->color = palette::NavyLight;
  kit::StylePanel(*card, kit::CardRadius);
  auto* lip = cell->GetComponent<engine::Shape>();
  lip->lip = kit::Lip;
  lip->lipColor = palette::Shaded(palette::NavyLight, -0.4f);
  cell->AddComponent<engine::Button>();
  cell->AddComponent<ButtonFeel>()->lip = kit::Lip;
  auto* open = cell->AddComponent<engine::Animation>();
  engine::AnimationClip flip("BonusCellOpen", 0.35f);
  flip.AddTrack("", Property::ScaleX, engine::Curve({{0.f, 1.f}, {0.15f, 0.05f}, {0.35f, 1.f}}));
  flip.AddTrack("", Property::ScaleY, engine::Curve({{0.f, 1.f}, {0.15f, 1.1f}, {0.35f, 1.f}}));
  open->AddClip(std::move(flip));
  item->anim = open;
  // The closed case's briefcase, which becomes the prize's coins when it opens.
  engine::Image* icon = ui.IconImage("Icon", icons::Case, Middle, {0.f, 30.f}, 140.f, Warm, cell);
  icon->raycastTarget = true;
  item->icon = icon;
  engine::RawImage* prize = ui.Picture("Skin", Middle, {0.f, 0.f}, {240.f, 240.f}, cell);
  prize->GetObject().SetActive(false);
  item->skin = &prize->GetObject();
  item->skinTexture = prize;
  item->value = ui.Label("Value", "", Bottom, {0.f, 50.f}, {240.f, 80.f}, 60.f, TextColor, cell);
  item->openParticle = UiBurst(ui, *cell, "OpenBurst", Warm, 24);
  cell->SetActive(false);
  return cell;
}

// What tells the skin unlocked and trial screens apart.
struct ShowcaseLook {
  const char* title;  // caption keys
  Color titleColor;
  bool header;  // a band in the rarity's colour behind the title
  const char* burstName;
  Color burstColor;
  const char* claimCaption;
};

// The widgets both screens build from a ShowcaseLook.
struct Showcase {
  engine::Image* header = nullptr;
  engine::Text* title = nullptr;
  engine::RawImage* model = nullptr;
  engine::Text* skinName = nullptr;
  engine::ParticleEffect* burst = nullptr;
  engine::Button* claim = nullptr;
  engine::Button* noThanks = nullptr;
};

// One skin on show: the title, the model's preview with its name and a burst in front of it,
// a claim button and "no, thanks" below.
Showcase LayoutShowcase(ScreenLayout& ui, const ShowcaseLook& look, std::function<void()> onClaim,
                        std::function<void()> onNoThanks) {
  Showcase built;
  ui.Fill("Background", Backdrop);
  // The title, then the model below it, then the model's name below that.
  if (look.header) built.header = ui.Box("Header", Top, {0.f, -340.f}, {1080.f, 170.f}, Warm);
  built.title = ui.Label("Rarity", Caption(look.title), Top, {0.f, -340.f}, {1000.f, 130.f}, 96.f,
                         look.titleColor);
  built.model = ui.Picture("Model", Middle, {0.f, 170.f}, {560.f, 560.f});
  built.skinName = ui.Label("SkinName", "", Middle, {0.f, -190.f}, {900.f, 120.f}, 80.f);
  built.burst = Burst(ui.Root(), look.burstName, look.burstColor, 48);
  built.claim = ui.MakeButton("ClaimButton", Caption(look.claimCaption), Bottom, {0.f, 540.f},
                              WideButton, Accent, std::move(onClaim), nullptr, CaptionSize);
  built.noThanks = ui.TextButton("NoThanksButton", Caption("common.no_thanks"), Bottom,
                                 {0.f, 370.f}, LinkButton, std::move(onNoThanks));
  return built;
}

}  // namespace

void LayoutSkins(ScreenLayout& ui, SkinsScreen& screen) {
  ui.Fill("Background", Backdrop);
  // Narrow enough to keep clear of the coins at the right on the narrowest canvas.
  ui.Label("Title", Caption("skins.title"), Top, {0.f, -120.f}, {340.f, 110.f}, 96.f, Warm);
  screen.money = Coins(ui);
  // The open tab's shelf, which the tabs stand on and the cards lie in.
  ui.Card("Shelf", Top, {0.f, -790.f}, {1020.f, 1000.f}, palette::Navy);
  screen.tabItem = MakeTab(ui, *ui.Node("Tabs", Top, {0.f, -250.f}, {1000.f, 110.f}));
  screen.skinListRarityTitle =
      ui.Label("Rarity", "", Top, {0.f, -360.f}, {800.f, 70.f}, 48.f, SoftText);

  // Three columns of cards, 290 units apart, under the rarity's name.
  screen.itemSpacing = 290.f;
  screen.content = ui.Node("Content", Top, {0.f, -810.f}, {900.f, 840.f});
  screen.skinItem = MakeListItem(ui);

  engine::SceneObject* pages = ui.Node("Pages", Top, {0.f, -1260.f}, {900.f, 44.f});
  engine::SceneObject* pageButton = ui.Node("Page", Middle, {0.f, 0.f}, {36.f, 36.f}, pages);
  engine::Image* dot = pageButton->AddComponent<engine::Image>();
  dot->color = Quiet;
  kit::StylePanel(*dot, 18.f, false);
  pageButton->AddComponent<engine::Button>();
  pageButton->SetActive(false);
  screen.paginationButton = pageButton;
  screen.previousPage = ui.MakeButton(
      "PreviousPage", icons::Back, Top, {-470.f, -810.f}, {70.f, 160.f}, Quiet,
      [&screen] { screen.ChangePage(-1); }, nullptr, 48.f);
  screen.nextPage = ui.MakeButton(
      "NextPage", icons::Play, Top, {470.f, -810.f}, {70.f, 160.f}, Quiet,
      [&screen] { screen.ChangePage(1); }, nullptr, 48.f);

  // The price carries the coin icon; with too few coins a line under it says so.
  screen.buyOptionButton = ui.MakeButton(
      "BuyButton", "", Bottom, {-230.f, 470.f}, {420.f, 150.f}, Accent, [&screen] { screen.Buy(); },
      nullptr, 52.f);
  screen.buyOptionText = CaptionOf(screen.buyOptionButton.Get());
  LeaveRoomForIcon(*screen.buyOptionText.Get());
  ui.Icon("CoinIcon", icons::Coin, {0.f, 0.5f}, {70.f, 0.f}, 56.f, Warm,
          &screen.buyOptionButton->GetObject());
  screen.notEnoughCoins = ui.Label("NotEnoughCoins", Caption("skins.not_enough_coins"), Bottom,
                                   {-230.f, 360.f}, {420.f, 60.f}, 36.f, palette::Laser);
  screen.notEnoughCoins->GetObject().SetActive(false);
  screen.rewardOptionButton = ui.MakeButton(
      "EarnButton", "", Bottom, {230.f, 470.f}, {420.f, 150.f}, AdColor,
      [&screen] { screen.GetCoins(); }, nullptr, 52.f);
  screen.rewardOptionText = CaptionOf(screen.rewardOptionButton.Get());
  LeaveRoomForIcon(*screen.rewardOptionText.Get());
  ui.Icon("VideoIcon", icons::Video, {0.f, 0.5f}, {70.f, 0.f}, 56.f, TextColor,
          &screen.rewardOptionButton->GetObject());
  screen.unlockRandomButton = ui.MakeButton(
      "UnlockRandomButton", Caption("skins.unlock_random"), Bottom, {0.f, 470.f}, WideButton, Warm,
      [&screen] { screen.UnlockRandomSkin(); }, nullptr, CaptionSize);
  screen.unlockParticles = {Burst(ui.Root(), "UnlockBurst", Warm, 40),
                            Burst(ui.Root(), "UnlockSparks", TextColor, 16)};
  ui.MakeButton(
      "BackButton", Caption("common.back"), Bottom, {0.f, 260.f}, WideButton, Quiet,
      [&screen] { screen.Back(); }, nullptr, CaptionSize);
  screen.coinFlight = MakeCoinFlight(ui, "Coins/CoinIcon", "Coins");
}

void LayoutBonusCase(ScreenLayout& ui, BonusCaseScreen& screen) {
  ui.Fill("Background", Backdrop);
  // The coins above the title, so a long title keeps clear of them.
  ui.Label("Title", Caption("bonus_case.title"), Top, {0.f, -200.f}, {1000.f, 130.f}, 96.f, Warm);
  screen.money = Coins(ui);
  ui.Label("BestCaption", Caption("bonus_case.best_prize"), Top, {0.f, -300.f}, {600.f, 70.f}, 48.f,
           SoftText);
  screen.bestCaseIcon =
      ui.IconImage("BestCaseIcon", icons::Coin, Top, {-80.f, -410.f}, 120.f, Warm);
  screen.bestCaseSkin = ui.Picture("BestCaseSkin", Top, {0.f, -430.f}, {200.f, 200.f});
  screen.bestCaseLabel =
      ui.Label("BestCaseLabel", "", Top, {80.f, -410.f}, {200.f, 100.f}, 64.f, Warm);

  engine::SceneObject* keys = ui.Node("Keys", Top, {0.f, -590.f}, {900.f, 90.f});
  engine::SceneObject* key =
      &ui.IconImage("Key", icons::Key, Middle, {0.f, 0.f}, 76.f, palette::KeyGold, keys)
           ->GetObject();
  key->SetActive(false);
  screen.keyPrefab = key;

  engine::SceneObject* grid = ui.Node("Cells", Middle, {0.f, 0.f}, {950.f, 950.f});
  screen.cellsTransform = grid;
  screen.content = ui.Node("Content", Middle, {0.f, 0.f}, {950.f, 950.f}, grid);
  screen.bonusCellPrefab = MakeCell(ui);

  screen.claimRewardButton = ui.MakeButton(
      "MoreKeysButton", Caption("bonus_case.more_keys"), Bottom, {0.f, 420.f}, WideButton, Warm,
      [&screen] { screen.GetMoreKeys(); }, nullptr, CaptionSize);
  screen.continueButton = ui.MakeButton(
      "ContinueButton", Caption("common.continue"), Bottom, {0.f, 420.f}, WideButton, Accent,
      [&screen] { screen.Leave(); }, nullptr, CaptionSize);
  screen.noThanksButton = ui.TextButton("NoThanksButton", Caption("common.no_thanks"), Bottom,
                                        {0.f, 260.f}, LinkButton, [&screen] { screen.Leave(); });
  screen.coinFlight = MakeCoinFlight(ui, "Coins/CoinIcon", "Coins");
}

void LayoutBonusGame(ScreenLayout& ui, BonusGameScreen& screen) {
  LayoutMessage(ui, Caption("bonus_game.title"), Caption("bonus_game.body"), Backdrop);
  ui.MakeButton("PlayButton", Caption("bonus_game.open"), Bottom, {0.f, 540.f}, WideButton, Accent,
                [&screen] { screen.Play(); });
  screen.noThanksButton = ui.TextButton("NoThanksButton", Caption("common.no_thanks"), Bottom,
                                        {0.f, 370.f}, LinkButton, [&screen] { screen.NoThanks(); });
}

void LayoutSkinUnlocked(ScreenLayout& ui, SkinUnlockedScreen& screen) {
  const Showcase built = LayoutShowcase(
      ui,
      {"skin_unlocked.title_new", TextColor, true, "VictoryParticle", Warm, "skin_unlocked.claim"},
      [&screen] { screen.Continue(true); }, [&screen] { screen.Continue(false); });
  screen.rarityHeader = built.header;
  screen.rarityText = built.title;
  screen.unlockedSkinHolder = built.model;
  screen.skinName = built.skinName;
  screen.VictoryParticle = built.burst;
  screen.claimRewardButton = built.claim;
  screen.noThanksButton = built.noThanks;
}

void LayoutSkinTrial(ScreenLayout& ui, SkinTrialScreen& screen) {
  const Showcase built = LayoutShowcase(
      ui, {"skin_trial.title", Warm, false, "VictoryVFX", Accent, "skin_trial.try"},
      [&screen] { screen.Continue(true); }, [&screen] { screen.Decline(); });
  screen.rarityText = built.title;
  screen.unlockedSkinHolder = built.model;
  screen.skinName = built.skinName;
  screen.victoryVFX = built.burst;
  screen.claimSkinButton = built.claim;
  screen.noThanksButton = built.noThanks;
}

void LayoutShop(ScreenLayout& ui, ShopScreen& /*screen*/) {
  LayoutMessage(ui, Caption("shop.title"), "", Backdrop);
}

}  // namespace lightfoot
