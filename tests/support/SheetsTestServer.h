/*
 * Lets a test take a client through a whole service-account login and spreadsheet read against a
 * local HTTP server. The test gives the key pair's private half to the client, while the server
 * checks signed token requests with the public half. Requests arrive in Handle, which passes token
 * requests to Token and answers value requests itself, comparing the bearer with the token issued
 * last. Failed checks are kept as text for the test to read, because the client sees just a 400.
 * State that changes while the server runs sits behind one mutex or in atomics.
 */
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>

#include "services/LocalHttpServer.h"

namespace testsupport {

// A fresh RSA key pair for one test: the private key as PKCS#8 PEM (what the account's key file
// holds) and the public key the test server verifies signatures with.
class TestKeyPair {
 public:
  TestKeyPair() {
    EVP_PKEY* pair = EVP_RSA_gen(2048);
    BIO* out = BIO_new(BIO_s_mem());
    PEM_write_bio_PrivateKey(out, pair, nullptr, nullptr, 0, nullptr, nullptr);
    privatePem_ = Drain(out);
    PEM_write_bio_PUBKEY(out, pair);
    const std::string publicPem = Drain(out);
    BIO_free(out);
    EVP_PKEY_free(pair);
    // BIO_new_mem_buf reads the string in place, so publicPem has to live until this BIO is freed.
    // Reading the key back from its public PEM leaves public_ without the private half.
    BIO* in = BIO_new_mem_buf(publicPem.data(), static_cast<int>(publicPem.size()));
    public_ = PEM_read_bio_PUBKEY(in, nullptr, nullptr, nullptr);
    BIO_free(in);
  }
  ~TestKeyPair() { EVP_PKEY_free(public_); }
  // A copy would hold the same public_ pointer, and both destructors would free it.
  TestKeyPair(const TestKeyPair&) = delete;
  TestKeyPair& operator=(const TestKeyPair&) = delete;

  const std::string& PrivatePem() const { return privatePem_; }

  // Whether `signature` is the RS256 signature of `input` under the public key.
  bool Verify(const std::string& input, const std::string& signature) const {
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    // A match gives 1, a mismatch 0, and an error may give a negative number, so a plain truth
    // test would take errors for a good signature.
    const bool good =
        EVP_DigestVerifyInit(context, nullptr, EVP_sha256(), nullptr, public_) == 1 &&
        EVP_DigestVerify(context, reinterpret_cast<const unsigned char*>(signature.data()),
                         signature.size(), reinterpret_cast<const unsigned char*>(input.data()),
                         input.size()) == 1;
    EVP_MD_CTX_free(context);
    return good;
  }

 private:
  static std::string Drain(BIO* bio) {
    char* data = nullptr;
    const long length = BIO_get_mem_data(bio, &data);
    // BIO_get_mem_data hands out a pointer into the BIO's own buffer, so the text is copied before
    // the reset empties it for the next PEM.
    std::string text(data, static_cast<size_t>(length));
    (void)BIO_reset(bio);
    return text;
  }
  std::string privatePem_;
  EVP_PKEY* public_ = nullptr;
};

// A stand-in for the token endpoint and the spreadsheet values service on one loopback server.
// POST /token checks the JWT-bearer grant (signature, issuer, scope, audience, lifetime) and
// issues "token-1", "token-2", ...; GET /v4/spreadsheets/... checks the bearer token and answers
// the values set for the request's path.
class SheetsTestServer {
 public:
  using Json = nlohmann::json;

  // `keys` is kept by reference and must outlive the server.
  SheetsTestServer(const TestKeyPair& keys, std::string email)
      : keys_(keys),
        email_(std::move(email)),
        server_([this](const std::string& r) { return Handle(r); }) {}

  std::string TokenUrl() const { return server_.Url("/token"); }
  std::string ApiBase() const { return server_.Url(""); }

  // The answer to GET `path` (status line and body).
  void SetValues(const std::string& path, std::string status, std::string body) {
    std::lock_guard lock(mutex_);
    values_.push_back({path, std::move(status), std::move(body)});
  }
  // Changes the expires_in of tokens issued from now on; the server itself never lets a token run
  // out.
  void SetTokenLifetime(int seconds) { lifetime_ = seconds; }
  void RefuseTokens(std::string status, std::string body) {
    std::lock_guard lock(mutex_);
    tokenRefusal_ = {"", std::move(status), std::move(body)};
  }
  // The next values request is answered 401 whatever its token.
  void RejectNextToken() { rejectNext_ = true; }

  int TokensIssued() const { return issued_.load(); }
  std::vector<std::string> Problems() const {
    std::lock_guard lock(mutex_);
    return problems_;
  }
  std::vector<std::string> BearersSeen() const {
    std::lock_guard lock(mutex_);
    return bearers_;
  }

 private:
  struct Canned {
    std::string path, status, body;
  };

  // Collects six bits per character and emits a byte once eight are there: "TQ" gives 19 and 16,
  // so value is 1232 with 12 bits, and 1232 >> 4 is 77, 'M'. Leftover bits are dropped. A
  // character outside the alphabet, '=' padding included, makes the whole result empty.
  static std::string Base64UrlDecode(const std::string& text) {
    std::string out;
    unsigned value = 0;
    int bits = 0;
    for (char c : text) {
      int digit = -1;
      if (c >= 'A' && c <= 'Z') digit = c - 'A';
      if (c >= 'a' && c <= 'z') digit = c - 'a' + 26;
      if (c >= '0' && c <= '9') digit = c - '0' + 52;
      if (c == '-') digit = 62;
      if (c == '_') digit = 63;
      if (digit < 0) return {};
      value = (value << 6) | static_cast<unsigned>(digit);
      bits += 6;
      if (bits >= 8) {
        bits -= 8;
        out += static_cast<char>((value >> bits) & 0xFF);
      }
    }
    return out;
  }

  static std::string Json200(const Json& body) {
    return LocalHttpServer::Response("200 OK", body.dump());
  }

  // Runs with mutex_ already held by Handle, as does Token; locking again here would deadlock.
  std::string Problem(const std::string& what) {
    problems_.push_back(what);
    return LocalHttpServer::Response("400 Bad Request", R"({"error":"invalid_request"})");
  }

  std::string Handle(const std::string& request) {
    std::lock_guard lock(mutex_);
    const std::string line = request.substr(0, request.find("\r\n"));
    const std::string body = request.substr(request.find("\r\n\r\n") + 4);
    if (line.rfind("POST /token ", 0) == 0) return Token(body);
    if (line.rfind("GET /v4/spreadsheets/", 0) == 0) {
      // Drops "GET " and the trailing HTTP version; a query string stays part of the path to
      // match.
      const std::string path = line.substr(4, line.rfind(' ') - 4);
      const auto at = request.find("\r\nAuthorization: Bearer ");
      // The searched text is 24 characters long, and the search for the line's end starts at at +
      // 2 to step over the CRLF that opens the match.
      const std::string bearer =
          at == std::string::npos ? std::string()
                                  : request.substr(at + 24, request.find("\r\n", at + 2) - at - 24);
      bearers_.push_back(bearer);
      // exchange comes first so that the one-time rejection is used up by this request even when
      // its token is stale as well.
      if (rejectNext_.exchange(false) || bearer != current_) {
        return LocalHttpServer::Response("401 Unauthorized",
                                         R"({"error":{"message":"Invalid Credentials"}})");
      }
      // The first entry for a path wins, so a later SetValues for the same path does not replace
      // it.
      for (const Canned& canned : values_) {
        if (canned.path == path) return LocalHttpServer::Response(canned.status, canned.body);
      }
      return LocalHttpServer::Response("404 Not Found", R"({"error":{"message":"no such range"}})");
    }
    return Problem("unexpected request " + line);
  }

  std::string Token(const std::string& body) {
    // A non-empty status switches refusal on for all later token requests; they are neither
    // checked nor counted as issued.
    if (!tokenRefusal_.status.empty()) {
      return LocalHttpServer::Response(tokenRefusal_.status, tokenRefusal_.body);
    }
    const std::string prefix =
        "grant_type=urn%3Aietf%3Aparams%3Aoauth%3Agrant-type%3Ajwt-bearer&assertion=";
    // The two parameters must come in exactly this order, and everything after the prefix is taken
    // as the JWT.
    if (body.rfind(prefix, 0) != 0) return Problem("grant type: " + body);
    const std::string jwt = body.substr(prefix.size());
    const auto dot1 = jwt.find('.');
    const auto dot2 = jwt.rfind('.');
    // Equal positions mean a single dot, so one of the three parts is absent.
    if (dot1 == std::string::npos || dot1 == dot2) return Problem("not a JWT");
    if (!keys_.Verify(jwt.substr(0, dot2), Base64UrlDecode(jwt.substr(dot2 + 1)))) {
      return Problem("bad signature");
    }
    const Json header = Json::parse(Base64UrlDecode(jwt.substr(0, dot1)), nullptr, false);
    const Json claims =
        Json::parse(Base64UrlDecode(jwt.substr(dot1 + 1, dot2 - dot1 - 1)), nullptr, false);
    if (header != Json::parse(R"({"alg":"RS256","typ":"JWT"})")) return Problem("header");
    // Text that does not parse becomes a discarded value instead of an exception; it is stopped
    // here because value() throws on anything but an object.
    if (!claims.is_object()) return Problem("claims");
    if (claims.value("iss", "") != email_) return Problem("iss");
    if (claims.value("scope", "") != "https://www.googleapis.com/auth/spreadsheets.readonly") {
      return Problem("scope");
    }
    if (claims.value("aud", "") != TokenUrl()) return Problem("aud");
    const long long iat = claims.value("iat", 0LL);
    const long long exp = claims.value("exp", 0LL);
    // A lifetime of exactly 3600 seconds still passes, and absent times read as 0 and fail.
    if (iat <= 0 || exp <= iat || exp - iat > 3600) return Problem("lifetime");
    // fetch_add returns the count before the increment, hence the + 1. Overwriting current_ makes
    // the previous token invalid.
    current_ = "token-" + std::to_string(issued_.fetch_add(1) + 1);
    return Json200(
        {{"access_token", current_}, {"expires_in", lifetime_.load()}, {"token_type", "Bearer"}});
  }

  const TestKeyPair& keys_;
  std::string email_;
  mutable std::mutex mutex_;
  std::vector<Canned> values_;
  Canned tokenRefusal_;
  std::vector<std::string> problems_;
  std::vector<std::string> bearers_;
  std::string current_;
  std::atomic<int> lifetime_{3600};
  std::atomic<int> issued_{0};
  std::atomic<bool> rejectNext_{false};
  LocalHttpServer server_;  // last: its thread stops before the state above goes
};

}  // namespace testsupport
