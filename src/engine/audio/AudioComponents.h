#pragma once

namespace engine {

class ComponentRegistry;

// Registers AudioSource with the fields templates may set; a clip is written by its name in the
// clip library ("sfx_move", "music_menu", ...; null for none).
void RegisterAudioComponents(ComponentRegistry& registry);

}  // namespace engine
