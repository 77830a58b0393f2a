/*
 * Checks when an entity counts as alive, how ids of deleted entities are turned away, and where
 * component values live and die. Each test drives a world of its own through its public calls. An
 * entity ends when it is deleted or loses its last component; its slot may then serve a new entity
 * under another generation, so the old id no longer matches. Has, TryGet and the deleting calls
 * accept such dead ids, whereas Get and Add abort on them.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ecs/World.h"

#include "Position.h"

namespace {

using ecstest::Position;

struct Name {
  std::string text;
};

// Counts live instances, to show that every way of removing a component destroys it.
struct Tracked {
  // Shared by all tests in the process, so each one that uses it has to bring it back to 0.
  static inline int live = 0;
  Tracked() { ++live; }
  // Declaring a copy constructor suppresses the implicit move constructor, so values that are
  // moved are counted here too. Assignment creates no instance and leaves the count alone.
  Tracked(const Tracked&) { ++live; }
  ~Tracked() { --live; }
};

TEST(WorldEntities, DeletedIdNeverNamesTheEntityThatReusesItsSlot) {
  ecs::World world;
  const ecs::Entity first = world.NewEntity();
  world.Add<Position>(first, {1, 2});
  world.DelEntity(first);

  const ecs::Entity second = world.NewEntity();
  world.Add<Position>(second, {3, 4});

  EXPECT_EQ(second.index, first.index);  // the slot is reused...
  EXPECT_NE(second, first);              // ...under a new generation
  EXPECT_FALSE(world.IsAlive(first));
  EXPECT_TRUE(world.IsAlive(second));
  EXPECT_FALSE(world.Has<Position>(first));
  EXPECT_EQ(world.TryGet<Position>(first), nullptr);
  // The id still has the right index but an old generation, so both calls must do nothing.
  world.Del<Position>(first);  // a stale id cannot touch the new entity
  world.DelEntity(first);
  EXPECT_TRUE(world.IsAlive(second));
  EXPECT_EQ(world.Get<Position>(second).x, 3);
}

TEST(WorldEntities, NullAndUnknownIdsAreNotAlive) {
  ecs::World world;
  EXPECT_FALSE(world.IsAlive(ecs::Entity{}));
  // Index 7 lies beyond anything this empty world has handed out, so the index has to be checked
  // before a slot is read.
  EXPECT_FALSE(world.IsAlive(ecs::Entity{7, 1}));
  world.DelEntity(ecs::Entity{});
  world.DelEntity(ecs::Entity{7, 1});
  EXPECT_EQ(world.EntityCount(), 0);
}

TEST(WorldEntities, EntityWithoutComponentsStaysUntilDeleted) {
  ecs::World world;
  const ecs::Entity entity = world.NewEntity();
  EXPECT_TRUE(world.IsAlive(entity));
  EXPECT_EQ(world.ComponentCount(entity), 0);
  world.Del<Position>(entity);  // nothing to remove: not a "last component"
  EXPECT_TRUE(world.IsAlive(entity));
  world.DelEntity(entity);
  EXPECT_FALSE(world.IsAlive(entity));
  EXPECT_EQ(world.EntityCount(), 0);
}

TEST(WorldEntities, RemovingTheLastComponentDeletesTheEntity) {
  ecs::World world;
  const ecs::Entity entity = world.NewEntity();
  world.Add<Position>(entity);
  world.Add<Name>(entity);

  // Name is still there, so the entity survives this removal. The next one takes the last
  // component and the entity with it.
  world.Del<Position>(entity);
  EXPECT_TRUE(world.IsAlive(entity));
  EXPECT_EQ(world.ComponentCount(entity), 1);

  world.Del<Name>(entity);
  EXPECT_FALSE(world.IsAlive(entity));
  EXPECT_EQ(world.EntityCount(), 0);
}

TEST(WorldEntities, DelEntityRemovesEveryComponentAndLeavesEveryFilter) {
  ecs::World world;
  // Both filters exist before the entity does, so the deletion has to update them as it happens.
  auto& positions = world.GetFilter<Position>();
  auto& both = world.GetFilter<Position, Name>();
  const ecs::Entity entity = world.NewEntity();
  world.Add<Position>(entity);
  world.Add<Name>(entity);
  world.Add<Tracked>(entity);
  // These stop the test on failure, since the emptiness checks below would prove nothing if the
  // entity had never been counted.
  ASSERT_EQ(both.Count(), 1);
  ASSERT_EQ(Tracked::live, 1);

  world.DelEntity(entity);

  EXPECT_EQ(Tracked::live, 0);
  EXPECT_TRUE(positions.IsEmpty());
  EXPECT_TRUE(both.IsEmpty());
  // A new entity can take over the freed slot, where any component left behind would show up as
  // its own.
  const ecs::Entity next = world.NewEntity();
  EXPECT_FALSE(world.Has<Position>(next));
  EXPECT_FALSE(world.Has<Name>(next));
  EXPECT_FALSE(world.Has<Tracked>(next));
}

TEST(WorldPools, AddValueInitialisesAndAddWithValueStoresIt) {
  ecs::World world;
  const ecs::Entity entity = world.NewEntity();
  Position& position = world.Add<Position>(entity);
  EXPECT_EQ(position.x, 0);
  EXPECT_EQ(position.y, 0);
  position.x = 5;
  EXPECT_EQ(world.Get<Position>(entity).x, 5);
  // Add returns the stored component itself, which is why the write through position was visible
  // to Get.
  EXPECT_EQ(&world.Get<Position>(entity), &position);

  const ecs::Entity other = world.NewEntity();
  // Here the component type is deduced from the value.
  world.Add(other, Name{"Idle"});
  EXPECT_EQ(world.Get<Name>(other).text, "Idle");
  EXPECT_EQ(world.TryGet<Position>(other), nullptr);
  EXPECT_FALSE(world.Has<Position>(other));
}

TEST(WorldPools, AddOnAnExistingComponentReplacesItInPlace) {
  ecs::World world;
  auto& filter = world.GetFilter<Name>();
  const ecs::Entity entity = world.NewEntity();
  Name& first = world.Add<Name>(entity, {"Death"});
  Name& second = world.Add<Name>(entity, {"Idle"});
  // The value is replaced where it stands, so a reference from the first Add now reads "Idle". The
  // entity already matched, so the filter does not list it twice.
  EXPECT_EQ(&first, &second);
  EXPECT_EQ(world.Get<Name>(entity).text, "Idle");
  EXPECT_EQ(world.ComponentCount(entity), 1);
  EXPECT_EQ(filter.Count(), 1);

  // Without a value, Add resets the component to its default and does not keep the old text.
  world.Add<Name>(entity);
  EXPECT_EQ(world.Get<Name>(entity).text, "");
}

TEST(WorldPools, ReferencesStayValidWhileTheTypeGrowsAndShrinks) {
  ecs::World world;
  const ecs::Entity keeper = world.NewEntity();
  Name& kept = world.Add<Name>(keeper, {"kept"});
  std::vector<ecs::Entity> others;
  for (int i = 0; i < 1000; ++i) {
    others.push_back(world.NewEntity());
    world.Add<Name>(others.back(), {std::to_string(i)});
  }
  // Deletes the 500 entities with even numbers, leaving gaps between survivors. The 1000 additions
  // that follow outnumber the gaps, so storage is both reused and extended while kept is held.
  for (int i = 0; i < 1000; i += 2) world.DelEntity(others[static_cast<size_t>(i)]);
  for (int i = 0; i < 1000; ++i) world.Add<Name>(world.NewEntity(), {"again"});

  kept.text += "!";
  EXPECT_EQ(world.Get<Name>(keeper).text, "kept!");
  EXPECT_EQ(world.Get<Name>(others[1]).text, "1");
  // The keeper, the 500 odd-numbered entities and the 1000 added later make 1501.
  EXPECT_EQ(world.GetFilter<Name>().Count(), 1 + 500 + 1000);
}

TEST(WorldPools, EveryRemovalDestroysTheValue) {
  {
    ecs::World world;
    const ecs::Entity a = world.NewEntity();
    const ecs::Entity b = world.NewEntity();
    const ecs::Entity c = world.NewEntity();
    for (ecs::Entity entity : {a, b, c}) world.Add<Tracked>(entity);
    // The old value has to be destroyed and any temporary gone by the time Add returns, or the
    // count would exceed 3.
    world.Add<Tracked>(a);  // replacing keeps one instance
    EXPECT_EQ(Tracked::live, 3);
    world.Del<Tracked>(a);
    EXPECT_EQ(Tracked::live, 2);
    // Tracked is the only component of b and c, so this deletes them too. The entity a already
    // went with its own.
    world.DelAll<Tracked>();
    EXPECT_EQ(Tracked::live, 0);
    EXPECT_EQ(world.EntityCount(), 0);

    world.Add<Tracked>(world.NewEntity());
    world.Destroy();
    EXPECT_EQ(Tracked::live, 0);
    // Left in place on purpose: the world's destructor runs at the end of this block and has to
    // destroy the value.
    world.Add<Tracked>(world.NewEntity());
  }
  EXPECT_EQ(Tracked::live, 0);
}

TEST(WorldPools, DestroyClearsEverythingAndTheWorldCanBeRefilled) {
  ecs::World world;
  auto& filter = world.GetFilter<Position>();
  std::vector<ecs::Entity> old;
  for (int i = 0; i < 3; ++i) {
    old.push_back(world.NewEntity());
    world.Add<Position>(old.back(), {i, i});
  }
  // Has no component, so clearing the component storage alone would not reach it.
  const ecs::Entity bare = world.NewEntity();

  world.Destroy();

  EXPECT_EQ(world.EntityCount(), 0);
  EXPECT_FALSE(world.IsAlive(bare));
  EXPECT_TRUE(filter.IsEmpty());
  // Destroy empties the filter but keeps the object, so references taken earlier remain usable.
  EXPECT_EQ(&world.GetFilter<Position>(), &filter);
  const ecs::Entity fresh = world.NewEntity();
  world.Add<Position>(fresh, {9, 9});
  // The fresh entity may sit in one of the old slots, so generations must not start over after
  // Destroy.
  for (ecs::Entity entity : old) EXPECT_FALSE(world.IsAlive(entity));
  ASSERT_EQ(filter.Count(), 1);
  EXPECT_EQ(filter.GetEntity(0), fresh);
}

using WorldMisuseDeathTest = ::testing::Test;

TEST_F(WorldMisuseDeathTest, ReadingAMissingComponentStops) {
  ecs::World world;
  const ecs::Entity entity = world.NewEntity();
  world.Add<Name>(entity);
  // No Position has been added to this world yet. The second check repeats the read once another
  // entity has one, so both situations are covered.
  EXPECT_DEATH(world.Get<Position>(entity), "no component");
  world.Add<Position>(world.NewEntity());
  EXPECT_DEATH(world.Get<Position>(entity), "no component");
}

TEST_F(WorldMisuseDeathTest, UsingADeadEntityStops) {
  ecs::World world;
  const ecs::Entity entity = world.NewEntity();
  world.Add<Position>(entity);
  world.DelEntity(entity);
  // The entity is checked before the component, so the message speaks of a dead entity and not of
  // a missing component.
  EXPECT_DEATH(world.Get<Position>(entity), "dead entity");
  EXPECT_DEATH(world.Add<Position>(entity), "dead entity");
}

}  // namespace
