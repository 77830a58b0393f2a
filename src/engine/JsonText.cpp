/*
 * Checks text ahead of JSON parsing and tidies the parser's error messages, each function working
 * from its arguments alone. ParseJsonText strips the byte-order mark, then checks depth, then
 * parses, so the byte offset in a depth message counts from after the mark. Both scanners are
 * plain loops, so deep nesting costs them no stack.
 */
#include "engine/JsonText.h"

#include <fmt/format.h>

namespace engine {

std::optional<std::string> CheckJsonDepth(std::string_view text, std::size_t maxDepth) {
  std::size_t depth = 0;
  bool inString = false;
  bool escaped = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      // The byte after a backslash is skipped whatever it is, so the escaped quote in "a\"[" does
      // not end the string and the bracket stays uncounted.
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        inString = false;
      }
      continue;
    }
    switch (c) {
      case '"':
        inString = true;
        break;
      case '[':
      case '{':
        // With maxDepth 2, "[[[" fails at byte 2.
        if (++depth > maxDepth) {
          return fmt::format("nesting deeper than {} levels at byte {}", maxDepth, i);
        }
        break;
      case ']':
      case '}':
        // Unbalanced closers are the parser's to report.
        if (depth > 0) --depth;
        break;
      default:
        break;
    }
  }
  return std::nullopt;
}

std::optional<std::size_t> FirstInvalidUtf8(std::string_view text) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  std::size_t i = 0;
  while (i < text.size()) {
    const unsigned char lead = byte(i);
    if (lead < 0x80) {
      ++i;
      continue;
    }
    std::size_t length = 0;
    unsigned char low = 0x80;  // the allowed range of the second byte
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      if (lead == 0xE0) low = 0xA0;   // no overlong forms
      if (lead == 0xED) high = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      if (lead == 0xF0) low = 0x90;
      if (lead == 0xF4) high = 0x8F;  // nothing above U+10FFFF
    } else {
      // Stray continuation bytes, 0xC0, 0xC1 and anything from 0xF5 up cannot start a character.
      return i;
    }
    // Must come before the reads below: a sequence cut off by the end of the text is reported at
    // its lead byte.
    if (i + length > text.size()) return i;
    if (byte(i + 1) < low || byte(i + 1) > high) return i;
    for (std::size_t k = 2; k < length; ++k) {
      if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return i;
    }
    i += length;
  }
  return std::nullopt;
}

std::string_view WithoutByteOrderMark(std::string_view text) {
  constexpr std::string_view mark = "\xEF\xBB\xBF";
  if (text.substr(0, mark.size()) == mark) text.remove_prefix(mark.size());
  return text;
}

std::string JsonErrorText(const std::exception& error) {
  std::string why = error.what();
  if (const auto close = why.find("] ");
      why.rfind("[json.exception", 0) == 0 && close != std::string::npos) {
    why.erase(0, close + 2);
  }
  return why;
}

}  // namespace engine
