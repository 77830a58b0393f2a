#include "ui/SkinsTab.h"

#include "engine/Transform.h"
#include "engine/animation/Animation.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include "ui/Kit.h"
#include "ui/LocalizedText.h"

namespace lightfoot {

const char* SkinsTab::RarityName(Configuration::Skin::Rarity rarity) {
  switch (rarity) {
    case Configuration::Skin::Rarity::Usual:
      return "skins.rarity_usual";
    case Configuration::Skin::Rarity::Rare:
      return "skins.rarity_rare";
    case Configuration::Skin::Rarity::Epic:
      return "skins.rarity_epic";
    case Configuration::Skin::Rarity::Legend:
      return "skins.rarity_legend";
    case Configuration::Skin::Rarity::Event:
      return "skins.rarity_event";
  }
  return "skins.rarity_usual";
}

void SkinsTab::Init(SkinsScreen* screen, Configuration::Skin::Rarity rarity, engine::Color color) {
  screen_ = screen;
  rarity_ = rarity;
  if (engine::Text* text = label.Get()) SetCaption(*text, Caption(RarityName(rarity)));
  color_ = color;
  if (engine::Image* image = bacground.Get()) kit::StyleTab(*image, color_, expanded_);
}

void SkinsTab::Expand(bool expand) {
  expanded_ = expand;
  // The open tab is bright and joins the shelf below; the others sit back, darker.
  if (engine::Image* image = bacground.Get()) kit::StyleTab(*image, color_, expand);
  engine::Animation* animation = anim.Get();
  if (animation && animation->Play(expand ? "SkinTabExpand" : "SkinTabIdle")) return;
  // Without the clips the expanded tab still stands out: it is drawn a little larger.
  GetTransform().localScale = expand ? glm::vec3{1.1f, 1.1f, 1.f} : glm::vec3{1.f, 1.f, 1.f};
}

}  // namespace lightfoot
