#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "engine/ClassEvent.h"

#include "util/StringTable.h"

namespace lightfoot {

// The captions the player reads, in the language in use. Every caption is looked up by its key
// (`Strings::Get("start.tap_to_play")`); texts that come from the content (tutorial hints,
// praise, location names) through OfContent. English is built into the game from
// data/strings/en.json, so a caption is never missing: a language that lacks one, or whose text
// for it has other placeholders than English's, shows it in English. Main thread only.
//
// The language is the stored setting "language" when the player chose one, else the system's
// (LANG on a desktop, navigator.language in a browser), else English.
class Strings {
 public:
  struct Language {
    std::string_view code;  // the table's file name: data/strings/<code>.json
    std::string_view name;  // in the language itself, as the settings list it
  };
  // The languages the game is written in, English first.
  static constexpr std::array<Language, 6> Languages{{{"en", "English"},
                                                      {"es", "Español"},
                                                      {"de", "Deutsch"},
                                                      {"fr", "Français"},
                                                      {"pt-BR", "Português (Brasil)"},
                                                      {"ru", "Русский"}}};
  static constexpr std::string_view English = "en";
  // Made from English by PseudoLanguage, for tests and for trying layouts; never offered.
  static constexpr std::string_view Pseudo = "pseudo";
  static constexpr const char* SettingKey = "language";
  // Whether `code` is one of Languages.
  static bool HasLanguage(std::string_view code);

  // The game's language for a locale ("de_DE.UTF-8", "pt-BR", "ru"), by its language part (any
  // Portuguese reads Brazilian Portuguese); empty for a locale the game is not written in ("C",
  // "ja_JP").
  static std::string LanguageOfLocale(std::string_view locale);
  // The language to use: `stored` when it names a language of the game (or the pseudo-language),
  // else the locale's, else English.
  static std::string Choose(std::string_view stored, std::string_view locale);
  // The desktop's locale for messages: LC_ALL, LC_MESSAGES or LANG, the first one set.
  static std::string SystemLocale();

  // Switches to `code`, reading `<contentFolder>/strings/<code>.json`, and raises OnChanged. A
  // code the game has no language for, or a table that is missing or cannot be read, leaves
  // English in use; that, and captions the table lacks or has with other placeholders (which
  // show in English), are told in one warning.
  static void Use(std::string_view code, const std::string& contentFolder);
  // Switches to a table in hand (checked as a file's would be).
  static void Use(std::string_view code, const StringTable& table);
  // The language in use.
  static const std::string& LanguageInUse();

  // The caption of `key` in the language in use; the key itself (with a warning, once) when
  // English has no such caption either, so a caption is never empty.
  static const std::string& Get(std::string_view key);
  // The caption with its placeholders filled: "{0}" by the first argument, and so on.
  static std::string FormatWith(std::string_view key, const std::vector<std::string>& args);
  template <typename... Args>
  static std::string Format(std::string_view key, const Args&... args) {
    return FormatWith(key, {fmt::format("{}", args)...});
  }
  // A text of the content in the language in use (its English where the language has none).
  static const std::string& OfContent(const std::string& english);

  // English as the game carries it.
  static const StringTable& EnglishTable();

  // Raised after every Use, when the captions may have changed.
  static inline engine::ClassEvent<> OnChanged;
};

// The built-in English table's JSON text (data/strings/en.json, compiled in).
std::string_view EnglishStringsText();

}  // namespace lightfoot
