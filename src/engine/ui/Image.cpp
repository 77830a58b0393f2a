#include "engine/ui/Image.h"

#include "engine/ui/Fonts.h"

namespace engine {

std::uint32_t Image::Icon() const {
  // The private-use area's code points take three bytes of UTF-8 (1110xxxx 10xxxxxx 10xxxxxx).
  const std::string& path = picture.path;
  if (path.size() != 3) return 0;
  const auto byte = [&](size_t i) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(path[i]));
  };
  if ((byte(0) & 0xF0u) != 0xE0u || (byte(1) & 0xC0u) != 0x80u || (byte(2) & 0xC0u) != 0x80u)
    return 0;
  const std::uint32_t codePoint =
      ((byte(0) & 0x0Fu) << 12) | ((byte(1) & 0x3Fu) << 6) | (byte(2) & 0x3Fu);
  return Fonts::IsIcon(codePoint) ? codePoint : 0;
}

}  // namespace engine
