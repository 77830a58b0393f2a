/*
 * Creates signed JSON Web Tokens from an RSA private key. FromPem parses the key once and is the
 * way to obtain a signer, so Sign can rely on a loaded RSA key. Sign joins the encoded header and
 * claims with a dot, signs exactly that text and appends the encoded signature, using Base64Url
 * for all three parts.
 */
#include "content/sheets/JwtSigner.h"

#include <utility>
#include <vector>

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

namespace lightfoot {

// Owns the OpenSSL key. EVP_PKEY_free accepts null, so a Key whose parsing failed can be destroyed
// as well.
struct JwtSigner::Key {
  EVP_PKEY* pkey = nullptr;
  ~Key() { EVP_PKEY_free(pkey); }
};

JwtSigner::JwtSigner(std::unique_ptr<Key> key) : key_(std::move(key)) {}
// Defined here because destroying the unique_ptr needs the complete Key type, which the header
// only declares.
JwtSigner::~JwtSigner() = default;

std::unique_ptr<JwtSigner> JwtSigner::FromPem(const std::string& pem, std::string* error) {
  BIO* bio = BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size()));
  if (!bio) {
    if (error) *error = "out of memory";
    return nullptr;
  }
  auto key = std::make_unique<Key>();
  // No pass-phrase callback: an encrypted key is refused rather than prompting on the terminal.
  key->pkey = PEM_read_bio_PrivateKey(
      bio, nullptr, [](char*, int, int, void*) { return 0; }, nullptr);
  // Released before the result is examined, so the early returns below need no clean-up of their
  // own.
  BIO_free(bio);
  if (!key->pkey) {
    if (error) *error = "the private key cannot be read (not an unencrypted PEM key)";
    return nullptr;
  }
  if (EVP_PKEY_base_id(key->pkey) != EVP_PKEY_RSA) {
    if (error) *error = "the private key is not an RSA key";
    return nullptr;
  }
  // The constructor is private, so make_unique cannot call it.
  return std::unique_ptr<JwtSigner>(new JwtSigner(std::move(key)));
}

std::string JwtSigner::Base64Url(std::string_view bytes) {
  static constexpr char Alphabet[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  // Three bytes become four characters of six bits each. Writing the test as i + 2 avoids
  // subtracting from an unsigned size, which would wrap for inputs shorter than two bytes.
  for (; i + 2 < bytes.size(); i += 3) {
    const unsigned v = (static_cast<unsigned char>(bytes[i]) << 16) |
                       (static_cast<unsigned char>(bytes[i + 1]) << 8) |
                       static_cast<unsigned char>(bytes[i + 2]);
    out += Alphabet[(v >> 18) & 63];
    out += Alphabet[(v >> 12) & 63];
    out += Alphabet[(v >> 6) & 63];
    out += Alphabet[v & 63];
  }
  const std::size_t rest = bytes.size() - i;
  if (rest > 0) {
    // One leftover byte gives two characters and two give three, with the unused low bits zero:
    // "M" (0x4D) splits into 19 and 16, which is "TQ".
    unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
    if (rest == 2) v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
    out += Alphabet[(v >> 18) & 63];
    out += Alphabet[(v >> 12) & 63];
    if (rest == 2) out += Alphabet[(v >> 6) & 63];
  }
  return out;
}

std::string JwtSigner::Sign(std::string_view claimsJson) const {
  const std::string input =
      Base64Url(R"({"alg":"RS256","typ":"JWT"})") + "." + Base64Url(claimsJson);
  EVP_MD_CTX* context = EVP_MD_CTX_new();
  if (!context) return {};
  std::string signature;
  std::size_t length = 0;
  // The first EVP_DigestSign call has no buffer and only reports the largest signature size; the
  // second signs and sets length to the bytes written.
  if (EVP_DigestSignInit(context, nullptr, EVP_sha256(), nullptr, key_->pkey) == 1 &&
      EVP_DigestSign(context, nullptr, &length,
                     reinterpret_cast<const unsigned char*>(input.data()), input.size()) == 1) {
    std::vector<unsigned char> bytes(length);
    if (EVP_DigestSign(context, bytes.data(), &length,
                       reinterpret_cast<const unsigned char*>(input.data()), input.size()) == 1) {
      signature.assign(reinterpret_cast<const char*>(bytes.data()), length);
    }
  }
  EVP_MD_CTX_free(context);
  if (signature.empty()) return {};
  return input + "." + Base64Url(signature);
}

}  // namespace lightfoot
