#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

// Facts about the running application and the few things it can ask of the system.
class App {
 public:
  static int TargetFrameRate();
  static void SetTargetFrameRate(int framesPerSecond);
  static const std::string& DataPath();  // per-user writable folder that survives updates
  // Where a program's data folder goes by default: $XDG_DATA_HOME/<folder>, else
  // ~/.local/share/<folder>, else <folder>-data in the working folder. Needs no engine.
  static std::string DefaultDataPath(const std::string& folder);
  static const std::string& ContentPath();  // the installed content folder (data/)
  static const std::string& ProductName();
  static const std::string& Version();
  static bool IsFocused();
  static bool IsPaused();
  // Full screen (desktop-sized) or a window; the desktop backend follows the wish each frame.
  static bool IsFullscreen();
  static void SetFullscreen(bool fullscreen);
  // Opens an https or mailto address with the system's handler (the desktop backend's opener;
  // headless, the address is only logged). Anything else, or an address with spaces, quotes or
  // control characters, is refused with a warning. Returns whether the address was handed on.
  static bool OpenUrl(const std::string& url);
  static void Quit();  // the backend stops after the current frame
  // Whether the device can vibrate (a phone's browser); Vibrate asks it to, in a pattern of
  // milliseconds on, off, on, ..., and does nothing where it cannot.
  static bool CanVibrate();
  static void Vibrate(const std::vector<int>& pattern);
  // Whether a touch screen is the device's main input (a phone or a tablet), so that captions
  // name swipes and taps rather than keys. The backend says; false on a desktop and headless.
  static bool IsTouchFirst();
  // Seconds since the operating system started this process (its start time from /proc), or
  // -1 where that is unknown. Needs no engine.
  static double SecondsSinceProcessStart();
  static bool IsQuitting();
};

// Whether `url` is a well-formed address that may be handed to the system's opener.
bool IsOpenableUrl(const std::string& url);

// The opener of runs without a window: logs "Open URL: {0}" with the address and opens nothing.
bool LogUrlOpener(const std::string& url);

struct AppState {
  int targetFrameRate = -1;  // -1: the backend's default
  std::string dataPath;
  std::string contentPath;
  std::string productName = "Lightfoot";
  std::string version = "0.1.0";
  bool focused = true;
  bool paused = false;
  bool quitRequested = false;
  bool fullscreen = false;  // wanted; the desktop backend applies it and F11 flips it
  // Hands a validated address to the system; the desktop backend sets SDL's opener while it
  // lives.
  std::function<bool(const std::string&)> urlOpener = LogUrlOpener;
  // Makes the device vibrate (milliseconds on, off, on, ...); empty where it cannot. The browser
  // backend sets it where the page has navigator.vibrate.
  std::function<void(const std::vector<int>&)> vibrator;
  bool touchFirst = false;
};

}  // namespace engine
