#pragma once

#include <string>

namespace testsupport {

// `text` as one shell word: single-quoted, with any single quote inside closed, escaped and
// reopened, so a path with spaces or quotes reaches the program unchanged.
inline std::string Quote(const std::string& text) {
  std::string word = "'";
  for (const char c : text) {
    if (c == '\'')
      word += "'\\''";
    else
      word += c;
  }
  return word + "'";
}

}  // namespace testsupport
