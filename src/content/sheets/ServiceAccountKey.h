#pragma once

#include <string>

namespace lightfoot {

// The service account's private key, read from a file outside the content and any source tree.
// The key stays in memory only: it is never logged, and the messages below name the file, not
// its contents.
struct ServiceAccountKey {
  std::string privateKeyPem;  // PKCS#8 "-----BEGIN PRIVATE KEY-----" block
  std::string clientEmail;    // from a JSON key file; empty for a bare PEM file

  // Reads a PEM file or the JSON key file the account's console hands out ("private_key",
  // "client_email"). Refuses, with `error` set, a file that group or others may read, a file
  // inside `contentFolder` or inside a git working tree, and a file without a private key.
  static bool Read(const std::string& path, const std::string& contentFolder,
                   ServiceAccountKey& key, std::string* error);
};

}  // namespace lightfoot
