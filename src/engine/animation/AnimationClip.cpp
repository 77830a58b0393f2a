/*
 * Turns playback time into poses and events for one clip. Callers keep an unwrapped playback time;
 * ClipTime maps it into the clip for Sample, which writes curve values to the object tree, and
 * FireEventsBetween splits a span of it into pieces within the clip, which FireEvents delivers.
 * The clip holds no playback state, so one clip can serve several players.
 */
#include "engine/animation/AnimationClip.h"

#include <cmath>

#include "engine/Fields.h"
#include "engine/Transform.h"
#include "engine/animation/AnimationEventReceiver.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Graphic.h"

namespace engine {

void AnimationClip::Track::DescribeFields(FieldTable<Track>& table) {
  table.Add("path", &Track::path);
  table.Add("property", &Track::property);
  table.Add("curve", &Track::curve);
}

void AnimationClip::ClipEvent::DescribeFields(FieldTable<ClipEvent>& table) {
  table.Add("time", &ClipEvent::time);
  table.Add("function", &ClipEvent::function);
  table.Add("argument", &ClipEvent::argument);
}

void AnimationClip::DescribeFields(FieldTable<AnimationClip>& table) {
  table.Add("name", &AnimationClip::name);
  table.Add("length", &AnimationClip::length);
  table.Add("loop", &AnimationClip::loop);
  table.Add("tracks", &AnimationClip::tracks);
  table.Add("events", &AnimationClip::events);
}

// Returns the clip itself so that calls can be chained.
AnimationClip& AnimationClip::AddTrack(std::string trackPath, Property property, Curve curve) {
  tracks.push_back({std::move(trackPath), property, std::move(curve)});
  return *this;
}

AnimationClip& AnimationClip::AddEvent(float time, std::string function, std::string argument) {
  events.push_back({time, std::move(function), std::move(argument)});
  return *this;
}

float AnimationClip::ClipTime(double playbackSeconds) const {
  // Keeps a zero length away from fmod, which would give NaN.
  if (length <= 0.f) return 0.f;
  if (playbackSeconds <= 0) return 0.f;
  if (!loop) return playbackSeconds >= length ? length : float(playbackSeconds);
  // With length 2, playback time 5 gives 1, and exactly 2 wraps to 0, whereas a clip that does not
  // loop stays at 2.
  return float(std::fmod(playbackSeconds, double(length)));
}

// Tracks are applied in list order, so of two tracks on the same property the later one wins.
void AnimationClip::Sample(Transform& root, float time) const {
  for (const Track& track : tracks) {
    Transform* target = track.path.empty() ? &root : root.Find(track.path);
    // A track whose path finds nothing is skipped, and the others still apply.
    if (!target) continue;
    const float value = track.curve.Evaluate(time);
    switch (track.property) {
      case Property::PositionX:
        target->localPosition.x = value;
        break;
      case Property::PositionY:
        target->localPosition.y = value;
        break;
      case Property::PositionZ:
        target->localPosition.z = value;
        break;
      case Property::ScaleX:
        target->localScale.x = value;
        break;
      case Property::ScaleY:
        target->localScale.y = value;
        break;
      case Property::ScaleZ:
        target->localScale.z = value;
        break;
      case Property::EulerX:
      case Property::EulerY:
      case Property::EulerZ: {
        glm::vec3 euler = target->LocalEulerAngles();
        // Replaces one angle and keeps the other two. The index relies on EulerX, EulerY and
        // EulerZ being consecutive in the enum: EulerY gives 1, the y angle.
        euler[int(track.property) - int(Property::EulerX)] = value;
        target->SetLocalEulerAngles(euler);
        break;
      }
      case Property::Active:
        target->GetObject().SetActive(value > 0.5f);
        break;
      case Property::Alpha:
        // An object that has both a graphic and a mesh renderer gets the alpha on both, and their
        // colours are otherwise kept.
        if (auto* graphic = target->GetObject().GetComponent<Graphic>()) graphic->color.a = value;
        if (auto* renderer = target->GetObject().GetComponent<MeshRenderer>())
          renderer->color.a = value;
        break;
    }
  }
}

// Events go out in list order, not sorted by time. Receivers can run any game code, so the object
// is held through a handle and looked up again for each event.
void AnimationClip::FireEvents(Transform& root, float from, float to) const {
  if (events.empty()) return;
  Handle<SceneObject> guard(&root.GetObject());
  for (const ClipEvent& event : events) {
    // Open at the start and closed at the end, so adjoining spans share no event: one at 0.5
    // belongs to 0.2 to 0.5, not to 0.5 to 0.8.
    if (!(event.time > from && event.time <= to)) continue;
    SceneObject* object = guard.Get();
    if (!object) return;
    // The handle is tested before the object is touched, and the index and size are read afresh
    // each turn, because a receiver may destroy the object or change its component list.
    for (size_t i = 0; guard && i < object->Components().size(); ++i) {
      auto* receiver = dynamic_cast<AnimationEventReceiver*>(object->Components()[i].get());
      if (receiver && receiver->IsLive()) receiver->OnClipEvent(event.function, event.argument);
    }
  }
}

void AnimationClip::FireEventsBetween(Transform& root, double fromSeconds, double toSeconds) const {
  if (events.empty() || toSeconds <= fromSeconds) return;
  if (!loop || length <= 0.f) {
    // A negative start means nothing has been sent yet; -1 keeps events at time 0 in the span,
    // also for a clip of length 0.
    float from = fromSeconds < 0 ? -1.f : ClipTime(fromSeconds);
    if (fromSeconds >= length && length > 0.f) return;  // already past the end
    FireEvents(root, from, ClipTime(toSeconds));
    return;
  }
  // Looping: walk the cycles between the two times (at most a few per frame).
  double cycleStart = fromSeconds < 0 ? 0.0 : std::floor(fromSeconds / length) * length;
  bool first = true;
  for (int cycle = 0; cycle < 8 && cycleStart < toSeconds; ++cycle) {
    double cycleEnd = cycleStart + length;
    // Only the first piece starts inside a cycle. With length 2, going from 3.5 to 4.5 sends 1.5
    // to 2 of one cycle, then everything up to 0.5 of the next, with -1 as the start so that time
    // 0 is included.
    float localFrom = first && fromSeconds >= 0 ? float(fromSeconds - cycleStart) : -1.f;
    float localTo = float(std::min(toSeconds, cycleEnd) - cycleStart);
    FireEvents(root, localFrom, localTo);
    first = false;
    cycleStart = cycleEnd;
  }
}

}  // namespace engine
