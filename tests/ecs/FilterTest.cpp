/*
 * Pins down which entities a filter lists, in what order, and what a loop over it sees while the
 * world changes. The tests change components through the world and read the outcome back through
 * the filter. A filter keeps the order in which entities came to match. A running loop locks it: a
 * removed entity is skipped at once, while a new match is listed only when the outermost loop has
 * ended. The last test checks that reading a blanked position aborts.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ecs/Filter.h"
#include "ecs/World.h"

#include "Position.h"

namespace {

using ecstest::Position;

struct Speed {
  int value = 0;
};

// Uses an index loop, so the result has the filter's own order. Called after a loop has ended, it
// also shows the matches that had to wait for that end.
template <typename... Ts>
std::vector<ecs::Entity> Listed(ecs::Filter<Ts...>& filter) {
  std::vector<ecs::Entity> entities;
  for (int i : filter) entities.push_back(filter.GetEntity(i));
  return entities;
}

class FilterTest : public ::testing::Test {
 protected:
  // Entities 0..count-1 of the world, each with a Position whose x is its number.
  std::vector<ecs::Entity> MakeEntities(int count) {
    std::vector<ecs::Entity> entities;
    for (int i = 0; i < count; ++i) {
      entities.push_back(world.NewEntity());
      // The braces set x to i and leave y at 0. Tests rely on x being the entity's index in the
      // returned vector.
      world.Add<Position>(entities.back(), {i});
    }
    return entities;
  }

  // The test framework builds a new fixture for each test, so no entity or filter carries over
  // from one to the next.
  ecs::World world;
};

TEST_F(FilterTest, ListsEntitiesInTheOrderTheyCameToMatch) {
  auto& filter = world.GetFilter<Position>();
  const ecs::Entity a = world.NewEntity();
  const ecs::Entity b = world.NewEntity();
  const ecs::Entity c = world.NewEntity();
  // Created as a, b, c but matched as c, a, b: a list sorted by entity number would fail the check
  // below.
  world.Add<Position>(c);
  world.Add<Position>(a);
  world.Add<Position>(b);
  EXPECT_EQ(Listed(filter), (std::vector{c, a, b}));

  // Removing an entity's last component deletes the entity, and the later Add on a would then
  // abort.
  world.Add<Speed>(a);     // keeps a alive without its Position
  world.Del<Position>(a);  // removal keeps the others' order
  EXPECT_EQ(Listed(filter), (std::vector{c, b}));
  world.Add<Position>(a);  // matching again puts it last
  EXPECT_EQ(Listed(filter), (std::vector{c, b, a}));
  EXPECT_EQ(filter.Count(), 3);
  EXPECT_FALSE(filter.IsEmpty());
}

TEST_F(FilterTest, TwoTypeFilterHoldsEntitiesWithBothFromTheMomentTheSecondArrives) {
  auto& filter = world.GetFilter<Position, Speed>();
  const ecs::Entity a = world.NewEntity();
  const ecs::Entity b = world.NewEntity();
  world.Add<Position>(a);
  world.Add<Speed>(b);
  EXPECT_TRUE(filter.IsEmpty());
  world.Add<Position>(b);  // b matches first although a had a Position earlier
  world.Add<Speed>(a);
  EXPECT_EQ(Listed(filter), (std::vector{b, a}));

  world.Del<Speed>(b);
  EXPECT_EQ(Listed(filter), (std::vector{a}));
  // After both removals a still has its Speed and b its Position, so both are alive but neither
  // has the pair.
  world.Del<Position>(a);
  EXPECT_TRUE(filter.IsEmpty());
  EXPECT_EQ(world.GetFilter<Position>().Count(), 1);  // b still has its Position
}

TEST_F(FilterTest, LateFilterListsExistingEntitiesInMatchOrder) {
  const ecs::Entity a = world.NewEntity();
  const ecs::Entity b = world.NewEntity();
  const ecs::Entity c = world.NewEntity();
  world.Add<Speed>(a);
  world.Add<Position>(b);
  world.Add<Position>(c);
  world.Add<Speed>(c);  // c matches here
  world.Add<Position>(a);
  world.Add<Speed>(b);

  // No filter existed while the components were added, yet the order is that of matching. For the
  // pair, c was complete at the fourth Add, a at the fifth and b at the sixth.
  EXPECT_EQ(Listed(world.GetFilter<Position, Speed>()), (std::vector{c, a, b}));
  EXPECT_EQ(Listed(world.GetFilter<Position>()), (std::vector{b, c, a}));
  auto& late = world.GetFilter<Position, Speed>();
  // One type list gives one filter object, so a reference can be kept instead of asking again.
  EXPECT_EQ(&late, (&world.GetFilter<Position, Speed>()));
}

TEST_F(FilterTest, IndexAndBindingLoopsReachTheSameComponents) {
  auto& filter = world.GetFilter<Position, Speed>();
  for (int i = 0; i < 3; ++i) {
    const ecs::Entity entity = world.NewEntity();
    world.Add<Position>(entity, {i});
    world.Add<Speed>(entity, {10 * i});
  }
  // Turns 10 * i into 11 * i through the index accessors, which gives the 0, 11, 22 that the
  // binding loop reads back.
  for (int i : filter) filter.Get2(i).value += filter.Get1(i).x;
  std::vector<int> seen;
  for (auto [entity, position, speed] : filter) {
    // Equal addresses prove that the binding refers to the stored component and is not a copy.
    EXPECT_EQ(&position, &world.Get<Position>(entity));
    seen.push_back(speed.value);
  }
  EXPECT_EQ(seen, (std::vector{0, 11, 22}));

  auto& single = world.GetFilter<Speed>();
  // Although the loop variable is taken by value, its speed part is a reference, so the write
  // reaches the world.
  for (auto [entity, speed] : single) speed.value = -1;
  for (auto [entity, speed] : single) EXPECT_EQ(world.Get<Speed>(entity).value, -1);
}

// Removing the entity at `removed` while the loop stands on `at`: the loop visits every entity
// once, except that one once it is gone; afterwards the filter keeps the rest in order.
struct RemovalCase {
  // Both numbers are x values from MakeEntities, and so also indices into its result.
  int at;
  int removed;
  std::vector<int> visited;
};

// Test output shows the case, not the bytes of the struct.
void PrintTo(const RemovalCase& c, std::ostream* os) {
  *os << "at " << c.at << " removes " << c.removed;
}

// Takes the world and MakeEntities from FilterTest and adds GetParam, which TEST_P needs.
class FilterRemovalDuringLoop : public FilterTest,
                                public ::testing::WithParamInterface<RemovalCase> {};

TEST_P(FilterRemovalDuringLoop, VisitsEachRemainingEntityOnce) {
  const RemovalCase& removal = GetParam();
  const std::vector<ecs::Entity> entities = MakeEntities(4);
  world.Add<Speed>(entities[static_cast<size_t>(removal.removed)]);  // keeps it alive
  auto& filter = world.GetFilter<Position>();

  std::vector<int> visited;
  for (auto [entity, position] : filter) {
    // Recorded before the removal, because in a case such as "at 1 removes 1" this Position is
    // gone afterwards.
    visited.push_back(position.x);
    if (position.x == removal.at)
      world.Del<Position>(entities[static_cast<size_t>(removal.removed)]);
  }

  // With at 1 and removed 2, the loop records 0 and 1, removes 2, passes over its blank and
  // records 3. Once the loop is over the blank is closed up, so the list equals the entities
  // without number 2.
  EXPECT_EQ(visited, removal.visited);
  std::vector<ecs::Entity> rest = entities;
  rest.erase(rest.begin() + removal.removed);
  EXPECT_EQ(Listed(filter), rest);
  EXPECT_FALSE(filter.IsLocked());
}

INSTANTIATE_TEST_SUITE_P(Positions, FilterRemovalDuringLoop,
                         ::testing::Values(RemovalCase{1, 1, {0, 1, 2, 3}},   // itself
                                           RemovalCase{1, 2, {0, 1, 3}},      // the next one
                                           RemovalCase{1, 3, {0, 1, 2}},      // the last one
                                           RemovalCase{2, 0, {0, 1, 2, 3}},   // an earlier one
                                           RemovalCase{0, 0, {0, 1, 2, 3}},   // the first, on it
                                           RemovalCase{3, 3, {0, 1, 2, 3}}),  // the last, on it
                         [](const ::testing::TestParamInfo<RemovalCase>& testCase) {
                           // Test names must be unique within the suite. No two cases share the
                           // same pair of numbers, so {1, 2} can become At1Removes2.
                           return "At" + std::to_string(testCase.param.at) + "Removes" +
                                  std::to_string(testCase.param.removed);
                         });

TEST_F(FilterTest, DeletingEntitiesWhileLoopingSkipsThemAndCountsDown) {
  const std::vector<ecs::Entity> entities = MakeEntities(5);
  auto& filter = world.GetFilter<Position>();
  std::vector<int> visited;
  for (auto [entity, position] : filter) {
    visited.push_back(position.x);
    world.DelEntity(entity);  // "destroy the entity and go on"
    if (position.x == 1) world.DelEntity(entities[3]);
  }
  // Number 3 is missing because it was deleted while the loop stood on 1.
  EXPECT_EQ(visited, (std::vector{0, 1, 2, 4}));
  EXPECT_TRUE(filter.IsEmpty());
  EXPECT_EQ(world.EntityCount(), 0);
}

TEST_F(FilterTest, EntitiesThatMatchDuringALoopJoinAfterIt) {
  const std::vector<ecs::Entity> entities = MakeEntities(2);
  auto& filter = world.GetFilter<Position>();
  std::vector<ecs::Entity> added;
  int visits = 0;
  // Each pass creates another match, so a loop that followed its filter's growth would not end.
  // The additions wait instead, Count stays at 2, and they are appended in the order they were
  // made.
  for (auto [entity, position] : filter) {
    ++visits;
    const ecs::Entity spawned = world.NewEntity();
    world.Add<Position>(spawned, {100 + position.x});
    added.push_back(spawned);
    position.x += 10;  // the reference survives the pool growing
    EXPECT_EQ(filter.Count(), 2);
  }
  EXPECT_EQ(visits, 2);
  EXPECT_EQ(Listed(filter), (std::vector{entities[0], entities[1], added[0], added[1]}));
  EXPECT_EQ(world.Get<Position>(entities[1]).x, 11);
}

TEST_F(FilterTest, MatchingAndUnmatchingInOneLoopLeavesNoTrace) {
  const std::vector<ecs::Entity> entities = MakeEntities(3);
  auto& filter = world.GetFilter<Position>();
  for (auto [entity, position] : filter) {
    // Only the visit to entity 0 does the work below. The Position that entities[1] gets back also
    // has x 0, but as a match made during the loop it is not visited, so the block runs once.
    if (position.x != 0) continue;
    const ecs::Entity passing = world.NewEntity();
    // The Speed keeps this entity alive when its Position is taken away again.
    world.Add<Speed>(passing);
    world.Add<Position>(passing);
    world.Del<Position>(passing);  // gone before the loop ends
    world.Add<Speed>(entities[1]);
    world.Del<Position>(entities[1]);
    world.Add<Position>(entities[1]);  // matches again: now last
  }
  EXPECT_EQ(Listed(filter), (std::vector{entities[0], entities[2], entities[1]}));
}

TEST_F(FilterTest, NestedLoopsApplyChangesWhenTheOutermostEnds) {
  const std::vector<ecs::Entity> entities = MakeEntities(3);
  auto& filter = world.GetFilter<Position>();
  int innerVisits = 0;
  for (auto [outer, outerPosition] : filter) {
    for (auto [inner, innerPosition] : filter) {
      ++innerVisits;
      // Happens once, at the end of the first inner loop. Position is the entity's only component,
      // so the entity goes with it.
      if (outerPosition.x == 0 && innerPosition.x == 2) world.Del<Position>(inner);
    }
    if (outerPosition.x == 0) {
      world.Add<Position>(world.NewEntity(), {7});
      // The inner loop has ended but the outer one still holds the lock, so ending one loop must
      // not unlock the filter for both.
      EXPECT_TRUE(filter.IsLocked());
      // A removal lowers the count at once, from 3 to 2, while the entity just added is not
      // counted yet.
      EXPECT_EQ(filter.Count(), 2);
    }
  }
  EXPECT_EQ(innerVisits, 3 + 2);  // the removed one is skipped from then on
  EXPECT_FALSE(filter.IsLocked());
  EXPECT_EQ(filter.Count(), 3);
  // The two survivors have moved up to positions 0 and 1, so the new entity stands at 2.
  EXPECT_EQ(world.Get<Position>(filter.GetEntity(2)).x, 7);
}

TEST_F(FilterTest, LeavingALoopEarlyUnlocksTheFilter) {
  MakeEntities(3);
  auto& filter = world.GetFilter<Position>();
  for (int i : filter) {
    // This match is still waiting when the break comes, so leaving early has to add it as well as
    // unlock: 3 + 1 = 4.
    world.Add<Position>(world.NewEntity(), {9 + filter.Get1(i).x});
    break;
  }
  EXPECT_FALSE(filter.IsLocked());
  EXPECT_EQ(filter.Count(), 4);

  // Returns from inside the loop, another way out that must release the lock. The return type is
  // spelled out because the empty braces at the end give the compiler nothing to deduce.
  auto findFirst = [&filter]() -> ecs::Entity {
    for (int i : filter) return filter.GetEntity(i);
    return {};
  };
  EXPECT_EQ(world.Get<Position>(findFirst()).x, 0);
  EXPECT_FALSE(filter.IsLocked());
}

TEST_F(FilterTest, OtherFiltersChangeAtOnceDuringALoop) {
  const std::vector<ecs::Entity> entities = MakeEntities(2);
  auto& positions = world.GetFilter<Position>();
  auto& speeds = world.GetFilter<Speed>();
  for (int i : positions) {
    world.Add<Speed>(positions.GetEntity(i));
    // The lock belongs to the filter being looped over, not to the world. Speeds is not being
    // looped over, so it holds 1 entity after the first pass and 2 after the second.
    EXPECT_EQ(speeds.Count(), i + 1);
  }
  EXPECT_EQ(Listed(speeds), entities);
}

using FilterMisuseDeathTest = FilterTest;

TEST_F(FilterMisuseDeathTest, ReadingABlankedPositionStops) {
  MakeEntities(2);
  auto& filter = world.GetFilter<Position>();
  // The statement runs in a child process, so the deletion there leaves both entities in this
  // test's world.
  EXPECT_DEATH(
      {
        for (int i : filter) {
          world.DelEntity(filter.GetEntity(i));
          filter.Get1(i);
        }
      },
      "no longer matches");
  // Two entities are listed, so 5 lies past the end, which is reported differently from a blanked
  // position.
  EXPECT_DEATH(filter.Get1(5), "out of range");
}

}  // namespace
