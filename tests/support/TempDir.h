#pragma once

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace testsupport {

// A fresh folder under the system's temporary folder, removed with everything in it at the end.
class TempDir {
 public:
  TempDir() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "lightfoot-test-XXXXXX").string();
    // A test cannot go on without its folder: it fails with the reason (a full disk, most often)
    // instead of stopping the whole program without a word.
    if (!::mkdtemp(pattern.data()))
      throw std::runtime_error("Cannot make a temporary folder " + pattern + ": " +
                               std::strerror(errno));
    path_ = pattern;
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  std::string operator/(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

// The files whose full path starts with `prefix` ("<dir>/gameData.json.corrupt-"), sorted.
inline std::vector<std::string> FilesStartingWith(const std::string& prefix) {
  std::vector<std::string> found;
  const std::filesystem::path folder = std::filesystem::path(prefix).parent_path();
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ignored)) {
    const std::string path = entry.path().string();
    if (path.rfind(prefix, 0) == 0) found.push_back(path);
  }
  std::sort(found.begin(), found.end());
  return found;
}

}  // namespace testsupport
