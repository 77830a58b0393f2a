/*
 * Keeps one table of captions in use for the whole program and answers lookups from it. Choose
 * settles on a language code, Use turns the code into a table, Merged lays that table over
 * English, and Install swaps it in and then tells the listeners. Because the merged table starts
 * as a full copy of English, lookups need no second search in English. The state is shared without
 * a lock, so calls belong on one thread.
 */
#include "util/Strings.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <set>

#include "engine/AtomicFile.h"
#include "engine/Log.h"

namespace lightfoot {

namespace {

// A table file is a few kilobytes; anything far larger is not one.
constexpr std::uintmax_t MaxTableBytes = 1024 * 1024;

// Parsed on the first call and kept for the program's life, so a parse failure is logged once.
const StringTable& BuiltInEnglish() {
  static const StringTable english = [] {
    StringTable table;
    std::string problem;
    if (!StringTable::Parse(EnglishStringsText(), table, problem)) {
      engine::Log::Error("The built-in English captions cannot be read: {0}", problem);
    }
    return table;
  }();
  return english;
}

// The captions in use: English with the language's own texts laid over it.
struct InUse {
  std::string language{Strings::English};
  // Starts as English, so lookups made before the first Use already find captions.
  StringTable table = BuiltInEnglish();
};
InUse& Current() {
  static InUse current;
  return current;
}

// `translation` over English, leaving out what CheckTranslation refuses; `refused` counts what
// was left out and what the translation lacks.
StringTable Merged(const StringTable& translation, std::vector<std::string>& refused) {
  const StringTable& english = BuiltInEnglish();
  StringTable merged = english;
  std::set<std::string> faulty;
  for (const std::string& fault : CheckTranslation(english, translation)) {
    const auto open = fault.find('"');
    const auto close = fault.find('"', open + 1);
    if (open != std::string::npos && close != std::string::npos) {
      // Takes the quotes off the name so it matches the lookups below: a fault starting `caption
      // "start.mission"` becomes `caption start.mission`.
      faulty.insert(fault.substr(0, open) + fault.substr(open + 1, close - open - 1));
    }
    refused.push_back(fault);
  }
  for (const auto& [key, text] : translation.captions) {
    if (!faulty.contains("caption " + key) && english.captions.contains(key)) {
      merged.captions[key] = text;
    }
  }
  for (const auto& [source, text] : translation.content) {
    // Unlike captions, a content text needs no entry in the English table, since its key is the
    // English text itself.
    if (!faulty.contains("content " + source)) merged.content[source] = text;
  }
  return merged;
}

void Install(std::string language, StringTable table) {
  engine::Log::Info("Captions in {0}", language);
  // The swap comes before the event, so listeners that call Get read the new language. It also
  // replaces the strings that Get and OfContent returned references to; don't hold those across a
  // Use.
  Current() = InUse{std::move(language), std::move(table)};
  Strings::OnChanged.Invoke();
}

}  // namespace

bool Strings::HasLanguage(std::string_view code) {
  return std::any_of(Languages.begin(), Languages.end(),
                     [code](const Language& language) { return language.code == code; });
}

// Lowercases up to the first separator: "de_DE.UTF-8" gives "de", while "C" gives "c", which is no
// language here, so the result is empty.
std::string Strings::LanguageOfLocale(std::string_view locale) {
  std::string language;
  for (char c : locale) {
    if (c == '_' || c == '-' || c == '.' || c == '@') break;
    language.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  }
  // The cut at the separator leaves only "pt", even from "pt-BR", and the list has no plain "pt",
  // so it is mapped before the lookup.
  if (language == "pt") return "pt-BR";
  return HasLanguage(language) ? language : std::string();
}

std::string Strings::Choose(std::string_view stored, std::string_view locale) {
  if (HasLanguage(stored) || stored == Pseudo) return std::string(stored);
  std::string fromLocale = LanguageOfLocale(locale);
  return fromLocale.empty() ? std::string(English) : fromLocale;
}

std::string Strings::SystemLocale() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    // A variable that is set but empty counts as unset, and the next one is tried.
    if (value && *value) return value;
  }
  return "";
}

void Strings::Use(std::string_view code, const std::string& contentFolder) {
  if (code == English) {
    Install(std::string(English), BuiltInEnglish());
    return;
  }
  if (code == Pseudo) {
    Install(std::string(Pseudo), PseudoLanguage(BuiltInEnglish()));
    return;
  }
  std::string problem;
  StringTable table;
  const std::filesystem::path path =
      std::filesystem::path(contentFolder) / "strings" / (std::string(code) + ".json");
  if (!HasLanguage(code)) {
    problem = "the game has no such language";
  } else {
    std::string text, error;
    if (engine::ReadFile(path.string(), &text, &error, MaxTableBytes) != engine::ReadStatus::Ok) {
      problem = fmt::format("{0} {1}", path.string(), error);
    } else if (!StringTable::Parse(text, table, problem)) {
      problem = fmt::format("{0}: {1}", path.string(), problem);
    }
  }
  // `problem` doubles as the failure flag: an unknown code, a failed read and a failed parse each
  // fill it, and all end in English.
  if (!problem.empty()) {
    engine::Log::Warning("Language {0}: {1}; the captions are shown in English", code, problem);
    Install(std::string(English), BuiltInEnglish());
    return;
  }
  Use(code, table);
}

void Strings::Use(std::string_view code, const StringTable& table) {
  std::vector<std::string> refused;
  StringTable merged = Merged(table, refused);
  const std::vector<std::string> missing = MissingCaptions(BuiltInEnglish(), table);
  if (!refused.empty() || !missing.empty()) {
    std::string why;
    for (const std::string& fault : refused) why += (why.empty() ? "" : "; ") + fault;
    if (!missing.empty()) {
      std::string keys;
      for (const std::string& key : missing) keys += (keys.empty() ? "" : ", ") + key;
      // Faults are joined by "; " and the missing keys follow as one last entry, as in "fault;
      // missing: a, b".
      why += fmt::format("{0}missing: {1}", why.empty() ? "" : "; ", keys);
    }
    engine::Log::Warning("Language {0}: {1} captions shown in English ({2})", code,
                         refused.size() + missing.size(), why);
  }
  Install(std::string(code), std::move(merged));
}

const std::string& Strings::LanguageInUse() { return Current().language; }

const std::string& Strings::Get(std::string_view key) {
  const StringTable& table = Current().table;
  if (const auto found = table.captions.find(key); found != table.captions.end()) {
    return found->second;
  }
  // A key the game asks for but English lacks is a fault of the build: told once, and the key
  // stands in so nothing shows empty.
  static std::set<std::string, std::less<>> unknown;
  // A set's elements stay in place as others are added, so the returned reference remains valid,
  // even after a language switch.
  auto [at, added] = unknown.emplace(key);
  if (added) engine::Log::Warning("No caption \"{0}\" in English", key);
  return *at;
}

std::string Strings::FormatWith(std::string_view key, const std::vector<std::string>& args) {
  return FillPlaceholders(Get(key), args);
}

// Without a translation this returns the argument itself, so the caller's string must outlive the
// use of the result.
const std::string& Strings::OfContent(const std::string& english) {
  const StringTable& table = Current().table;
  const auto found = table.content.find(english);
  return found == table.content.end() ? english : found->second;
}

const StringTable& Strings::EnglishTable() { return BuiltInEnglish(); }

}  // namespace lightfoot
