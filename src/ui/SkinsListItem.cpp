/*
 * Shows one skin's state in the list and passes selection on to its studio. Init binds the saved
 * data, the skin and the shared preview texture, then calls UpdateItem, which works out from the
 * saved record which of icon, silhouette, lock, caption and counter to show. UpdateItem must be
 * called again after that record changes, as nothing here watches it. Select and Play change only
 * the looks of the card and the model, not the saved data.
 */
#include "ui/SkinsListItem.h"

#include <fmt/format.h>

#include "engine/SceneObject.h"
#include "engine/animation/Animation.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Shape.h"
#include "engine/ui/Text.h"

#include "save/GameData.h"
#include "ui/LocalizedText.h"
#include "ui/SkinRenderer.h"
#include "ui/WidgetSwitches.h"

namespace lightfoot {

namespace {
using Rarity = Configuration::Skin::Rarity;

}  // namespace

void SkinsListItem::Init(GameData* gameData, const Configuration::Skin* skin,
                         SkinRenderer* renderer,
                         std::shared_ptr<engine::RenderTexture> renderTexture,
                         engine::Color color) {
  gameData_ = gameData;
  skin_ = skin;
  skinRenderer = renderer;
  texture_ = std::move(renderTexture);
  if (engine::RawImage* image = icon.Get()) image->texture = texture_;
  // The unknown icon shows the same preview as a silhouette.
  if (engine::Image* unknown = unknownIcon.Get()) {
    if (auto* silhouette = unknown->GetObject().GetComponentInChildren<engine::RawImage>()) {
      silhouette->texture = texture_;
    }
  }
  // The card must be unselected at this point: Select writes over the background's colour, and
  // startColor is what it goes back to.
  if (engine::Image* image = background.Get()) startColor = image->color;
  selectedColor = color;
  UpdateItem();
}

engine::Animation* SkinsListItem::Animations() const { return animations.Get(); }

bool SkinsListItem::IsUnknown() const {
  if (!skin_ || !gameData_) return true;
  // A skin with no saved record counts as locked and unexplored.
  const GameData::Skin* saved = gameData_->GetSkin(skin_->id);
  const bool unlocked = saved && saved->unlocked;
  const bool explored = saved && saved->explored;
  // An epic skin stays unknown until unlocked, even if explored, so this test must come before the
  // explored one.
  if (skin_->rarity == Rarity::Epic && !unlocked) return true;
  if (explored) return false;
  // Levels do not reveal a rare skin; only the explored mark does.
  if (skin_->rarity == Rarity::Rare) return true;
  // Levels won outside the tutorial, as the skins' thresholds count them everywhere else.
  return gameData_->CompletedLevelsCount() < skin_->levelsToUnlock;
}

void SkinsListItem::UpdateItem() {
  // Everything is hidden first, so an item without a skin or data stays blank after the early
  // return, and the lines below need only switch on what applies.
  SetShown(shine, selected);
  SetShown(lockIcon, false);
  SetShown(unknownIcon, false);
  SetShown(icon, false);
  SetShown(unlockLabel, false);
  if (!skin_ || !gameData_) return;
  const GameData::Skin* saved = gameData_->GetSkin(skin_->id);
  const int watched = saved ? saved->watchedAds : 0;
  const bool unlocked = saved && saved->unlocked;
  // Only an epic skin's advertisements count (the skins screen's random unlock): no other skin
  // shows a count the player could not make.
  const bool counting = skin_->rarity == Rarity::Epic && watched < skin_->adsToUnlock;
  SetShown(label, counting);
  if (engine::Text* counter = counterOuter.Get()) {
    counter->text = fmt::format("{0}/{1}", watched, skin_->adsToUnlock);
  }
  const bool unknown = IsUnknown();
  if (engine::Text* caption = unlockLabel.Get()) {
    SetCaption(*caption, skin_->rarity == Rarity::Rare
                             ? Caption("skins.bonus_game")
                             : Caption("skins.unlock_level", skin_->levelsToUnlock));
  }
  SetShown(unlockLabel, skin_->rarity != Rarity::Epic && unknown);
  // A skin not yet known shows the question mark until it is unlocked; every other one its icon.
  if (unknown && !unlocked) {
    SetShown(unknownIcon, true);
  } else {
    SetShown(icon, true);
  }
  // The lock and the counter do not appear together: while counting, the lock stays hidden as set
  // above.
  if (!counting) SetShown(lockIcon, !unlocked);
}

void SkinsListItem::Show(bool show) {
  GetObject().SetActive(show);
  // The studio is not a child of the item, so it has to be switched separately or its camera would
  // stay on for a hidden card.
  if (SkinRenderer* renderer = skinRenderer.Get()) renderer->GetObject().SetActive(show);
}

void SkinsListItem::Select(bool select) {
  // Kept so that a later UpdateItem shows the shine again in the right state.
  selected = select;
  if (engine::Image* image = background.Get()) image->color = select ? selectedColor : startColor;
  if (engine::Outline* outline = mainOutline.Get()) {
    outline->effectColor = select ? SelectedOutline : engine::Color::White();
  }
  // A rounded card shows the selection as its border.
  if (engine::Image* image = background.Get()) {
    if (auto* shape = image->GetObject().GetComponent<engine::Shape>()) {
      shape->borderWidth = select ? 6.f : 0.f;
      shape->borderColor = SelectedOutline;
    }
  }
  SetShown(shine, select);
  // Only the selected model moves; the others are frozen where they are.
  if (SkinRenderer* renderer = skinRenderer.Get()) renderer->Animate(select);
}

void SkinsListItem::Play(std::string_view animation) {
  if (SkinRenderer* renderer = skinRenderer.Get()) renderer->Play(animation);
}

}  // namespace lightfoot
