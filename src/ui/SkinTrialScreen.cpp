/*
 * Runs the offer of a trial skin from preview to answer. Open builds a studio for the game
 * manager's trial skin and keeps a handle to it; Continue shows the advertisement and then calls
 * Play, which puts the skin on, while Decline drops the skin first. The studio lives outside this
 * screen's own widgets, so DestroyModel must remove it when the screen is disabled or opened
 * again.
 */
#include "ui/SkinTrialScreen.h"

#include "engine/Scene.h"
#include "engine/render/RenderTexture.h"

#include "core/GameManager.h"
#include "services/Advertisement.h"
#include "services/AnalyticEvents.h"
#include "ui/LocalizedText.h"

namespace lightfoot {

void SkinTrialScreen::Open() {
  UIScreen::Open();
  continued_ = false;
  if (Advertisement::Placement* placement = Advertisement::GetPlacement(Placement)) {
    placement->Show(true, true);
  }
  if (engine::Text* label = rarityText.Get()) SetCaption(*label, Caption("skin_trial.title"));
  Configuration::Skin* trial = gameManager_ ? gameManager_->TrialSkin() : nullptr;
  if (engine::Text* label = skinName.Get()) label->text = trial ? trial->id : "";
  // Opening twice without a disable between would otherwise leave the first studio in the scene
  // with no handle to it.
  DestroyModel();
  if (trial) {
    SkinRenderer* studio = SkinRenderer::Create(
        *GetObject().GetScene(), gameManager_->Config().skinRenderer, {-100.f, 20.f, 0.f});
    auto texture = engine::RenderTexture::Create(SkinRenderer::ScreenPreviewSize,
                                                 SkinRenderer::ScreenPreviewSize);
    if (engine::RawImage* holder = unlockedSkinHolder.Get()) holder->texture = texture;
    studio->Setup(texture, trial->prefab, true);
    // Setup has started "Idle"; a model without a "Victory" state stays in it.
    studio->Play("Victory");
    studio_ = studio;
    currentSkinObject = studio->Model();
  }
  if (engine::ParticleEffect* effect = victoryVFX.Get()) {
    if (const SkinRenderer* studio = studio_.Get()) {
      studio->PlayEffect(*effect);
    } else {
      effect->Play();
    }
  }
}

void SkinTrialScreen::Close() { UIScreen::Close(); }

void SkinTrialScreen::Continue(bool /*bonus*/) {
  // A second press before the advertisement answers would show another one and call Play twice.
  // Open clears the flag.
  if (continued_) return;
  continued_ = true;
  if (engine::Button* button = claimSkinButton.Get()) button->interactable = false;
  // The answer may come after this screen is destroyed; the handle is then empty and the callback
  // ends.
  engine::Handle<SkinTrialScreen> self(this);
  Advertisement::Show(
      Placement,
      [self](bool shown) {
        SkinTrialScreen* screen = self.Get();
        if (!screen) return;
        if (shown && screen->gameManager_ && screen->gameManager_->TrialSkin()) {
          AnalyticEvents::ReportEvent("RewInterstitial_freeSkin",
                                      {{"skin", screen->gameManager_->TrialSkin()->id}});
        }
        // Play follows even when no advertisement was shown: the player still gets the skin, and
        // only the event is left out.
        screen->Play();
      },
      false, false);
}

void SkinTrialScreen::Play() {
  if (!gameManager_) return;
  // The skin goes on before the state changes, so the start state finds it already worn.
  if (Configuration::Skin* trial = gameManager_->TrialSkin()) gameManager_->SetSkin(trial);
  gameManager_->SetState(GameState::None);
  gameManager_->SetState(GameState::Start);
}

void SkinTrialScreen::Decline() {
  if (!gameManager_) return;
  // The offer is dropped for this level: the start screen follows with the player's own skin.
  gameManager_->SetTrialSkin(nullptr);
  gameManager_->IsPlayTrial = false;
  gameManager_->ShowStartScreen();
}

void SkinTrialScreen::DestroyModel() {
  // The model stands under the studio object and goes with it.
  if (SkinRenderer* studio = studio_.Get()) GetObject().GetScene()->Destroy(&studio->GetObject());
  studio_ = {};
  currentSkinObject = {};
}

void SkinTrialScreen::OnDisable() {
  if (engine::Button* button = claimSkinButton.Get()) button->interactable = true;
  DestroyModel();
}

}  // namespace lightfoot
