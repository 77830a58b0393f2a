/*
 * Looks up a material by name in a small fixed table, ignoring letter case, and falls back to the
 * caller's own material when the name is not found. Results are copies, so changing one leaves the
 * table as it was.
 */
#include "look/MaterialLibrary.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace lightfoot {

std::optional<engine::Material> MaterialLibrary::Find(std::string_view name) {
  using engine::Color;
  using engine::MaterialKind;
  static const std::array<engine::Material, 6> materials = {{
      {"Wall", MaterialKind::Lit, Color{0.56f, 0.34f, 0.27f, 1.f}, Color::Clear()},
      {"LabWall", MaterialKind::Lit, Color{0.86f, 0.9f, 0.93f, 1.f}, Color::Clear()},
      {"Concrete", MaterialKind::Lit, Color{0.55f, 0.55f, 0.53f, 1.f}, Color::Clear()},
      {"Metal", MaterialKind::Lit, Color{0.36f, 0.39f, 0.44f, 1.f}, Color::Clear()},
      {"Wood", MaterialKind::Lit, Color{0.5f, 0.33f, 0.18f, 1.f}, Color::Clear()},
      {"Glass", MaterialKind::Transparent, Color{0.62f, 0.85f, 1.f, 0.4f}, Color::Clear()},
  }};
  const auto same = [](std::string_view a, std::string_view b) {
    // The sizes must match first, because std::equal reads as many characters from b as a has. The
    // unsigned char casts keep std::tolower defined for negative char values.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
             return std::tolower(static_cast<unsigned char>(x)) ==
                    std::tolower(static_cast<unsigned char>(y));
           });
  };
  for (const engine::Material& material : materials)
    if (same(material.name, name)) return material;
  return std::nullopt;
}

engine::Material MaterialLibrary::Resolve(const engine::Material& given,
                                          const engine::Material& own) {
  if (std::optional<engine::Material> named = Find(given.name)) {
    // Keeps the caller's spelling: "glass" gets the Glass colours but is still named "glass".
    named->name = given.name;
    return *named;
  }
  return own;
}

}  // namespace lightfoot
