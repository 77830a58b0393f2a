#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace lightfoot {

// Signs JSON Web Tokens with RS256 (RSA PKCS#1 v1.5 over SHA-256) using OpenSSL, for the OAuth 2
// JWT-bearer grant. Holds the parsed private key; the PEM text is not kept.
class JwtSigner {
 public:
  // Null when the PEM text is not an RSA private key (`error` says why, without the key).
  static std::unique_ptr<JwtSigner> FromPem(const std::string& pem, std::string* error);
  ~JwtSigner();
  JwtSigner(const JwtSigner&) = delete;
  JwtSigner& operator=(const JwtSigner&) = delete;

  // "header.claims.signature", each part base64url without padding; the header is
  // {"alg":"RS256","typ":"JWT"}. Empty when signing fails.
  std::string Sign(std::string_view claimsJson) const;

  static std::string Base64Url(std::string_view bytes);

 private:
  struct Key;
  explicit JwtSigner(std::unique_ptr<Key> key);
  std::unique_ptr<Key> key_;
};

}  // namespace lightfoot
