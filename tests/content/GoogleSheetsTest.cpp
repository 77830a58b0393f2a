#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "engine/Log.h"

#include "content/sheets/GoogleSheets.h"
#include "content/sheets/ServiceAccountKey.h"
#include "support/SheetsTestServer.h"
#include "support/TempDir.h"

namespace {

using lightfoot::GoogleSheets;
using lightfoot::ServiceAccountKey;
using lightfoot::TableRows;

constexpr const char* Email = "levels@lightfoot-design.iam.example";
// "New lvls (04.05)!A2:G" with every reserved character escaped.
constexpr const char* LevelsPath =
    "/v4/spreadsheets/sheet-1/values/New%20lvls%20%2804.05%29%21A2%3AG";

class SheetsClient : public ::testing::Test {
 protected:
  std::unique_ptr<GoogleSheets> Client(const std::string& apiBase, long timeout = 10) {
    GoogleSheets::Settings settings;
    settings.apiBase = apiBase;
    settings.tokenUrl = server.TokenUrl();
    settings.serviceAccountEmail = Email;
    settings.timeoutSeconds = timeout;
    std::string error;
    auto client = GoogleSheets::Create(settings, keys.PrivatePem(), &error);
    EXPECT_TRUE(client) << error;
    if (client) client->SetClock([this] { return now; });
    return client;
  }
  // No line may carry the key or a token.
  void ExpectNoSecretLogged() {
    for (const auto& line : log.Lines()) {
      EXPECT_EQ(line.text.find("PRIVATE KEY"), std::string::npos) << line.text;
      EXPECT_EQ(line.text.find("token-"), std::string::npos) << line.text;
    }
  }

  testsupport::TestKeyPair keys;
  testsupport::SheetsTestServer server{keys, Email};
  std::chrono::system_clock::time_point now{std::chrono::seconds(1'800'000'000)};
  engine::LogCapture log;
};

TEST_F(SheetsClient, ReadsARangeWithASignedTokenGrantAndKeepsTheToken) {
  server.SetValues(LevelsPath, "200 OK",
                   R"({"range":"'New lvls (04.05)'!A2:G","majorDimension":"ROWS",
                       "values":[["1","city","S1/S2","2","AB","x"],["2","city","S1",1]]})");
  auto client = Client(server.ApiBase());
  ASSERT_TRUE(client);
  const auto rows = client->GetRange("sheet-1", "New lvls (04.05)!A2:G");
  ASSERT_TRUE(rows);
  // Rows come padded to the range's seven columns; numbers come back as text.
  EXPECT_EQ(*rows, (TableRows{{"1", "city", "S1/S2", "2", "AB", "x", ""},
                              {"2", "city", "S1", "1", "", "", ""}}));
  EXPECT_TRUE(log.Contains("GoogleSheets Get range: New lvls (04.05)!A2:G from sheet: sheet-1"));
  ASSERT_TRUE(client->GetRange("sheet-1", "New lvls (04.05)!A2:G"));
  EXPECT_EQ(server.TokensIssued(), 1);  // cached for the second read
  EXPECT_EQ(server.BearersSeen(), (std::vector<std::string>{"token-1", "token-1"}));
  EXPECT_TRUE(server.Problems().empty()) << server.Problems().front();
  ExpectNoSecretLogged();
}

TEST_F(SheetsClient, RenewsAnExpiredOrRejectedToken) {
  server.SetValues(LevelsPath, "200 OK", R"({"values":[["1","city","S1","1","A"]]})");
  server.SetTokenLifetime(60);
  auto client = Client(server.ApiBase());
  ASSERT_TRUE(client);
  ASSERT_TRUE(client->GetRange("sheet-1", "New lvls (04.05)!A2:G"));
  now += std::chrono::seconds(59);
  ASSERT_TRUE(client->GetRange("sheet-1", "New lvls (04.05)!A2:G"));
  EXPECT_EQ(server.TokensIssued(), 1);
  now += std::chrono::seconds(2);  // past the 60 s lifetime
  ASSERT_TRUE(client->GetRange("sheet-1", "New lvls (04.05)!A2:G"));
  EXPECT_EQ(server.TokensIssued(), 2);
  server.RejectNextToken();  // the service stops taking a token before its time
  ASSERT_TRUE(client->GetRange("sheet-1", "New lvls (04.05)!A2:G"));
  EXPECT_EQ(server.TokensIssued(), 3);
  EXPECT_EQ(server.BearersSeen(),
            (std::vector<std::string>{"token-1", "token-1", "token-2", "token-2", "token-3"}));
  EXPECT_TRUE(server.Problems().empty()) << server.Problems().front();
}

TEST_F(SheetsClient, RefusalsAndBadAnswersGiveNoRows) {
  struct Case {
    const char* name;
    const char* status;
    const char* body;
    engine::LogLevel level;
    const char* line;
  };
  const Case cases[] = {
      {"forbidden", "403 Forbidden",
       R"({"error":{"code":403,"message":"The caller does not have permission"}})",
       engine::LogLevel::Error,
       "GoogleSheets request for New lvls (04.05)!A2:G refused (403): The caller does not have "
       "permission"},
      {"not JSON", "200 OK", "<html>maintenance</html>", engine::LogLevel::Error,
       "GoogleSheets answer for New lvls (04.05)!A2:G is not a value range"},
      {"rows not lists", "200 OK", R"({"values":["S1"]})", engine::LogLevel::Error,
       "GoogleSheets answer for New lvls (04.05)!A2:G is not a value range"},
      {"empty range", "200 OK", R"({"range":"x","majorDimension":"ROWS"})",
       engine::LogLevel::Warning, "GoogleSheets No data found!"},
  };
  for (const Case& c : cases) {
    testsupport::SheetsTestServer one(keys, Email);
    one.SetValues(LevelsPath, c.status, c.body);
    GoogleSheets::Settings settings;
    settings.apiBase = one.ApiBase();
    settings.tokenUrl = one.TokenUrl();
    settings.serviceAccountEmail = Email;
    auto client = GoogleSheets::Create(settings, keys.PrivatePem(), nullptr);
    ASSERT_TRUE(client);
    log.Clear();
    EXPECT_FALSE(client->GetRange("sheet-1", "New lvls (04.05)!A2:G")) << c.name;
    bool found = false;
    for (const auto& line : log.Lines()) found |= line.level == c.level && line.text == c.line;
    EXPECT_TRUE(found) << c.name;
  }
  ExpectNoSecretLogged();
}

TEST_F(SheetsClient, ARefusedTokenGrantGivesNoRows) {
  server.RefuseTokens("400 Bad Request", R"({"error":"invalid_grant"})");
  auto client = Client(server.ApiBase());
  ASSERT_TRUE(client);
  EXPECT_FALSE(client->GetRange("sheet-1", "Obstacle range!A2:C"));
  EXPECT_TRUE(log.Contains("GoogleSheets token request refused (400): invalid_grant"));
  EXPECT_TRUE(server.BearersSeen().empty());
}

TEST_F(SheetsClient, ASilentServiceTimesOut) {
  testsupport::LocalHttpServer silent("", testsupport::LocalHttpServer::Mode::Hang);
  auto client = Client(silent.Url(""), 1);
  ASSERT_TRUE(client);
  EXPECT_FALSE(client->GetRange("sheet-1", "Obstacle range!A2:C"));
  EXPECT_TRUE(log.ContainsSubstring("GoogleSheets request for Obstacle range!A2:C failed: "));
  EXPECT_EQ(server.TokensIssued(), 1);
}

TEST_F(SheetsClient, AKeyThatIsNotAnRsaPrivateKeyIsRefused) {
  GoogleSheets::Settings settings;
  settings.serviceAccountEmail = Email;
  std::string error;
  EXPECT_FALSE(GoogleSheets::Create(settings, "-----BEGIN PRIVATE KEY-----\nAAAA\n", &error));
  EXPECT_EQ(error, "the private key cannot be read (not an unencrypted PEM key)");
  settings.serviceAccountEmail.clear();
  EXPECT_FALSE(GoogleSheets::Create(settings, keys.PrivatePem(), &error));
  EXPECT_EQ(error, "serviceAccountEmail is not set");
}

class KeyFile : public ::testing::Test {
 protected:
  std::string Write(const std::string& name, const std::string& text, mode_t mode) {
    const std::string path = dir / name;
    std::ofstream(path) << text;
    ::chmod(path.c_str(), mode);
    return path;
  }
  testsupport::TempDir dir;
  const std::string pem = "-----BEGIN PRIVATE KEY-----\nMIIE\n-----END PRIVATE KEY-----\n";
};

TEST_F(KeyFile, OnlyAnOwnerOnlyFileOutsideContentAndRepositoriesIsRead) {
  ServiceAccountKey key;
  std::string error;
  EXPECT_TRUE(ServiceAccountKey::Read(Write("key.pem", pem, 0600), "", key, &error)) << error;
  EXPECT_EQ(key.privateKeyPem, pem);

  struct Case {
    mode_t mode;
    bool accepted;
  };
  for (const Case c : {Case{0400, true}, Case{0640, false}, Case{0604, false}, Case{0644, false},
                       Case{0620, true}}) {
    const std::string path = Write("mode.pem", pem, c.mode);
    EXPECT_EQ(ServiceAccountKey::Read(path, "", key, &error), c.accepted) << std::oct << c.mode;
  }
  EXPECT_EQ(error, "Service account key " + (dir / "mode.pem") +
                       ": readable by group or others; allow only its owner (chmod 600)");
  EXPECT_NE(error.find("mode.pem"), std::string::npos);
  EXPECT_EQ(error.find("MIIE"), std::string::npos);  // the key is never in a message

  std::filesystem::create_directories(dir.Path() / "content");
  EXPECT_FALSE(ServiceAccountKey::Read(Write("content/key.pem", pem, 0600),
                                       (dir.Path() / "content").string(), key, &error));
  EXPECT_NE(error.find("must not be kept in the content folder"), std::string::npos);

  std::filesystem::create_directories(dir.Path() / "repo/.git");
  std::filesystem::create_directories(dir.Path() / "repo/keys");
  EXPECT_FALSE(ServiceAccountKey::Read(Write("repo/keys/key.pem", pem, 0600), "", key, &error));
  EXPECT_NE(error.find("must not be kept in a source repository"), std::string::npos);

  EXPECT_FALSE(ServiceAccountKey::Read(dir / "none.pem", "", key, &error));
  EXPECT_FALSE(ServiceAccountKey::Read(Write("empty.pem", "hello", 0600), "", key, &error));
  EXPECT_NE(error.find("holds no PKCS#8 private key"), std::string::npos);
}

TEST_F(KeyFile, AJsonKeyFileGivesTheKeyAndTheAccount) {
  const nlohmann::json file = {
      {"type", "service_account"}, {"client_email", Email}, {"private_key", pem}};
  ServiceAccountKey key;
  std::string error;
  ASSERT_TRUE(ServiceAccountKey::Read(Write("key.json", file.dump(), 0600), "", key, &error))
      << error;
  EXPECT_EQ(key.privateKeyPem, pem);
  EXPECT_EQ(key.clientEmail, Email);
  EXPECT_FALSE(
      ServiceAccountKey::Read(Write("bad.json", R"({"client_email":"x"})", 0600), "", key, &error));
}

}  // namespace
