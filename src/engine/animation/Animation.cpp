/*
 * Plays one clip at a time on the component's own object. Play picks a clip by index and resets
 * the clock; each frame Advance moves the clock, sends the events it passed, then samples the
 * pose. The clock and the mark of events already sent are kept apart, so that an event is not sent
 * twice as time moves on.
 */
#include "engine/animation/Animation.h"

#include "engine/Fields.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/Transform.h"

namespace engine {

// The reference holds only until the next clip is added, since the vector may move its elements.
AnimationClip& Animation::AddClip(AnimationClip added) {
  clips.push_back(std::move(added));
  return clips.back();
}

const AnimationClip* Animation::GetClip(std::string_view name) const {
  for (const AnimationClip& candidate : clips)
    if (candidate.name == name) return &candidate;
  return nullptr;
}

bool Animation::Play() {
  if (clips.empty()) return false;
  // A default name that matches no clip fails with a warning; it does not fall back to the first
  // clip.
  return Play(clip.empty() ? std::string_view(clips.front().name) : std::string_view(clip));
}

bool Animation::Play(std::string_view name) {
  for (size_t i = 0; i < clips.size(); ++i) {
    if (clips[i].name != name) continue;
    playing_ = int(i);
    time_ = 0;
    // A mark below zero lets an event at time 0 pass the "later than the mark" test on the first
    // advance. Playing the running clip again restarts it.
    eventFrom_ = -1;
    return true;
  }
  Log::Warning("Animation on {0} has no clip {1}!", GetObject().name, name);
  return false;
}

void Animation::Stop() {
  playing_ = -1;
  time_ = 0;
  eventFrom_ = -1;
}

bool Animation::IsPlaying(std::string_view name) const {
  return playing_ >= 0 && clips[size_t(playing_)].name == name;
}

std::string_view Animation::PlayingClipName() const {
  return playing_ >= 0 ? std::string_view(clips[size_t(playing_)].name) : std::string_view();
}

void Animation::Advance(float deltaSeconds) {
  if (playing_ < 0 || size_t(playing_) >= clips.size()) return;
  const int index = playing_;
  const AnimationClip& current = clips[size_t(index)];
  Transform& root = GetTransform();
  time_ += double(deltaSeconds) * speed;
  if (time_ > eventFrom_) {
    current.FireEventsBetween(root, eventFrom_, time_);
    eventFrom_ = time_;
  }
  // A receiver may have started another clip, stopped playback or destroyed the object, so the old
  // clip must not be sampled over that.
  if (playing_ != index || !IsLive()) return;
  current.Sample(root, current.ClipTime(time_));
  // Comes after sampling so that the end pose is applied: with length 1 and time 1.02, the pose at
  // 1.0 is set and then playback ends.
  if (!current.loop && time_ >= current.length) playing_ = -1;
}

void Animation::OnCreate() {
  if (playAutomatically) Play();
}

void Animation::OnFrame() { Advance(unscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime()); }

void Animation::DescribeFields(FieldTable<Animation>& table) {
  table.Add("clips", &Animation::clips);
  table.Add("clip", &Animation::clip);
  table.Add("playAutomatically", &Animation::playAutomatically);
  table.Add("unscaledTime", &Animation::unscaledTime);
  table.Add("speed", &Animation::speed);
}

}  // namespace engine
