#include "engine/AtomicFile.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {
namespace {

std::string ErrnoText(const char* what, const std::string& path) {
  return std::string(what) + " " + path + ": " + std::strerror(errno);
}

}  // namespace

bool WriteFileAtomically(const std::string& path, std::string_view contents, std::string* error) {
  namespace fs = std::filesystem;
  fs::path target(path);
  fs::path folder = target.parent_path();
  if (folder.empty()) folder = ".";
  std::string tempTemplate = (folder / ("." + target.filename().string() + ".XXXXXX")).string();

  int fd = ::mkstemp(tempTemplate.data());
  if (fd < 0) {
    if (error) *error = ErrnoText("cannot create temporary file for", path);
    return false;
  }
  const std::string tempPath = tempTemplate;
  auto fail = [&](const char* what) {
    if (error) *error = ErrnoText(what, path);
    ::close(fd);
    ::unlink(tempPath.c_str());
    return false;
  };

  const char* data = contents.data();
  size_t left = contents.size();
  while (left > 0) {
    ssize_t written = ::write(fd, data, left);
    if (written < 0) {
      if (errno == EINTR) continue;
      return fail("cannot write");
    }
    data += written;
    left -= static_cast<size_t>(written);
  }
  if (::fchmod(fd, 0644) != 0) return fail("cannot set mode of");
  if (::fsync(fd) != 0) return fail("cannot sync");
  if (::close(fd) != 0) {
    fd = -1;
    if (error) *error = ErrnoText("cannot close", path);
    ::unlink(tempPath.c_str());
    return false;
  }
  if (::rename(tempPath.c_str(), path.c_str()) != 0) {
    if (error) *error = ErrnoText("cannot replace", path);
    ::unlink(tempPath.c_str());
    return false;
  }
  int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (dirFd >= 0) {
    // The new contents are in place; a failed folder sync only weakens durability, so it is not
    // reported as a failed write.
    ::fsync(dirFd);
    ::close(dirFd);
  }
  return true;
}

bool ReadWholeFile(const std::string& path, std::string* contents) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream buffer;
  buffer << in.rdbuf();
  if (in.bad()) return false;
  *contents = buffer.str();
  return true;
}

}  // namespace engine
