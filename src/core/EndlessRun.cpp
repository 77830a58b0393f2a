#include "core/EndlessRun.h"

#include <algorithm>
#include <map>

namespace lightfoot {

namespace {

float Lerp(float from, float to, float t) { return from + (to - from) * t; }

// Every level outside the tutorial, in play order.
std::vector<const Configuration::Level*> CampaignLevels(const Configuration& config) {
  std::vector<const Configuration::Level*> levels;
  for (const auto& location : config.locations) {
    if (location.id == Configuration::Location::TutorialId) continue;
    for (const auto& level : location.levels) levels.push_back(&level);
  }
  return levels;
}

Configuration::Obstacle RecordOf(const ObstaclePool::Entry& entry, float distance) {
  Configuration::Obstacle record;
  record.prefab = entry.prefab;
  record.distance = distance;
  // The timing matters in every obstacle of these modes: the marker shows it.
  record.timingZoneHint = TimingZoneHint::Both;
  return record;
}

// An entry among the first `reach` of the pool, never `previous` when another one is there.
const ObstaclePool::Entry& Draw(const ObstaclePool& pool, float reach, const std::string& previous,
                                RunRandom& random) {
  const int size = static_cast<int>(pool.entries.size());
  const int reachable = std::clamp(static_cast<int>(reach * static_cast<float>(size) + 0.999f),
                                   std::min(3, size), size);
  int pick = random.Below(reachable);
  if (reachable > 1 && pool.entries[static_cast<size_t>(pick)].id == previous) {
    pick = (pick + 1 + random.Below(reachable - 1)) % reachable;
  }
  return pool.entries[static_cast<size_t>(pick)];
}

float ExtraDistance(const ObstaclePool::Entry& entry, RunRandom& random) {
  return entry.rangeMin + (entry.rangeMax - entry.rangeMin) * random.Unit();
}

}  // namespace

// ---- RunRandom

std::uint64_t RunRandom::Next() {
  std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

int RunRandom::Below(int n) {
  if (n <= 1) return 0;
  // The high 32 bits scaled to n: no modulo bias worth speaking of, and the same everywhere.
  return static_cast<int>(((Next() >> 32) * static_cast<std::uint64_t>(n)) >> 32);
}

float RunRandom::Unit() { return static_cast<float>(Next() >> 40) / 16777216.f; }

// ---- ObstaclePool

ObstaclePool ObstaclePool::FromContent(const Configuration& config) {
  ObstaclePool pool;
  pool.sharedDistance = config.sharedObstacleSettings.distance;
  const auto levels = CampaignLevels(config);
  std::map<std::string, Entry> byId;
  for (std::size_t l = 0; l < levels.size(); ++l) {
    const Configuration::Level& level = *levels[l];
    for (std::size_t i = 0; i < level.obstacles.size(); ++i) {
      const auto id = level.GetObstacleId(i);
      if (!id || id->empty() || byId.count(*id) || level.obstacles[i].prefab.path.empty()) continue;
      Entry entry;
      entry.id = *id;
      entry.prefab = level.obstacles[i].prefab;
      entry.rank =
          static_cast<float>(l) / static_cast<float>(std::max<std::size_t>(levels.size(), 1));
      for (const auto& range : config.obstacleRangeSettings) {
        if (range.id != *id) continue;
        entry.rangeMin = std::min(range.min, range.max);
        entry.rangeMax = std::max(range.min, range.max);
      }
      byId.emplace(*id, std::move(entry));
    }
  }
  for (auto& [id, entry] : byId) pool.entries.push_back(std::move(entry));
  std::stable_sort(pool.entries.begin(), pool.entries.end(),
                   [](const Entry& a, const Entry& b) { return a.rank < b.rank; });
  return pool;
}

// ---- EndlessCurve

float EndlessCurve::Progress(int index) const {
  if (rampObstacles <= 0) return 1.f;
  return std::clamp(static_cast<float>(index) / static_cast<float>(rampObstacles), 0.f, 1.f);
}

float EndlessCurve::Speed(int index) const { return Lerp(startSpeed, topSpeed, Progress(index)); }

float EndlessCurve::Reach(int index) const { return Lerp(startReach, 1.f, Progress(index)); }

float EndlessCurve::Gap(int index) const { return Lerp(startGap, topGap, Progress(index)); }

namespace {
// How far the pairs have come: 0 until pairStart of the ramp, 1 at its top.
float PairProgress(const EndlessCurve& curve, int index) {
  if (curve.pairStart >= 1.f) return 0.f;
  return std::clamp((curve.Progress(index) - curve.pairStart) / (1.f - curve.pairStart), 0.f, 1.f);
}
}  // namespace

float EndlessCurve::PairChance(int index) const {
  const float t = PairProgress(*this, index);
  return t > 0.f ? Lerp(0.f, topPairChance, t) : 0.f;
}

float EndlessCurve::PairGap(int index) const {
  return Lerp(startPairGap, topPairGap, PairProgress(*this, index));
}

// ---- EndlessGenerator

EndlessGenerator::EndlessGenerator(const ObstaclePool& pool, EndlessCurve curve, std::uint32_t seed)
    : pool_(&pool), curve_(curve), seed_(seed), random_(0x4C46454E444C4553ull ^ seed) {}

void EndlessGenerator::MakeUpTo(int index) {
  if (pool_->Empty()) return;
  while (static_cast<int>(records_.size()) <= index) {
    const int n = static_cast<int>(records_.size());
    const std::string previous = n > 0 ? ids_.back() : std::string();
    const bool pair = n > 1 && !pairs_.back() && random_.Unit() < curve_.PairChance(n);
    const ObstaclePool::Entry& entry = Draw(*pool_, curve_.Reach(n), previous, random_);
    // A gap is kept in time: at a higher speed the same gap takes more distance.
    const float gap = pair ? curve_.PairGap(n) : curve_.Gap(n);
    const float distance =
        pool_->sharedDistance * gap * curve_.Speed(n) + ExtraDistance(entry, random_);
    distanceBefore_.push_back(n > 0 ? distanceBefore_.back() + records_.back().distance : 0.f);
    records_.push_back(RecordOf(entry, distance));
    ids_.push_back(entry.id);
    pairs_.push_back(pair);
  }
}

const Configuration::Obstacle& EndlessGenerator::Record(int index) {
  MakeUpTo(index);
  return records_.at(static_cast<size_t>(index));
}

const std::string& EndlessGenerator::Id(int index) {
  MakeUpTo(index);
  return ids_.at(static_cast<size_t>(index));
}

bool EndlessGenerator::IsPair(int index) {
  MakeUpTo(index);
  return pairs_.at(static_cast<size_t>(index));
}

float EndlessGenerator::DistanceBefore(int index) {
  MakeUpTo(index);
  return distanceBefore_.at(static_cast<size_t>(index));
}

// ---- The daily level

Configuration::Level ComposeDailyLevel(const ObstaclePool& pool, int day, int count, float reach) {
  Configuration::Level level;
  level.obstacleReward = 0;
  level.clueReward = 0;
  if (pool.Empty()) return level;
  RunRandom random(0x4441494C59000000ull ^ static_cast<std::uint64_t>(day));
  std::string previous;
  for (int i = 0; i < count; ++i) {
    const ObstaclePool::Entry& entry = Draw(pool, reach, previous, random);
    // With the timing marker, as every obstacle of the campaign's levels shows it.
    level.obstacles.push_back(RecordOf(entry, pool.sharedDistance + ExtraDistance(entry, random)));
    if (!level.data.empty()) level.data += "/";
    level.data += entry.id;
    previous = entry.id;
  }
  // As long as a campaign level of that many obstacles takes at most.
  level.time = 12 + 3 * count;
  return level;
}

}  // namespace lightfoot
