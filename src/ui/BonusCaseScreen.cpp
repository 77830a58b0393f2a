/*
 * Runs the bonus case grid from opening to leaving. Open rebuilds the cells and key icons from the
 * game manager's state. A tap goes to the cell's Click, and a cell that opened is noted in
 * lastOpened_; UpdateMoneyCounter uses that note to fly its coins and then clears it. The offer of
 * more keys shows its refusal only after a delay, and the ad's outcome comes back through
 * OnRewarded or OnRewardedFailed. OnDisable drops that subscription and the best prize's studio.
 */
#include "ui/BonusCaseScreen.h"

#include <fmt/format.h>

#include "engine/Scene.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"

#include "core/GameManager.h"
#include "services/Advertisement.h"
#include "services/AnalyticEvents.h"
#include "ui/WidgetSwitches.h"

namespace lightfoot {

namespace {
constexpr const char* GetMoreKeysRoutineName = "GetMoreKeys";
constexpr const char* RewardButtonRefresh = "UpdateRewardButton";
constexpr int GridColumns = 3;
}  // namespace

void BonusCaseScreen::Open() {
  UIScreen::Open();
  // Hidden before the manager is tested, so a screen opened without one shows none of these
  // buttons.
  SetShown(claimRewardButton, false);
  SetShown(noThanksButton, false);
  SetShown(continueButton, false);
  if (!gameManager_) return;
  LoadCells();

  engine::Scene& scene = *GetObject().GetScene();
  // The icons of an earlier opening are destroyed first; otherwise each opening would add another
  // row on top of the old one.
  for (const auto& key : keyItems) {
    if (engine::SceneObject* icon = key.Get()) scene.Destroy(icon);
  }
  keyItems.clear();
  if (engine::SceneObject* prefab = keyPrefab.Get()) {
    engine::Transform* row = prefab->GetTransform().Parent();
    // The row is centred on the template's place.
    const int count = gameManager_->Config().locationKeysCount;
    for (int i = 0; i < count; ++i) {
      engine::SceneObject* key = scene.Instantiate(*prefab, row);
      if (auto* rect = key->GetComponent<engine::RectTransform>()) {
        // Icons stand 1.2 widths apart around the middle: three icons 100 wide are shifted by
        // -120, 0 and 120, and a single icon is not shifted.
        rect->anchoredPosition.x += (static_cast<float>(i) - 0.5f * static_cast<float>(count - 1)) *
                                    rect->sizeDelta.x * 1.2f;
      }
      key->SetActive(true);
      keyItems.emplace_back(key);
    }
  }
  UpdateKeysCount(gameManager_->RemainingKeys());
  if (CoinsCounter* counter = money.Get()) counter->SetCounter(gameManager_->Money());
  // Cancelled before it is started again, so reopening the screen does not leave two timers
  // running. The button is then checked each second, because an ad can become ready while the
  // screen is open.
  CancelInvoke(RewardButtonRefresh);
  InvokeRepeating(RewardButtonRefresh, 0.f, 1.f, [this] { UpdateRewardButton(); });
  UpdateRewardButton();
}

void BonusCaseScreen::LoadCells() {
  if (engine::SceneObject* grid = cellsTransform.Get()) {
    const float aspect = engine::Screen::Height() > 0
                             ? static_cast<float>(engine::Screen::Width()) /
                                   static_cast<float>(engine::Screen::Height())
                             : 1.f;
    // Narrow screens get the larger grid: 1080 by 2400 is 0.45 and takes 0.9, while 1080 by 1920
    // is 0.5625 and takes 0.8. A height of zero counts as aspect 1 and also takes 0.8.
    const float scale = aspect <= 0.5f ? 0.9f : 0.8f;
    grid->GetTransform().localScale = {scale, scale, 1.f};
  }
  engine::Scene& scene = *GetObject().GetScene();
  for (const auto& cell : cells) {
    if (BonusCellsListItem* item = cell.Get()) scene.Destroy(&item->GetObject());
  }
  cells.clear();
  std::vector<Configuration::BonusCase> dealt = gameManager_->GetBonusCases(bonusCases);

  // The best prize: the richest skin case if there is one, else the richest coin case; the last
  // among equals.
  const Configuration::BonusCase* best = nullptr;
  for (const auto& bonus : dealt) {
    if (bonus.type != Configuration::BonusCase::Type::Skin) continue;
    if (!best || bonus.money >= best->money) best = &bonus;
  }
  if (!best) {
    for (const auto& bonus : dealt) {
      if (!best || bonus.money >= best->money) best = &bonus;
    }
  }
  if (best) ShowBestCase(*best);

  engine::SceneObject* prefab = bonusCellPrefab.Get();
  engine::SceneObject* parent = content.Get();
  if (!prefab || !parent) return;
  // Rounds up so that a part-filled last row counts: 9 cells make 3 rows and 10 make 4.
  const int rows = (static_cast<int>(dealt.size()) + GridColumns - 1) / GridColumns;
  for (size_t i = 0; i < dealt.size(); ++i) {
    engine::SceneObject* copy = scene.Instantiate(*prefab, &parent->GetTransform());
    BonusCellsListItem* cell = copy->GetComponent<BonusCellsListItem>();
    if (!cell) continue;
    const int column = static_cast<int>(i) % GridColumns;
    const int row = static_cast<int>(i) / GridColumns;
    if (auto* rect = copy->GetComponent<engine::RectTransform>()) {
      // Centres the grid on the parent, with the first row at the highest y. With 9 cells and a
      // spacing of 300, cell 0 lands at (-300, 300), cell 5 at (300, 0) and cell 8 at (300, -300).
      rect->anchoredPosition = {
          (static_cast<float>(column) - 1.f) * cellSpacing,
          (static_cast<float>(rows - 1) * 0.5f - static_cast<float>(row)) * cellSpacing};
    }
    // The manager is set on dealt copies only; the cell's OnDisable relies on it to tell them from
    // the template, which must survive.
    cell->Init(gameManager_.Get());
    cell->id = static_cast<int>(i);
    cell->SetBonus(dealt[i]);
    if (auto* button = copy->GetComponent<engine::Button>()) {
      // The handler holds handles instead of pointers and looks them up at each tap, since cells
      // are destroyed and dealt again while the screen lives on.
      button->onClick.Add([self = engine::Handle<BonusCaseScreen>(this),
                           handle = engine::Handle<BonusCellsListItem>(cell)] {
        BonusCellsListItem* clicked = handle.Get();
        if (!clicked || clicked->isOpen) return;
        clicked->Click();
        // Click may refuse, for instance when no key is left, so the cell is noted only if it is
        // open afterwards.
        if (BonusCaseScreen* screen = self.Get(); screen && clicked->isOpen)
          screen->lastOpened_ = handle;
      });
    }
    cells.emplace_back(cell);
    copy->SetActive(true);
  }
}

// Shows either the coin picture with its amount or the skin's live preview. The coin branch
// returns before any studio is made.
void BonusCaseScreen::ShowBestCase(const Configuration::BonusCase& bonusCase) {
  const bool skin = bonusCase.type == Configuration::BonusCase::Type::Skin;
  SetShown(bestCaseIcon, !skin);
  SetShown(bestCaseSkin, skin);
  if (engine::Text* label = bestCaseLabel.Get()) {
    label->text = skin ? std::string() : fmt::format("{0}", bonusCase.money);
  }
  if (!skin) {
    if (engine::Image* image = bestCaseIcon.Get())
      image->picture = CoinCaseIcon(gameManager_->Config());
    return;
  }
  engine::Scene& scene = *GetObject().GetScene();
  if (SkinRenderer* old = skinRenderer.Get()) scene.Destroy(&old->GetObject());
  // Set at a height of 10, apart from the cells' own studios, which stand at height 0 from x = 100
  // on. At height 0 it would share the place of cell 0's studio.
  SkinRenderer* studio =
      SkinRenderer::Create(scene, gameManager_->Config().skinRenderer, {100.f, 10.f, 0.f});
  skinRenderer = studio;
  auto texture =
      engine::RenderTexture::Create(SkinRenderer::ItemPreviewSize, SkinRenderer::ItemPreviewSize);
  // The image and the studio get the same texture, so what the studio draws appears in the image.
  if (engine::RawImage* image = bestCaseSkin.Get()) image->texture = texture;
  studio->Setup(texture, bonusCase.skin.prefab, false);
}

// Lights the first `count` icons and hides the rest: with 3 icons and a count of 2, the last one
// goes dark. A count above the number of icons lights them all, and zero or less hides them all.
void BonusCaseScreen::UpdateKeysCount(int count) {
  for (size_t i = 0; i < keyItems.size(); ++i) {
    if (engine::SceneObject* key = keyItems[i].Get()) {
      key->SetActive(static_cast<int>(i) < count);
    }
  }
}

void BonusCaseScreen::UpdateMoneyCounter() {
  // Counts up from the amount shown, so a coin prize runs up on the counter, as its coins fly
  // there from the cell that held them.
  CoinsCounter* counter = money.Get();
  if (counter && gameManager_) counter->UpdateCounter(gameManager_->Money());
  const BonusCellsListItem* opened = lastOpened_.Get();
  CoinFlight* flight = coinFlight.Get();
  if (opened && flight && opened->Bonus.type == Configuration::BonusCase::Type::Money) {
    if (const auto* rect = opened->GetObject().GetComponent<engine::RectTransform>())
      flight->Launch(rect->WorldRect(), opened->Bonus.money);
  }
  // Cleared after every update, so a later one with no newly opened cell does not launch the same
  // coins again.
  lastOpened_.Reset();
}

void BonusCaseScreen::UpdateRewardButton() {
  if (engine::Button* button = claimRewardButton.Get()) {
    button->interactable = Advertisement::IsReady(MoreKeysPlacement);
  }
}

void BonusCaseScreen::ShowGetMoreKeys() {
  // Stopped by name first, so a second call restarts the delay instead of running two routines
  // side by side.
  StopRoutine(GetMoreKeysRoutineName);
  StartRoutine(GetMoreKeysRoutine(), GetMoreKeysRoutineName);
}

engine::Routine BonusCaseScreen::GetMoreKeysRoutine() {
  SetShown(claimRewardButton, true);
  // The refusal appears skipDelay seconds after the offer, 1.5 by default.
  co_await engine::WaitForSeconds{skipDelay};
  SetShown(noThanksButton, true);
}

void BonusCaseScreen::Continue() {
  SetShown(claimRewardButton, false);
  SetShown(noThanksButton, false);
  SetShown(continueButton, true);
}

void BonusCaseScreen::GetMoreKeys() {
  // Asked only when the ad can be shown; otherwise the offer stays, and its no-thanks with it.
  if (!Advertisement::IsReady(MoreKeysPlacement)) {
    UpdateRewardButton();
    return;
  }
  // Without this, a routine still waiting would bring the no-thanks button back after it is hidden
  // below.
  StopRoutine(GetMoreKeysRoutineName);
  SetShown(claimRewardButton, false);
  SetShown(noThanksButton, false);
  rewardedAd_.Show(MoreKeysPlacement, *this, &BonusCaseScreen::OnRewarded,
                   &BonusCaseScreen::OnRewardedFailed);
}

void BonusCaseScreen::OnRewarded() {
  Advertisement::SkipInterstitial(true);
  if (!gameManager_) return;
  gameManager_->GetBonusKeys();
  // Read back from the manager after the keys are granted, so the icons show its count and not an
  // assumed number.
  UpdateKeysCount(gameManager_->RemainingKeys());
  AnalyticEvents::ReportEvent("Reward_Keys");
}

void BonusCaseScreen::OnRewardedFailed() {
  SetShown(claimRewardButton, true);
  SetShown(noThanksButton, true);
  if (gameManager_) gameManager_->CloseBonusGame();
}

void BonusCaseScreen::Leave() {
  // One tap ends the bonus game once, however often the screen was opened.
  if (!gameManager_ || !gameManager_->IsBonusCaseGame) return;
  gameManager_->CloseBonusGame();
}

void BonusCaseScreen::OnDisable() {
  // Drops the ad callbacks, which point at this screen, when it is hidden.
  rewardedAd_.Unsubscribe();
  // The cells remove their own studios when deactivated; the best prize's studio belongs to the
  // screen and has to be destroyed here.
  if (SkinRenderer* studio = skinRenderer.Get())
    GetObject().GetScene()->Destroy(&studio->GetObject());
  skinRenderer = {};
}

}  // namespace lightfoot
