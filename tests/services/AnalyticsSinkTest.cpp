/*
 * Writes events, revenue records and log lines to files in a temporary folder, then reads the
 * files back and checks their lines. Each file sink is destroyed or removed before its output is
 * read, so the content is complete by then. The rotation tests share RotatedFiles, which lists the
 * current file and its numbered predecessors.
 */
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/Log.h"

#include "services/AnalyticsSink.h"
#include "support/TempDir.h"

namespace {

using lightfoot::AnalyticsSink;
using testsupport::TempDir;

// Splits the file at its line ends. A file that cannot be opened gives an empty list instead of an
// error.
std::vector<std::string> ReadLines(const std::string& path) {
  std::vector<std::string> lines;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(AnalyticsSinkTest, LinesFromSeveralThreadsStayWholeAndInvalidTextIsReplaced) {
  TempDir dir;
  const std::string path = dir / "analytics.jsonl";
  {
    // Lives only in this block, so the sink is gone before the file is read below.
    AnalyticsSink sink(path);
    std::vector<std::thread> writers;
    for (int t = 0; t < 4; ++t) {
      writers.emplace_back([&sink, t] {
        for (int i = 0; i < 200; ++i) {
          // The padding of 300 characters makes the lines long, so that writes mixed together by
          // the four threads would show up as broken JSON.
          sink.LogEvent("obstacle_success",
                        {{"writer", std::to_string(t)}, {"padding", std::string(300, 'p')}});
        }
      });
    }
    // Joined first, so the event with invalid text is certainly the last line of the file.
    for (auto& writer : writers) writer.join();
    // The byte FF cannot occur in UTF-8, and C3 starts a two-byte character that the bracket does
    // not complete.
    sink.LogEvent("bad\xFFname", {{"skin", std::string("\xC3(")}});
  }
  const auto lines = ReadLines(path);
  // Four writers with 200 events each make 800 lines, and the event with invalid text is one more.
  ASSERT_EQ(lines.size(), 801u);
  for (const auto& line : lines) {
    // With exceptions turned off, a broken line gives a discarded value that can be reported
    // together with its text.
    const auto parsed = nlohmann::json::parse(line, nullptr, false);
    ASSERT_FALSE(parsed.is_discarded()) << line;
    EXPECT_TRUE(parsed.contains("time"));
  }
  const auto last = nlohmann::json::parse(lines.back());
  EXPECT_EQ(last["name"], "bad\xEF\xBF\xBDname") << "replaced with U+FFFD, not dropped";
}

TEST(AnalyticsSinkTest, AFileThatCannotBeOpenedDropsEventsWithOneWarning) {
  TempDir dir;
  // Created before the sink, so a warning given while the sink is being constructed is counted
  // too.
  engine::LogCapture log;
  AnalyticsSink sink(dir / "missing-folder/analytics.jsonl");
  sink.LogEvent("start_app");
  sink.LogEvent("level_start", {{"level", std::string("1")}});
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
}

TEST(AnalyticsSinkTest, RevenueRecordsCarryThePriceAsANumberAndAnEmptyReceipt) {
  TempDir dir;
  const std::string path = dir / "second.jsonl";
  // The temporary sink is destroyed at the end of this statement, before the file is read.
  AnalyticsSink(path).LogRevenue(0.0012, "USD", "unit-7");
  const auto lines = ReadLines(path);
  ASSERT_EQ(lines.size(), 1u);
  // The ordered variant keeps the fields as they stand in the file, so the comparison below also
  // fixes their order. The plain type would sort them by name.
  const auto revenue = nlohmann::ordered_json::parse(lines[0])["revenue"];
  EXPECT_EQ(revenue.dump(), R"({"price":0.0012,"currency":"USD","productId":"unit-7",)"
                            R"("receipt":{"data":"","signature":"","transactionId":""}})");
}

}  // namespace

namespace {

// Files written by a sink or a log sink rotated at `maxBytes`: the current file and `.1`...
std::vector<std::string> RotatedFiles(const TempDir& dir, const std::string& name) {
  std::vector<std::string> found;
  // Goes up to .4, one more than the largest number kept in these tests, so a file that should
  // have been deleted is noticed.
  for (const char* suffix : {"", ".1", ".2", ".3", ".4"}) {
    if (std::filesystem::exists(dir / (name + suffix))) found.push_back(name + suffix);
  }
  return found;
}

TEST(AnalyticsSinkTest, TheFileRotatesAtItsSizeLimitKeepingTheNewestEventsWhole) {
  TempDir dir;
  const std::string path = dir / "analytics.jsonl";
  {
    // At most 1000 bytes per file and two older files beside the current one, so the earliest
    // events are lost.
    AnalyticsSink sink(path, 1000, 2);
    for (int i = 0; i < 100; ++i) sink.LogEvent("event_" + std::to_string(i));
  }
  EXPECT_EQ(
      RotatedFiles(dir, "analytics.jsonl"),
      (std::vector<std::string>{"analytics.jsonl", "analytics.jsonl.1", "analytics.jsonl.2"}));
  for (const std::string& name : RotatedFiles(dir, "analytics.jsonl")) {
    EXPECT_LE(std::filesystem::file_size(dir / name), 1000u) << name;
    for (const std::string& line : ReadLines(dir / name)) {
      EXPECT_FALSE(nlohmann::json::parse(line, nullptr, false).is_discarded()) << line;
    }
  }
  const auto newest = ReadLines(path);
  ASSERT_FALSE(newest.empty());
  EXPECT_EQ(nlohmann::json::parse(newest.back())["name"], "event_99");
  // The rotated file ends with the event just before the current file's first.
  const auto older = ReadLines(dir / "analytics.jsonl.1");
  ASSERT_FALSE(older.empty());
  const auto number = [](const std::string& line) {
    // Cuts off the six characters of "event_", so "event_42" gives 42.
    return std::stoi(nlohmann::json::parse(line)["name"].get<std::string>().substr(6));
  };
  // Consecutive numbers across the two files show that no event was lost or written twice at the
  // rotation.
  EXPECT_EQ(number(older.back()) + 1, number(newest.front()));
}

TEST(LogFileSinkTest, TheLogRotatesAtItsSizeLimit) {
  TempDir dir;
  const std::string path = dir / "lightfoot.log";
  // At most 500 bytes per file and three older ones. The last hundred lines take 23 bytes each
  // with their line end, 2300 in all, which is more than the four files can hold, so all of them
  // exist at the end.
  const auto id = engine::Log::AddSink(engine::Log::FileSink(path, 500, 3));
  for (int i = 0; i < 200; ++i) engine::Log::Info("line number {0}", i);
  engine::Log::RemoveSink(id);
  EXPECT_EQ(RotatedFiles(dir, "lightfoot.log"),
            (std::vector<std::string>{"lightfoot.log", "lightfoot.log.1", "lightfoot.log.2",
                                      "lightfoot.log.3"}));
  for (const std::string& name : RotatedFiles(dir, "lightfoot.log")) {
    EXPECT_LE(std::filesystem::file_size(dir / name), 500u) << name;
  }
  EXPECT_EQ(ReadLines(path).back(), "[info] line number 199");
}

}  // namespace
