#pragma once

#include <cstdint>

#include "engine/Component.h"
#include "engine/audio/AudioClip.h"

namespace engine {

// Plays one clip at a time. The playback position advances with real time times `pitch` (a
// source is not slowed by the time scale unless its pitch is set from it); a clip that is not
// looped stops at its end. The state here is the truth for the game; the desktop backend's
// mixer follows it each frame, and headless runs keep only the state.
class AudioSource final : public ComponentOf<AudioSource> {
 public:
  AudioClipPtr clip;
  float volume = 1.f;  // 0 to 1
  // The player's volume for this kind of sound (music, effects), 0 to 1: the mixer plays
  // volume x gain, so the game's own volume changes (fades) keep their meaning.
  float gain = 1.f;
  float pitch = 1.f;  // playback speed; 0.5 plays an octave lower and twice as long
  bool mute = false;
  bool loop = false;
  bool playOnAwake = false;

  // Starts the clip from its beginning (again, when it already plays). Nothing without a clip.
  void Play();
  void Stop();
  bool IsPlaying() const { return playing_; }
  // Seconds into the clip.
  float PlaybackTime() const { return position_; }
  // Changes on every Play, so a mixer can tell a restart from a source that kept playing.
  std::uint64_t PlaySerial() const { return playSerial_; }

  // Sets the clip; a playing source stops when the clip is removed or changed.
  void SetClip(AudioClipPtr newClip);

  void OnStart() override;
  void OnFrame() override;
  void OnDisable() override { Stop(); }

  // Advances the playback position by `realSeconds` (OnFrame does so by the real frame time).
  void Advance(float realSeconds);

 private:
  bool playing_ = false;
  float position_ = 0.f;
  std::uint64_t playSerial_ = 0;
};

}  // namespace engine
