#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "content/import/RowSource.h"
#include "content/sheets/JwtSigner.h"

namespace lightfoot {

// The spreadsheet web service client: reads cell ranges as rows of text, authorised as a service
// account with the OAuth 2 JWT-bearer grant (RFC 7523). The access token is cached until its
// lifetime runs out and renewed once when the service answers 401. Requests are synchronous on
// the calling thread, each bounded by the time-out. Neither the key nor the token is ever logged.
class GoogleSheets final : public RowSource {
 public:
  struct Settings {
    std::string apiBase = "https://sheets.googleapis.com";
    std::string tokenUrl = "https://oauth2.googleapis.com/token";
    std::string serviceAccountEmail;
    long timeoutSeconds = 30;
  };
  using Clock = std::function<std::chrono::system_clock::time_point()>;

  static constexpr const char* ReadOnlyScope =
      "https://www.googleapis.com/auth/spreadsheets.readonly";

  // Builds the credential from the account's e-mail and private key. Null (with `error`) when the
  // key cannot be used.
  static std::unique_ptr<GoogleSheets> Create(Settings settings, const std::string& privateKeyPem,
                                              std::string* error);

  // GET {apiBase}/v4/spreadsheets/{sheetId}/values/{range}. With at least one row it logs
  // "GoogleSheets Get range: ..." and answers the rows, each padded with empty cells to the
  // range's width (the service leaves out a row's empty trailing cells); otherwise it warns
  // "GoogleSheets No data found!". Failures (token refused, HTTP errors, time-outs, bodies that
  // are not the expected JSON) are logged as errors and answered with none.
  std::optional<TableRows> GetRange(const std::string& sheetId,
                                    const std::string& sheetNameAndRange) override;

  // The time source for issuing and expiring tokens (tests move it forward).
  void SetClock(Clock clock) { clock_ = std::move(clock); }

 private:
  GoogleSheets(Settings settings, std::unique_ptr<JwtSigner> signer);
  std::optional<std::string> AccessToken();

  Settings settings_;
  std::unique_ptr<JwtSigner> signer_;
  Clock clock_;
  std::string token_;
  std::chrono::system_clock::time_point tokenExpiry_{};
};

}  // namespace lightfoot
