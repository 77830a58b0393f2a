#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace lightfoot::generator {

// One level a location should have, as a row of the difficulty curve (docs/levels-format.md):
// how many obstacles, how hard, which obstacle ids it is drawn from, which of them it must bring
// in, which may close it (the last obstacle carries the clue letter), and its table cells.
struct CurvePoint {
  std::string mission;
  std::string location;
  int obstacles = 0;
  double difficulty = 0.0;             // the target score, see LevelDifficulty
  std::vector<std::string> pool;       // ids the other obstacles are drawn from
  std::vector<std::string> introduce;  // ids that must appear (not first, not last)
  std::vector<std::string> last;       // ids the last obstacle is drawn from
  std::string clue;                    // the clue letters of the row
};

// Reads a curve table; false with `error` ("curve.csv line 4: obstacles is not a number") when a
// row cannot be read.
bool ReadCurve(const std::string& path, std::vector<CurvePoint>& curve, std::string* error);

// The difficulty of an obstacle that `moves` of the eight swipes pass: the bits of the choice,
// log2(8 / moves) (3 for a single gap, 1 for four ways out). A level's score is their sum: minus
// log2 of the chance that a swipe in a random direction at every obstacle wins the level.
double ObstacleDifficulty(int moves);
double LevelDifficulty(const std::vector<std::string>& ids,
                       const std::map<std::string, int>& moves);

// Draws one level for `point` from the shared generator: the introduced ids at random places
// between the first and the last, the last from `last`, the others from `pool` with no id twice
// in a row, then obstacles swapped for harder or easier ones of the pool until the score is
// within half a bit of the target (or no swap brings it nearer). `moves` gives the declared
// moves of every id.
std::vector<std::string> Compose(const CurvePoint& point, const std::map<std::string, int>& moves);

// One generated row of the level table.
struct GeneratedRow {
  CurvePoint point;
  std::vector<std::string> ids;
  double difficulty = 0.0;
  int tries = 0;  // candidates drawn before one was proved
};

// Answers, for candidate levels of `location` appended after `kept` (the rows already kept for
// that location, in order), which of them the solver proves passable (same order as
// `candidates`), or false with `error` when it could not solve them at all.
using Prover = std::function<bool(const std::string& location,
                                  const std::vector<std::vector<std::string>>& kept,
                                  const std::vector<std::vector<std::string>>& candidates,
                                  std::vector<bool>& proved, std::string* error)>;

// Generates the curve's rows in order: for each, up to `tries` candidates, `batch` at a time,
// are composed (each no easier than the rows kept before it in its location, and a location's
// first no easier than the middle row of the location before it in the curve, where a few draws
// find one) and proved; the first proved one is kept. False with `error` naming the row when
// none of them is proved.
bool Generate(const std::vector<CurvePoint>& curve, const std::map<std::string, int>& moves,
              int tries, int batch, const Prover& prove, std::vector<GeneratedRow>& rows,
              std::string* error);

}  // namespace lightfoot::generator
