#include "content/sheets/ServiceAccountKey.h"

#include <filesystem>

#include <nlohmann/json.hpp>
#include <sys/stat.h>

#include "engine/AtomicFile.h"

namespace lightfoot {

namespace {

namespace fs = std::filesystem;

bool Inside(const fs::path& file, const fs::path& folder) {
  const auto f = file.begin();
  auto [folderEnd, fileAt] = std::mismatch(folder.begin(), folder.end(), f, file.end());
  return folderEnd == folder.end();
}

bool InGitTree(fs::path folder) {
  std::error_code ignored;
  for (; !folder.empty(); folder = folder.parent_path()) {
    if (fs::exists(folder / ".git", ignored)) return true;
    if (folder == folder.root_path()) break;
  }
  return false;
}

}  // namespace

bool ServiceAccountKey::Read(const std::string& path, const std::string& contentFolder,
                             ServiceAccountKey& key, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = "Service account key " + path + ": " + why;
    return false;
  };
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) {
    return fail("no such file");
  }
  if ((status.st_mode & (S_IRGRP | S_IROTH)) != 0) {
    return fail("readable by group or others; allow only its owner (chmod 600)");
  }
  std::error_code failed;
  const fs::path file = fs::canonical(path, failed);
  if (failed) return fail("cannot be resolved");
  if (!contentFolder.empty()) {
    const fs::path content = fs::canonical(contentFolder, failed);
    if (!failed && Inside(file, content)) return fail("must not be kept in the content folder");
  }
  if (InGitTree(file.parent_path())) return fail("must not be kept in a source repository");

  std::string contents;
  std::string why;
  // A key file holds one key of a few kilobytes.
  if (!engine::ReadWholeFile(path, &contents, &why, 1024 * 1024)) return fail(why);

  ServiceAccountKey read;
  if (contents.find_first_not_of(" \t\r\n") != std::string::npos &&
      contents[contents.find_first_not_of(" \t\r\n")] == '{') {
    const auto json = nlohmann::json::parse(contents, nullptr, false);
    if (json.is_discarded() || !json.is_object() || !json.contains("private_key") ||
        !json["private_key"].is_string()) {
      return fail("a JSON key file needs a \"private_key\" text");
    }
    read.privateKeyPem = json["private_key"].get<std::string>();
    if (json.contains("client_email") && json["client_email"].is_string()) {
      read.clientEmail = json["client_email"].get<std::string>();
    }
  } else {
    read.privateKeyPem = std::move(contents);
  }
  if (read.privateKeyPem.find("-----BEGIN PRIVATE KEY-----") == std::string::npos) {
    return fail("holds no PKCS#8 private key (\"-----BEGIN PRIVATE KEY-----\")");
  }
  key = std::move(read);
  return true;
}

}  // namespace lightfoot
