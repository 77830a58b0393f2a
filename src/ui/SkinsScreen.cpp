/*
 * Runs the skins shop: tabs by rarity, pages of live previews, and the ways to win a skin. Open
 * builds the tabs, and SelectTab rebuilds the items, studios and page buttons for one rarity.
 * Select then wears a skin for show, while appliedSkin remembers the last unlocked one, which
 * Close puts back on. Coins and random picks come through one rewarded advertisement subscription,
 * and IsUnlocking blocks taps on items and changes of tab from the request for a random unlock
 * until it ends.
 */
#include "ui/SkinsScreen.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/Scene.h"
#include "engine/animation/Animation.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include "core/GameManager.h"
#include "save/GameData.h"
#include "services/Advertisement.h"
#include "services/AnalyticEvents.h"
#include "ui/LocalizedText.h"
#include "ui/WidgetSwitches.h"
#include "util/Extensions.h"
#include "util/Saturating.h"

namespace lightfoot {

namespace {
constexpr const char* RewardRefresh = "UpdateRewardAvailability";
constexpr const char* RandomPickRoutineName = "RandomPick";
// LoadSkins centres the grid with `column - 1`, which fits exactly three columns; the two must
// change together.
constexpr int GridColumns = 3;
using Rarity = Configuration::Skin::Rarity;

}  // namespace

void SkinsScreen::Open() {
  UIScreen::Open();
  if (!gameManager_ || !gameData_) return;
  // The skin worn on arrival is what Close restores if the player only tries on locked ones.
  appliedSkin = gameManager_->Skin();
  if (CoinsCounter* counter = money.Get()) counter->SetCounter(gameManager_->Money());
  // This also empties currentSkinTab, without which SelectTab could take the tab for already open
  // and skip loading its items.
  LoadTabs();
  SetInteractable(rewardOptionButton, false);
  SetInteractable(unlockRandomButton, false);
  CancelInvoke(RewardRefresh);
  InvokeRepeating(RewardRefresh, 0.f, 1.f, [this] { UpdateRewardAvailability(); });
  UpdateRewardAvailability();

  Configuration::Skin* shown = gameManager_->Skin();
  if (gameManager_->CurrentUnlockedSkin) {
    // A skin just unlocked elsewhere is shown in place of the worn one.
    shown = gameManager_->GetSkin(gameManager_->CurrentUnlockedSkin->id);
  }
  for (const auto& handle : skinsTabs) {
    SkinsTab* tab = handle.Get();
    if (tab && shown && tab->Rarity() == shown->rarity) {
      // The tab comes before Select: Select marks the items that the tab loads, and ShowOptions
      // reads the tab's rarity.
      SelectTab(tab);
      break;
    }
  }
  // With no skin to show, or no tab of its rarity, the first tab opens so the list is not empty.
  if (!currentSkinTab.Get() && !skinsTabs.empty()) SelectTab(skinsTabs.front().Get());
  Select(shown);
  if (gameManager_->CurrentUnlockedSkin) {
    // Loading a tab leaves its first page open, so the page holding the new skin is sought
    // afterwards.
    SelectSkinPage(shown);
    // Used once: the next opening goes back to the worn skin.
    gameManager_->CurrentUnlockedSkin = nullptr;
  }
  Advertisement::HideAll();
  AnalyticEvents::ReportEvent("Skins_open");
}

void SkinsScreen::Close() {
  // Whatever closes the screen (the connection screen, say) ends a random unlock under way, so
  // the next opening is not locked by it.
  EndRandomUnlock();
  UIScreen::Close();
  for (const auto& handle : unlockParticles) {
    if (engine::ParticleEffect* effect = handle.Get()) effect->Clear();
  }
  // The tabs stay; LoadTabs replaces them at the next opening.
  ClearAll();
  // This undoes the trying on of a locked skin. It must follow EndRandomUnlock, which may make a
  // newly unlocked pick the applied skin.
  if (appliedSkin && gameManager_) gameManager_->SetSkin(appliedSkin);
}

void SkinsScreen::Back() const {
  if (gameManager_) gameManager_->CloseSkinsScreen();
}

void SkinsScreen::LoadTabs() {
  engine::Scene& scene = *GetObject().GetScene();
  for (const auto& handle : skinsTabs) {
    if (SkinsTab* tab = handle.Get()) scene.Destroy(&tab->GetObject());
  }
  skinsTabs.clear();
  currentSkinTab = {};
  skins.clear();
  // Rarities are grouped in order of first appearance: usual, rare, usual gives two tabs, the
  // first with two skins. The groups point into the configuration's own list, so that list must
  // not be rebuilt while they are in use.
  for (Configuration::Skin& skin : gameManager_->Config().skins) {
    auto group = std::find_if(skins.begin(), skins.end(),
                              [&](const auto& entry) { return entry.first == skin.rarity; });
    if (group == skins.end()) {
      skins.emplace_back(skin.rarity, std::vector<Configuration::Skin*>{});
      group = skins.end() - 1;
    }
    group->second.push_back(&skin);
  }
  SkinsTab* prefab = tabItem.Get();
  if (!prefab) return;
  engine::Transform* row = prefab->GetTransform().Parent();
  for (size_t i = 0; i < skins.size(); ++i) {
    engine::SceneObject* copy = scene.Instantiate(prefab->GetObject(), row);
    SkinsTab* tab = copy->GetComponent<SkinsTab>();
    const Rarity rarity = skins[i].first;
    // The rarity is used directly as an index, so the colours need an entry for each rarity in the
    // configuration.
    tab->Init(this, rarity, itemBackgroundColors[static_cast<size_t>(rarity)]);
    if (auto* rect = copy->GetComponent<engine::RectTransform>()) {
      // The row is centred on the template's place: three tabs of width 100 land at -105, 0 and
      // 105 from it, the factor 1.05 leaving a small gap.
      rect->anchoredPosition.x +=
          (static_cast<float>(i) - 0.5f * static_cast<float>(skins.size() - 1)) *
          rect->sizeDelta.x * 1.05f;
    }
    copy->SetActive(true);
    if (auto* button = copy->GetComponent<engine::Button>()) {
      // The handle lets a click on a tab already destroyed pass without effect.
      button->onClick.Add([this, handle = engine::Handle<SkinsTab>(tab)] {
        if (SkinsTab* clicked = handle.Get()) SelectTab(clicked);
        // The new tab's items are all unmarked, so the worn skin is selected again. If it belongs
        // to another rarity, no card is marked and no purchase is offered for it.
        if (gameManager_) Select(gameManager_->Skin());
      });
    }
    skinsTabs.emplace_back(tab);
  }
}

void SkinsScreen::SelectTab(SkinsTab* tab) {
  // Opening the current tab again would destroy and rebuild every studio for nothing. During a
  // random unlock it would also destroy the items being walked through.
  if (IsUnlocking || !tab || tab == currentSkinTab.Get()) return;
  currentSkinTab = tab;
  if (engine::Text* title = skinListRarityTitle.Get()) {
    SetCaption(*title, Caption(SkinsTab::RarityName(tab->Rarity())));
  }
  for (const auto& handle : skinsTabs) {
    if (SkinsTab* other = handle.Get()) other->Expand(false);
  }
  tab->Expand(true);
  // LoadSkins reads the rarity from currentSkinTab, which is why that is set first.
  LoadSkins();
  ShowOptions();
}

void SkinsScreen::ClearAll() {
  engine::Scene& scene = *GetObject().GetScene();
  for (const auto& handle : skinsItems) {
    if (SkinsListItem* item = handle.Get()) scene.Destroy(&item->GetObject());
  }
  // Studios stand at the top of the scene, not under their items, so destroying the items would
  // leave them behind.
  for (const auto& handle : renderers) {
    if (SkinRenderer* renderer = handle.Get()) scene.Destroy(&renderer->GetObject());
  }
  for (const auto& handle : paginationButtons) {
    if (engine::Button* button = handle.Get()) scene.Destroy(&button->GetObject());
  }
  // SelectPage and ChangePage take their counts from these lists, so stale handles must not
  // remain.
  skinsItems.clear();
  renderers.clear();
  paginationButtons.clear();
}

void SkinsScreen::LoadSkins() {
  ClearAll();
  SkinsTab* tab = currentSkinTab.Get();
  SkinsListItem* prefab = skinItem.Get();
  engine::SceneObject* parent = content.Get();
  if (!tab || !prefab || !parent) return;
  engine::Scene& scene = *GetObject().GetScene();
  const Rarity rarity = tab->Rarity();
  auto group = std::find_if(skins.begin(), skins.end(),
                            [&](const auto& entry) { return entry.first == rarity; });
  if (group == skins.end()) return;
  for (size_t i = 0; i < group->second.size(); ++i) {
    Configuration::Skin* skin = group->second[i];
    engine::SceneObject* copy = scene.Instantiate(prefab->GetObject(), &parent->GetTransform());
    // The slot is the place within a page, so every page uses the same grid. With nine per page,
    // item 13 has slot 4, column 1 and row 1, which is the centre; item 9 starts the second page
    // at the top left.
    const int slot = static_cast<int>(i) % skinsPerPage;
    if (auto* rect = copy->GetComponent<engine::RectTransform>()) {
      const int column = slot % GridColumns, row = slot / GridColumns;
      rect->anchoredPosition = {static_cast<float>(column - 1) * itemSpacing,
                                static_cast<float>(1 - row) * itemSpacing};
    }
    copy->SetActive(true);
    SkinsListItem* item = copy->GetComponent<SkinsListItem>();
    // Each studio stands 10 units further along x, so no two previews see each other.
    SkinRenderer* renderer = SkinRenderer::Create(scene, gameManager_->Config().skinRenderer,
                                                  {static_cast<float>(i + 1) * 10.f, -50.f, 0.f});
    skinsItems.emplace_back(item);
    renderers.emplace_back(renderer);
    if (auto* button = copy->GetComponent<engine::Button>()) {
      button->onClick.Add(
          [this, handle = engine::Handle<SkinsListItem>(item)] { OnItemClick(handle.Get()); });
    }
    // The item and the studio's camera share this texture: the camera draws into it and the card
    // shows it.
    auto texture =
        engine::RenderTexture::Create(SkinRenderer::ItemPreviewSize, SkinRenderer::ItemPreviewSize);
    item->Init(gameData_.Get(), skin, renderer, texture,
               itemBackgroundColors[static_cast<size_t>(rarity)]);
    // Every model starts out animated. The Select that follows in Open and in the tab's click
    // freezes all but the chosen one.
    renderer->Setup(texture, skin->prefab, true);
  }
  // The division rounds up: with nine per page, 9 items make one page, 10 make two, and none make
  // zero.
  const size_t pages = (skinsItems.size() + static_cast<size_t>(skinsPerPage) - 1) /
                       static_cast<size_t>(skinsPerPage);
  // A tab of one page gets no page buttons: a lone one would be a button that does nothing.
  if (engine::SceneObject* template_ = paginationButton.Get(); template_ && pages > 1) {
    engine::Transform* row = template_->GetTransform().Parent();
    for (size_t i = 0; i < pages; ++i) {
      engine::SceneObject* copy = scene.Instantiate(*template_, row);
      if (auto* rect = copy->GetComponent<engine::RectTransform>()) {
        // Centred like the tabs: two buttons stand 0.75 of a width to either side of the
        // template's place.
        rect->anchoredPosition.x += (static_cast<float>(i) - 0.5f * static_cast<float>(pages - 1)) *
                                    rect->sizeDelta.x * 1.5f;
      }
      copy->SetActive(true);
      engine::Button* button = copy->GetComponent<engine::Button>();
      if (!button) continue;
      // The index is captured by value, as each button must keep its own page after the loop.
      button->onClick.Add([this, i] { SelectPage(i); });
      paginationButtons.emplace_back(button);
    }
  }
  // Items of all pages were just activated in the same places; this hides all but the first page.
  SelectPage(0);
}

void SkinsScreen::OnItemClick(SkinsListItem* item) {
  if (IsUnlocking || !item) return;
  // The animation answers the tap even when the skin cannot be selected.
  if (engine::Animation* animation = item->Animations()) animation->Play("PickUnlockItem");
  // IsUnknown is true for an item without a skin, so the id below is read only when there is one.
  if (item->Skin() != selectedSkin && !item->IsUnknown()) {
    Select(gameManager_->GetSkin(item->Skin()->id));
  }
}

void SkinsScreen::SelectPage(size_t index) {
  // The number of buttons stands for the number of pages. It is zero for a tab of one page, which
  // hides both arrows at index 0.
  const size_t pages = paginationButtons.size();
  page = static_cast<int>(index);
  SetShown(nextPage, pages > 0 && index + 1 < pages);
  SetShown(previousPage, index > 0);
  for (const auto& handle : skinsItems) {
    // Show switches the studio as well, so only the open page's cameras stay active.
    if (SkinsListItem* item = handle.Get()) item->Show(false);
  }
  // With nine per page, page 1 covers items 9 to 17, cut off at the end of the list.
  const size_t first = index * static_cast<size_t>(skinsPerPage);
  for (size_t i = first; i < first + static_cast<size_t>(skinsPerPage) && i < skinsItems.size();
       ++i) {
    if (SkinsListItem* item = skinsItems[i].Get()) item->Show(true);
  }
  for (size_t i = 0; i < pages; ++i) {
    if (engine::Button* button = paginationButtons[i].Get()) {
      if (auto* image = button->GetObject().GetComponent<engine::Image>()) {
        image->color = paginationColors[i == index ? 1 : 0];
      }
    }
  }
}

void SkinsScreen::ChangePage(int value) {
  // The value is a step, negative for back. There is no wrapping: a step past either end is
  // ignored, and so is every step in a tab without page buttons.
  const int target = page + value;
  if (target < 0 || target >= static_cast<int>(paginationButtons.size())) return;
  SelectPage(static_cast<size_t>(target));
}

void SkinsScreen::SelectSkinPage(const Configuration::Skin* skin) {
  int index = -1;
  for (size_t i = 0; i < skinsItems.size(); ++i) {
    const SkinsListItem* item = skinsItems[i].Get();
    if (item && skin && item->Skin() == skin) index = static_cast<int>(i);
  }
  // With nine per page, item 10 is on page 1. A skin not in this tab opens page 0.
  int target = index < 0 ? 0 : index / skinsPerPage;
  // A tab of one page has no buttons, so even target 0 is caught here and set to 0 again.
  if (target >= static_cast<int>(paginationButtons.size())) target = 0;
  SelectPage(static_cast<size_t>(target));
}

// Skins are compared by pointer, and only the open tab's items are searched, hidden pages
// included. The result is null for a skin of another tab.
SkinsListItem* SkinsScreen::ItemOf(const Configuration::Skin* skin) const {
  for (const auto& handle : skinsItems) {
    SkinsListItem* item = handle.Get();
    if (item && item->Skin() == skin) return item;
  }
  return nullptr;
}

void SkinsScreen::Select(Configuration::Skin* skin) {
  for (const auto& handle : skinsItems) {
    if (SkinsListItem* item = handle.Get()) item->Select(item->Skin() == skin);
  }
  selectedSkin = skin;
  // Even a locked skin is worn while selected, so the player can see it; Close takes it off. A
  // null skin only clears the marks.
  if (skin && gameManager_) gameManager_->SetSkin(skin);
  // This must come before the check below: ShowOptions unlocks a selected legend skin, which can
  // then become the applied one.
  ShowOptions();
  if (skin && gameManager_ && gameManager_->IsSkinUnlocked(skin->id)) appliedSkin = skin;
}

bool SkinsScreen::IsLocked(const Configuration::Skin* skin) const {
  const SkinsTab* tab = currentSkinTab.Get();
  // A skin of another rarity does not count as locked here, so the open tab makes no offer for a
  // skin it does not show.
  if (!skin || !tab || skin->rarity != tab->Rarity() || !gameData_) return false;
  const GameData::Skin* saved = gameData_->GetSkin(skin->id);
  return !(saved && saved->unlocked);
}

void SkinsScreen::ShowOptions() {
  // All offers are hidden first and each rarity shows its own. Legend and event tabs leave them
  // hidden.
  SetShown(rewardOptionButton, false);
  SetShown(buyOptionButton, false);
  SetShown(notEnoughCoins, false);
  SetShown(unlockRandomButton, false);
  // A legend skin has no price here: being selected is what unlocks it. OnItemClick lets it
  // through only once it is no longer unknown.
  if (selectedSkin && selectedSkin->rarity == Rarity::Legend && gameData_) {
    gameData_->UnlockSkin(selectedSkin->id);
  }
  const SkinsTab* tab = currentSkinTab.Get();
  if (!tab || !gameManager_) return;
  const bool locked = IsLocked(selectedSkin);
  switch (tab->Rarity()) {
    case Rarity::Usual:
    case Rarity::Rare:
      SetShown(rewardOptionButton, locked);
      SetShown(buyOptionButton, locked);
      if (engine::Text* text = rewardOptionText.Get()) {
        SetCaption(*text, Caption("skins.earn", gameManager_->Config().shopAdReward));
      }
      if (engine::Text* text = buyOptionText.Get(); text && selectedSkin) {
        SetCaption(*text, Caption("skins.buy", selectedSkin->cost));
      }
      // At a cost of 500, a player with 300 coins sees the line and one with exactly 500 does not.
      SetShown(notEnoughCoins,
               locked && selectedSkin && gameManager_->Money() < selectedSkin->cost);
      break;
    case Rarity::Epic: {
      bool anyLocked = false;
      // The whole configuration is checked rather than the cards, so the offer lasts until no epic
      // skin is locked.
      for (const Configuration::Skin& skin : gameManager_->Config().skins) {
        if (skin.rarity == Rarity::Epic && !gameManager_->IsSkinUnlocked(skin.id)) anyLocked = true;
      }
      SetShown(unlockRandomButton, anyLocked);
      break;
    }
    case Rarity::Legend:
    case Rarity::Event:
      break;
  }
}

void SkinsScreen::UpdateRewardAvailability() {
  const bool ready = Advertisement::IsReady(StorePlacement);
  // Only the response to taps changes here; ShowOptions decides whether the buttons are visible.
  SetInteractable(rewardOptionButton, ready);
  SetInteractable(unlockRandomButton, ready && !IsUnlocking);
}

// The counter runs from the old amount to the present one, so the money must already be changed
// when this is called.
void SkinsScreen::CountMoney(int from) {
  if (CoinsCounter* counter = money.Get()) counter->UpdateCounter(from, gameManager_->Money());
}

void SkinsScreen::GetCoins() {
  if (!Advertisement::IsReady(StorePlacement)) {
    UpdateRewardAvailability();
    return;
  }
  rewardedAd_.Show(StorePlacement, *this, &SkinsScreen::OnRewarded, &SkinsScreen::OnRewardedFailed);
  AnalyticEvents::ReportEvent("Reward_store");
}

void SkinsScreen::OnRewarded() {
  if (!gameManager_) return;
  const int before = gameManager_->Money();
  // The saturating sum keeps a very large balance from overflowing.
  gameManager_->SetMoney(SaturatingAdd(before, gameManager_->Config().shopAdReward));
  CountMoney(before);
  // The coins fly from the button that earned them.
  const engine::Button* earn = rewardOptionButton.Get();
  const auto* from = earn ? earn->GetObject().GetComponent<engine::RectTransform>() : nullptr;
  // The flight is given the difference in the balance rather than the configured reward, so it
  // matches what was really added.
  if (CoinFlight* flight = coinFlight.Get(); flight && from)
    flight->Launch(from->WorldRect(), gameManager_->Money() - before);
  // The coins may now reach the price.
  if (selectedSkin && gameManager_->Money() >= selectedSkin->cost) SetShown(notEnoughCoins, false);
}

void SkinsScreen::Buy() {
  if (!gameManager_ || !gameData_ || !selectedSkin) return;
  if (gameManager_->Money() < selectedSkin->cost) {
    // Nothing is bought; the line under the price says why.
    SetShown(notEnoughCoins, true);
    return;
  }
  if (!IsLocked(selectedSkin)) return;  // a bought skin is not paid for again
  AnalyticEvents::ReportEvent("Skin_purchase", {{"skin", selectedSkin->id}});
  const int before = gameManager_->Money();
  // The check above keeps the balance from going below zero: 700 coins less a cost of 500 leaves
  // 200.
  gameManager_->SetMoney(before - selectedSkin->cost);
  CountMoney(before);
  gameData_->UnlockSkin(selectedSkin->id);
  PlayUnlockParticles();
  if (SkinsListItem* item = ItemOf(selectedSkin)) item->UpdateItem();
  // Selecting the same skin again hides the offers, now that it is unlocked, and makes it the
  // applied skin so that Close keeps it on.
  Select(selectedSkin);
}

// The studio is found through selectedSkin, so that must already be the unlocked skin: Buy works
// on it directly, and CountPick sets it before reporting success.
void SkinsScreen::PlayUnlockParticles() {
  // The burst shows in the preview of the skin just unlocked.
  const SkinsListItem* item = ItemOf(selectedSkin);
  const SkinRenderer* studio = item ? item->skinRenderer.Get() : nullptr;
  for (const auto& handle : unlockParticles) {
    engine::ParticleEffect* effect = handle.Get();
    if (!effect) continue;
    // Without a studio the effect plays where it stands.
    if (studio) {
      studio->PlayEffect(*effect);
      continue;
    }
    if (!effect->GetObject().ActiveSelf()) effect->GetObject().SetActive(true);
    effect->Play();
  }
}

void SkinsScreen::UnlockRandomSkin() {
  if (IsUnlocking) return;
  // An ad that cannot be shown would never answer, and the screen would stay locked.
  if (!Advertisement::IsReady(StorePlacement)) {
    UpdateRewardAvailability();
    return;
  }
  // Set before the request, so that a failure answered at once can still clear it.
  IsUnlocking = true;
  rewardedAd_.Show(StorePlacement, *this, &SkinsScreen::OnRewardedRandomSkin,
                   &SkinsScreen::OnRewardedFailed);
  AnalyticEvents::ReportEvent("Reward_Store");
}

void SkinsScreen::OnRewardedRandomSkin() {
  StopRoutine(RandomPickRoutineName);
  StartRoutine(RandomPick(), RandomPickRoutineName);
}

// Without this a failed advertisement would leave taps and tabs blocked. It also answers for
// GetCoins.
void SkinsScreen::OnRewardedFailed() { IsUnlocking = false; }

engine::Routine SkinsScreen::RandomPick() {
  IsUnlocking = true;
  // Handles are kept because the walk spans many frames and the items may be destroyed meanwhile.
  std::vector<engine::Handle<SkinsListItem>> locked;
  for (const auto& handle : skinsItems) {
    const SkinsListItem* item = handle.Get();
    // Candidates come from all pages of the open tab, not only the visible one.
    if (item && item->Skin() && !gameManager_->IsSkinUnlocked(item->Skin()->id)) {
      locked.push_back(handle);
    }
  }
  Extensions::Shuffle(locked);
  // The last of the walk is the pick; it is known from here on, should the walk be cut short.
  const SkinsListItem* last = locked.empty() ? nullptr : locked.back().Get();
  pickedSkin_ = last && last->Skin() ? gameManager_->GetSkin(last->Skin()->id) : nullptr;
  for (const auto& handle : locked) {
    if (SkinsListItem* item = handle.Get()) {
      if (engine::Animation* animation = item->Animations()) animation->Play("PickUnlockItem");
    }
    // The walk lasts one pause per locked item, so five items at 0.2 seconds would take one
    // second.
    co_await engine::WaitForSeconds{pickUnclockItem};
  }
  // The advertisement is counted only after the walk, so the card does not give the result away
  // early.
  const bool unlocked = CountPick();
  if (SkinsListItem* picked = locked.empty() ? nullptr : locked.back().Get()) {
    if (unlocked) PlayUnlockParticles();
    if (engine::Animation* animation = picked->Animations()) animation->Play("PickUnlockItem");
    // The card is refreshed even without an unlock, since its counter has moved, from "1/3" to
    // "2/3" for example.
    picked->UpdateItem();
  }
  IsUnlocking = false;
  // After an unlock selectedSkin is the pick, so it is now worn and applied. Otherwise the earlier
  // choice is simply selected again and its options refreshed.
  Select(selectedSkin);
}

bool SkinsScreen::CountPick() {
  Configuration::Skin* skin = pickedSkin_;
  // Cleared before counting, so one advertisement counts once even if EndRandomUnlock calls this
  // again.
  pickedSkin_ = nullptr;
  GameData::Skin* saved = skin && gameData_ ? gameData_->GetSkin(skin->id) : nullptr;
  if (!saved) return false;
  saved->watchedAds = SaturatingAdd(saved->watchedAds, 1);
  // With 3 needed, the second advertisement is only recorded and the third unlocks the skin.
  if (saved->watchedAds < skin->adsToUnlock) return false;
  selectedSkin = skin;
  gameData_->UnlockSkin(skin->id);
  return true;
}

void SkinsScreen::EndRandomUnlock() {
  if (!IsUnlocking) return;
  // The routine stops before CountPick runs here, so it cannot resume and work on items that Close
  // is about to destroy.
  StopRoutine(RandomPickRoutineName);
  // If the advertisement has not answered yet, a late answer must not start a walk on a closed
  // screen. No pick exists at that point, so CountPick then counts nothing.
  rewardedAd_.Unsubscribe();
  // A pick cut short still counts the advertisement the player watched for it.
  if (CountPick()) appliedSkin = selectedSkin;
  IsUnlocking = false;
}

void SkinsScreen::OnDisable() {
  EndRandomUnlock();
  // EndRandomUnlock returns early when no random unlock is under way, so a pending advertisement
  // for coins has to be dropped here.
  rewardedAd_.Unsubscribe();
}

}  // namespace lightfoot
