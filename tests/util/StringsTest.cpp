/*
 * Checks how translated text is parsed, verified, filled, capitalised and chosen. The StringTable
 * and first Strings tests call functions that take their input as arguments, so they need no
 * fixture. The StringsTest cases go through the whole path instead: a JSON table is written to a
 * scratch folder, Strings::Use loads it, and the captions are read back through Strings. The
 * language in use is state shared by the whole process, so the fixture resets it after each of its
 * tests, and a log capture has to exist before the call whose warnings it counts.
 */
#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Log.h"
#include "engine/Subscription.h"
#include "engine/ui/Font.h"

#include "support/TempDir.h"
#include "util/StringTable.h"
#include "util/Strings.h"

namespace lightfoot {
namespace {

using engine::LogLevel;

// Puts English back, whatever a test switched to.
class StringsTest : public testing::Test {
 protected:
  // The body of a destructor runs before the members are destroyed, so the scratch folder still
  // exists during this switch.
  ~StringsTest() override { Strings::Use(Strings::English, ""); }

  // Writes strings/<code>.json of the scratch content folder.
  void WriteTable(const std::string& code, const std::string& text) {
    // The stream below does not create folders. Calling this again for an existing folder is no
    // error, so one test can write several tables.
    std::filesystem::create_directories(content_.Path() / "strings");
    // The temporary stream closes at the end of this statement, so the text is on disk before a
    // following Strings::Use reads it.
    std::ofstream(content_.Path() / "strings" / (code + ".json")) << text;
  }
  std::string Folder() const { return content_.Path().string(); }

 private:
  // GoogleTest builds a new fixture object for each test, so tables written by one test are not
  // seen by another.
  testsupport::TempDir content_;
};

TEST(StringTable, ReadsOnlyTablesOfTexts) {
  StringTable table;
  std::string problem;
  // An assertion rather than an expectation, because at() below throws when the parse has filled
  // nothing in.
  ASSERT_TRUE(StringTable::Parse(R"({"captions": {"a": "A {0}"}, "content": {"Nice!": "Bien"}})",
                                 table, problem))
      << problem;
  EXPECT_EQ(table.captions.at("a"), "A {0}");
  EXPECT_EQ(table.content.at("Nice!"), "Bien");

  struct Case {
    const char* text;
    const char* problem;
  };
  // Each expected problem is only a part of the message. The last text lacks its outer closing
  // brace, so it fails as JSON before its members matter.
  const Case cases[] = {
      {R"([1, 2])", "not an object with \"captions\" and \"content\""},
      {R"({"captions": ["a"]})", "\"captions\" is not an object of texts"},
      {R"({"captions": {"a": null}})", "\"captions\" / \"a\" is not a text"},
      {R"({"caption": {}})", "unknown member \"caption\""},
      {R"({"captions": {"a": "A"})", "not valid JSON"},
  };
  for (const Case& c : cases) {
    // Every case starts from a filled copy: with an empty table, a parse that cleared its target
    // before failing would go unnoticed.
    StringTable kept = table;
    EXPECT_FALSE(StringTable::Parse(c.text, kept, problem)) << c.text;
    EXPECT_NE(problem.find(c.problem), std::string::npos) << c.text << ": " << problem;
    EXPECT_EQ(kept.captions, table.captions) << "a refused text changes nothing";
  }
}

TEST(StringTable, FillsNumberedPlaceholdersAndLeavesOtherBraces) {
  struct Case {
    const char* text;
    std::vector<int> placeholders;
    const char* filled;  // with "7" and "9"
  };
  // Placeholders are reported in ascending order and once each, whatever their place in the text:
  // "{1}/{0}" gives 0, 1 and "{0} of {0}" gives a single 0. Only digits alone between braces
  // count, so "{0:02}" is plain text.
  const Case cases[] = {
      {"+{0}", {0}, "+7"},
      {"{1}/{0}", {0, 1}, "9/7"},
      {"{0} of {0}", {0}, "7 of 7"},
      {"LVL {0}", {0}, "LVL 7"},
      {"{2} stays", {2}, "{2} stays"},  // no third argument
      {"{} {x} {0:02} {", {}, "{} {x} {0:02} {"},
      {"no numbers", {}, "no numbers"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PlaceholdersOf(c.text), c.placeholders) << c.text;
    EXPECT_EQ(FillPlaceholders(c.text, {"7", "9"}), c.filled) << c.text;
  }
}

TEST(StringTable, TranslationsKeepEnglishPlaceholders) {
  StringTable english;
  english.captions = {{"mission", "MISSION {0}"}, {"count", "{0}/{1}"}, {"play", "PLAY"}};
  StringTable good;
  good.captions = {{"mission", "MISIÓN {0}"}, {"count", "{1} de {0}"}};
  good.content = {{"Nice!", "¡Bien!"}};
  // A translation may reorder placeholders, as "{1} de {0}" does. The absent "play" is no error
  // here, since gaps are listed separately by MissingCaptions.
  EXPECT_TRUE(CheckTranslation(english, good).empty());
  EXPECT_EQ(MissingCaptions(english, good), std::vector<std::string>{"play"});

  StringTable bad;
  bad.captions = {{"mission", "MISIÓN"}, {"count", "{0}/{1}/{2}"}, {"pley", "JUGAR"}, {"play", ""}};
  bad.content = {{"Nice!", "¡Bien {0}!"}};
  // Problems come sorted by key, captions before content, not in the order written above. A
  // content key is itself the English text, so the placeholders of "Nice!" are the ones its
  // translation must match.
  EXPECT_EQ(CheckTranslation(english, bad),
            (std::vector<std::string>{
                "caption \"count\": has {2}, which English has not (\"{0}/{1}\")",
                "caption \"mission\": has no {0} (English: \"MISSION {0}\")",
                "caption \"play\": the text is empty",
                "caption \"pley\": English has no such caption",
                "content \"Nice!\": has {0}, which English has not (\"Nice!\")",
            }));
}

TEST(StringTable, PseudoLanguageIsAccentedAndFortyPercentLonger) {
  // Each word gets its first letters again at its end, 40 % of its length rounded up: TAP has 3
  // letters, 1.2 becomes 2, so TA is repeated. Rounding up per word keeps the whole text above the
  // limit.
  EXPECT_EQ(PseudoText("TAP TO PLAY"), "ŤÅPŤÅ ŤÖŤ PĽÅÝPĽ");
  EXPECT_EQ(PseudoText("MISSION {0}"), "MÍŠŠÍÖÑMÍŠ {0}");
  EXPECT_EQ(PseudoText("BONUS\nGAME"), "BÖÑÜŠBÖ\nĜÅMÉĜÅ");
  EXPECT_EQ(PseudoText("+{0} \uF178"), "+{0} \uF178");

  // Every caption of the game: longer by 40 % at least, its placeholders kept, no letter of
  // English left, so a caption that skips the table shows at once.
  const StringTable pseudo = PseudoLanguage(Strings::EnglishTable());
  ASSERT_EQ(pseudo.captions.size(), Strings::EnglishTable().captions.size());
  EXPECT_TRUE(CheckTranslation(Strings::EnglishTable(), pseudo).empty());
  for (const auto& [key, english] : Strings::EnglishTable().captions) {
    const std::string& text = pseudo.captions.at(key);
    size_t letters = 0;
    for (char c : english) letters += std::isalpha(static_cast<unsigned char>(c)) ? 1 : 0;
    // Decoded lengths are compared, not bytes, because an accented letter takes two bytes in UTF-8
    // and would pass for added length. "TAP TO PLAY" has 9 letters and grows by 5, and 50 is at
    // least 36.
    const size_t added = engine::Font::Decode(text).size() - engine::Font::Decode(english).size();
    EXPECT_GE(added * 10, letters * 4) << key;
    EXPECT_EQ(PlaceholdersOf(text), PlaceholdersOf(english)) << key;
    EXPECT_EQ(text.find_first_of("aeiouAEIOU"), std::string::npos) << key << ": " << text;
  }
}

TEST(StringTable, CapitalisesTheLettersOfEveryLanguage) {
  EXPECT_EQ(UpperText("¡estilo agente!"), "¡ESTILO AGENTE!");
  EXPECT_EQ(UpperText("digne d'un agent, à l'été"), "DIGNE D'UN AGENT, À L'ÉTÉ");
  // The capital of ß would be two letters, so it stays as it is.
  EXPECT_EQ(UpperText("schön, groß"), "SCHÖN, GROß");
  EXPECT_EQ(UpperText("ótimo, ação"), "ÓTIMO, AÇÃO");
  // Most Cyrillic small letters lie 32 code points above their capitals, but ё lies 80 above Ё, so
  // one fixed offset is not enough.
  EXPECT_EQ(UpperText("идеально, ёлка"), "ИДЕАЛЬНО, ЁЛКА");
  EXPECT_EQ(UpperText("łódź ÿ"), "ŁÓDŹ Ÿ");
  EXPECT_EQ(UpperText("{0} \uF178 1500"), "{0} \uF178 1500");
}

TEST(Strings, ChoosesTheStoredLanguageThenTheSystemsThenEnglish) {
  struct Case {
    const char* stored;
    const char* locale;
    const char* chosen;
  };
  // Only the language part of a locale decides, whether "_", "-", "." or "@" follows it.
  const Case cases[] = {
      {"de", "ru_RU.UTF-8", "de"},  // the player's choice comes first
      {"", "ru_RU.UTF-8", "ru"},
      {"", "pt_PT.UTF-8", "pt-BR"},  // every Portuguese reads the Brazilian table
      {"", "pt-BR", "pt-BR"},        // a browser's form
      {"", "es-MX", "es"},
      {"", "fr_CA@euro", "fr"},
      {"", "de", "de"},
      {"", "C", "en"},
      {"", "POSIX", "en"},
      {"", "ja_JP.UTF-8", "en"},
      {"", "", "en"},
      {"klingon", "fr_FR", "fr"},  // a stored code the game does not know is no choice
      {"pseudo", "fr_FR", "pseudo"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Strings::Choose(c.stored, c.locale), c.chosen) << c.stored << " / " << c.locale;
  }
}

TEST_F(StringsTest, CaptionsComeFromTheTableAndEnglishFillsItsGaps) {
  WriteTable("de", R"({"captions": {"start.mission": "EINSATZ {0}", "skins.earn": "{0} {1}",
                                    "start.tap_to_play": "TIPPEN"},
                       "content": {"Nice!": "Schön!"}})");
  engine::LogCapture log;
  int changes = 0;
  engine::Subscription counting;  // gone before `changes` is
  counting.Subscribe(Strings::OnChanged, [&changes] { ++changes; });
  // The count is read right after this call, so subscribers must be told before Use returns, and
  // once for the whole switch.
  Strings::Use("de", Folder());
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(Strings::LanguageInUse(), "de");
  EXPECT_EQ(Strings::Format("start.mission", 12), "EINSATZ 12");
  EXPECT_EQ(Strings::Get("start.tap_to_play"), "TIPPEN");
  EXPECT_EQ(Strings::OfContent("Nice!"), "Schön!");
  // Content is looked up by its English text, so a missing entry can simply return its key.
  EXPECT_EQ(Strings::OfContent("Great!"), "Great!");
  // Not in the table, or with a placeholder English lacks: English.
  EXPECT_EQ(Strings::Get("pause.title"), "PAUSED");
  // The table's "{0} {1}" is refused for its extra placeholder. Used with one argument, it would
  // have shown "50 {1}".
  EXPECT_EQ(Strings::Format("skins.earn", 50), "Earn 50");
  // All of it told in one warning.
  ASSERT_EQ(log.Count(LogLevel::Warning), 1);
  EXPECT_TRUE(log.ContainsSubstring("Language de: "));
  EXPECT_TRUE(log.ContainsSubstring("caption \"skins.earn\": has {1}"));

  Strings::Use(Strings::English, Folder());
  EXPECT_EQ(Strings::Format("start.mission", 12), "MISSION 12");
  EXPECT_EQ(Strings::OfContent("Nice!"), "Nice!");
}

TEST_F(StringsTest, AMissingOrBrokenTableLeavesEnglishWithOneWarning) {
  WriteTable("fr", R"({"captions": {"start.mission": "MISSION {0}",)");
  WriteTable("es", R"({"captions": {"start.mission": 7}})");
  struct Case {
    const char* code;
    const char* why;
  };
  const Case cases[] = {
      {"ru", "ru.json does not exist"},
      {"fr", "fr.json: not valid JSON"},
      {"es", "es.json: \"captions\" / \"start.mission\" is not a text"},
      {"it", "the game has no such language"},
  };
  for (const Case& c : cases) {
    Strings::Use("de", Folder());  // some language in use before
    // Created after the switch above, so the count covers only the call under test.
    engine::LogCapture log;
    Strings::Use(c.code, Folder());
    EXPECT_EQ(Strings::LanguageInUse(), "en") << c.code;
    EXPECT_EQ(Strings::Format("start.mission", 3), "MISSION 3") << c.code;
    EXPECT_EQ(log.Count(LogLevel::Warning), 1) << c.code;
    EXPECT_TRUE(log.ContainsSubstring(c.why)) << c.code;
    EXPECT_TRUE(log.ContainsSubstring("the captions are shown in English")) << c.code;
  }
}

TEST_F(StringsTest, AKeyEnglishLacksShowsItselfNeverAnEmptyCaption) {
  engine::LogCapture log;
  EXPECT_EQ(Strings::Get("no.such.caption"), "no.such.caption");
  EXPECT_EQ(Strings::Get("no.such.caption"), "no.such.caption");
  // Two lookups give one message, so a caption read repeatedly does not flood the log.
  EXPECT_EQ(log.Count("No caption \"no.such.caption\" in English"), 1);
}

TEST_F(StringsTest, ThePseudoLanguageNeedsNoFile) {
  engine::LogCapture log;
  Strings::Use(Strings::Pseudo, Folder());
  EXPECT_EQ(Strings::LanguageInUse(), "pseudo");
  // The number goes in after the accents: MISSION gains its first three letters, and {0} is left
  // for Format to fill.
  EXPECT_EQ(Strings::Format("start.mission", 4), "MÍŠŠÍÖÑMÍŠ 4");
  EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

}  // namespace
}  // namespace lightfoot
