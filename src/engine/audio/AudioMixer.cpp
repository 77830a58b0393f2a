/*
 * Turns the scene's playing sources into voices and sums those into the output buffer. Sync copies
 * the settings from the sources, while Mix advances the positions and marks voices finished,
 * without touching the scene. The two meet only in the voice table and the hold flag, both guarded
 * by the mutex.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <unordered_set>

#include "engine/Engine.h"
#include "engine/Scene.h"
#include "engine/audio/AudioSource.h"

namespace engine {

namespace {
std::uint64_t KeyOf(const AudioSource& source) {
  const ObjectId id = source.Id();
  // Index in the high half, generation in the low half: index 3 with generation 2 gives 3 * 2^32 +
  // 2.
  return (std::uint64_t(id.index) << 32) | id.generation;
}
}  // namespace

void AudioMixer::Sync(Scene& scene) {
  std::vector<AudioSource*> sources = scene.FindAll<AudioSource>(true);
  const bool held = Engine::HasCurrent() && Engine::Current().GetTime().held;
  // Taken after the scene search, so a waiting Mix is held up only by the voice update.
  std::lock_guard lock(mutex_);
  held_ = held;
  std::unordered_set<std::uint64_t> seen;
  for (AudioSource* source : sources) {
    if (!source->IsPlaying() || !source->clip) continue;
    const std::uint64_t key = KeyOf(*source);
    seen.insert(key);
    Voice& voice = voices_[key];
    // A new voice has no clip and so also enters here. A changed serial restarts the same clip
    // from position 0 and clears `finished`.
    if (voice.serial != source->PlaySerial() || voice.clip != source->clip) {
      voice = Voice{};
      voice.clip = source->clip;
      voice.serial = source->PlaySerial();
    }
    voice.volume = std::clamp(source->volume, 0.f, 1.f) * std::clamp(source->gain, 0.f, 1.f);
    // A negative pitch becomes 0, which freezes the voice at its place instead of running it
    // backwards.
    voice.pitch = std::max(source->pitch, 0.f);
    voice.mute = source->mute;
    voice.loop = source->loop;
  }
  // A finished voice stays while its source still counts as playing that same start, so the
  // source's slightly later end does not restart it.
  std::erase_if(voices_, [&](const auto& entry) { return !seen.contains(entry.first); });
}

size_t AudioMixer::VoiceCount() const {
  std::lock_guard lock(mutex_);
  return static_cast<size_t>(std::count_if(
      voices_.begin(), voices_.end(), [](const auto& entry) { return !entry.second.finished; }));
}

bool AudioMixer::IsHeld() const {
  std::lock_guard lock(mutex_);
  return held_;
}

void AudioMixer::Mix(float* out, int frames) {
  // Filled before the hold check, so an early return still leaves silence, not stale data.
  std::fill(out, out + 2 * frames, 0.f);
  std::lock_guard lock(mutex_);
  if (held_) return;
  for (auto& [key, voice] : voices_) {
    if (voice.finished || !voice.clip || voice.clip->samples.empty()) continue;
    const std::vector<float>& samples = voice.clip->samples;
    // Clip samples per output frame: a 22050 Hz clip at pitch 1 on a 44100 Hz output advances by
    // 0.5.
    const double step = voice.pitch * voice.clip->sampleRate / static_cast<double>(outputRate_);
    // A muted voice still advances, so unmuting picks it up where it would have been.
    const float gain = voice.mute ? 0.f : voice.volume * masterVolume;
    const double length = static_cast<double>(samples.size());
    for (int i = 0; i < frames; ++i) {
      if (voice.position >= length) {
        if (!voice.loop) {
          voice.finished = true;
          break;
        }
        voice.position -= length;
      }
      const auto index = static_cast<size_t>(voice.position);
      const float frac = static_cast<float>(voice.position - static_cast<double>(index));
      // Position 2.25 blends 0.75 of sample 2 with 0.25 of sample 3. The last sample blends into
      // the first when looping, otherwise into silence.
      const float next =
          index + 1 < samples.size() ? samples[index + 1] : (voice.loop ? samples[0] : 0.f);
      const float value = (samples[index] * (1.f - frac) + next * frac) * gain;
      out[2 * i] += value;
      out[2 * i + 1] += value;
      voice.position += step;
    }
  }
  // Clamped after the voices are summed, since together they can exceed the range even if each one
  // fits.
  for (int i = 0; i < 2 * frames; ++i) out[i] = std::clamp(out[i], -1.f, 1.f);
}

}  // namespace engine
