/*
 * Reads cell ranges over the Google Sheets web API, signed in as a service account. GetRange
 * builds the address, obtains a bearer token from AccessToken, sends the request and converts the
 * JSON answer into rows of text. AccessToken trades a signed JWT for a token and keeps it in
 * token_ until tokenExpiry_, so later calls can share it. These two fields are changed without a
 * lock, so calls on one object must not overlap. Requests block the caller until they finish or
 * time out.
 */
#include "content/sheets/GoogleSheets.h"

#include <algorithm>
#include <utility>

#include <curl/curl.h>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/Log.h"

namespace lightfoot {

namespace {

using Json = nlohmann::json;

// transferred only says that an HTTP exchange took place: a 404 counts as transferred, with its
// status and body filled in. Callers therefore check transferred first and status second.
struct HttpAnswer {
  bool transferred = false;  // false: no HTTP answer at all (connection, time-out)
  long status = 0;
  std::string body;
  std::string failure;  // libcurl's reason when not transferred
};

// libcurl may deliver one body in several pieces, so each is appended. Returning fewer bytes than
// were handed over makes libcurl abort, and the request ends as not transferred.
std::size_t Collect(char* data, std::size_t size, std::size_t count, void* user) {
  auto* body = static_cast<std::string*>(user);
  // A table is small; a body past 64 MiB is not an answer from the spreadsheet service.
  if (body->size() + size * count > (64u << 20)) return 0;
  body->append(data, size * count);
  return size * count;
}

bool InitializeCurl() {
  // The local static makes the global set-up run once, even with several threads; a failure is
  // remembered and not tried again.
  static const bool initialized = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  return initialized;
}

// Percent-encodes text for use as one path segment: "Levels!A2:G" becomes "Levels%21A2%3AG".
// libcurl allocates the result, so it is copied before being released with curl_free; a failed
// call gives an empty string.
std::string Escape(CURL* curl, const std::string& text) {
  char* escaped = curl_easy_escape(curl, text.data(), static_cast<int>(text.size()));
  std::string result = escaped ? escaped : "";
  curl_free(escaped);
  return result;
}

// One synchronous request. `postBody` empty means GET; `bearer` empty means no Authorization.
HttpAnswer Request(const std::string& url, const std::string& postBody, const std::string& bearer,
                   long timeoutSeconds) {
  HttpAnswer answer;
  if (!InitializeCurl()) {
    answer.failure = "libcurl is not available";
    return answer;
  }
  CURL* curl = curl_easy_init();
  if (!curl) {
    answer.failure = "libcurl is not available";
    return answer;
  }
  curl_slist* headers = nullptr;
  std::string authorization;
  if (!bearer.empty()) {
    authorization = "Authorization: Bearer " + bearer;
    headers = curl_slist_append(headers, authorization.c_str());
  }
  if (!postBody.empty()) {
    headers = curl_slist_append(headers, "Content-Type: application/x-www-form-urlencoded");
  }
  char failure[CURL_ERROR_SIZE] = {};
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, timeoutSeconds);
  // Without this option libcurl may use signals for time-outs, which is unsuitable in a program
  // with several threads.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  // The addresses come from settings, so other schemes libcurl knows, such as file, are ruled out.
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, failure);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Collect);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &answer.body);
  if (!postBody.empty()) {
    // libcurl does not copy the body, so postBody has to stay alive until the transfer is over.
    // Setting this option also turns the request into a POST.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, postBody.c_str());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(postBody.size()));
  }
  const CURLcode result = curl_easy_perform(curl);
  if (result == CURLE_OK) {
    answer.transferred = true;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &answer.status);
  } else {
    // libcurl does not fill the buffer for every error; it starts out zeroed, so an empty one
    // selects the general text for the code.
    answer.failure = failure[0] != '\0' ? failure : curl_easy_strerror(result);
  }
  // The handle uses the header list during the transfer, so it can be freed only now.
  curl_slist_free_all(headers);
  curl_easy_cleanup(curl);
  return answer;
}

// The service's own explanation of an error answer, when it gives one.
std::string ErrorMessage(const HttpAnswer& answer) {
  // With exceptions switched off, a body that is not JSON gives a discarded value, which fails
  // is_object and ends in the fallback text. The error may be an object with a message or a plain
  // string, and both forms are read.
  const Json body = Json::parse(answer.body, nullptr, false);
  if (body.is_object() && body.contains("error")) {
    const Json& error = body["error"];
    if (error.is_object() && error.contains("message") && error["message"].is_string()) {
      return error["message"].get<std::string>();
    }
    if (error.is_string()) return error.get<std::string>();
  }
  return "no explanation";
}

// Rows carry text only, so other JSON values are written out: 12 becomes "12", which
// ParseDecimalInteger can read back, null becomes an empty cell and 1.5 becomes "1.5".
std::string CellText(const Json& cell) {
  if (cell.is_string()) return cell.get<std::string>();
  if (cell.is_null()) return {};
  if (cell.is_number_integer()) return std::to_string(cell.get<long long>());
  if (cell.is_boolean()) return cell.get<bool>() ? "TRUE" : "FALSE";
  return cell.dump();
}

}  // namespace

// Times are read through clock_, set to the system clock because the claims in AccessToken need
// seconds since the Unix epoch.
GoogleSheets::GoogleSheets(Settings settings, std::unique_ptr<JwtSigner> signer)
    : settings_(std::move(settings)),
      signer_(std::move(signer)),
      clock_([] { return std::chrono::system_clock::now(); }) {}

// Returns null, with the reason in error, when the e-mail is empty or no signer can be made from
// the key; no request is sent yet.
std::unique_ptr<GoogleSheets> GoogleSheets::Create(Settings settings,
                                                   const std::string& privateKeyPem,
                                                   std::string* error) {
  if (settings.serviceAccountEmail.empty()) {
    if (error) *error = "serviceAccountEmail is not set";
    return nullptr;
  }
  auto signer = JwtSigner::FromPem(privateKeyPem, error);
  if (!signer) return nullptr;
  return std::unique_ptr<GoogleSheets>(new GoogleSheets(std::move(settings), std::move(signer)));
}

// Returns the stored token while it is valid and otherwise requests a new one. Each failure is
// logged and leaves token_ empty, so the next call tries again.
std::optional<std::string> GoogleSheets::AccessToken() {
  const auto now = clock_();
  if (!token_.empty() && now < tokenExpiry_) return token_;
  token_.clear();

  const auto issued = std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch());
  // The claims name the account, the requested scope and the token address as audience. The
  // assertion is valid for an hour: issued at 1000, it expires at 4600.
  const Json claims = {{"iss", settings_.serviceAccountEmail},
                       {"scope", ReadOnlyScope},
                       {"aud", settings_.tokenUrl},
                       {"iat", issued.count()},
                       {"exp", issued.count() + 3600}};
  const std::string assertion = signer_->Sign(claims.dump());
  if (assertion.empty()) {
    engine::Log::Error("GoogleSheets the token request cannot be signed");
    return std::nullopt;
  }
  const std::string body =
      "grant_type=urn%3Aietf%3Aparams%3Aoauth%3Agrant-type%3Ajwt-bearer&assertion=" + assertion;
  const HttpAnswer answer = Request(settings_.tokenUrl, body, {}, settings_.timeoutSeconds);
  if (!answer.transferred) {
    engine::Log::Error("GoogleSheets token request to {0} failed: {1}", settings_.tokenUrl,
                       answer.failure);
    return std::nullopt;
  }
  if (answer.status != 200) {
    engine::Log::Error("GoogleSheets token request refused ({0}): {1}", answer.status,
                       ErrorMessage(answer));
    return std::nullopt;
  }
  const Json json = Json::parse(answer.body, nullptr, false);
  if (!json.is_object() || !json.contains("access_token") || !json["access_token"].is_string() ||
      json["access_token"].get<std::string>().empty()) {
    engine::Log::Error("GoogleSheets token answer has no access_token");
    return std::nullopt;
  }
  long long lifetime = 3600;
  if (json.contains("expires_in") && json["expires_in"].is_number()) {
    lifetime = json["expires_in"].get<long long>();
  }
  token_ = json["access_token"].get<std::string>();
  // The lifetime counts from the time taken before the request, so the stored expiry falls
  // slightly early rather than late. A negative lifetime becomes 0: the token serves this call and
  // is renewed at the next.
  tokenExpiry_ = now + std::chrono::seconds(std::max(lifetime, 0LL));
  return token_;
}

std::optional<TableRows> GoogleSheets::GetRange(const std::string& sheetId,
                                                const std::string& sheetNameAndRange) {
  const auto range = CellRange::Parse(sheetNameAndRange);
  if (!range) {
    engine::Log::Error("GoogleSheets \"{0}\" is not a cell range", sheetNameAndRange);
    return std::nullopt;
  }
  CURL* escaper = curl_easy_init();
  if (!escaper) return std::nullopt;
  const std::string url = settings_.apiBase + "/v4/spreadsheets/" + Escape(escaper, sheetId) +
                          "/values/" + Escape(escaper, sheetNameAndRange);
  curl_easy_cleanup(escaper);

  HttpAnswer answer;
  // Only a 401 leads to the second attempt; other answers and failed transfers leave the loop at
  // once. A second 401 is reported below like any other refusal.
  for (int attempt = 0; attempt < 2; ++attempt) {
    const auto token = AccessToken();
    if (!token) return std::nullopt;
    answer = Request(url, {}, *token, settings_.timeoutSeconds);
    // A token the service no longer takes (revoked, clock skew) is renewed once.
    if (!answer.transferred || answer.status != 401) break;
    // Without this, AccessToken would hand out the same refused token again until it expired.
    token_.clear();
  }
  if (!answer.transferred) {
    engine::Log::Error("GoogleSheets request for {0} failed: {1}", sheetNameAndRange,
                       answer.failure);
    return std::nullopt;
  }
  if (answer.status != 200) {
    engine::Log::Error("GoogleSheets request for {0} refused ({1}): {2}", sheetNameAndRange,
                       answer.status, ErrorMessage(answer));
    return std::nullopt;
  }
  const Json json = Json::parse(answer.body, nullptr, false);
  // An answer without "values" is accepted here, because the service omits the field for a range
  // without data; it ends in the warning below.
  if (!json.is_object() || (json.contains("values") && !json["values"].is_array())) {
    engine::Log::Error("GoogleSheets answer for {0} is not a value range", sheetNameAndRange);
    return std::nullopt;
  }
  TableRows rows;
  if (json.contains("values")) {
    for (const Json& row : json["values"]) {
      if (!row.is_array()) {
        engine::Log::Error("GoogleSheets answer for {0} is not a value range", sheetNameAndRange);
        return std::nullopt;
      }
      TableRow cells;
      for (const Json& cell : row) cells.push_back(CellText(cell));
      // The service leaves out empty cells at the end of a row, so rows are padded to the width of
      // the range. For "A2:G" a row of four cells gets three empty ones, and an empty clue in
      // column E is not taken for a missing column.
      if (cells.size() < static_cast<std::size_t>(range->ColumnCount())) {
        cells.resize(static_cast<std::size_t>(range->ColumnCount()));
      }
      rows.push_back(std::move(cells));
    }
  }
  if (rows.empty()) {
    engine::Log::Warning("GoogleSheets No data found!");
    return std::nullopt;
  }
  engine::Log::Info("GoogleSheets Get range: {0} from sheet: {1}", sheetNameAndRange, sheetId);
  return rows;
}

}  // namespace lightfoot
