#pragma once

#include <string>
#include <tuple>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"

namespace lightfoot {

class UIManager;
class UIScreen;

// The rate-the-app reminder. Counts the advances to a next level since the app started and,
// every few of them, shows the rating dialog (ReviewScreen) over the screens on show; acts on
// the answer: a good rating opens the store page, a poor one the feedback mail when
// `feedbackIfLowRate` is set, "later" (0) starts the count again. Once rated, never again.
// Stored keys (written without a save of their own): "appReviewRate", the advances between two
// reminders (absent or not positive: 2; 5 once a reminder was shown), and "rateApp", 1 once rated.
class AppReview final : public engine::ComponentOf<AppReview> {
 public:
  bool feedbackIfLowRate = true;
  engine::Handle<UIManager> ui;
  std::string androidStoreUrl;  // the store page (a setting)
  std::string reviewEmail;      // the feedback address (a setting)
  std::vector<engine::Handle<UIScreen>> previousScreens;

  // The advances counted so far; setting a value that reaches the repeat rate shows the
  // reminder (unless already rated) and starts the count from 0.
  int RepeatCounter() const { return repeatCounter_; }
  void SetRepeatCounter(int value);

  int GetRepeatRate() const;
  const std::string& GetStoreUrl() const { return androidStoreUrl; }
  void RemindToRate();
  // The dialog's answer: 1 to 5 stars, or 0 for "later".
  void Rate(int rate);

  auto HandleFields() { return std::tie(ui, previousScreens); }

 private:
  int repeatCounter_ = 0;  // in memory only
};

}  // namespace lightfoot
