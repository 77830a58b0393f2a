/*
 * Keeps one process-wide list of posted notices, guarded by a mutex, with taken_ marking how many
 * were already handed out. Taking moves that mark but erases nothing, because Post searches the
 * whole list to refuse repeats.
 */
#include "engine/Notices.h"

#include <algorithm>

namespace engine {

std::mutex Notices::mutex_;
std::vector<Notice> Notices::posted_;
std::size_t Notices::taken_ = 0;

bool Notices::Post(const Notice& notice) {
  std::lock_guard lock(mutex_);
  if (std::any_of(posted_.begin(), posted_.end(),
                  [&notice](const Notice& posted) { return posted.text == notice.text; })) {
    return false;
  }
  posted_.push_back(notice);
  return true;
}

std::vector<Notice> Notices::Take() {
  std::lock_guard lock(mutex_);
  // With five posted and taken_ at 3, this copies the last two.
  std::vector<Notice> fresh(posted_.begin() + static_cast<std::ptrdiff_t>(taken_), posted_.end());
  taken_ = posted_.size();
  return fresh;
}

std::vector<std::string> Notices::Posted() {
  std::lock_guard lock(mutex_);
  std::vector<std::string> texts;
  texts.reserve(posted_.size());
  for (const Notice& notice : posted_) texts.push_back(notice.text);
  return texts;
}

void Notices::Reset() {
  std::lock_guard lock(mutex_);
  posted_.clear();
  taken_ = 0;
}

}  // namespace engine
