#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Handle.h"

namespace engine {
class Text;
}  // namespace engine

namespace lightfoot {

// Shows the notices about the player's files (engine::Notices) as one small line of text over
// whatever screen is open, for `seconds` of real time; notices that come while one is shown
// join it. It owns nothing else, so it never disturbs the screens below it.
class NoticeView final : public engine::ComponentOf<NoticeView> {
 public:
  engine::Handle<engine::Text> label;  // hidden while there is nothing to say
  float seconds = 8.f;

  void OnFrame() override;

  const std::string& Shown() const { return shown_; }

 private:
  std::string shown_;
  float left_ = 0.f;
};

}  // namespace lightfoot
