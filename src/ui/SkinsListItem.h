#pragma once

#include <memory>
#include <string_view>
#include <tuple>

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/render/RenderTexture.h"

#include "content/Configuration.h"

namespace engine {
class Animation;
class Image;
class Outline;
class RawImage;
class Text;
}  // namespace engine

namespace lightfoot {

class GameData;
class SkinRenderer;

// One entry of the skins list: the skin's live preview, a background coloured by selection, a
// lock, a silhouette for skins the player has not discovered yet, a caption telling how the skin
// is won, and a counter of watched advertisements. The item owns the preview texture of its
// studio; the skins screen creates and destroys items and studios together.
class SkinsListItem final : public engine::ComponentOf<SkinsListItem> {
 public:
  static constexpr engine::Color SelectedOutline{66.f / 255.f, 209.f / 255.f, 81.f / 255.f, 1.f};

  engine::Handle<engine::RawImage> icon;
  engine::Handle<engine::Image> background;
  engine::Handle<engine::Image> unknownIcon;
  engine::Handle<engine::Text> unlockLabel;
  engine::Handle<engine::Outline> mainOutline;
  engine::Handle<engine::Animation> animations;
  engine::Handle<engine::SceneObject> shine;
  engine::Handle<engine::SceneObject> lockIcon;
  engine::Handle<engine::SceneObject> label;  // the advertisement counter group
  engine::Handle<engine::Text> counterOuter;
  engine::Handle<SkinRenderer> skinRenderer;
  engine::Color startColor = engine::Color::White();
  engine::Color selectedColor = engine::Color::White();
  bool selected = false;

  void Init(GameData* gameData, const Configuration::Skin* skin, SkinRenderer* renderer,
            std::shared_ptr<engine::RenderTexture> renderTexture, engine::Color color);
  const Configuration::Skin* Skin() const { return skin_; }
  engine::Animation* Animations() const;

  void UpdateItem();
  // An undiscovered skin: shown as a silhouette and not selectable.
  bool IsUnknown() const;
  // Activates or deactivates the item and its studio together.
  void Show(bool show);
  void Select(bool select);
  // Plays a state of the model on the item's studio.
  void Play(std::string_view animation);

  auto HandleFields() {
    return std::tie(icon, background, unknownIcon, unlockLabel, mainOutline, animations, shine,
                    lockIcon, label, counterOuter, skinRenderer);
  }

 private:
  engine::Handle<GameData> gameData_;  // on the managers' object; empty once it is gone
  const Configuration::Skin* skin_ = nullptr;
  std::shared_ptr<engine::RenderTexture> texture_;
};

}  // namespace lightfoot
