/*
 * Implements the shared opening and closing of screens, keeping the object's active flag, the
 * canvas and isOpen_ in step. Both paths look the canvas up first and run their callback last, so
 * the callback sees the finished state.
 */
#include "ui/UIScreen.h"

#include "engine/Remap.h"
#include "engine/SceneObject.h"

#include "ui/ScreenEntrance.h"

namespace lightfoot {

void UIScreen::CacheCanvas() {
  if (!canvas.Get()) canvas = GetObject().GetComponent<engine::Canvas>();
}

void UIScreen::Init(const ScreenContext& context) {
  gameManager_ = context.gameManager;
  gameData_ = context.gameData;
}

void UIScreen::Open() {
  CacheCanvas();
  // A screen that was closed comes in with a short fade and rise; one already open stays put.
  if (!isOpen_) {
    auto* entrance = GetObject().GetComponent<ScreenEntrance>();
    // Added on first opening, so a screen's object need not carry the component beforehand; later
    // openings reuse it.
    if (!entrance) entrance = GetObject().AddComponent<ScreenEntrance>();
    entrance->Play();
  }
  GetObject().SetActive(true);
  if (engine::Canvas* surface = canvas.Get()) surface->SetEnabled(true);
  isOpen_ = true;
  if (OnOpen) OnOpen();
}

void UIScreen::Close() {
  CacheCanvas();
  if (engine::Canvas* surface = canvas.Get()) surface->SetEnabled(false);
  GetObject().SetActive(false);
  isOpen_ = false;
  if (OnClose) OnClose();
}

void UIScreen::RemapHandles(const engine::RemapTable& table) { table.Remap(canvas); }

}  // namespace lightfoot
