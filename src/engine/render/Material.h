#pragma once

#include <string>

#include "engine/Color.h"

namespace engine {

// How a surface is shaded. Lit takes the scene's lights and fog; Unlit shows its colour as is;
// Additive adds its colour to what lies behind (glows, lasers); Transparent blends by alpha.
enum class MaterialKind { Lit, Unlit, Additive, Transparent };

// A material is plain data shared by value: the renderer needs nothing else to draw it.
struct Material {
  std::string name;
  MaterialKind kind = MaterialKind::Lit;
  Color color = Color::White();
  Color emission = Color::Clear();  // added on top of the lit colour (rgb; alpha unused)

  bool IsBlended() const {
    return kind == MaterialKind::Additive || kind == MaterialKind::Transparent;
  }
  bool operator==(const Material&) const = default;
};

}  // namespace engine
