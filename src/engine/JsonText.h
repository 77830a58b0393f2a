#pragma once

#include <cstddef>
#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// The one way the game turns text from a file or an answer into JSON. Saves, settings, content,
// templates and remote values can come from anywhere (a hand-edited file, a broken disk, a hostile
// server), so parsing never throws and never recurses without bound:
//  - nesting deeper than MaxJsonDepth is refused before the parser sees the text (copying,
//    comparing and printing a JSON value recurse once per level);
//  - syntax errors and numbers a double cannot hold ("1e309") are reported, not thrown;
//  - a UTF-8 byte-order mark at the start is skipped.
inline constexpr std::size_t MaxJsonDepth = 128;

// The first place where `text` nests deeper than `maxDepth` arrays and objects, as a message
// ("nesting deeper than 128 levels at byte 4096"); none when it stays within the limit. Brackets
// inside strings do not count.
std::optional<std::string> CheckJsonDepth(std::string_view text,
                                          std::size_t maxDepth = MaxJsonDepth);

// The offset of the first byte of `text` that is not part of well-formed UTF-8 (overlong forms,
// surrogates and values above U+10FFFF included), or none when all of it is. JSON text must be
// UTF-8: a string that is not cannot be written out.
std::optional<std::size_t> FirstInvalidUtf8(std::string_view text);

// `text` without a leading UTF-8 byte-order mark.
std::string_view WithoutByteOrderMark(std::string_view text);

// nlohmann's messages start with "[json.exception.parse_error.101] ": the bracketed id says
// nothing to the reader of a log line.
std::string JsonErrorText(const std::exception& error);

// Parses `text` into `json` (nlohmann::json or ordered_json). On failure returns false and
// fills `error` with why ("not valid JSON: parse error at line 3, column 2: ...").
template <class J>
bool ParseJsonText(std::string_view text, J& json, std::string& error) {
  text = WithoutByteOrderMark(text);
  if (auto tooDeep = CheckJsonDepth(text)) {
    error = "not valid JSON: " + *tooDeep;
    return false;
  }
  try {
    json = J::parse(text.begin(), text.end());
    return true;
  } catch (const nlohmann::json::exception& failure) {
    error = "not valid JSON: " + JsonErrorText(failure);
    return false;
  }
}

}  // namespace engine
