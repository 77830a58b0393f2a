#pragma once

namespace engine {
class SceneObject;
class TemplateStore;
}  // namespace engine

namespace lightfoot {

class Configuration;
struct LocationLook;

// Gives the loaded templates the game's look, keyed by what their components are, so content
// needs no extra fields: skin models get the agent figure, each location's lane its corridor
// (floor pattern, wall panels and trims, ceiling beams and lights, cabinets and vents), laser
// beams their glow, emitters and a glow on the floor, security cameras a bright rim round the
// view area they draw, flame throwers a warm light and hot flames, panes and walls pieces that
// shatter, pickups, letters and the elevator their shapes. Runs once after loading, before the
// game scene copies any template.
class LookDresser {
 public:
  static void DressTemplates(engine::TemplateStore& templates, const Configuration& config);

  // The single pieces, for tests and previews.
  static void DressLane(engine::SceneObject& lane, engine::TemplateStore& templates,
                        const LocationLook& look);
  static void DressObstacle(engine::SceneObject& obstacle, engine::TemplateStore& templates);
  // A pane or wall (the object of a DestructibleObject): its fragments become pieces made in
  // code that fly apart when it breaks (Shatter); the old fragments draw nothing. False when
  // already dressed or not breakable.
  static bool DressBreakable(engine::SceneObject& breakable, engine::TemplateStore& templates);
  // A pickup (booster, key, gift, clue), a letter or the elevator: its shape (PickupLook) and,
  // for the pickups, a shadow under its model. False when the template is none of these.
  static bool DressPickup(engine::SceneObject& root, engine::TemplateStore& templates);
};

}  // namespace lightfoot
