#include "engine/App.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include <spawn.h>
#include <sys/wait.h>

#include "engine/Engine.h"
#include "engine/Log.h"

extern char** environ;

namespace engine {

int App::TargetFrameRate() { return Engine::Current().GetApp().targetFrameRate; }
void App::SetTargetFrameRate(int framesPerSecond) {
  Engine::Current().GetApp().targetFrameRate = framesPerSecond;
}
const std::string& App::DataPath() { return Engine::Current().GetApp().dataPath; }
const std::string& App::ContentPath() { return Engine::Current().GetApp().contentPath; }
const std::string& App::ProductName() { return Engine::Current().GetApp().productName; }
const std::string& App::Version() { return Engine::Current().GetApp().version; }
bool App::IsFocused() { return Engine::Current().GetApp().focused; }
bool App::IsPaused() { return Engine::Current().GetApp().paused; }
std::string App::DefaultDataPath(const std::string& folder) {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
    return (std::filesystem::path(xdg) / folder).string();
  }
  if (const char* home = std::getenv("HOME"); home && *home) {
    return (std::filesystem::path(home) / ".local" / "share" / folder).string();
  }
  return folder + "-data";
}

void App::Quit() { Engine::Current().GetApp().quitRequested = true; }
bool App::IsQuitting() { return Engine::HasCurrent() && Engine::Current().GetApp().quitRequested; }

bool IsOpenableUrl(const std::string& url) {
  if (url.size() > 4096) return false;
  std::string rest;
  if (url.rfind("https://", 0) == 0) {
    rest = url.substr(8);
    // A host must follow: letters, digits, dots and hyphens up to the first '/', '?', '#' or ':'.
    size_t hostEnd = rest.find_first_of("/?#:");
    std::string host = rest.substr(0, hostEnd);
    if (host.empty()) return false;
    for (char c : host)
      if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-')) return false;
  } else if (url.rfind("mailto:", 0) == 0) {
    rest = url.substr(7);
    size_t at = rest.find('@');
    if (at == std::string::npos || at == 0 || at + 1 >= rest.size()) return false;
  } else if (url.rfind("market://", 0) == 0) {
    rest = url.substr(9);
    if (rest.empty()) return false;
  } else {
    return false;
  }
  // Only the characters an address may carry unescaped; everything else must be %-escaped.
  static const std::string allowed = "-._~:/?#[]@!$&'()*+,;=%";
  for (char c : rest) {
    unsigned char u = static_cast<unsigned char>(c);
    if (std::isalnum(u)) continue;
    if (c == '\'') return false;
    if (allowed.find(c) == std::string::npos) return false;
  }
  return true;
}

bool SpawnSystemOpener(const std::string& url) {
  pid_t pid = 0;
  std::string program = "xdg-open";
  std::string argument = url;
  char* argv[] = {program.data(), argument.data(), nullptr};
  int result = ::posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ);
  if (result != 0) {
    Log::Warning("Cannot open {0}: xdg-open could not be started", url);
    return false;
  }
  std::thread([pid] {
    int status = 0;
    ::waitpid(pid, &status, 0);
  }).detach();
  return true;
}

bool App::OpenUrl(const std::string& url) {
  if (!IsOpenableUrl(url)) {
    Log::Warning(
        "Refused to open the address {0}: only well-formed https, mailto and market "
        "addresses are opened",
        url);
    return false;
  }
  auto& opener = Engine::Current().GetApp().urlOpener;
  return opener ? opener(url) : false;
}

}  // namespace engine
