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
    AnalyticsSink sink(path);
    std::vector<std::thread> writers;
    for (int t = 0; t < 4; ++t) {
      writers.emplace_back([&sink, t] {
        for (int i = 0; i < 200; ++i) {
          sink.LogEvent("obstacle_success",
                        {{"writer", std::to_string(t)}, {"padding", std::string(300, 'p')}});
        }
      });
    }
    for (auto& writer : writers) writer.join();
    sink.LogEvent("bad\xFFname", {{"skin", std::string("\xC3(")}});
  }
  const auto lines = ReadLines(path);
  ASSERT_EQ(lines.size(), 801u);
  for (const auto& line : lines) {
    const auto parsed = nlohmann::json::parse(line, nullptr, false);
    ASSERT_FALSE(parsed.is_discarded()) << line;
    EXPECT_TRUE(parsed.contains("time"));
  }
  const auto last = nlohmann::json::parse(lines.back());
  EXPECT_EQ(last["name"], "bad\xEF\xBF\xBDname") << "replaced with U+FFFD, not dropped";
}

TEST(AnalyticsSinkTest, AFileThatCannotBeOpenedDropsEventsWithOneWarning) {
  TempDir dir;
  engine::LogCapture log;
  AnalyticsSink sink(dir / "missing-folder/analytics.jsonl");
  sink.LogEvent("start_app");
  sink.LogEvent("level_start", {{"level", std::string("1")}});
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
}

TEST(AnalyticsSinkTest, RevenueRecordsCarryThePriceAsANumberAndAnEmptyReceipt) {
  TempDir dir;
  const std::string path = dir / "second.jsonl";
  AnalyticsSink(path).LogRevenue(0.0012, "USD", "unit-7");
  const auto lines = ReadLines(path);
  ASSERT_EQ(lines.size(), 1u);
  const auto revenue = nlohmann::ordered_json::parse(lines[0])["revenue"];
  EXPECT_EQ(revenue.dump(), R"({"price":0.0012,"currency":"USD","productId":"unit-7",)"
                            R"("receipt":{"data":"","signature":"","transactionId":""}})");
}

}  // namespace
