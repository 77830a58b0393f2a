#pragma once

#include <string>
#include <tuple>

#include "engine/Handle.h"
#include "engine/SceneObject.h"

#include "ui/UIScreen.h"

namespace lightfoot {

// The first screen of a new player: a title page, then a how-to-play page; the play button first
// turns the page and then starts the first level.
class InitialScreen final : public ScreenOf<InitialScreen> {
 public:
  static constexpr const char* Name = "InitialScreen";

  engine::Handle<engine::SceneObject> menu;
  engine::Handle<engine::SceneObject> tutorial;

  void Open() override;
  void Play();

  auto HandleFields() { return std::tie(menu, tutorial); }
};

}  // namespace lightfoot
