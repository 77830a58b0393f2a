/*
 * Moves a clip's playback position forward by unscaled frame time, and at the clip's end either
 * wraps the position or stops the source.
 */
#include "engine/audio/AudioSource.h"

#include <cmath>

#include "engine/Time.h"

namespace engine {

void AudioSource::Play() {
  if (!clip) {
    playing_ = false;
    return;
  }
  playing_ = true;
  position_ = 0.f;
  ++playSerial_;
}

void AudioSource::Stop() {
  playing_ = false;
  position_ = 0.f;
}

void AudioSource::SetClip(AudioClipPtr newClip) {
  if (newClip != clip) Stop();
  clip = std::move(newClip);
}

void AudioSource::OnStart() {
  if (playOnAwake) Play();
}

void AudioSource::OnFrame() { Advance(Time::UnscaledDeltaTime()); }

void AudioSource::Advance(float realSeconds) {
  if (!playing_) return;
  if (!clip) {
    Stop();
    return;
  }
  const float length = clip->Length();
  position_ += realSeconds * std::max(pitch, 0.f);
  if (position_ < length) return;
  if (loop && length > 0.f) {
    // The remainder keeps the overshoot, so loops stay in time: 2.5 s in a 2 s clip becomes 0.5 s.
    position_ = std::fmod(position_, length);
  } else {
    Stop();
  }
}

}  // namespace engine
