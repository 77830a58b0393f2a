#pragma once

#include <cstdint>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

class Scene;

// Mixes the playing audio sources into interleaved stereo float samples. The main thread calls
// Sync once per frame with the scene's sources (and the engine's hold); the audio device's thread
// calls Mix. Each voice follows its source's clip, volume, pitch (resampled linearly), mute and
// loop; a source that stops, restarts or goes away ends or restarts its voice at the next Sync.
class AudioMixer {
 public:
  explicit AudioMixer(int outputRate = 44100) : outputRate_(outputRate) {}

  void Sync(Scene& scene);
  // Writes `frames` stereo frames (2 * frames floats), adding nothing but silence when idle.
  void Mix(float* out, int frames);
  // Voices still sounding.
  size_t VoiceCount() const;
  // Whether the last Sync found the game held (engine/Time.h): Mix then writes silence and every
  // voice keeps its place, so the sounds go on from there when the game runs again.
  bool IsHeld() const;
  float masterVolume = 1.f;

 private:
  struct Voice {
    AudioClipPtr clip;
    std::uint64_t serial = 0;
    double position = 0;  // in clip samples
    float volume = 1.f;
    float pitch = 1.f;
    bool mute = false;
    bool loop = false;
    bool finished = false;
  };
  mutable std::mutex mutex_;
  std::unordered_map<std::uint64_t, Voice> voices_;  // by the source's object key
  int outputRate_;
  bool held_ = false;
};

}  // namespace engine
