#pragma once

#include <tuple>

#include "engine/AssetRef.h"
#include "engine/Component.h"
#include "engine/Handle.h"

#include "content/Configuration.h"

namespace engine {
class Animation;
class Image;
class ParticleEffect;
class RawImage;
class Text;
}  // namespace engine

namespace lightfoot {

class GameManager;
class SkinRenderer;

// The picture of a coin prize: the content's first bonus case icon, or the coin icon when the
// content names none.
engine::PictureRef CoinCaseIcon(const Configuration& config);

// One cell of the bonus case grid: closed until the player spends a key on it, then it shows its
// coins or the skin it held. A cell lives only while the bonus case screen is open: when its
// object is deactivated it destroys its studio and itself.
class BonusCellsListItem final : public engine::ComponentOf<BonusCellsListItem> {
 public:
  int id = 0;  // index in the grid, from 0
  engine::Handle<engine::Image> icon;
  engine::Handle<engine::SceneObject> skin;  // shown for a skin prize
  engine::Handle<engine::RawImage> skinTexture;
  engine::Handle<engine::Animation> anim;
  engine::Handle<engine::Text> value;
  engine::Handle<engine::ParticleEffect> openParticle;  // the burst of an opening cell
  engine::Handle<SkinRenderer> skinRenderer;
  Configuration::BonusCase Bonus;
  bool isOpen = false;

  void Init(GameManager* gameManager) { gameManager_ = gameManager; }
  void SetBonus(const Configuration::BonusCase& bonus) { Bonus = bonus; }
  // The cell's button: spends a key and opens the cell.
  void Click();

  void OnDisable() override;
  auto HandleFields() {
    return std::tie(icon, skin, skinTexture, anim, value, openParticle, skinRenderer);
  }

 private:
  GameManager* gameManager_ = nullptr;
};

}  // namespace lightfoot
