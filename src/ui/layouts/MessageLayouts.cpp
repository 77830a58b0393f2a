#include "ui/layouts/MessageLayouts.h"

#include "engine/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include "ui/ConnectionScreen.h"
#include "ui/NoticeView.h"
#include "ui/ReviewScreen.h"
#include "ui/layouts/ScreenLayout.h"

namespace lightfoot {

namespace {

using engine::Color;
using namespace screenstyle;
using Align = engine::Text::Alignment;

}  // namespace

// The rating dialog over the screens on show: a dimmed backdrop, a card with five star buttons
// (each star an empty look with its filled look as child 1), rate and later.
void LayoutReview(ScreenLayout& ui, ReviewScreen& screen) {
  ui.Fill("Dim", Dim);
  engine::Image* card = ui.Panel("Card", Middle, {0.f, 0.f}, {920.f, 860.f}, Backdrop);
  engine::SceneObject* panel = &card->GetObject();
  ui.Label("Title", Caption("review.title"), Top, {0.f, -110.f}, {860.f, 120.f}, 72.f, TextColor,
           panel);
  ui.Label("Body", Caption("review.body"), Top, {0.f, -220.f}, {860.f, 90.f}, 48.f, SoftText,
           panel);
  for (int i = 0; i < 5; ++i) {
    const int stars = i + 1;
    engine::Button* star = ui.MakeButton(
        "Star", "", Middle, {(static_cast<float>(i) - 2.f) * 160.f, 20.f}, {130.f, 130.f}, Quiet,
        [&screen, stars] { screen.Rate(stars); }, panel);
    engine::SceneObject* filled = ui.Stretched("Filled", &star->GetObject());
    filled->AddComponent<engine::Image>()->color = Warm;
    filled->GetComponent<engine::Image>()->raycastTarget = false;
    screen.ratingStars.emplace_back(&star->GetObject());
  }
  ui.MakeButton(
      "RateButton", Caption("review.rate"), Bottom, {0.f, 250.f}, {600.f, 140.f}, Accent,
      [&screen] { screen.Rate(); }, panel);
  ui.TextButton("LaterButton", Caption("common.later"), Bottom, {0.f, 90.f}, LinkButton,
                [&screen] { screen.Later(); });
}

void LayoutConnection(ScreenLayout& ui, ConnectionScreen& /*screen*/) {
  LayoutMessage(ui, Caption("connection.title"), Caption("connection.body"), Backdrop);
}

void LayoutNoticeView(ScreenLayout& ui, NoticeView& view) {
  view.label = ui.Label("Notice", "", Top, {0.f, -70.f}, {1000.f, 110.f}, 30.f, Warm);
  view.label.Get()->GetObject().SetActive(false);
}

}  // namespace lightfoot
