#pragma once

#include <tuple>

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Handle.h"

#include "content/Configuration.h"

namespace engine {
class Animation;
class Image;
class Text;
}  // namespace engine

namespace lightfoot {

class SkinsScreen;

// One rarity tab of the skins screen: a background in the rarity's colour and its name.
class SkinsTab final : public engine::ComponentOf<SkinsTab> {
 public:
  engine::Handle<engine::Image> bacground;
  engine::Handle<engine::Text> label;
  engine::Handle<engine::Animation> anim;  // "SkinTabExpand" and "SkinTabIdle"

  void Init(SkinsScreen* screen, Configuration::Skin::Rarity rarity, engine::Color color);
  Configuration::Skin::Rarity Rarity() const { return rarity_; }
  SkinsScreen* Screen() const { return screen_; }
  bool IsExpanded() const { return expanded_; }
  void Expand(bool expand);

  // The caption key of the rarity's name in capitals (USUAL, RARE, EPIC, LEGEND or EVENT in
  // English).
  static const char* RarityName(Configuration::Skin::Rarity rarity);

  auto HandleFields() { return std::tie(bacground, label, anim); }

 private:
  SkinsScreen* screen_ = nullptr;
  Configuration::Skin::Rarity rarity_ = Configuration::Skin::Rarity::Usual;
  bool expanded_ = false;
  engine::Color color_ = engine::Color::White();  // the rarity's, bright on the open tab
};

}  // namespace lightfoot
