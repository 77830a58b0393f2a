#include "ui/layouts/MessageLayouts.h"

#include "engine/SceneObject.h"
#include "engine/animation/ParticleEffect.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include "ui/ButtonFeel.h"
#include "ui/ConnectionScreen.h"
#include "ui/Icons.h"
#include "ui/NoticeView.h"
#include "ui/ReviewScreen.h"
#include "ui/ScalePop.h"
#include "ui/layouts/ScreenLayout.h"

namespace lightfoot {

namespace {

using engine::Color;
using namespace screenstyle;
using Align = engine::Text::Alignment;

}  // namespace

// The rating dialog over the screens on show: a dimmed backdrop, a card with five star buttons
// (each star an empty star with its filled star as child 1), rate and later.
void LayoutReview(ScreenLayout& ui, ReviewScreen& screen) {
  ui.Fill("Dim", Dim);
  engine::Image* card = ui.Card("Card", Middle, {0.f, 0.f}, {920.f, 860.f}, Backdrop);
  engine::SceneObject* panel = &card->GetObject();
  ui.Label("Title", Caption("review.title"), Top, {0.f, -110.f}, {860.f, 120.f}, 72.f, TextColor,
           panel);
  ui.Label("Body", Caption("review.body"), Top, {0.f, -220.f}, {860.f, 90.f}, 48.f, SoftText,
           panel);
  // Each star a button drawn as an empty star, its filled star over it; the filled ones land
  // one by one, with a few sparks, as the dialog opens.
  for (int i = 0; i < 5; ++i) {
    const int stars = i + 1;
    engine::SceneObject* star = ui.Node(
        "Star", Middle, {(static_cast<float>(i) - 2.f) * 160.f, 20.f}, {150.f, 150.f}, panel);
    engine::Image* empty = star->AddComponent<engine::Image>();
    empty->picture = {icons::StarEmpty};
    empty->color = SoftText;
    star->AddComponent<engine::Button>()->onClick.Add([&screen, stars] { screen.Rate(stars); });
    star->AddComponent<ButtonFeel>()->lip = 0.f;
    engine::SceneObject* sparks = ui.Node("Sparks", Middle, {0.f, 0.f}, {10.f, 10.f}, star);
    engine::ParticleEffect* burst =
        AddBurst(*sparks, {12, 0.1f, 520.f, 0.9f, {0.f, -1400.f, 0.f}, 0.5f, 14.f, Warm});
    burst->maxParticles = 12;
    engine::Image* filled =
        ui.IconImage("Filled", icons::Star, Middle, {0.f, 0.f}, 150.f, Warm, star);
    filled->GetObject().AddComponent<ScalePop>()->sparks = burst;
    screen.ratingStars.emplace_back(star);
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
