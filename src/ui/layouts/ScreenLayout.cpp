/*
 * Makes the clips, particle bursts and coin widgets that screens put on their objects, along with
 * a whole message screen and the opening of the settings. The clip helpers only build and return a
 * clip, while the widget helpers add components or child objects to what they are given.
 * MakeCoinFlight looks widgets up by path, so the coin and the counter group must exist before it
 * runs.
 */
#include "ui/layouts/ScreenLayout.h"

#include <utility>
#include <vector>

#include "engine/Transform.h"

#include "ui/CoinFlight.h"
#include "ui/CoinsCounter.h"
#include "ui/ScalePop.h"
#include "ui/SettingsScreen.h"
#include "ui/UIManager.h"

namespace lightfoot {

engine::AnimationClip ScaleClip(const char* name, std::vector<engine::Curve::Key> keys) {
  // The last key gives the length, so the keys must come in time order; no keys give a length of
  // 0.
  const float length = keys.empty() ? 0.f : keys.back().time;
  engine::AnimationClip clip(name, length);
  clip.AddTrack("", engine::AnimationClip::Property::ScaleX, engine::Curve(keys));
  // Only this second track may take the keys by move, since the first needed its own copy.
  clip.AddTrack("", engine::AnimationClip::Property::ScaleY, engine::Curve(std::move(keys)));
  return clip;
}

engine::AnimationClip AlphaClip(const char* name, std::vector<engine::Curve::Key> keys, bool loop) {
  const float length = keys.empty() ? 0.f : keys.back().time;
  engine::AnimationClip clip(name, length, loop);
  clip.AddTrack("", engine::AnimationClip::Property::Alpha, engine::Curve(std::move(keys)));
  return clip;
}

engine::ParticleEffect* AddBurst(engine::SceneObject& object, const BurstLook& look) {
  auto* burst = object.AddComponent<engine::ParticleEffect>();
  burst->burst = look.count;
  burst->rate = 0.f;
  burst->duration = look.duration;
  burst->startSpeed = look.speed;
  burst->speedSpread = look.spread;
  burst->gravity = look.gravity;
  burst->lifetime = look.lifetime;
  burst->startSize = look.size;
  burst->color = look.color;
  return burst;
}

CoinsCounter* MakeCoinsCounter(engine::Text& label) {
  label.tabularFigures = true;  // a number that counts stands still
  auto* counter = label.GetObject().AddComponent<CoinsCounter>();
  counter->counterText = &label;
  return counter;
}

CoinFlight* MakeCoinFlight(ScreenLayout& ui, const char* coinPath, const char* counterPath) {
  engine::SceneObject* layer = ui.Stretched("CoinFlight");
  auto* flight = layer->AddComponent<CoinFlight>();
  engine::Transform& root = ui.Root().GetTransform();
  // A path that finds nothing is no error: that field stays as the component made it, and the
  // layer is still returned.
  if (engine::Transform* coin = root.Find(coinPath))
    flight->target = coin->GetObject().GetComponent<engine::RectTransform>();
  if (engine::Transform* group = root.Find(counterPath)) {
    auto* pop = group->GetObject().GetComponent<ScalePop>();
    flight->counter = pop ? pop : group->GetObject().AddComponent<ScalePop>();
  }
  return flight;
}

void LayoutMessage(ScreenLayout& ui, const Shown& title, const Shown& body,
                   engine::Color background) {
  // Made first, so that the title and the body draw over it.
  ui.Fill("Background", background);
  ui.Label("Title", title, screenstyle::Middle, {0.f, 120.f}, {1000.f, 130.f}, 96.f,
           screenstyle::TextColor);
  ui.Label("Body", body, screenstyle::Middle, {0.f, -60.f}, {880.f, 200.f}, 54.f,
           screenstyle::SoftText);
}

void OpenSettings() {
  UIManager* manager = UIManager::Instance();
  if (manager) manager->OpenOverlay(manager->GetScreen<SettingsScreen>());
}

}  // namespace lightfoot
