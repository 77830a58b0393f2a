#pragma once

#include <string>

namespace engine {

// References to engine assets by resource path, as content and templates store them. They are
// resolved when used (a template is copied, a clip played); an empty path means "none".
struct TemplateRef {
  std::string path;  // e.g. "Obstacles/Lasers/12"
  bool Empty() const { return path.empty(); }
  bool operator==(const TemplateRef&) const = default;
};

struct AudioClipRef {
  std::string name;  // one of the clips the audio layer synthesizes or loads
  bool Empty() const { return name.empty(); }
  bool operator==(const AudioClipRef&) const = default;
};

struct PictureRef {
  std::string path;  // e.g. "Skins/Icons/agent"
  bool Empty() const { return path.empty(); }
  bool operator==(const PictureRef&) const = default;
};

struct MaterialRef {
  std::string name;
  bool Empty() const { return name.empty(); }
  bool operator==(const MaterialRef&) const = default;
};

}  // namespace engine
