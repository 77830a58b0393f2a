/*
 * Turns a difficulty curve into level rows that a prover has accepted. ReadCurve parses the table
 * into points; Generate takes them in curve order, has RisingDraw call Compose for random
 * candidates, and passes these in batches to the prover together with the rows already kept for
 * that location. The difficulty score links the steps: Compose swaps obstacles towards a target
 * score, and each kept row may raise the floor for later rows of its location. Order therefore
 * matters, since a row depends on those kept before it. Errors come back as false plus an optional
 * message.
 */
#include "tools/generator/LevelGenerator.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "engine/AtomicFile.h"

#include "content/import/CsvRowSource.h"
#include "util/Extensions.h"

namespace lightfoot::generator {

namespace {

constexpr double Tolerance = 0.5;  // bits
// Only an upper bound: a round must bring the score nearer to go on, so the loop in Compose can
// end well before this.
constexpr int SwapRounds = 200;
constexpr int RisingDraws = 20;

// ReadCurve reads the cells by position, row[0] to row[7], so a change of order here needs the
// same change there.
const std::vector<std::string>& CurveHeader() {
  static const std::vector<std::string> header{"mission", "location",  "obstacles", "difficulty",
                                               "pool",    "introduce", "last",      "clue"};
  return header;
}

// The casts matter because std::isspace is undefined for negative char values, which bytes above
// 127 can be. Text of nothing but spaces gives an empty string.
std::string Trim(const std::string& text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
  while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
  return text.substr(begin, end - begin);
}

// Splits a cell at its slashes and drops empty parts: "S1//S2/" gives S1 and S2, and a blank cell
// gives an empty list.
std::vector<std::string> Ids(const std::string& cell) {
  std::vector<std::string> ids;
  std::size_t start = 0;
  while (start <= cell.size()) {
    // Without a further slash find returns npos, which min turns into the cell's end; start then
    // passes the size and the loop stops.
    const std::size_t slash = std::min(cell.find('/', start), cell.size());
    const std::string id = Trim(cell.substr(start, slash - start));
    if (!id.empty()) ids.push_back(id);
    start = slash + 1;
  }
  return ids;
}

// The list must not be empty. ReadCurve sees to that by refusing a row without closing ids, or
// without a pool when it has more than one obstacle.
template <typename T>
T Pick(const std::vector<T>& items) {
  return items[static_cast<std::size_t>(Extensions::Range(0, static_cast<int>(items.size())))];
}

// An id missing from the map counts as passed by all eight moves, so it adds nothing to a level's
// score.
int MovesOf(const std::string& id, const std::map<std::string, int>& moves) {
  const auto it = moves.find(id);
  return it == moves.end() ? 8 : it->second;
}

// The pool's ids that may stand at `index` of `ids`: not the same as a neighbour.
std::vector<std::string> Fits(const std::vector<std::string>& pool,
                              const std::vector<std::string>& ids, std::size_t index) {
  // An id listed twice in the pool stays twice here and is drawn more often. A neighbour not
  // filled yet rules out nothing.
  std::vector<std::string> fits;
  for (const auto& id : pool) {
    if (index > 0 && ids[index - 1] == id) continue;
    if (index + 1 < ids.size() && ids[index + 1] == id) continue;
    fits.push_back(id);
  }
  return fits;
}

// A draw for `point` that is no easier than `floor`, so a location's levels never get easier:
// the first of a few draws that is not, else the hardest of them.
std::vector<std::string> RisingDraw(const CurvePoint& point,
                                    const std::map<std::string, int>& moves, double floor) {
  // A target below the level before is raised to it.
  CurvePoint raised = point;
  raised.difficulty = std::max(point.difficulty, floor);
  std::vector<std::string> hardest;
  // Scores are never negative, so the first draw that misses the floor is always remembered and
  // the result is never an empty level.
  double hardestScore = -1.0;
  for (int draw = 0; draw < RisingDraws; ++draw) {
    std::vector<std::string> ids = Compose(raised, moves);
    const double score = LevelDifficulty(ids, moves);
    // The small margin keeps rounding in the summed logarithms from rejecting a draw that equals
    // the floor.
    if (score >= floor - 1e-9) return ids;
    if (score > hardestScore) {
      hardestScore = score;
      hardest = std::move(ids);
    }
  }
  return hardest;
}

}  // namespace

// Rows are appended to the curve as they are read, so after a failure those before the bad row are
// still in it.
bool ReadCurve(const std::string& path, std::vector<CurvePoint>& curve, std::string* error) {
  std::string text;
  std::string why;
  if (!engine::ReadWholeFile(path, &text, &why, CsvRowSource::MaxFileBytes)) {
    if (error) *error = fmt::format("{0}: {1}", path, why);
    return false;
  }
  TableRows records;
  if (!CsvRowSource::Parse(text, records, &why)) {
    if (error) *error = fmt::format("{0}: {1}", path, why);
    return false;
  }
  const auto& header = CurveHeader();
  // Extra columns after the known ones are accepted. The size test also guards the indexing in the
  // loop below.
  bool headerMatches = !records.empty() && records.front().size() >= header.size();
  for (std::size_t i = 0; headerMatches && i < header.size(); ++i) {
    headerMatches = Trim(records.front()[i]) == header[i];
  }
  if (!headerMatches) {
    if (error) {
      *error = fmt::format("{0}: the header must be {1}", path, fmt::join(header, ","));
    }
    return false;
  }
  for (std::size_t line = 1; line < records.size(); ++line) {
    const TableRow& row = records[line];
    if (std::all_of(row.begin(), row.end(), [](const auto& cell) { return Trim(cell).empty(); })) {
      continue;
    }
    auto fail = [&](const std::string& what) {
      if (error) *error = fmt::format("{0} line {1}: {2}", path, line + 1, what);
      return false;
    };
    if (row.size() < header.size()) return fail("a cell is missing");
    CurvePoint point;
    point.mission = Trim(row[0]);
    point.location = Trim(row[1]);
    const std::string count = Trim(row[2]);
    const auto [end, parsed] =
        std::from_chars(count.data(), count.data() + count.size(), point.obstacles);
    // from_chars succeeds on "3x" by stopping at the x, so the end is compared too.
    if (parsed != std::errc() || end != count.data() + count.size() || point.obstacles < 1) {
      return fail("obstacles is not a whole number above 0");
    }
    const std::string target = Trim(row[3]);
    char* stop = nullptr;
    point.difficulty = std::strtod(target.c_str(), &stop);
    // strtod accepts "inf" and "nan", which would spoil every comparison of scores, hence the
    // isfinite test.
    if (target.empty() || *stop != '\0' || !std::isfinite(point.difficulty)) {
      return fail("difficulty is not a number");
    }
    point.pool = Ids(row[4]);
    point.introduce = Ids(row[5]);
    point.last = Ids(row[6]);
    point.clue = Trim(row[7]);
    if (point.location.empty()) return fail("the location is empty");
    if (point.pool.empty() && point.obstacles > 1) return fail("the pool is empty");
    if (point.last.empty()) return fail("no id may close the level (last is empty)");
    if (static_cast<int>(point.introduce.size()) > std::max(point.obstacles - 1, 0)) {
      return fail("more ids to introduce than obstacles before the last");
    }
    curve.push_back(std::move(point));
  }
  return true;
}

// One move gives 3, two give 2, four give 1 and eight give 0. The clamp avoids a division by zero
// and keeps the result from going negative.
double ObstacleDifficulty(int moves) {
  return std::log2(8.0 / static_cast<double>(std::clamp(moves, 1, 8)));
}

double LevelDifficulty(const std::vector<std::string>& ids,
                       const std::map<std::string, int>& moves) {
  double sum = 0.0;
  for (const auto& id : ids) sum += ObstacleDifficulty(MovesOf(id, moves));
  return sum;
}

// The point needs at least one obstacle and one closing id. The last place is filled first, so
// that the place before it can avoid the same id.
std::vector<std::string> Compose(const CurvePoint& point, const std::map<std::string, int>& moves) {
  const auto n = static_cast<std::size_t>(point.obstacles);
  std::vector<std::string> ids(n);
  std::vector<bool> fixedAt(n, false);
  ids[n - 1] = Pick(point.last);
  fixedAt[n - 1] = true;
  // The new ids go between the first and the last obstacle where the level has room for it.
  std::vector<std::size_t> places;
  // Five obstacles offer places 1, 2 and 3; two offer place 0; one offers none.
  for (std::size_t i = n > 2 ? 1 : 0; i + 1 < n; ++i) places.push_back(i);
  Extensions::Shuffle(places);
  for (std::size_t k = 0; k < point.introduce.size() && k < places.size(); ++k) {
    ids[places[k]] = point.introduce[k];
    fixedAt[places[k]] = true;
  }
  for (std::size_t i = 0; i < n; ++i) {
    if (fixedAt[i]) continue;
    std::vector<std::string> fits = Fits(point.pool, ids, i);
    // When the neighbours rule out the whole pool, as with a pool of one id, a repeat is accepted
    // rather than leaving the place empty.
    ids[i] = fits.empty() ? Pick(point.pool) : Pick(fits);
  }

  // Swap free obstacles for harder or easier ones until the score is near its target: each
  // round takes the swap that brings it nearest (the first such of the free places, in a random
  // order), and stops when none brings it nearer.
  std::vector<std::size_t> free;
  for (std::size_t i = 0; i < n; ++i) {
    if (!fixedAt[i]) free.push_back(i);
  }
  for (int round = 0; round < SwapRounds && !free.empty(); ++round) {
    const double score = LevelDifficulty(ids, moves);
    double miss = std::abs(score - point.difficulty);
    if (miss <= Tolerance) break;
    Extensions::Shuffle(free);
    // The value n means that no swap has been found yet.
    std::size_t bestAt = n;
    std::string bestId;
    for (const std::size_t at : free) {
      const double without = score - ObstacleDifficulty(MovesOf(ids[at], moves));
      // Only one swap is made per round, after the scan, so the neighbours checked here are still
      // the same when it is applied.
      for (const auto& id : Fits(point.pool, ids, at)) {
        const double nearer =
            std::abs(without + ObstacleDifficulty(MovesOf(id, moves)) - point.difficulty);
        // With a target of 6 and a score of 3, changing a four-move obstacle to a one-move one
        // gives 5 and cuts the miss from 3 to 1. The margin keeps equal swaps from replacing the
        // first one found or going round in circles.
        if (nearer < miss - 1e-9) {
          miss = nearer;
          bestAt = at;
          bestId = id;
        }
      }
    }
    if (bestAt == n) break;
    ids[bestAt] = bestId;
  }
  return ids;
}

bool Generate(const std::vector<CurvePoint>& curve, const std::map<std::string, int>& moves,
              int tries, int batch, const Prover& prove, std::vector<GeneratedRow>& rows,
              std::string* error) {
  std::map<std::string, std::vector<std::vector<std::string>>> kept;
  std::map<std::string, double> floor;  // the hardest row kept so far, by location
  std::string previousLocation;
  for (const CurvePoint& point : curve) {
    // A location starts no easier than the middle level of the one before it.
    if (point.location != previousLocation && !previousLocation.empty() &&
        kept[point.location].empty()) {
      std::vector<double> before;
      for (const auto& done : rows) {
        if (done.point.location == previousLocation) before.push_back(done.difficulty);
      }
      // With four rows scored 2, 3, 5 and 6 this takes index 2, so the new location starts from 5.
      if (!before.empty()) floor[point.location] = before[before.size() / 2];
    }
    previousLocation = point.location;
    GeneratedRow row;
    row.point = point;
    bool proved = false;
    while (!proved && row.tries < tries) {
      std::vector<std::vector<std::string>> candidates;
      // With 10 tries and batches of 4 the rounds draw 4, 4 and 2. The whole batch is counted even
      // when its first candidate is proved.
      for (int i = 0; i < batch && row.tries < tries; ++i, ++row.tries) {
        // A location with no floor yet gets 0 from the map.
        candidates.push_back(RisingDraw(point, moves, floor[point.location]));
      }
      std::vector<bool> passable;
      std::string why;
      // False here means that the prover could not work at all, which ends the run; candidates
      // that merely fail lead to another batch.
      if (!prove(point.location, kept[point.location], candidates, passable, &why)) {
        if (error) *error = fmt::format("{0} ({1}): {2}", point.mission, point.location, why);
        return false;
      }
      for (std::size_t i = 0; i < candidates.size() && !proved; ++i) {
        if (i < passable.size() && passable[i]) {
          proved = true;
          row.ids = candidates[i];
        }
      }
    }
    if (!proved) {
      if (error) {
        *error = fmt::format("{0} ({1}): none of {2} candidates could be proved passable",
                             point.mission, point.location, row.tries);
      }
      return false;
    }
    row.difficulty = LevelDifficulty(row.ids, moves);
    // RisingDraw may fall back to a level below the floor, so the maximum keeps the floor from
    // dropping.
    floor[point.location] = std::max(floor[point.location], row.difficulty);
    // The ids are copied before the row is moved away on the next line.
    kept[point.location].push_back(row.ids);
    rows.push_back(std::move(row));
  }
  return true;
}

}  // namespace lightfoot::generator
