#pragma once

#include <string>
#include <vector>

#include "content/Configuration.h"

namespace lightfoot::tool {

// What check-content finds in a content folder's string tables (strings/<code>.json).
struct StringsReport {
  int languages = 0;                // tables read, English included; 0 without strings/
  std::vector<std::string> faults;  // each refuses the content
  std::vector<std::string> notes;   // what shows in English, or is never shown
};

// Every table must read as a table, name a language of the game and hold no text that English
// would not stand beside (an empty text, a caption English lacks, a placeholder missing or
// added: util/StringTable.h). English is the folder's en.json, or the game's own without one.
// Captions a table lacks, content texts it lacks and content texts `config` never shows are
// notes: they show in English, or not at all.
StringsReport CheckStringTables(const std::string& folder, const Configuration& config);

// The texts of `config` a player reads and a table may translate: the praise messages, the
// tutorial hints and the location names as the screens show them.
std::vector<std::string> ContentTexts(const Configuration& config);

}  // namespace lightfoot::tool
