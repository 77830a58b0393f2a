#pragma once

#include <vector>

#include "engine/AssetRef.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "engine/Subscription.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"

#include "services/Advertisement.h"
#include "util/Singleton.h"

namespace lightfoot {

// The game's one sound component: a music source that fades in, an effects source that plays
// one numbered effect at a time at the pitch of the time scale, the player's "sound" and "music"
// settings, and silence while a full-screen advertisement is open. "sound" is the master switch:
// with it off, the music is muted as well.
class SoundManager final : public Singleton<SoundManager> {
 public:
  // Stored-settings keys, each 1 (on) or 0 (off).
  static constexpr const char* SoundKey = "sound";
  static constexpr const char* MusicKey = "music";
  // The player's volumes in percent (0 to 100, 100 when missing), as the sources' gains.
  static constexpr const char* MusicVolumeKey = "music_volume";
  static constexpr const char* EffectsVolumeKey = "effects_volume";

  engine::Handle<engine::AudioSource> soundSource;  // plays the effects, one at a time
  engine::Handle<engine::AudioSource> musicSource;
  engine::Handle<engine::AudioSource> tapSource;  // the buttons' tick, beside the effects
  // The effects by number: 0 running, 1 move, 2 laser death, 3 flamer death, 4 poison death,
  // 5 level complete. Left empty, Initialize takes the synthesized set.
  std::vector<engine::AudioClipPtr> sounds;
  std::vector<engine::AudioClipPtr> musicTracks;  // kept for a music control; not played here
  float musicVolume = 0.25f;                      // the volume music fades in to
  float musicFadeSpeed = 1.f;                     // fraction of the way per second of real time
  bool isMusicFading = false;
  float targetFadeValue = 0.f;

  static inline bool sound = true;  // master switch, from the stored settings
  static inline bool music = true;

  SoundManager() = default;
  SoundManager(const SoundManager& other);

  // Once, by the start-up, after the advertising component: creates missing settings (1),
  // loads them, mutes accordingly and follows the full-screen advertisements.
  void Initialize();

  void PlayMusic(const engine::AudioClipPtr& track);
  void PlayMusic(const engine::AudioClipRef& track);
  void StopMusic();
  bool IsMusicPlaying() const;

  // Cuts any effect still playing. Numbers outside `sounds` are ignored with a warning.
  void PlaySound(int number);
  // A button's tick, on a source of its own, so it never cuts an effect short.
  void PlayTap();
  void PlaySound(int number, float pitch);  // the next frame puts the pitch back to the time scale
  void PlaySound(float delay, int number);  // after `delay` seconds of real time
  bool IsSoundPlaying(int number) const;
  // Both stop the effects source, whatever it plays.
  void StopSound();
  void StopSound(int number);

  void ToggleSound();
  void ToggleMusic();
  // Reads the two volumes from the stored settings into the sources' gains.
  void LoadVolumes();

  void OnCreate() override;
  void OnFrame() override;
  void RemapHandles(const engine::RemapTable& table) override;

 private:
  void LoadSettings();
  void SaveSettings();
  void ApplyMute();
  void StartFade(float target);
  engine::AudioSource* MakeSource(const char* name, bool looped);
  engine::Routine DelayedSound(float delay, int number);

  engine::AudioClipPtr tapClip_;  // looked up on the first tick
  void OnAdvertisementOpen(const Advertisement::Placement& placement);
  void OnAdvertisementClose(const Advertisement::Placement& placement);

  engine::Subscription openSubscription_;
  engine::Subscription closeSubscription_;
};

}  // namespace lightfoot
