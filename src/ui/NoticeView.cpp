/*
 * Collects waiting notices each frame into one text and hides its label when the time runs out.
 */
#include "ui/NoticeView.h"

#include "engine/Notices.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/ui/Text.h"

namespace lightfoot {

void NoticeView::OnFrame() {
  engine::Text* text = label.Get();
  for (const std::string& notice : engine::Notices::Take()) {
    if (left_ <= 0.f) shown_.clear();
    shown_ += shown_.empty() ? notice : "\n" + notice;
    // Restarts the wait for the joined text: a notice arriving with 3 seconds left puts both back
    // to 8.
    left_ = seconds;
  }
  if (left_ > 0.f) {
    left_ -= engine::Time::UnscaledDeltaTime();
    if (left_ <= 0.f) shown_.clear();
  }
  if (!text) return;
  text->text = shown_;
  text->GetObject().SetActive(!shown_.empty());
}

}  // namespace lightfoot
