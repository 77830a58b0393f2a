/*
 * Supports JSON parsing with a depth check that scans the text once without recursion, a
 * byte-order-mark stripper and a trimmer for exception messages.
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
      // The character after a backslash is skipped, so an escaped quote does not end the string
      // and brackets after it stay uncounted.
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
        // With maxDepth 2, "[[[" fails at byte 2; exactly two levels pass.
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

std::string_view WithoutByteOrderMark(std::string_view text) {
  constexpr std::string_view mark = "\xEF\xBB\xBF";
  if (text.substr(0, mark.size()) == mark) text.remove_prefix(mark.size());
  return text;
}

std::string JsonErrorText(const std::exception& error) {
  std::string why = error.what();
  // "[json.exception.parse_error.101] parse error" becomes "parse error"; messages without that
  // prefix stay whole.
  if (const auto close = why.find("] ");
      why.rfind("[json.exception", 0) == 0 && close != std::string::npos) {
    why.erase(0, close + 2);
  }
  return why;
}

}  // namespace engine
