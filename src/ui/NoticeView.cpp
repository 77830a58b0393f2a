#include "ui/NoticeView.h"

#include "engine/Notices.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/ui/Text.h"

#include "util/Strings.h"

namespace lightfoot {

void NoticeView::OnFrame() {
  engine::Text* text = label.Get();
  for (const engine::Notice& notice : engine::Notices::Take()) {
    // In the player's language where the notice has a caption; the English text where the
    // language has none.
    const std::string said =
        notice.key.empty() ? notice.text : Strings::FormatWith(notice.key, notice.args);
    if (left_ <= 0.f) shown_.clear();
    shown_ += shown_.empty() ? said : "\n" + said;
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
