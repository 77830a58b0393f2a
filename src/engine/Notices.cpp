/*
 * Keeps one process-wide list of texts behind a mutex, with an index that separates those already
 * taken from the new ones.
 */
#include "engine/Notices.h"

#include <algorithm>

namespace engine {

std::mutex Notices::mutex_;
std::vector<std::string> Notices::posted_;
std::size_t Notices::taken_ = 0;

bool Notices::Post(const std::string& text) {
  std::lock_guard lock(mutex_);
  if (std::find(posted_.begin(), posted_.end(), text) != posted_.end()) return false;
  posted_.push_back(text);
  return true;
}

std::vector<std::string> Notices::Take() {
  std::lock_guard lock(mutex_);
  // After two posts and a Take, taken_ is 2, so a third post makes the next Take return just that
  // one.
  std::vector<std::string> fresh(posted_.begin() + static_cast<std::ptrdiff_t>(taken_),
                                 posted_.end());
  taken_ = posted_.size();
  return fresh;
}

std::vector<std::string> Notices::Posted() {
  std::lock_guard lock(mutex_);
  return posted_;
}

void Notices::Reset() {
  std::lock_guard lock(mutex_);
  posted_.clear();
  taken_ = 0;
}

}  // namespace engine
