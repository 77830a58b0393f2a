/*
 * Makes AudioSource known to the component registry and teaches the field system to store a clip
 * as its name. Reading looks the name up in the clip library; writing takes it from the clip.
 */
#include "engine/audio/AudioComponents.h"

#include "engine/ComponentRegistry.h"
#include "engine/audio/AudioClipLibrary.h"
#include "engine/audio/AudioSource.h"

namespace engine {

// Clips are written by name and resolved through the clip library when read.
template <>
struct FieldCodec<AudioClipPtr> {
  static bool Read(const Json& json, AudioClipPtr& value, ReadContext& context) {
    if (json.is_null()) {
      value.reset();
      return true;
    }
    // A wrong type leaves the old value in place, whereas an unknown name below has already
    // replaced it with null when the read fails.
    if (!json.is_string()) {
      context.Error(ExpectedGot("a clip name (a string) or null", json));
      return false;
    }
    const auto& name = json.get_ref<const std::string&>();
    // This can block until the library's synthesis has finished.
    value = AudioClipLibrary::Instance().Get(name);
    if (!value) {
      context.Error(fmt::format("unknown audio clip \"{}\"", name));
      return false;
    }
    return true;
  }
  static Json Write(const AudioClipPtr& value) { return value ? Json(value->name) : Json(nullptr); }
};

void RegisterAudioComponents(ComponentRegistry& registry) {
  registry.Register<AudioSource>("AudioSource", [](FieldTable<AudioSource>& t) {
    t.Add("clip", &AudioSource::clip);
    t.Add("volume", &AudioSource::volume).Range(0, 1);
    t.Add("pitch", &AudioSource::pitch);
    t.Add("mute", &AudioSource::mute);
    t.Add("loop", &AudioSource::loop);
    t.Add("playOnAwake", &AudioSource::playOnAwake);
  });
}

}  // namespace engine
