/*
 * Fills the registry that ties the type names used in template files to component types and their
 * loadable fields. The engine's components go in first, then the conversion marker and the
 * providers, then the level objects. A provider lists its fields in a lambda, while a level object
 * is registered by name alone. The quoted names are what the files must use, so changing one
 * breaks the templates that name it.
 */
#include "objects/GameComponents.h"

#include "engine/animation/Animator.h"
#include "engine/animation/DestructionBomb.h"
#include "engine/animation/ParticleEffect.h"

#include "ecs/scene/ConvertToEntity.h"

#include "look/AgentLook.h"
#include "objects/AnimationEventProvider.h"
#include "objects/AnimationEventTrigger.h"
#include "objects/Booster.h"
#include "objects/BoosterController.h"
#include "objects/CameraDeathRenderer.h"
#include "objects/Clue.h"
#include "objects/DestructibleDebris.h"
#include "objects/DestructibleFrags.h"
#include "objects/DestructibleObject.h"
#include "objects/ElevatorController.h"
#include "objects/Flamer.h"
#include "objects/Gift.h"
#include "objects/Key.h"
#include "objects/LockRotation.h"
#include "objects/MovableLaser.h"
#include "objects/ObstacleController.h"
#include "objects/Providers.h"
#include "objects/Rotate.h"
#include "objects/SceneryController.h"
#include "objects/SecurityCamera.h"
#include "objects/SetPosition.h"
#include "objects/Skin.h"
#include "objects/SkinGeometry.h"
#include "objects/Trigger.h"
#include "objects/Turret.h"

namespace lightfoot {

void RegisterGameComponents(engine::ComponentRegistry& registry) {
  engine::RegisterEngineComponents(registry);

  // The conversion marker and the providers: their authored values are the fields.
  registry.Register<ecs::ConvertToEntity>("ConvertToEntity");
  // Each Add takes two member pointers: the first picks the Obstacle held in the provider's value,
  // the second a field inside it. A file's "type" thus lands in value.type.
  registry.Register<ObstacleProvider>("ObstacleProvider", [](auto& t) {
    using P = ObstacleProvider;
    t.Add("type", &P::value, &Obstacle::type);
    t.Add("transform", &P::value, &Obstacle::transform);
    t.Add("enableFlamersOffset", &P::value, &Obstacle::enableFlamersOffset);
    t.Add("moves", &P::value, &Obstacle::moves);
    t.Add("boosterMoves", &P::value, &Obstacle::boosterMoves);
  });
  // Keys belong to their own registration, so "type" and "transform" can appear here as well as in
  // ObstacleProvider.
  registry.Register<LevelScrollProvider>("LevelScrollProvider", [](auto& t) {
    using P = LevelScrollProvider;
    t.Add("transform", &P::value, &LevelScroll::transform);
    t.Add("type", &P::value, &LevelScroll::type);
  });
  // Only the fields listed here can be given by a template; another field of Player needs its own
  // line before a file can set it.
  registry.Register<PlayerProvider>("PlayerProvider", [](auto& t) {
    using P = PlayerProvider;
    t.Add("transform", &P::value, &Player::transform);
    t.Add("bodyTransform", &P::value, &Player::bodyTransform);
    t.Add("anchors", &P::value, &Player::anchors);
    t.Add("poisonDeathEffect", &P::value, &Player::poisonDeathEffect);
    t.Add("cameraDeathRenderer", &P::value, &Player::cameraDeathRenderer);
    t.Add("sharedAnimator", &P::value, &Player::sharedAnimator);
    t.Add("rayfireBomb", &P::value, &Player::rayfireBomb);
  });
  // The keys are plain strings apart from the member names: a renamed member keeps old files
  // working as long as its key stays.
  registry.Register<TimingZoneProvider>("TimingZoneProvider", [](auto& t) {
    using P = TimingZoneProvider;
    t.Add("animator", &P::value, &TimingZone::animator);
    t.Add("transform", &P::value, &TimingZone::transform);
    t.Add("green", &P::value, &TimingZone::green);
    t.Add("red", &P::value, &TimingZone::red);
  });

  // Level objects, each with the fields of its DescribeFields. A new component adds one line:
  //   registry.Register<T>("T");                       // T lists its fields in DescribeFields
  //   registry.Register<T>("T", [](auto& t) { ... });  // fields given here instead
  registry.Register<AgentLook>("AgentLook");
  // This type and the next declare no DescribeFields, like BoosterController, so they are
  // registered without a field list of their own.
  registry.Register<AnimationEventProvider>("AnimationEventProvider");
  registry.Register<AnimationEventTrigger>("AnimationEventTrigger");
  // The type field is an enum with an EnumNames list beside the class, so a file may write
  // "Shield" or 4 for the same kind.
  registry.Register<Booster>("Booster");
  registry.Register<BoosterController>("BoosterController");
  registry.Register<CameraDeathRenderer>("CameraDeathRenderer");
  registry.Register<Clue>("Clue");
  registry.Register<DestructibleDebris>("DestructibleDebris");
  // Only the renderers are loadable; isFadingOut and lerpTime are run-time state and start from
  // their defaults.
  registry.Register<DestructibleFrags>("DestructibleFrags");
  registry.Register<DestructibleObject>("DestructibleObject");
  registry.Register<ElevatorController>("ElevatorController");
  // A mode given by name must be spelled as in EnumNames, such as "Apears"; the number 0 means the
  // same.
  registry.Register<Flamer>("Flamer");
  registry.Register<Gift>("Gift");
  registry.Register<Key>("Key");
  registry.Register<LockRotation>("LockRotation");
  registry.Register<MovableLaser>("MovableLaser");
  registry.Register<ObstacleController>("ObstacleController");
  registry.Register<Rotate>("Rotate");
  registry.Register<SceneryController>("SceneryController");
  registry.Register<SecurityCamera>("SecurityCamera");
  registry.Register<SetPosition>("SetPosition");
  registry.Register<Skin>("Skin");
  registry.Register<SkinGeometry>("SkinGeometry");
  registry.Register<Trigger>("Trigger");
  registry.Register<Turret>("Turret");
}

}  // namespace lightfoot
