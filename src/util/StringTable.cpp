/*
 * Reads a language's texts from JSON, fills their numbered placeholders, checks a translation
 * against English and makes derived texts: a pseudo language and capitals. Parse builds a table
 * from the two sections; the checks then compare tables through PlaceholdersOf, which shares its
 * scanner with FillPlaceholders, so both agree on what counts as a placeholder. Texts are UTF-8:
 * placeholders are found byte by byte, while PseudoText and UpperText decode to code points, map
 * each one and encode it again with AppendUtf8.
 */
#include "util/StringTable.h"

#include <algorithm>
#include <cstdint>
#include <set>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/JsonText.h"
#include "engine/ui/Font.h"

namespace lightfoot {

namespace {

using json = nlohmann::json;

// Encodes one code point in one to four bytes: the lead byte tells the length and each following
// byte carries six bits. For example 0xE9 gives 0xC3 (0xC0 | 3) and 0xA9 (0x80 | 0x29).
void AppendUtf8(std::string& out, std::uint32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

// A placeholder "{N}" starting at `at`: its number and length, or a length of 0.
struct Placeholder {
  int number = -1;
  size_t length = 0;
};
// `at` must lie inside the text, since it is read unchecked. "{0}" gives number 0 and length 3; a
// brace without a digit after it, or one left unclosed, gives length 0 and so counts as plain
// text.
Placeholder PlaceholderAt(std::string_view text, size_t at) {
  if (text[at] != '{') return {};
  size_t end = at + 1;
  int number = 0;
  while (end < text.size() && end - at <= 2 && text[end] >= '0' && text[end] <= '9') {
    number = number * 10 + (text[end] - '0');
    ++end;
  }
  if (end == at + 1 || end - at > 2 || end >= text.size() || text[end] != '}') return {};
  return {number, end + 1 - at};
}

// An absent section is fine and leaves `texts` alone. Reading stops at the first value that is not
// a string, with the entries before it already stored, so the caller must drop `texts` on failure.
bool ReadSection(const json& document, const char* name, StringTable::Texts& texts,
                 std::string& problem) {
  const auto found = document.find(name);
  if (found == document.end()) return true;
  if (!found->is_object()) {
    problem = fmt::format("\"{0}\" is not an object of texts", name);
    return false;
  }
  for (const auto& [key, value] : found->items()) {
    if (!value.is_string()) {
      problem = fmt::format("\"{0}\" / \"{1}\" is not a text", name, key);
      return false;
    }
    texts[key] = value.get<std::string>();
  }
  return true;
}

// Reports differences both ways: a placeholder the translation lost and one it made up. An empty
// text gets a single fault, without a further one for each placeholder it lacks. The binary
// searches rely on PlaceholdersOf returning its numbers in ascending order.
void CompareTexts(std::string_view section, std::string_view key, std::string_view english,
                  std::string_view translated, std::vector<std::string>& faults) {
  if (translated.empty()) {
    faults.push_back(fmt::format("{0} \"{1}\": the text is empty", section, key));
    return;
  }
  const std::vector<int> wanted = PlaceholdersOf(english);
  const std::vector<int> given = PlaceholdersOf(translated);
  for (int number : wanted) {
    if (!std::binary_search(given.begin(), given.end(), number)) {
      // Doubled braces print as one, so {{{2}}} with number 1 reads {1}.
      faults.push_back(fmt::format("{0} \"{1}\": has no {{{2}}} (English: \"{3}\")", section, key,
                                   number, english));
    }
  }
  for (int number : given) {
    if (!std::binary_search(wanted.begin(), wanted.end(), number)) {
      faults.push_back(fmt::format("{0} \"{1}\": has {{{2}}}, which English has not (\"{3}\")",
                                   section, key, number, english));
    }
  }
}

char32_t Accented(char32_t c) {
  // Only letters of Latin-1 and Latin Extended-A, which every face of the game carries.
  static constexpr char32_t Lower[26] = {U'å', U'b', U'ç', U'ð', U'é', U'f', U'ĝ', U'ĥ', U'í',
                                         U'ĵ', U'ķ', U'ľ', U'm', U'ñ', U'ö', U'p', U'q', U'ŕ',
                                         U'š', U'ť', U'ü', U'v', U'ŵ', U'x', U'ý', U'ž'};
  static constexpr char32_t Upper[26] = {U'Å', U'B', U'Ç', U'Ð', U'É', U'F', U'Ĝ', U'Ĥ', U'Í',
                                         U'Ĵ', U'Ķ', U'Ľ', U'M', U'Ñ', U'Ö', U'P', U'Q', U'Ŕ',
                                         U'Š', U'Ť', U'Ü', U'V', U'Ŵ', U'X', U'Ý', U'Ž'};
  if (c >= U'a' && c <= U'z') return Lower[c - U'a'];
  if (c >= U'A' && c <= U'Z') return Upper[c - U'A'];
  return c;
}

bool IsAsciiLetter(std::uint32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

std::uint32_t UpperOf(std::uint32_t c) {
  if (c >= 'a' && c <= 'z') return c - 0x20;
  // The division sign lies within the next range, which would turn it into 0xD7, the
  // multiplication sign.
  if (c == 0xB5 || c == 0xDF || c == 0xF7) return c;  // micro, sharp s, division sign
  if (c >= 0xE0 && c <= 0xFE) return c - 0x20;
  // The capital lies outside Latin-1; subtracting 0x20 here would give 0xDF, the sharp s.
  if (c == 0xFF) return 0x178;
  if (c == 0x131) return 'I';  // dotless i
  if (c == 0x17F) return 'S';  // long s
  // 0x149 has no single capital; as an odd code point it would otherwise become 0x148, an
  // unrelated letter. The dotless i and the long s are handled above for the same reason.
  if (c >= 0x100 && c <= 0x17F && c != 0x138 && c != 0x149) {
    // Latin Extended-A pairs capital and small; two runs start on an odd code point.
    const bool oddRun = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
    // 0x101 is odd, so it is small and gives 0x100; in an odd run 0x13A is the small one and gives
    // 0x139.
    const bool small = oddRun ? (c % 2 == 0) : (c % 2 == 1);
    return small ? c - 1 : c;
  }
  if (c >= 0x430 && c <= 0x44F) return c - 0x20;  // а to я
  if (c >= 0x450 && c <= 0x45F) return c - 0x50;  // ѐ to џ
  return c;
}

}  // namespace

// On failure `table` keeps its former content and `problem` says why.
bool StringTable::Parse(std::string_view text, StringTable& table, std::string& problem) {
  json document;
  if (!engine::ParseJsonText(text, document, problem)) return false;
  if (!document.is_object()) {
    problem = "not an object with \"captions\" and \"content\"";
    return false;
  }
  // Since ReadSection accepts an absent section, a misspelt name would pass as an empty one
  // without this check.
  for (const auto& [name, value] : document.items()) {
    if (name != "captions" && name != "content") {
      problem = fmt::format("unknown member \"{0}\"", name);
      return false;
    }
  }
  // Filled apart from `table`, so that a fault in the second section cannot leave it half
  // replaced.
  StringTable read;
  if (!ReadSection(document, "captions", read.captions, problem)) return false;
  if (!ReadSection(document, "content", read.content, problem)) return false;
  table = std::move(read);
  return true;
}

// The set sorts the numbers and drops repeats: "{1} of {0}, {1}" gives 0, 1.
std::vector<int> PlaceholdersOf(std::string_view text) {
  std::set<int> found;
  for (size_t i = 0; i < text.size(); ++i) {
    const Placeholder placeholder = PlaceholderAt(text, i);
    if (placeholder.length == 0) continue;
    found.insert(placeholder.number);
    // One less than the length, because the loop's own step adds the last one.
    i += placeholder.length - 1;
  }
  return {found.begin(), found.end()};
}

// A placeholder without an argument stays in the text as written: "{2}" with two arguments remains
// "{2}". Inserted arguments are not scanned again, so braces inside one come out unchanged.
std::string FillPlaceholders(std::string_view text, const std::vector<std::string>& args) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const Placeholder placeholder = PlaceholderAt(text, i);
    if (placeholder.length == 0 || placeholder.number >= static_cast<int>(args.size())) {
      out.push_back(text[i]);
      continue;
    }
    out += args[static_cast<size_t>(placeholder.number)];
    i += placeholder.length - 1;
  }
  return out;
}

// Goes through the translation's entries only; captions it lacks are left to MissingCaptions.
std::vector<std::string> CheckTranslation(const StringTable& english,
                                          const StringTable& translation) {
  std::vector<std::string> faults;
  for (const auto& [key, text] : translation.captions) {
    const auto found = english.captions.find(key);
    if (found == english.captions.end()) {
      faults.push_back(fmt::format("caption \"{0}\": English has no such caption", key));
      continue;
    }
    CompareTexts("caption", key, found->second, text, faults);
  }
  for (const auto& [source, text] : translation.content) {
    // A content entry is keyed by its English text, so the key is also what the translation is
    // compared with.
    CompareTexts("content", source, source, text, faults);
  }
  return faults;
}

// Only the key counts here: a caption present with an empty text is not missing, but
// CheckTranslation reports it.
std::vector<std::string> MissingCaptions(const StringTable& english,
                                         const StringTable& translation) {
  std::vector<std::string> missing;
  for (const auto& [key, text] : english.captions) {
    if (!translation.captions.contains(key)) missing.push_back(key);
  }
  return missing;
}

// Accents each run of ASCII letters and lengthens it by repeating its start; other characters pass
// through and end the run. Braces and digits are not letters, so "Play {0}" becomes "PľåýPľ {0}"
// and can still be filled.
std::string PseudoText(std::string_view english) {
  std::string out;
  std::u32string word;
  const auto flush = [&] {
    // For four letters (8 + 4) / 5 gives 2 more, for one letter 6 / 5 gives 1.
    const size_t extra = (word.size() * 2 + 4) / 5;  // 40 %, rounded up
    for (size_t i = 0; i < word.size() + extra; ++i) AppendUtf8(out, word[i % word.size()]);
    word.clear();
  };
  const std::vector<std::uint32_t> codePoints = engine::Font::Decode(english);
  for (size_t i = 0; i < codePoints.size(); ++i) {
    const std::uint32_t c = codePoints[i];
    if (IsAsciiLetter(c)) {
      word.push_back(Accented(static_cast<char32_t>(c)));
      continue;
    }
    if (!word.empty()) flush();
    AppendUtf8(out, c);
  }
  // A text that ends in a letter has nothing after it to write out its last word.
  if (!word.empty()) flush();
  return out;
}

// Only captions are made; the content section stays empty.
StringTable PseudoLanguage(const StringTable& english) {
  StringTable pseudo;
  for (const auto& [key, text] : english.captions) pseudo.captions[key] = PseudoText(text);
  return pseudo;
}

// Each code point maps to exactly one, so the sharp s stays small instead of becoming two letters.
std::string UpperText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::uint32_t c : engine::Font::Decode(text)) AppendUtf8(out, UpperOf(c));
  return out;
}

}  // namespace lightfoot
