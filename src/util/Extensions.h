#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/Color.h"

namespace lightfoot {

// Helpers shared by the whole game, and the one pseudo-random generator every random draw of the
// game goes through. The generator is seeded from the clock once per process unless Seed() is
// called (the --seed option, tests), which makes runs repeatable.
class Extensions {
 public:
  static void Seed(std::uint32_t seed);
  static std::mt19937& Generator();

  // An integer from min up to, not including, max (min when the range is empty).
  static int Range(int min, int max);
  // A float from min to max inclusive.
  static float Range(float min, float max);

  // Fisher-Yates in the game's own order: for index from the count down to 2, draw j from
  // 0 .. index - 1, decrease index and swap the entries at j and index.
  template <typename List>
  static void Shuffle(List& list) {
    for (auto index = static_cast<int>(list.size()); index > 1;) {
      int j = Range(0, index);
      --index;
      using std::swap;
      swap(list[static_cast<size_t>(j)], list[static_cast<size_t>(index)]);
    }
  }

  // A uniform draw from 0 .. n - 1 that is not in `excluded` (sorted ascending, no repeats):
  // draws from 0 .. n - 1 - excluded.size() and steps over each excluded value at or below the
  // running result.
  static int RandomExcept(int n, const std::vector<int>& excluded);

  // Copies every member of `source` into `target` (one type).
  template <typename T>
  static void Clone(const T& source, T& target) {
    target = source;
  }

  // The text in upper or lower case (ASCII letters only; other bytes stay as they are).
  static std::string Upper(std::string text);
  static std::string Lower(std::string text);

  // "mm:ss" of a duration: 75.5 s gives "01:15".
  static std::string ElapsedToTimeFormat(float seconds);

  // Opens "mailto:<email>?subject=<escaped>&body=<escaped>" with the system's mail handler.
  static bool MailTo(const std::string& email, const std::string& subject, const std::string& body);
  // Standard URL escaping with spaces as "%20".
  static std::string EscapeUrl(const std::string& text);

  // "#RRGGBB" or "#RRGGBBAA"; anything else gives transparent black.
  static engine::Color ToColor(const std::string& text);
};

}  // namespace lightfoot
