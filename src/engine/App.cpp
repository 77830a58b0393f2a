/*
 * Static accessors over the AppState that the current engine holds: getters read its fields, and
 * setters and Quit only write them, so any effect comes later from whoever reads that state.
 * Vibrate and OpenUrl instead call a function stored there, after checking that it is set. OpenUrl
 * first passes the address through IsOpenableUrl, which works on the text alone. DefaultDataPath
 * and SecondsSinceProcessStart ask the operating system and touch no engine, so they can run
 * before one exists.
 */
#include "engine/App.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include <unistd.h>

#include "engine/Engine.h"
#include "engine/Log.h"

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
bool App::IsFullscreen() { return Engine::Current().GetApp().fullscreen; }
void App::SetFullscreen(bool fullscreen) { Engine::Current().GetApp().fullscreen = fullscreen; }
std::string App::DefaultDataPath(const std::string& folder) {
  // A variable that is set but empty counts as unset; otherwise the result would be a path
  // relative to the working folder.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
    return (std::filesystem::path(xdg) / folder).string();
  }
  if (const char* home = std::getenv("HOME"); home && *home) {
    return (std::filesystem::path(home) / ".local" / "share" / folder).string();
  }
  return folder + "-data";
}

double App::SecondsSinceProcessStart() {
  std::ifstream stat("/proc/self/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  // The process name stands in parentheses and may itself hold spaces or ')', so counting starts
  // after the last one: in "42 (a) b) S 1" the fields resume at "S". An unreadable file gives
  // empty text and ends here with -1.
  const size_t close = text.rfind(')');
  if (close == std::string::npos || close + 2 >= text.size()) return -1.0;
  std::istringstream fields(text.substr(close + 2));
  std::string field;
  // Field 3 (the state) is the first after the name; the start time is field 22.
  for (int i = 3; i < 22 && fields >> field; ++i) {
  }
  unsigned long long startTicks = 0;
  // The loop consumed fields 3 to 21, so the next one read is field 22.
  if (!(fields >> startTicks)) return -1.0;
  double uptime = 0.0;
  if (!(std::ifstream("/proc/uptime") >> uptime)) return -1.0;
  // Both times count from boot. With 100 ticks per second, a start at 5000 ticks is 50 s; an
  // uptime of 53.5 s then gives 3.5.
  return uptime - static_cast<double>(startTicks) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

void App::Quit() { Engine::Current().GetApp().quitRequested = true; }
bool App::CanVibrate() { return static_cast<bool>(Engine::Current().GetApp().vibrator); }
void App::Vibrate(const std::vector<int>& pattern) {
  const AppState& app = Engine::Current().GetApp();
  if (app.vibrator && !pattern.empty()) app.vibrator(pattern);
}
bool App::IsTouchFirst() { return Engine::Current().GetApp().touchFirst; }
// The HasCurrent test must come first, so that the question is answered with false when there is
// no engine.
bool App::IsQuitting() { return Engine::HasCurrent() && Engine::Current().GetApp().quitRequested; }

bool IsOpenableUrl(const std::string& url) {
  if (url.size() > 4096) return false;
  std::string rest;
  if (url.rfind("https://", 0) == 0) {
    rest = url.substr(8);
    // A host must follow: letters, digits, dots and hyphens up to the first '/', '?', '#' or ':'.
    size_t hostEnd = rest.find_first_of("/?#:");
    // When no delimiter follows, hostEnd is npos and substr takes the whole rest.
    // "example.org:8080/x" gives the host "example.org".
    std::string host = rest.substr(0, hostEnd);
    if (host.empty()) return false;
    for (char c : host)
      if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-')) return false;
  } else if (url.rfind("mailto:", 0) == 0) {
    rest = url.substr(7);
    size_t at = rest.find('@');
    // Text is needed on both sides of the '@': "a@b" passes, "a@" and "@b" do not.
    if (at == std::string::npos || at == 0 || at + 1 >= rest.size()) return false;
  } else {
    return false;
  }
  // Only the characters an address may carry unescaped; everything else must be %-escaped.
  static const std::string allowed = "-._~:/?#[]@!$&()*+,;=%";
  for (char c : rest) {
    // The cast matters because isalnum is undefined for negative char values, which bytes above
    // 127 can be.
    if (std::isalnum(static_cast<unsigned char>(c))) continue;
    if (allowed.find(c) == std::string::npos) return false;
  }
  return true;
}

bool LogUrlOpener(const std::string& url) {
  Log::Info("Open URL: {0}", url);
  return true;
}

bool App::OpenUrl(const std::string& url) {
  if (!IsOpenableUrl(url)) {
    Log::Warning(
        "Refused to open the address {0}: only well-formed https and mailto addresses "
        "are opened",
        url);
    return false;
  }
  auto& opener = Engine::Current().GetApp().urlOpener;
  return opener ? opener(url) : false;
}

}  // namespace engine
