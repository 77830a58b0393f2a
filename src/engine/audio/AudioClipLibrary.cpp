#include "engine/audio/AudioClipLibrary.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <future>
#include <numbers>

#include "engine/Threads.h"

namespace engine {

namespace {

constexpr int kRate = 22050;
constexpr float kTwoPi = 2.f * std::numbers::pi_v<float>;

// A small fixed noise source, so clips are the same on every run.
class Noise {
 public:
  float Next() {
    state_ = state_ * 1664525u + 1013904223u;
    return static_cast<float>(state_ >> 8) / static_cast<float>(1u << 24) * 2.f - 1.f;
  }

 private:
  std::uint32_t state_ = 22222u;
};

// Fills `seconds` of samples from a function of time in seconds.
AudioClipPtr Synth(std::string name, float seconds, const std::function<float(float)>& wave) {
  auto clip = std::make_shared<AudioClip>();
  clip->name = std::move(name);
  clip->sampleRate = kRate;
  const auto count = static_cast<size_t>(seconds * kRate);
  clip->samples.resize(count);
  for (size_t i = 0; i < count; ++i) {
    const float t = static_cast<float>(i) / kRate;
    clip->samples[i] = std::clamp(wave(t), -1.f, 1.f);
  }
  // A few milliseconds of fade at both ends, so cuts never click.
  const size_t fade = std::min<size_t>(count / 2, kRate / 200);
  for (size_t i = 0; i < fade; ++i) {
    const float gain = static_cast<float>(i) / static_cast<float>(fade);
    clip->samples[i] *= gain;
    clip->samples[count - 1 - i] *= gain;
  }
  return clip;
}

float Envelope(float t, float attack, float decay) {
  if (t < attack) return t / attack;
  return std::exp(-(t - attack) / decay);
}

float NoteFrequency(int semitonesFromA4) {
  return 440.f * std::pow(2.f, static_cast<float>(semitonesFromA4) / 12.f);
}

// A two-bar loop: a bass line and an arpeggio over a chord sequence, at `bpm`.
AudioClipPtr Theme(std::string name, float bpm, const std::vector<int>& roots, float drive) {
  const float beat = 60.f / bpm;
  const float length = beat * 8.f;
  return Synth(std::move(name), length, [=](float t) {
    const int beatIndex = static_cast<int>(t / beat);
    const float inBeat = t - static_cast<float>(beatIndex) * beat;
    const int root = roots[static_cast<size_t>(beatIndex / 2) % roots.size()];
    const float bassFreq = NoteFrequency(root - 24);
    float bass = std::sin(kTwoPi * bassFreq * t) * Envelope(inBeat, 0.01f, beat * 0.6f);
    // Arpeggio in eighths: root, third, fifth, octave.
    static constexpr int kSteps[4] = {0, 4, 7, 12};
    const int eighth = static_cast<int>(t / (beat * 0.5f));
    const float inEighth = t - static_cast<float>(eighth) * beat * 0.5f;
    const float arpFreq = NoteFrequency(root + kSteps[eighth % 4]);
    const float arpWave =
        std::sin(kTwoPi * arpFreq * t) + drive * 0.3f * std::sin(kTwoPi * 2.f * arpFreq * t);
    const float arp = arpWave * Envelope(inEighth, 0.005f, beat * 0.25f);
    // A soft kick on every beat when driving.
    const float kick = drive *
                       std::sin(kTwoPi * (60.f + 80.f * std::exp(-inBeat * 30.f)) * inBeat) *
                       std::exp(-inBeat * 12.f);
    return 0.35f * bass + 0.25f * arp + 0.4f * kick;
  });
}

// The music loops: the menus' calm one, the play theme, and a variation of it for each of the
// content's locations.
struct ThemeVariation {
  const char* name;
  float bpm;
  std::vector<int> roots;
  float drive;
};

// Never destroyed: the synthesizing worker may still read it while a short run exits.
const std::vector<ThemeVariation>& ThemeVariations() {
  static const auto& themes = *new std::vector<ThemeVariation>{
      {"music_menu", 90.f, {0, -4, 3, -2}, 0.f},
      {"music_location", 128.f, {-3, -3, 0, -5}, 1.f},
      {"music_tutorial", 110.f, {0, 5, 7, 5}, 0.6f},
      {"music_city", 128.f, {-3, -3, 0, -5}, 1.f},
      {"music_harbor", 120.f, {-2, 3, -5, 0}, 0.8f},
      {"music_lab", 136.f, {-5, -1, -8, -3}, 1.f},
      {"music_vault", 144.f, {-7, -3, -1, -5}, 1.f},
      {"music_museum", 116.f, {0, -3, -7, -5}, 0.7f},
      {"music_casino", 132.f, {2, -3, 0, -5}, 0.9f},
      {"music_embassy", 124.f, {-5, 0, -2, -7}, 0.8f},
      {"music_arctic", 112.f, {-8, -5, -3, -10}, 0.7f},
      {"music_jungle", 140.f, {-2, 1, -4, -6}, 1.f},
      {"music_tower", 150.f, {-9, -5, -2, -7}, 1.f},
  };
  return themes;
}

}  // namespace

AudioClipLibrary& AudioClipLibrary::Instance() {
  static AudioClipLibrary library;
  return library;
}

const std::vector<std::string>& AudioClipLibrary::EffectNames() {
  static const std::vector<std::string> names{"sfx_run",          "sfx_move",
                                              "sfx_laser_death",  "sfx_flamer_death",
                                              "sfx_poison_death", "sfx_level_complete"};
  return names;
}

const std::vector<std::string>& AudioClipLibrary::MusicNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> all;
    for (const ThemeVariation& theme : ThemeVariations()) all.emplace_back(theme.name);
    return all;
  }();
  return names;
}

// Synthesis takes tens of milliseconds, so it runs on a worker from the library's creation (the
// program creates it first thing, see Prepare) and overlaps the content loading. A build without
// threads synthesizes on the first Get instead.
AudioClipLibrary::AudioClipLibrary()
    : clips_(std::async(HasWorkerThreads ? std::launch::async : std::launch::deferred,
                        &AudioClipLibrary::SynthesizeAll)
                 .share()) {}

void AudioClipLibrary::Prepare() { Instance(); }

AudioClipLibrary::ClipMap AudioClipLibrary::SynthesizeAll() {
  ClipMap clips;
  auto add = [&clips](AudioClipPtr clip) { clips[clip->name] = std::move(clip); };

  // Two soft footsteps per loop: filtered noise thumps.
  add([] {
    Noise noise;
    float low = 0.f;
    return Synth("sfx_run", 0.5f, [noise, low](float t) mutable {
      const float step = std::fmod(t, 0.25f);
      low += 0.15f * (noise.Next() - low);
      return 0.8f * low * std::exp(-step * 40.f) +
             0.3f * std::sin(kTwoPi * 90.f * step) * std::exp(-step * 30.f);
    });
  }());
  // A whoosh: noise swelling and fading with a rising filter.
  add([] {
    Noise noise;
    float low = 0.f;
    return Synth("sfx_move", 0.3f, [noise, low](float t) mutable {
      const float cutoff = 0.05f + 0.5f * t / 0.3f;
      low += cutoff * (noise.Next() - low);
      return 0.9f * low * std::sin(std::numbers::pi_v<float> * t / 0.3f);
    });
  }());
  // A zap: a square wave falling from 1500 Hz with a buzz.
  add(Synth("sfx_laser_death", 0.7f, [phase = 0.f](float t) mutable {
    const float freq = 1500.f * std::exp(-t * 4.f) + 80.f;
    phase += freq / kRate;
    const float square = std::fmod(phase, 1.f) < 0.5f ? 1.f : -1.f;
    return 0.5f * square * std::exp(-t * 3.f);
  }));
  // A roar: low noise with a slow swell.
  add([] {
    Noise noise;
    float low = 0.f;
    return Synth("sfx_flamer_death", 0.9f, [noise, low](float t) mutable {
      low += 0.08f * (noise.Next() - low);
      return 2.5f * low * Envelope(t, 0.08f, 0.35f);
    });
  }());
  // Bubbles: short rising blips over a hiss.
  add([] {
    Noise noise;
    return Synth("sfx_poison_death", 0.9f, [noise](float t) mutable {
      const float blip = std::fmod(t, 0.11f);
      const float bubble =
          std::sin(kTwoPi * (300.f + 2500.f * blip) * blip) * std::exp(-blip * 40.f);
      return 0.5f * bubble + 0.12f * noise.Next() * std::exp(-t * 2.f);
    });
  }());
  // A chime: C, E, G, C rising.
  add(Synth("sfx_level_complete", 1.2f, [](float t) {
    static constexpr int kNotes[4] = {3, 7, 10, 15};
    float sum = 0.f;
    for (int i = 0; i < 4; ++i) {
      const float start = 0.12f * static_cast<float>(i);
      if (t < start) continue;
      const float local = t - start;
      const float freq = NoteFrequency(kNotes[i]);
      sum += (std::sin(kTwoPi * freq * local) + 0.3f * std::sin(kTwoPi * 3.f * freq * local)) *
             Envelope(local, 0.005f, 0.3f);
    }
    return 0.3f * sum;
  }));
  // A button's tick: a short, soft wooden click.
  add(Synth("sfx_tap", 0.06f, [](float t) {
    return 0.35f * std::sin(kTwoPi * 1350.f * t) * std::exp(-t * 90.f) +
           0.15f * std::sin(kTwoPi * 2700.f * t) * std::exp(-t * 160.f);
  }));
  for (const ThemeVariation& theme : ThemeVariations()) {
    add(Theme(theme.name, theme.bpm, theme.roots, theme.drive));
  }
  return clips;
}

AudioClipPtr AudioClipLibrary::Get(std::string_view name) const {
  const ClipMap& clips = clips_.get();  // waits while the worker still synthesizes
  auto it = clips.find(name);
  return it == clips.end() ? nullptr : it->second;
}

}  // namespace engine
