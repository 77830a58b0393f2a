#pragma once

#include <string>

#include "engine/Color.h"
#include "engine/Component.h"

namespace engine {
template <class T>
class FieldTable;
}  // namespace engine

namespace lightfoot {

// How a skin dresses the agent figure: its colours and the accessories attached to it. A skin
// template names it beside its Skin component; a template without one gets the colours of its own
// "Suit" and "Skin" materials and the accessories its extra meshes suggest (see AgentFigure).
// Accessory names: hat "fedora", "cap", "beanie", "helmet"; glasses "shades", "visor",
// "goggles"; mask "eyes", "ninja", "full"; backpack "pack", "jetpack"; cape "short", "long";
// hair "short", "long", "spiky", "none". An empty or unknown name means none.
class AgentLook : public engine::ComponentOf<AgentLook> {
 public:
  static void DescribeFields(engine::FieldTable<AgentLook>& table);

  engine::Color suitColor{0.12f, 0.12f, 0.14f, 1.f};
  engine::Color skinColor{0.88f, 0.72f, 0.6f, 1.f};
  engine::Color hairColor{0.18f, 0.12f, 0.08f, 1.f};
  engine::Color accentColor{0.05f, 0.05f, 0.06f, 1.f};    // belt, gloves, shoes
  engine::Color accessoryColor{0.08f, 0.08f, 0.1f, 1.f};  // hat, glasses, mask, pack, cape
  std::string hair = "short";
  std::string hat;
  std::string glasses;
  std::string mask;
  std::string backpack;
  std::string cape;
};

}  // namespace lightfoot
