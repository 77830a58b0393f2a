#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace lightfoot {

// One language's texts, as `data/strings/<code>.json` holds them:
//
//   {"captions": {"start.mission": "MISSION {0}", ...},
//    "content": {"Swipe up to jump": "Salta hacia arriba", ...}}
//
// `captions` are the game's own captions by key; `content` translates texts the content writes
// (tutorial hints, praise, location names), keyed by their English text, which is what shows
// where a language has no entry. A text may hold the placeholders "{0}" to "{9}", which
// FillPlaceholders replaces; every other brace is a brace.
struct StringTable {
  using Texts = std::map<std::string, std::string, std::less<>>;
  Texts captions;
  Texts content;

  // Reads a table's JSON text. Returns false and says why in `problem` when it is not such an
  // object: not JSON, not an object, a section that is not an object, a value that is not a
  // text, a member other than the two sections. `table` is left as it was then.
  static bool Parse(std::string_view json, StringTable& table, std::string& problem);
};

// The placeholder numbers `text` holds, ascending and each once ("{1} of {0}" gives 0, 1).
std::vector<int> PlaceholdersOf(std::string_view text);

// `text` with each "{N}" replaced by args[N]; a placeholder without an argument stays as it is.
std::string FillPlaceholders(std::string_view text, const std::vector<std::string>& args);

// Why `translation` cannot stand beside `english`, one line per fault, in key order: an empty
// text, a caption key English does not have, a text without a placeholder its English text has
// or with one it has not. None for a sound table. (A caption the translation lacks is no fault:
// it shows in English; MissingCaptions lists them.)
std::vector<std::string> CheckTranslation(const StringTable& english,
                                          const StringTable& translation);

// The caption keys English has and `translation` lacks, in key order.
std::vector<std::string> MissingCaptions(const StringTable& english,
                                         const StringTable& translation);

// `english` as the pseudo-language of the tests: every letter accented ("SETTINGS" reads
// "ŠÉŤŤÍÑĜŠ") and every word 40 % longer, so a layout shows at once where a caption is cut or
// was never translated. Placeholders, digits, punctuation, icons and line breaks stay as they
// are. Content texts are not in it: they show their English.
StringTable PseudoLanguage(const StringTable& english);
std::string PseudoText(std::string_view english);

// `text` in capitals, for the letters of the game's languages (Latin with its accents and
// Cyrillic); every other character as it is. "ß" stays "ß".
std::string UpperText(std::string_view text);

}  // namespace lightfoot
