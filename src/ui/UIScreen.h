#pragma once

#include <functional>
#include <string_view>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/ui/Canvas.h"

#include "ui/ScreenContext.h"

namespace lightfoot {

// Base of every screen: a component on the screen's root object, a direct child of the screen
// manager's object. Only the screen manager opens and closes screens; an override of Open or
// Close calls the base first. The manager initialises every screen it finds with the same
// context, so a new screen joins by being added to the scene; no list names it. A screen names
// its handle fields (its widgets, the objects it keeps) in HandleFields(), which a copy of the
// screen moves to its own objects after the canvas (see engine::ComponentOf).
class UIScreen : public engine::Component {
 public:
  engine::Handle<engine::Canvas> canvas;  // looked up on the screen's own object when empty
  std::function<void()> OnOpen;           // run at the end of the base Open
  std::function<void()> OnClose;          // run at the end of every Close

  bool IsOpen() const { return isOpen_; }

  // Called by the screen manager once it has found the screen, before the screen is first shown.
  // Keeps the managers; a screen that needs more overrides this and calls the base first.
  virtual void Init(const ScreenContext& context);

  // Activates the screen's object and enables its canvas.
  virtual void Open();
  // Disables the canvas and deactivates the object; runs in full even when already closed.
  virtual void Close();

  // The screen's type name, as the crash keys and the log show it.
  virtual std::string_view ScreenName() const = 0;

  void RemapHandles(const engine::RemapTable& table) override;

 protected:
  // From the context; empty before Init and once the manager's object is gone.
  engine::Handle<GameManager> gameManager_;
  engine::Handle<GameData> gameData_;

 private:
  void CacheCanvas();

  bool isOpen_ = false;
};

// Gives a screen type its copy and its name.
template <typename Derived>
class ScreenOf : public engine::ComponentOf<Derived, UIScreen> {
 public:
  std::string_view ScreenName() const override { return Derived::Name; }
  std::string_view TypeName() const override { return Derived::Name; }
};

}  // namespace lightfoot
