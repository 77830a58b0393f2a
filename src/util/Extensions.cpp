/*
 * Random draws, text conversion, mail links and colour parsing. The draws share one generator, so
 * after Seed the same calls in the same order repeat their results.
 */
#include "util/Extensions.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>

#include <fmt/format.h>

#include "engine/App.h"

namespace lightfoot {

std::mt19937& Extensions::Generator() {
  static std::mt19937 generator(
      static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
  return generator;
}

void Extensions::Seed(std::uint32_t seed) { Generator().seed(seed); }

int Extensions::Range(int min, int max) {
  if (max <= min) return min;
  // The distribution includes both ends, hence max - 1: Range(0, 3) gives 0, 1 or 2. An empty
  // range returns above without using up a draw.
  return std::uniform_int_distribution<int>(min, max - 1)(Generator());
}

float Extensions::Range(float min, float max) {
  if (max <= min) return min;
  // This distribution excludes its upper end, so the bound moves to the next float above max to
  // let max itself come up.
  return std::uniform_real_distribution<float>(min, std::nextafter(max, max + 1.f))(Generator());
}

// With n = 5 and {1, 3} excluded, the draw is 0, 1 or 2, which becomes 0, 2 or 4. The early break
// relies on ascending order, and at least one value must remain unexcluded.
int Extensions::RandomExcept(int n, const std::vector<int>& excluded) {
  int result = Range(0, n - static_cast<int>(excluded.size()));
  for (int value : excluded) {
    if (value <= result) {
      ++result;
    } else {
      break;
    }
  }
  return result;
}

std::string Extensions::Upper(std::string text) {
  // Taking unsigned char matters: a negative char passed to toupper is undefined behaviour.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

std::string Extensions::Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

std::string Extensions::ElapsedToTimeFormat(float seconds) {
  // Works in hundredths and drops the fraction. Minutes do not roll over into hours: 3725 s gives
  // "62:05".
  const int t = static_cast<int>(seconds * 100.f);
  return fmt::format("{0:02}:{1:02}", t / 6000, (t % 6000) / 100);
}

std::string Extensions::EscapeUrl(const std::string& text) {
  std::string escaped;
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
      escaped += static_cast<char>(c);
    } else {
      escaped += fmt::format("%{:02X}", c);
    }
  }
  return escaped;
}

bool Extensions::MailTo(const std::string& email, const std::string& subject,
                        const std::string& body) {
  return engine::App::OpenUrl("mailto:" + email + "?subject=" + EscapeUrl(subject) +
                              "&body=" + EscapeUrl(body));
}

engine::Color Extensions::ToColor(const std::string& text) {
  auto hex = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  if (text.empty() || text[0] != '#' || (text.size() != 7 && text.size() != 9))
    return engine::Color::Clear();
  float channels[4] = {0.f, 0.f, 0.f, 1.f};
  // Reads two digits per channel; the length check above guarantees full pairs. "#FF8000" gives 1,
  // about 0.502 and 0, and alpha keeps its default of 1.
  for (size_t i = 1, channel = 0; i < text.size(); i += 2, ++channel) {
    int high = hex(text[i]);
    int low = hex(text[i + 1]);
    if (high < 0 || low < 0) return engine::Color::Clear();
    channels[channel] = static_cast<float>(high * 16 + low) / 255.f;
  }
  return {channels[0], channels[1], channels[2], channels[3]};
}

}  // namespace lightfoot
