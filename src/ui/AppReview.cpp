/*
 * Decides when to ask for a rating and carries out the answer. SetRepeatCounter compares the count
 * with the stored rate and calls RemindToRate, which remembers the screens on show. Rate later
 * brings those back before it acts on the answer.
 */
#include "ui/AppReview.h"

#include "engine/App.h"
#include "engine/StoredSettings.h"

#include "services/AnalyticEvents.h"
#include "ui/ReviewScreen.h"
#include "ui/UIManager.h"
#include "util/Extensions.h"

namespace lightfoot {

namespace {
constexpr const char* RepeatRateKey = "appReviewRate";
constexpr const char* RatedKey = "rateApp";
constexpr int DefaultRepeatRate = 2;
constexpr int LaterRepeatRate = 5;
}  // namespace

int AppReview::GetRepeatRate() const {
  const int rate = engine::CurrentSettings().GetInt(RepeatRateKey, 0);
  return rate > 0 ? rate : DefaultRepeatRate;
}

void AppReview::SetRepeatCounter(int value) {
  if (value > 0 && value >= GetRepeatRate()) {
    // At the default rate of 2, a count of 1 is kept, while 2 asks and returns to 0. Once rated,
    // the count still wraps but no dialog comes.
    if (engine::CurrentSettings().GetInt(RatedKey, 0) <= 0) RemindToRate();
    value = 0;
  }
  repeatCounter_ = value;
}

void AppReview::RemindToRate() {
  // Stored before the manager is looked up, so the longer interval applies even if no dialog can
  // be shown.
  engine::CurrentSettings().SetInt(RepeatRateKey, LaterRepeatRate);
  UIManager* manager = ui.Get();
  if (!manager) return;
  previousScreens = manager->ActiveScreens();
  manager->ShowScreen<ReviewScreen>();
}

void AppReview::Rate(int rate) {
  if (UIManager* manager = ui.Get(); manager && !previousScreens.empty()) {
    manager->ShowScreen(previousScreens);
  }
  if (rate > 0) {
    AnalyticEvents::ReportEvent("rate_popup_success");
    engine::CurrentSettings().SetInt(RatedKey, 1);
    if (rate > 2 || !feedbackIfLowRate) {
      engine::App::OpenUrl(androidStoreUrl);
    } else {
      AnalyticEvents::ReportEvent("rate_popup_success");
      Extensions::MailTo(reviewEmail, engine::App::ProductName(), "");
    }
  } else if (rate == 0) {
    repeatCounter_ = 0;
  }
}

}  // namespace lightfoot
