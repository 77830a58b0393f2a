/*
 * Opens one cell of the bonus grid and cleans up after it. Click checks that a key may be spent,
 * hands the prize to the game manager, then shows coins or builds a studio that renders the skin.
 * OnDisable later destroys that studio along with the cell.
 */
#include "ui/BonusCellsListItem.h"

#include <string>

#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/animation/Animation.h"
#include "engine/animation/ParticleEffect.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"

#include "core/GameManager.h"
#include "ui/Icons.h"
#include "ui/SkinRenderer.h"

namespace lightfoot {

engine::PictureRef CoinCaseIcon(const Configuration& config) {
  // Only the first entry is considered; if it is empty, later ones are not tried.
  if (!config.bonusCaseIcons.empty() && !config.bonusCaseIcons.front().Empty())
    return config.bonusCaseIcons.front();
  return {icons::Coin};
}

void BonusCellsListItem::Click() {
  GameManager* manager = gameManager_;
  // Nothing has changed yet at this point, so a refused tap leaves the cell closed and can be
  // repeated.
  if (isOpen || !manager || !manager->IsBonusCaseInteractable || manager->RemainingKeys() <= 0) {
    return;
  }
  // Must come before CurrentUnlockedSkin is read below, since the manager handles the prize in
  // this call.
  manager->GetBonusCase(Bonus);
  const bool money = Bonus.type == Configuration::BonusCase::Type::Money;
  if (engine::Image* closed = icon.Get()) closed->raycastTarget = false;
  if (engine::Text* label = value.Get()) {
    label->text = money && Bonus.money > 0 ? std::to_string(Bonus.money) : std::string();
  }
  if (engine::Image* image = icon.Get()) image->GetObject().SetActive(money);
  if (engine::SceneObject* prize = skin.Get()) prize->SetActive(!money);
  if (money) {
    if (engine::Image* image = icon.Get()) image->picture = CoinCaseIcon(manager->Config());
  } else if (manager->CurrentUnlockedSkin) {
    engine::Scene& scene = *GetObject().GetScene();
    if (SkinRenderer* old = skinRenderer.Get()) scene.Destroy(&old->GetObject());
    // Studios stand 10 units apart by cell index, at x = 100 for cell 0 and 180 for cell 8, so
    // each has its own place in the scene.
    SkinRenderer* studio = SkinRenderer::Create(scene, manager->Config().skinRenderer,
                                                {static_cast<float>(id) * 10.f + 100.f, 0.f, 0.f});
    skinRenderer = studio;
    auto texture =
        engine::RenderTexture::Create(SkinRenderer::ItemPreviewSize, SkinRenderer::ItemPreviewSize);
    if (engine::RawImage* image = skinTexture.Get()) image->texture = texture;
    studio->Setup(texture, manager->CurrentUnlockedSkin->prefab, false);
  }
  if (engine::Animation* animation = anim.Get()) animation->Play("BonusCellOpen");
  if (engine::ParticleEffect* burst = openParticle.Get()) burst->Play();
  isOpen = true;
}

void BonusCellsListItem::OnDisable() {
  // Only dealt cells go; the template the screen copies them from was never given a manager.
  engine::Scene* scene = GetObject().GetScene();
  if (!scene || !gameManager_) return;
  // The studio is an object of its own in the scene, so destroying the cell alone would leave it
  // behind.
  if (SkinRenderer* studio = skinRenderer.Get()) scene->Destroy(&studio->GetObject());
  scene->Destroy(&GetObject());
}

}  // namespace lightfoot
