/*
 * Plays music, numbered effects and button ticks through three audio sources and keeps their mute
 * and gain in step with the player's stored settings. OnCreate supplies missing sources;
 * Initialize must follow, since it fills empty clip lists, loads the settings and subscribes to
 * the advertisements. The two switches become audible through ApplyMute, while OnFrame moves the
 * music's volume towards the target set by StartFade. The switches are static and so shared
 * between instances, and a missing source is skipped.
 */
#include "services/SoundManager.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Remap.h"
#include "engine/Time.h"
#include "engine/audio/AudioClipLibrary.h"

#include "services/AnalyticEvents.h"

namespace lightfoot {

using engine::AudioSource;

// The subscriptions and the cached tap clip are not copied, so a copy follows advertisements after
// its own Initialize. The source handles are copied as they stand; RemapHandles passes them to the
// remap table.
SoundManager::SoundManager(const SoundManager& other)
    : Singleton<SoundManager>(other),
      soundSource(other.soundSource),
      musicSource(other.musicSource),
      tapSource(other.tapSource),
      sounds(other.sounds),
      musicTracks(other.musicTracks),
      musicVolume(other.musicVolume),
      musicFadeSpeed(other.musicFadeSpeed),
      isMusicFading(other.isMusicFading),
      targetFadeValue(other.targetFadeValue) {}

void SoundManager::OnCreate() {
  Singleton<SoundManager>::OnCreate();
  // Scenes made in code may leave the sources out; the component brings its own then.
  if (!soundSource) soundSource = MakeSource("SoundSource", false);
  if (!musicSource) musicSource = MakeSource("MusicSource", true);
  if (!tapSource) tapSource = MakeSource("TapSource", false);
}

AudioSource* SoundManager::MakeSource(const char* name, bool looped) {
  engine::Scene* scene = GetObject().GetScene();
  // Without a scene the handle stays empty, which is why the users of a source test it first.
  if (!scene) return nullptr;
  AudioSource* source = scene->CreateObject(name, &GetTransform())->AddComponent<AudioSource>();
  source->loop = looped;
  return source;
}

void SoundManager::Initialize() {
  if (sounds.empty()) {
    for (const auto& name : engine::AudioClipLibrary::EffectNames())
      sounds.push_back(engine::AudioClipLibrary::Instance().Get(name));
  }
  if (musicTracks.empty()) {
    for (const auto& name : engine::AudioClipLibrary::MusicNames())
      musicTracks.push_back(engine::AudioClipLibrary::Instance().Get(name));
  }
  // Music tracks are loops; effects play once (the running sound is restarted by its caller).
  if (AudioSource* tracks = musicSource.Get()) tracks->loop = true;
  engine::StoredSettings& settings = engine::Engine::Current().Settings();
  // Missing switches are written as 1 before LoadSettings reads them, so a first start is audible;
  // a stored 0 is left alone.
  if (!settings.HasKey(SoundKey)) settings.SetInt(SoundKey, 1);
  if (!settings.HasKey(MusicKey)) settings.SetInt(MusicKey, 1);
  settings.Save();
  LoadSettings();
  ApplyMute();
  LoadVolumes();

  // The handlers hold a handle instead of this, so an advertisement event does nothing once the
  // handle no longer resolves.
  openSubscription_.Subscribe(
      Advertisement::OnOpen,
      [handle = engine::Handle<SoundManager>(this)](const Advertisement::Placement& placement) {
        if (SoundManager* self = handle.Get()) self->OnAdvertisementOpen(placement);
      });
  closeSubscription_.Subscribe(
      Advertisement::OnClose,
      [handle = engine::Handle<SoundManager>(this)](const Advertisement::Placement& placement) {
        if (SoundManager* self = handle.Get()) self->OnAdvertisementClose(placement);
      });
}

void SoundManager::RemapHandles(const engine::RemapTable& table) {
  table.Remap(soundSource);
  table.Remap(musicSource);
  table.Remap(tapSource);
}

void SoundManager::OnAdvertisementOpen(const Advertisement::Placement& placement) {
  if (placement.type == Advertisement::Placement::Type::Banner) return;
  sound = false;  // in memory only: closing the advertisement restores the stored values
  music = false;
  ApplyMute();
}

void SoundManager::OnAdvertisementClose(const Advertisement::Placement& placement) {
  // A banner's closing does not reload the switches. If it closes while a full-screen
  // advertisement is open, the silence stays.
  if (placement.type != Advertisement::Placement::Type::Banner) LoadSettings();
  ApplyMute();
}

void SoundManager::LoadSettings() {
  const engine::StoredSettings& settings = engine::Engine::Current().Settings();
  sound = settings.GetInt(SoundKey) != 0;
  music = settings.GetInt(MusicKey) != 0;
}

void SoundManager::SaveSettings() {
  engine::StoredSettings& settings = engine::Engine::Current().Settings();
  settings.SetInt(SoundKey, sound ? 1 : 0);
  settings.SetInt(MusicKey, music ? 1 : 0);
  settings.Save();
}

void SoundManager::LoadVolumes() {
  const engine::StoredSettings& settings = engine::Engine::Current().Settings();
  const auto gain = [&](const char* key) {
    // Clamped as a whole percentage first: a stored 40 gives 0.4, and 150 gives 1.0.
    return static_cast<float>(std::clamp(settings.GetInt(key, 100), 0, 100)) / 100.f;
  };
  // The player's volume goes into the gain and the fade works on the volume, so neither overwrites
  // the other.
  if (AudioSource* tracks = musicSource.Get()) tracks->gain = gain(MusicVolumeKey);
  if (AudioSource* effects = soundSource.Get()) effects->gain = gain(EffectsVolumeKey);
  if (AudioSource* taps = tapSource.Get()) taps->gain = gain(EffectsVolumeKey);
}

void SoundManager::ApplyMute() {
  if (AudioSource* effects = soundSource.Get()) effects->mute = !sound;
  if (AudioSource* taps = tapSource.Get()) taps->mute = !sound;
  if (AudioSource* tracks = musicSource.Get()) tracks->mute = !sound || !music;
}

void SoundManager::ToggleSound() {
  sound = !sound;
  AnalyticEvents::ReportEvent(sound ? "sounds_on" : "sounds_off");
  SaveSettings();
  LoadSettings();
  ApplyMute();
}

void SoundManager::ToggleMusic() {
  music = !music;
  AnalyticEvents::ReportEvent(music ? "music_on" : "music_off");
  ApplyMute();
  SaveSettings();
  LoadSettings();
  ApplyMute();
}

void SoundManager::StartFade(float target) {
  targetFadeValue = target;
  isMusicFading = true;
}

void SoundManager::PlayMusic(const engine::AudioClipPtr& track) {
  AudioSource* source = musicSource.Get();
  if (!source) return;
  // Asking again for the track that is already playing must not restart it or its fade.
  if (source->IsPlaying() && source->clip == track) return;
  source->SetClip(track);
  source->volume = 0.f;
  source->Play();
  StartFade(musicVolume);
}

void SoundManager::PlayMusic(const engine::AudioClipRef& track) {
  engine::AudioClipPtr clip = engine::AudioClipLibrary::Instance().Get(track);
  // An empty reference passes without a warning; either way the lookup's result goes on to the
  // overload above.
  if (!clip && !track.Empty()) engine::Log::Warning("Unknown music track {0}!", track.name);
  PlayMusic(clip);
}

void SoundManager::StopMusic() {
  if (AudioSource* source = musicSource.Get()) source->SetClip(nullptr);
  StartFade(0.f);
}

bool SoundManager::IsMusicPlaying() const {
  const AudioSource* source = musicSource.Get();
  return source && source->IsPlaying();
}

void SoundManager::PlaySound(int number) {
  AudioSource* source = soundSource.Get();
  if (!source) return;
  if (number < 0 || static_cast<size_t>(number) >= sounds.size()) {
    engine::Log::Warning("Unknown sound {0}!", number);
    return;
  }
  source->SetClip(sounds[static_cast<size_t>(number)]);
  source->Play();
}

void SoundManager::PlayTap() {
  AudioSource* source = tapSource.Get();
  if (!source) return;
  // The clip is kept once found; while the lookup gives nothing, the next tick tries again.
  if (!tapClip_) tapClip_ = engine::AudioClipLibrary::Instance().Get("sfx_tap");
  source->SetClip(tapClip_);
  source->Play();
}

void SoundManager::PlaySound(int number, float pitch) {
  if (AudioSource* source = soundSource.Get()) source->pitch = pitch;
  PlaySound(number);
}

void SoundManager::PlaySound(float delay, int number) { StartRoutine(DelayedSound(delay, number)); }

engine::Routine SoundManager::DelayedSound(float delay, int number) {
  // Whole milliseconds, rounded up, as a timer would take them.
  const float seconds = std::ceil(std::max(delay, 0.f) * 1000.f) / 1000.f;
  // For example, a delay of 0.0104 s is 10.4 ms and waits 11 ms; a negative delay counts as 0.
  co_await engine::WaitForSecondsRealtime{seconds};
  PlaySound(number);
}

bool SoundManager::IsSoundPlaying(int number) const {
  const AudioSource* source = soundSource.Get();
  if (!source || number < 0 || static_cast<size_t>(number) >= sounds.size()) return false;
  // The clips are compared, not the numbers, so two numbers that share a clip cannot be told
  // apart.
  return source->IsPlaying() && source->clip == sounds[static_cast<size_t>(number)];
}

void SoundManager::StopSound() {
  if (AudioSource* source = soundSource.Get()) source->Stop();
}

void SoundManager::StopSound(int /*number*/) { StopSound(); }

void SoundManager::OnFrame() {
  // Set before the early return below, so the effects follow the time scale even when no music is
  // fading.
  if (AudioSource* effects = soundSource.Get()) effects->pitch = engine::Time::TimeScale();
  AudioSource* source = musicSource.Get();
  if (!isMusicFading || !source) return;
  // The step is a share of the distance still left, so the fade slows as it nears its target. At
  // speed 1 and frames of 0.1 s, a fade from 0 to 0.25 goes to 0.025, then 0.0475. The clamp keeps
  // a long frame from overshooting.
  const float step = std::clamp(musicFadeSpeed * engine::Time::UnscaledDeltaTime(), 0.f, 1.f);
  source->volume += (targetFadeValue - source->volume) * step;
  if (targetFadeValue <= 0.f) {
    if (source->volume <= 0.f && source->IsPlaying()) {
      source->Stop();
      isMusicFading = false;
    }
  } else if (source->volume >= targetFadeValue) {
    isMusicFading = false;
  }
}

}  // namespace lightfoot
