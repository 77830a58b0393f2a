#pragma once

#include <future>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/AssetRef.h"
#include "engine/audio/AudioClip.h"

namespace engine {

// The game's sounds, synthesized in code at start (no sound files ship with the game):
//   "sfx_run"             footsteps, a short loop played while the character runs
//   "sfx_move"            a whoosh when the character starts a move
//   "sfx_laser_death"     a falling electric zap
//   "sfx_flamer_death"    a burst of roaring noise
//   "sfx_poison_death"    a bubbling hiss
//   "sfx_level_complete"  a rising four-note chime
//   "sfx_tap"             a button's short tick
//   "music_menu"          a calm two-bar loop for the menus
//   "music_location"      a driving two-bar loop for play, with variations named after the
//                         content's locations ("music_tutorial", "music_city", "music_harbor",
//                         "music_lab", "music_vault", "music_museum", "music_casino",
//                         "music_embassy", "music_arctic", "music_jungle", "music_tower")
// The same every run: the synthesis uses its own fixed noise, not the game's random generator,
// so it never changes a seeded run.
class AudioClipLibrary {
 public:
  static AudioClipLibrary& Instance();
  // Starts the synthesis early (on a worker), so the first Get does not wait for it.
  static void Prepare();

  // The clip of that name (null for unknown names or an empty reference).
  AudioClipPtr Get(std::string_view name) const;
  AudioClipPtr Get(const AudioClipRef& ref) const { return Get(ref.name); }
  // The six effects in the order the sound manager numbers them, and the music loops.
  static const std::vector<std::string>& EffectNames();
  static const std::vector<std::string>& MusicNames();

 private:
  using ClipMap = std::map<std::string, AudioClipPtr, std::less<>>;
  AudioClipLibrary();
  static ClipMap SynthesizeAll();
  std::shared_future<ClipMap> clips_;
};

}  // namespace engine
