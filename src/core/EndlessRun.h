#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/AssetRef.h"

#include "content/Configuration.h"

namespace lightfoot {

// A small generator whose draws are the same on every platform and standard library (the
// standard distributions are not), so that one seed names one run on the desktop and in the
// browser alike: SplitMix64, with whole-number arithmetic for every choice.
class RunRandom {
 public:
  explicit RunRandom(std::uint64_t seed) : state_(seed) {}
  std::uint64_t Next();
  // A whole number from 0 up to, not including, n (0 when n is 1 or less).
  int Below(int n);
  // A number from 0 up to, not including, 1, in steps of 2^-24.
  float Unit();

 private:
  std::uint64_t state_;
};

// The obstacles the endless run and the daily challenge are drawn from: every obstacle id of
// the content's levels outside the tutorial, with its template and its extra distance, ranked
// by how far into the campaign it first appears (0 for the first level, towards 1 for the last).
struct ObstaclePool {
  struct Entry {
    std::string id;  // "S4", "MOV2", ...
    engine::TemplateRef prefab;
    float rank = 0.f;
    float rangeMin = 0.f;  // the id's extra distance (ObstacleRangeSettings), units
    float rangeMax = 0.f;
  };
  std::vector<Entry> entries;   // by rank, then by id
  float sharedDistance = 30.f;  // the content's base distance between two obstacles

  static ObstaclePool FromContent(const Configuration& config);
  bool Empty() const { return entries.empty(); }
};

// How the endless run hardens with distance, by the index of the obstacle in the run: the
// level speed rises, the gaps between obstacles shrink (never below what a move needs), pairs of
// obstacles close behind each other come more often, and ever more of the pool (the kinds the
// campaign brings in later) is drawn from. It rises for `rampObstacles` obstacles and then
// stays at its top.
struct EndlessCurve {
  int rampObstacles = 250;
  float startSpeed = 1.f;  // multiplies the level speed
  float topSpeed = 1.25f;
  float startReach = 0.3f;  // share of the pool, by rank, drawn from at the start
  float startGap = 1.f;     // gap to the previous obstacle, in base distances at base speed
  float topGap = 0.85f;
  // Pairs (an obstacle close behind the one before) begin at this share of the ramp, at
  // startPairGap, and tighten towards topPairGap as they grow more frequent.
  float pairStart = 0.25f;
  float startPairGap = 0.85f;
  float topPairGap = 0.8f;
  float topPairChance = 0.5f;  // chance that an obstacle closes a pair, at the top
  // The good timing window's distances, times the content's (RunState::goodWindowLead): the
  // content's own, whose window is already where a player who does not wait for the obstacle
  // swipes.
  float goodWindowLead = 1.f;

  // 0 at the first obstacle, 1 from rampObstacles on.
  float Progress(int index) const;
  float Speed(int index) const;
  float Reach(int index) const;
  float Gap(int index) const;
  float PairChance(int index) const;
  float PairGap(int index) const;
};

// The obstacles of one endless run, one after another: obstacle n depends only on the seed and
// the obstacles before it, so a run can be rebuilt from any obstacle on (a continue, a proof of
// a stretch of the curve). Each record's distance is its gap to the previous obstacle; obstacles
// carry no letters, keys or hints and show the timing marker.
class EndlessGenerator {
 public:
  EndlessGenerator(const ObstaclePool& pool, EndlessCurve curve, std::uint32_t seed);

  std::uint32_t Seed() const { return seed_; }
  const EndlessCurve& Curve() const { return curve_; }
  // Obstacle `index` of the run (made, with all before it, on first use).
  const Configuration::Obstacle& Record(int index);
  const std::string& Id(int index);
  // Whether obstacle `index` follows the one before it as the second of a pair.
  bool IsPair(int index);
  // The sum of the distances of the obstacles before `index`.
  float DistanceBefore(int index);

 private:
  void MakeUpTo(int index);

  const ObstaclePool* pool_;
  EndlessCurve curve_;
  std::uint32_t seed_;
  RunRandom random_;
  std::vector<Configuration::Obstacle> records_;
  std::vector<std::string> ids_;
  std::vector<bool> pairs_;
  std::vector<float> distanceBefore_;
};

// The day's challenge: a level of `count` obstacles drawn from the pool's first `reach` (by
// rank) with the seed of the day, spaced as the campaign spaces its levels (the base distance
// plus each id's extra). The same day gives the same level everywhere. `level.data` names the
// ids, as a campaign level's does.
Configuration::Level ComposeDailyLevel(const ObstaclePool& pool, int day, int count = 14,
                                       float reach = 0.75f);

}  // namespace lightfoot
