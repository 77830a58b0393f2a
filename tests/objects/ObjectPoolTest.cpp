/*
 * Checks how the pool turns templates, grouped by location path, into named copies and hands them
 * out in turn. The fixture prepares the pool for three locations but makes no copies; each test
 * fills the location it needs and then spawns from it. The remaining cases cover unknown names, a
 * location without templates, refilling, a missing template and a size of zero.
 */
#include <set>

#include <gtest/gtest.h>

#include "content/Configuration.h"
#include "objects/ObjectPool.h"
#include "objects/ObjectsFixture.h"
#include "support/SmallContent.h"
#include "util/Extensions.h"

namespace {

using lightfoot::ObjectPool;

class ObjectPoolTest : public testsupport::ObjectsFixture {
 protected:
  ObjectPoolTest() {
    // A fixed seed makes the random template choice the same on each run.
    lightfoot::Extensions::Seed(7);
    for (const char* name : {"A", "B"})
      Engine().Templates().Create(std::string("Props/city/") + name, name);
    Engine().Templates().Create("Props/desert/Dune", "Dune");
    // "moon" gets a location but no template, which gives the tests an empty pool.
    for (const char* id : {"city", "desert", "moon"}) testsupport::AddLocation(config, id);
    // Becomes the size of each pool, the number of copies made per template.
    config.sceneryPerLevel = 3;
    engine::SceneObject* object = Scene().CreateObject("ObjectPool");
    pool = object->AddComponent<ObjectPool>();
    pool->configuration = &config;
    pool->Fill();
    pool->Initialize(&config);
  }
  // Objects already marked for destruction can still be children for a while, so they are left
  // out.
  std::vector<std::string> ChildNames() const {
    std::vector<std::string> names;
    for (engine::Transform* child : pool->GetTransform().Children())
      if (!child->GetObject().IsDestroying()) names.push_back(child->GetObject().name);
    return names;
  }

  lightfoot::Configuration config;
  ObjectPool* pool = nullptr;
};

TEST_F(ObjectPoolTest, PreparationMakesOneEmptyPoolPerLocation) {
  EXPECT_EQ(ObjectPool::Instance(), pool);
  // Entries follow the order in which the locations were added: city at 0, moon at 2.
  ASSERT_EQ(pool->data.size(), 3u);
  EXPECT_EQ(pool->data[0].path, "Props/city");
  EXPECT_EQ(pool->data[0].size, 3);
  EXPECT_EQ(pool->data[0].prefabs.size(), 2u);
  EXPECT_TRUE(pool->data[2].prefabs.empty());
  ObjectPool::Pool* city = pool->GetPool("Props/city");
  ASSERT_NE(city, nullptr);
  EXPECT_EQ(city->Count(), 0);  // no copies before the first fill
  EXPECT_EQ(pool->GetPool("Props/mars"), nullptr);
}

TEST_F(ObjectPoolTest, FillNamesTheCopiesAndSpawnCyclesThroughThem) {
  ObjectPool::Pool& city = *pool->GetPool("Props/city");
  city.Fill();
  // Count gives the number of template queues, not of copies: 2 here, while 2 templates times 3
  // copies make 6 children.
  EXPECT_EQ(city.Count(), 2);
  EXPECT_EQ(ChildNames(),
            (std::vector<std::string>{"A(0)", "A(1)", "A(2)", "B(0)", "B(1)", "B(2)"}));
  for (engine::Transform* child : pool->GetTransform().Children())
    EXPECT_FALSE(child->GetObject().ActiveSelf());
  std::vector<std::string> spawned;
  // One spawn more than there are copies: the fourth returns A(0) again although it is still
  // active.
  for (int i = 0; i < 4; ++i) {
    engine::SceneObject* copy = city.Spawn("A");
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->ActiveSelf());
    spawned.push_back(copy->name);
  }
  EXPECT_EQ(spawned, (std::vector<std::string>{"A(0)", "A(1)", "A(2)", "A(0)"}));
}

TEST_F(ObjectPoolTest, SpawnWithoutANamePicksATemplate) {
  ObjectPool::Pool& desert = *pool->GetPool("Props/desert");
  desert.Fill();
  for (int i = 0; i < 5; ++i) EXPECT_EQ(desert.Spawn()->name.substr(0, 4), "Dune");
  ObjectPool::Pool& city = *pool->GetPool("Props/city");
  city.Fill();
  std::set<char> seen;
  // Twenty picks are enough with this seed to meet both templates; the first letter tells which
  // one a copy came from.
  for (int i = 0; i < 20; ++i) seen.insert(city.Spawn({})->name[0]);
  EXPECT_EQ(seen, (std::set<char>{'A', 'B'}));
}

TEST_F(ObjectPoolTest, UnknownNamesAndEmptyPoolsGiveNothing) {
  ObjectPool::Pool& city = *pool->GetPool("Props/city");
  city.Fill();
  // An unknown name is logged and gives null; it does not fall back to another template.
  EXPECT_EQ(city.Spawn("Crate"), nullptr);
  EXPECT_TRUE(log_.Contains("Pool Crate doesn't exist!"));
  ObjectPool::Pool& moon = *pool->GetPool("Props/moon");
  moon.Fill();
  EXPECT_EQ(moon.Count(), 0);
  EXPECT_EQ(moon.Spawn(), nullptr);  // no names to pick from: nothing, and no crash
}

TEST_F(ObjectPoolTest, RefillReplacesTheCopiesAfterATenthOfASecond) {
  ObjectPool::Pool& city = *pool->GetPool("Props/city");
  city.Fill();
  // The handle tracks the object's lifetime: it still holds right after the refill and turns false
  // once the old copy is destroyed.
  engine::Handle<engine::SceneObject> old = city.Spawn("A");
  city.Fill();
  EXPECT_EQ(city.Spawn("A")->name, "A(0)");  // counted from 0 again
  EXPECT_NE(city.Spawn("A"), old.Get());
  EXPECT_TRUE(old);
  // 0.15 seconds is past the delay of 0.1, so the six old copies are gone and the six new ones
  // remain.
  StepSeconds(0.15f);
  EXPECT_FALSE(old);
  EXPECT_EQ(pool->GetTransform().ChildCount(), 6u);
}

TEST_F(ObjectPoolTest, MissingTemplateEmptiesThePool) {
  ObjectPool::Pool& city = *pool->GetPool("Props/city");
  // Added after A and B, so their copies are made before the fill reaches the path that has no
  // template.
  city.prefabs.push_back({"Props/city/Gone"});
  city.Fill();
  EXPECT_TRUE(log_.Contains("Pool has missing prefab Gone"));
  EXPECT_EQ(city.Count(), 0);
  Step(1);
  EXPECT_EQ(pool->GetTransform().ChildCount(), 0u);  // the copies made before it went too
}

TEST_F(ObjectPoolTest, SizeZeroLeavesEmptyQueues) {
  ObjectPool::Pool& city = *pool->GetPool("Props/city");
  city.size = 0;
  city.Fill();
  // Both templates still have a queue, so the name is known, but a queue without copies gives
  // null.
  EXPECT_EQ(city.Count(), 2);
  EXPECT_EQ(city.Spawn("A"), nullptr);
}

}  // namespace
