// `cmake --install` into a fresh prefix, and the installed game started from elsewhere.
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "support/GameProcess.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using testsupport::Quote;
using testsupport::ReadFile;
using testsupport::RunProcess;

// Width and height from a PNG file's header chunk; 0 x 0 when it is not a PNG.
std::array<std::uint32_t, 2> PngSize(const std::string& path) {
  const std::string bytes = ReadFile(path);
  // The size check comes first because the later reads reach byte 23: an 8-byte signature, a
  // 4-byte chunk length, "IHDR" at 12, width at 16 and height at 20. The compare at 1 skips the
  // signature's non-ASCII first byte.
  if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0 || bytes.compare(12, 4, "IHDR") != 0)
    return {0, 0};
  auto word = [&](std::size_t at) {
    std::uint32_t value = 0;
    // PNG stores numbers high byte first, so 00 00 01 00 becomes 256. Without the unsigned cast, a
    // byte of 0x80 or more could sign-extend and overwrite the higher bits.
    for (std::size_t i = 0; i < 4; ++i)
      value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
  };
  return {word(16), word(20)};
}

TEST(Install, TheInstalledGameStartsFromAnotherFolderAndFindsItsContent) {
  testsupport::TempDir prefix;
  const auto install = RunProcess(
      LF_CMAKE_COMMAND, "--install " + Quote(LF_BUILD_DIR) + " --prefix " + Quote(prefix.Path()));
  // Stops the test here on failure, since everything below reads the installed tree.
  ASSERT_EQ(install.exitCode, 0) << install.out << install.err;

  // Resolves symlinks in the temporary path, because the content path built from it is compared as
  // text with the one the game logs.
  const fs::path root = fs::canonical(prefix.Path());
  const fs::path content = root / "share/lightfoot/data";
  EXPECT_TRUE(fs::is_regular_file(content / "config.json"));
  EXPECT_TRUE(fs::is_directory(content / "templates"));
  EXPECT_FALSE(fs::exists(content / "levels"));  // the authoring tables stay in the source tree
  const std::string entry = ReadFile((root / "share/applications/lightfoot.desktop").string());
  // The newlines on both sides make this match a whole line, so extra categories would fail it.
  EXPECT_NE(entry.find("\nCategories=Game;ArcadeGame;\n"), std::string::npos) << entry;
  EXPECT_NE(entry.find("\nExec=lightfoot\n"), std::string::npos) << entry;
  const auto size = PngSize((root / "share/icons/hicolor/256x256/apps/lightfoot.png").string());
  EXPECT_EQ(size[0], 256u);
  EXPECT_EQ(size[1], 256u);
  EXPECT_TRUE(fs::is_regular_file(root / "bin/lightfoot-tool"));
  const std::string metainfo =
      ReadFile((root / "share/metainfo/org.lightfoot.game.metainfo.xml").string());
  EXPECT_NE(metainfo.find("<launchable type=\"desktop-id\">lightfoot.desktop</launchable>"),
            std::string::npos)
      << metainfo;
  // The version macro must be a string literal to join its neighbours, and the closing quote keeps
  // 1.2 from matching 1.2.1.
  EXPECT_NE(metainfo.find("<release version=\"" LF_PROJECT_VERSION "\""), std::string::npos)
      << metainfo;

  // From a folder with no data/ in it, with a data folder of its own.
  testsupport::TempDir elsewhere;
  testsupport::TempDir data;
  const auto run = RunProcess((root / "bin/lightfoot").string(),
                              "--headless --frames 400 --seed 1 --data-dir " + Quote(data.Path()),
                              elsewhere.Path().string());
  EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
  const std::string log = ReadFile(data / "lightfoot.log");
  // The trailing newline rejects a logged path that merely begins with the expected folder.
  EXPECT_NE(log.find("Content folder: " + content.string() + "\n"), std::string::npos) << log;
  EXPECT_NE(log.find("Game state: Start"), std::string::npos) << log;
}

}  // namespace
