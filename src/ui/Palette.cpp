/*
 * Finds a location's accent by exact match in a fixed list, or else picks a spare one from the
 * id's bytes.
 */
#include "ui/Palette.h"

#include <array>
#include <utility>

namespace lightfoot::palette {

Color AccentOf(std::string_view locationId) {
  static constexpr std::array<std::pair<std::string_view, Color>, 11> named{{
      {"tutorial", Hex(0x5AC8FA)},
      {"city", Hex(0xFFB020)},
      {"harbor", Hex(0x19C3C3)},
      {"lab", Hex(0x4BE3A5)},
      {"vault", Hex(0xE8B54A)},
      // The newer locations' accents follow their corridors' trim colours.
      {"museum", Hex(0x9C6BFF)},
      {"casino", Hex(0x1FC46E)},
      {"embassy", Hex(0x3D6BFF)},
      {"arctic", Hex(0x8FE6FF)},
      {"jungle", Hex(0xB8E04A)},
      {"tower", Hex(0xC7D1E0)},
  }};
  for (const auto& [id, accent] : named) {
    if (id == locationId) return accent;
  }
  static constexpr std::array<Color, 4> spare{Hex(0xA78BFA), Hex(0xFF7A59), Hex(0x3DD6F5),
                                              Hex(0xF472B6)};
  std::size_t hash = 0;
  // The cast gives the same result whether char is signed or not. For "ab" the sum is 97 * 31 + 98
  // = 3105, and 3105 % 4 = 1 picks the second spare.
  for (char c : locationId) hash = hash * 31 + static_cast<unsigned char>(c);
  return spare[hash % spare.size()];
}

}  // namespace lightfoot::palette
