/*
 * Runs the engine in a desktop window through SDL2 and OpenGL. CreateDesktopBackend hands out a
 * backend only after Open has succeeded, so the other methods use the window and renderer without
 * checks. PumpEvents sorts system events to handlers by kind, and these queue input in the
 * engine's InputState, where the mouse, one finger and a swipe made from keys or a pad share a
 * single pointer and hold it one at a time. Draw renders, serves screenshots, swaps and then
 * sleeps if the display does not set the pace. Sound is mixed on SDL's own thread.
 */
#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <thread>

#include <SDL.h>
#include <stb/stb_image_write.h>

#include "engine/App.h"
#include "engine/Engine.h"
#include "engine/KeySwipe.h"
#include "engine/Log.h"
#include "engine/audio/AudioMixer.h"
#include "engine/gl/GlRenderer.h"
#include "engine/render/Screen.h"
#include "engine/sdl/DesktopBackend.h"

namespace engine {

namespace {

using Clock = std::chrono::steady_clock;

// Looks at the keycode, which follows the keyboard layout, not at the physical position of the
// key. The letters around S give the diagonals, which the arrow keys cannot express.
std::optional<KeySwipe::Direction> DirectionOfKey(SDL_Keycode key) {
  using D = KeySwipe::Direction;
  switch (key) {
    case SDLK_RIGHT:
    case SDLK_d:
      return D::Right;
    case SDLK_LEFT:
    case SDLK_a:
      return D::Left;
    case SDLK_UP:
    case SDLK_w:
      return D::Up;
    case SDLK_DOWN:
    case SDLK_s:
      return D::Down;
    case SDLK_e:
      return D::UpRight;
    case SDLK_q:
      return D::UpLeft;
    case SDLK_c:
      return D::DownRight;
    case SDLK_z:
      return D::DownLeft;
    default:
      return std::nullopt;
  }
}

// The menu key of a swipe direction; diagonals have none.
std::optional<Key> KeyOfDirection(KeySwipe::Direction direction) {
  using D = KeySwipe::Direction;
  switch (direction) {
    case D::Right:
      return Key::Right;
    case D::Left:
      return Key::Left;
    case D::Up:
      return Key::Up;
    case D::Down:
      return Key::Down;
    default:
      return std::nullopt;
  }
}

// Covers only the buttons that are not directions; OnControllerEvent asks DirectionOfButton first
// and comes here when that has no answer.
std::optional<Key> KeyOfButton(Uint8 button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
      return Key::Submit;
    case SDL_CONTROLLER_BUTTON_B:
      return Key::Back;
    case SDL_CONTROLLER_BUTTON_START:
      return Key::Menu;
    default:
      return std::nullopt;
  }
}

// SDL reports each arm of the d-pad as a button of its own, so this yields no diagonals; those
// come from the letter keys and the stick.
std::optional<KeySwipe::Direction> DirectionOfButton(Uint8 button) {
  using D = KeySwipe::Direction;
  switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return D::Right;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return D::Left;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return D::Up;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return D::Down;
    default:
      return std::nullopt;
  }
}

// Owns the raw SDL handles below and frees them in the destructor. Open must succeed before any of
// the overridden methods is called.
class SdlBackend final : public DesktopBackend {
 public:
  explicit SdlBackend(const DesktopOptions& options) : options_(options) {}
  ~SdlBackend() override;

  bool Open(std::string* error);

  bool PumpEvents(Engine& engine) override;
  float FrameTime(Engine& engine) override;
  void Draw(Engine& engine) override;
  void DrawBareFrame() override;
  const char* Name() const override { return "desktop"; }

  // The countdown drops by one in each Draw, and the picture is taken in the one that brings it to
  // zero: 1 means the next Draw, 3 the third from now. Zero or less is raised to 1, since a
  // countdown of 0 means that nothing is pending. A second request replaces a pending one.
  void RequestScreenshot(std::string path, int frames) override {
    screenshotPath_ = std::move(path);
    screenshotCountdown_ = std::max(frames, 1);
  }
  // Returns a copy of the last picture read back. It stays empty, with a size of 0 x 0, until Draw
  // has read one for a screenshot or because of keepLastFrame.
  std::vector<std::uint8_t> LastFramePixels(int& width, int& height) override {
    width = lastWidth_;
    height = lastHeight_;
    return lastPixels_;
  }
  void DrawableSize(int& width, int& height) const override {
    width = drawableWidth_;
    height = drawableHeight_;
  }
  // The drawable size is read again at once, so callers need not wait for the resize event to see
  // what the window has become.
  void ResizeWindow(int width, int height) override {
    SDL_SetWindowSize(window_, width, height);
    UpdateDrawableSize();
  }
  // Also true on the dummy driver, which keeps the mixer running without being heard.
  bool HasAudio() const override { return audioDevice_ != 0; }

 private:
  void UpdateDrawableSize();
  // The parts of PumpEvents, by the kind of event.
  void OnWindowEvent(Engine& engine, const SDL_WindowEvent& window);
  // Mouse and touch events both end here, because the rules on who holds the pointer need to see
  // both.
  void OnPointerEvent(InputState& input, const SDL_Event& event);
  void OnKeyDown(Engine& engine, InputState& input, const SDL_Keysym& key);
  void OnControllerEvent(InputState& input, const SDL_Event& event);
  void OnStickMoved(InputState& input);
  void OpenAudio();
  void OpenController(int index);
  void StartSwipe(KeySwipe::Direction direction);
  // A direction from a key, the d-pad or the stick: the menu key, and a swipe unless the game
  // moves a focus with it.
  void Steer(InputState& input, KeySwipe::Direction direction);
  void ApplyFullscreen(Engine& engine);
  glm::vec2 MouseToPointer(int x, int y) const;
  void ToggleFullscreen();
  static void AudioCallback(void* user, Uint8* stream, int length);

  DesktopOptions options_;
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  // Needs the GL context for its whole life, so the destructor resets it by hand before deleting
  // the context.
  std::unique_ptr<GlRenderer> renderer_;
  SDL_AudioDeviceID audioDevice_ = 0;
  // Null when there is no audio device. Used by the audio thread from the moment the device is
  // unpaused.
  std::unique_ptr<AudioMixer> mixer_;
  SDL_GameController* controller_ = nullptr;
  KeySwipe swipe_;
  // False from the moment a push of the stick has fired until the stick comes back near the
  // centre.
  bool stickArmed_ = true;
  // True only between a left press that was queued and its release, so a press that was turned
  // away leaves it false.
  bool mouseHeld_ = false;
  // Means something only while fingerHeld_ is true; it tells the finger that holds the pointer
  // from others on the screen.
  SDL_FingerID finger_ = 0;
  bool fingerHeld_ = false;
  // Whether the swap is believed to wait for the display. Draw clears it when its measurement
  // shows otherwise.
  bool vsync_ = false;
  int vsyncProbeFrames_ = 0;
  Clock::time_point vsyncProbeStart_;
  // Stays at 60 when the display does not report a rate. It must not be zero, because Draw divides
  // by it.
  int refreshRate_ = 60;
  // Size in pixels, which can exceed the window's size on high-DPI screens. Kept at 1 or more by
  // UpdateDrawableSize.
  int drawableWidth_ = 1, drawableHeight_ = 1;
  Clock::time_point lastFrame_ = Clock::now();
  // The moment until which Draw last meant to sleep. It advances by whole periods, so small errors
  // in one sleep do not add up over many frames.
  Clock::time_point frameDeadline_ = Clock::now();
  std::string screenshotPath_;
  int screenshotCountdown_ = 0;
  std::vector<std::uint8_t> lastPixels_;
  int lastWidth_ = 0, lastHeight_ = 0;
  // Set once SDL_Init has succeeded, so that the destructor calls SDL_Quit only then.
  bool subsystemsUp_ = false;
};

// The desktop's handler for an address the engine has already checked: SDL hands it to the
// system (xdg-open and the like) as one argument, never through a shell.
bool SdlUrlOpener(const std::string& url) {
  // SDL_OpenURL returns 0 on success.
  if (SDL_OpenURL(url.c_str()) != 0) {
    Log::Warning("Cannot open {0}: {1}", url, SDL_GetError());
    return false;
  }
  return true;
}

// Also cleans up after an Open that failed half way, which is why each handle is tested. The audio
// device is closed first: that ends the callbacks, and mixer_ is destroyed only after this body.
// SDL_Quit comes last because the calls before it need SDL running.
SdlBackend::~SdlBackend() {
  if (Engine::HasCurrent()) Engine::Current().GetApp().urlOpener = LogUrlOpener;
  if (audioDevice_) SDL_CloseAudioDevice(audioDevice_);
  if (controller_) SDL_GameControllerClose(controller_);
  renderer_.reset();  // its GL objects go while the context lives
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  if (subsystemsUp_) SDL_Quit();
}

// Each step builds on the one before: SDL, window, context, renderer, then sound and pad. On
// failure it fills in the error and returns false at once, leaving what was already opened to the
// destructor. Missing sound or a missing controller is not a failure.
bool SdlBackend::Open(std::string* error) {
  // Touches arrive as touches, the mouse as the mouse: no synthesized duplicates.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  // SDL reads this hint when its video part starts, so it has to be set before SDL_Init.
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) != 0) {
    *error = std::string("no display: ") + SDL_GetError();
    return false;
  }
  // Recorded before the next check can return, so that SDL is shut down on the later failures too.
  subsystemsUp_ = true;
  // Without a display SDL falls back to drivers that draw nowhere; a visible window asked for
  // there would run unseen, so that counts as no display. Hidden windows may use them.
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  if (!options_.hidden && (driver == "offscreen" || driver == "dummy")) {
    *error = "no display (SDL video driver \"" + driver + "\"); is DISPLAY set?";
    return false;
  }
#ifdef LF_GLES
  // The attributes apply to windows and contexts created afterwards, so they must all be set
  // before SDL_CreateWindow.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  flags |= options_.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  if (options_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  // A size of zero or less in the options becomes 1, so the window is always asked for with a
  // positive size.
  window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             std::max(options_.width, 1), std::max(options_.height, 1), flags);
  if (!window_) {
    *error = std::string("cannot open a window: ") + SDL_GetError();
    return false;
  }
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    *error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
    return false;
  }
  SDL_GL_MakeCurrent(window_, context_);
  // True only if vsync was asked for and the driver accepted the interval. Acceptance does not
  // prove that swaps wait, so Draw measures the first frames.
  vsync_ = options_.vsync && SDL_GL_SetSwapInterval(1) == 0;
  if (!options_.vsync) SDL_GL_SetSwapInterval(0);
  SDL_DisplayMode mode;
  // SDL gives a rate of 0 when it is unknown; the default of 60 is kept then.
  if (SDL_GetCurrentDisplayMode(0, &mode) == 0 && mode.refresh_rate > 0)
    refreshRate_ = mode.refresh_rate;

  // Created after the context is made current, since Init sets up GL objects in it.
  renderer_ = std::make_unique<GlRenderer>();
  if (!renderer_->Init(error)) return false;
  // Must come before the first frame and the first pointer event: both work from the drawable
  // size, and Screen gets its size here.
  UpdateDrawableSize();
  if (options_.audio) OpenAudio();
  // Stops at the first controller that opens. Other joysticks are passed over, and a pad that
  // fails to open leaves controller_ null, so the search goes on.
  for (int i = 0; i < SDL_NumJoysticks() && !controller_; ++i) OpenController(i);
  if (!options_.screenshotPath.empty())
    RequestScreenshot(options_.screenshotPath, options_.screenshotFrame);
  Log::Info("Desktop backend: {0} x {1} pixels, {2}, vsync {3}, audio {4}", drawableWidth_,
            drawableHeight_, reinterpret_cast<const char*>(glGetString(GL_RENDERER)),
            vsync_ ? "on" : "off", audioDevice_ ? SDL_GetCurrentAudioDriver() : "none");
  // Both clocks restart here, so the time spent opening the window does not count towards the
  // first frame.
  lastFrame_ = frameDeadline_ = Clock::now();
  if (Engine::HasCurrent()) {
    Engine::Current().GetApp().urlOpener = SdlUrlOpener;
    // PumpEvents makes the window follow this flag. If it did not match the way the window was
    // opened, the first pump would switch the mode back.
    Engine::Current().GetApp().fullscreen = options_.fullscreen;
  }
  return true;
}

// Tries the real device, then the dummy driver, then goes without sound. The mixer exists only if
// one of the two opened.
void SdlBackend::OpenAudio() {
  SDL_AudioSpec wanted{};
  wanted.freq = 44100;
  wanted.format = AUDIO_F32SYS;
  wanted.channels = 2;
  // Sample frames per callback: 1024 at 44100 Hz is about 23 ms of sound.
  wanted.samples = 1024;
  wanted.callback = &SdlBackend::AudioCallback;
  wanted.userdata = this;
  SDL_AudioSpec got{};
  // The last 0 allows no deviation from the wanted format, so SDL converts where the hardware
  // differs and AudioCallback can count on two float channels.
  auto open = [&] { return SDL_OpenAudioDevice(nullptr, 0, &wanted, &got, 0); };
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) audioDevice_ = open();
  if (!audioDevice_) {
    // No sound hardware (a server, a container): the "dummy" driver keeps the timing.
    const std::string reason = SDL_GetError();
    // The error text is copied before this, because the calls that follow may replace it.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    if (SDL_AudioInit("dummy") == 0) audioDevice_ = open();
    Log::Warning("No audio device ({0}); using {1}", reason,
                 audioDevice_ ? "the dummy driver" : "no audio");
  }
  if (!audioDevice_) return;
  // The callback uses mixer_ without a null check. SDL opens devices paused, so creating the mixer
  // before the unpause is what keeps the callback from meeting a null pointer.
  mixer_ = std::make_unique<AudioMixer>(got.freq);
  SDL_PauseAudioDevice(audioDevice_, 0);
}

// Runs on SDL's audio thread, while Draw calls Sync on the same mixer from the drawing thread. The
// length is in bytes and a stereo float frame takes 8, so 8192 bytes are 1024 frames.
void SdlBackend::AudioCallback(void* user, Uint8* stream, int length) {
  auto* self = static_cast<SdlBackend*>(user);
  const int frames = length / static_cast<int>(2 * sizeof(float));
  self->mixer_->Mix(reinterpret_cast<float*>(stream), frames);
}

// Takes a device index, as counted by SDL_NumJoysticks, not the instance id that SDL gives an
// opened joystick. If opening fails, controller_ stays null and a later device can be tried.
void SdlBackend::OpenController(int index) {
  if (!SDL_IsGameController(index)) return;
  controller_ = SDL_GameControllerOpen(index);
}

// Has to follow every change of the window's size, because the renderer, the pointer mapping and
// Screen all depend on these numbers. The floor of 1 keeps later sizes and ratios from being zero.
void SdlBackend::UpdateDrawableSize() {
  SDL_GL_GetDrawableSize(window_, &drawableWidth_, &drawableHeight_);
  drawableWidth_ = std::max(drawableWidth_, 1);
  drawableHeight_ = std::max(drawableHeight_, 1);
  Screen::SetSize(drawableWidth_, drawableHeight_);
}

glm::vec2 SdlBackend::MouseToPointer(int x, int y) const {
  // Mouse positions are in window coordinates from the top; the pointer is in drawable pixels
  // from the bottom (they differ on high-DPI screens).
  int windowWidth = 1, windowHeight = 1;
  SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
  // With a window of 800 x 600 and a drawable of 1600 x 1200 both factors are 2, so the mouse at
  // (100, 50) becomes (200, 1100).
  const float sx =
      static_cast<float>(drawableWidth_) / static_cast<float>(std::max(windowWidth, 1));
  const float sy =
      static_cast<float>(drawableHeight_) / static_cast<float>(std::max(windowHeight, 1));
  return {static_cast<float>(x) * sx,
          static_cast<float>(drawableHeight_) - static_cast<float>(y) * sy};
}

void SdlBackend::ToggleFullscreen() {
  const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  UpdateDrawableSize();
}

// The app's flag is the wish and the window's flag is the fact. Comparing them on each pump lets
// F11 and game code change the mode in the same way, by setting the flag alone.
void SdlBackend::ApplyFullscreen(Engine& engine) {
  const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  if (engine.GetApp().fullscreen != full) ToggleFullscreen();
}

// In play, D queues Key::Right and starts a swipe to the right, while E only starts a swipe up and
// right. When keys steer the focus, D only queues its key and E does nothing.
void SdlBackend::Steer(InputState& input, KeySwipe::Direction direction) {
  if (auto key = KeyOfDirection(direction)) input.QueueKey(*key);
  if (!input.keysSteerFocus) StartSwipe(direction);
}

void SdlBackend::StartSwipe(KeySwipe::Direction direction) {
  // A finger or the mouse already on the screen owns the pointer.
  if (mouseHeld_ || fingerHeld_) return;
  // The swipe is only started here; its pointer events reach the input through Feed at the end of
  // PumpEvents.
  swipe_.Start(direction, Screen::Size());
}

namespace {

// What a player does to the game through the window: the pointer, keys and pad, and the focus
// and minimising that pause it (Escape included: it is the game's back key). F11, closing and
// resizing stay the window's.
bool IsPlayerInput(const SDL_Event& event) {
  // PumpEvents drops these events when the playerInput option is off, before any handler sees
  // them.
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION:
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERAXISMOTION:
    case SDL_APP_WILLENTERBACKGROUND:
    case SDL_APP_DIDENTERFOREGROUND:
      return true;
    case SDL_KEYDOWN:
      return event.key.keysym.sym != SDLK_F11;
    case SDL_WINDOWEVENT:
      return event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ||
             event.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
             event.window.event == SDL_WINDOWEVENT_MINIMIZED ||
             event.window.event == SDL_WINDOWEVENT_RESTORED;
    // Pads being plugged in or removed are let through as well, so controller_ stays up to date
    // even while the player's input is ignored.
    default:
      return false;
  }
}

}  // namespace

// Empties the whole event queue before returning. A quit request only changes the result, so
// events queued behind it are still handled.
bool SdlBackend::PumpEvents(Engine& engine) {
  InputState& input = engine.GetInput();
  bool keepRunning = true;
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    if (!options_.playerInput && IsPlayerInput(event)) continue;
    switch (event.type) {
      case SDL_QUIT:
        keepRunning = false;
        break;
      case SDL_WINDOWEVENT:
        OnWindowEvent(engine, event.window);
        break;
      case SDL_APP_WILLENTERBACKGROUND:
        engine.NotifyPause(true);
        break;
      case SDL_APP_DIDENTERFOREGROUND:
        engine.NotifyPause(false);
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
      case SDL_MOUSEMOTION:
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP:
        OnPointerEvent(input, event);
        break;
      case SDL_KEYDOWN:
        // Repeats sent by the system while a key is held are dropped, so one press moves a focus
        // or starts a swipe once.
        if (!event.key.repeat) OnKeyDown(engine, input, event.key.keysym);
        break;
      case SDL_CONTROLLERDEVICEADDED:
      case SDL_CONTROLLERDEVICEREMOVED:
      case SDL_CONTROLLERBUTTONDOWN:
      case SDL_CONTROLLERAXISMOTION:
        OnControllerEvent(input, event);
        break;
      default:
        break;
    }
  }
  // Comes after the loop, so a swipe started by one of these events is fed in the same pump.
  swipe_.Feed(input);
  // Also after the loop, so that F11 takes effect at once.
  ApplyFullscreen(engine);
  return keepRunning;
}

void SdlBackend::OnWindowEvent(Engine& engine, const SDL_WindowEvent& window) {
  switch (window.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    // SDL can send both events for one change. Handling both is harmless, since the size is simply
    // read again.
    case SDL_WINDOWEVENT_RESIZED:
      UpdateDrawableSize();
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      engine.NotifyFocus(true);
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      engine.NotifyFocus(false);
      break;
    case SDL_WINDOWEVENT_MINIMIZED:
      engine.NotifyPause(true);
      if (audioDevice_) SDL_PauseAudioDevice(audioDevice_, 1);
      break;
    case SDL_WINDOWEVENT_RESTORED:
      // SDL also reports a return from the maximized state as restored, when the game may not be
      // paused; the test avoids ending a pause that is not there.
      if (engine.GetApp().paused) engine.NotifyPause(false);
      if (audioDevice_) SDL_PauseAudioDevice(audioDevice_, 0);
      break;
    default:
      break;
  }
}

// The pointer has one holder at a time. A press is taken only if no finger, mouse or swipe has it,
// and only the holder's release is passed on, so a press that was turned away never leaves a lone
// release. StartSwipe keeps the same rule from its side.
void SdlBackend::OnPointerEvent(InputState& input, const SDL_Event& event) {
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
      if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID &&
          !fingerHeld_ && !swipe_.Busy()) {
        mouseHeld_ = true;
        input.QueuePress(MouseToPointer(event.button.x, event.button.y));
      }
      break;
    case SDL_MOUSEBUTTONUP:
      if (event.button.button == SDL_BUTTON_LEFT && mouseHeld_) {
        mouseHeld_ = false;
        input.QueueRelease(MouseToPointer(event.button.x, event.button.y));
      }
      break;
    case SDL_MOUSEMOTION:
      // Does not ask for mouseHeld_, so moves without a button down are queued as well.
      if (event.motion.which != SDL_TOUCH_MOUSEID && !fingerHeld_ && !swipe_.Busy()) {
        input.QueueMove(MouseToPointer(event.motion.x, event.motion.y));
      }
      break;
    case SDL_FINGERDOWN:
      if (!fingerHeld_ && !mouseHeld_ && !swipe_.Busy()) {
        fingerHeld_ = true;
        finger_ = event.tfinger.fingerId;
        // SDL gives touches as fractions of the window from its top left. On a drawable of 1080 x
        // 1920 a touch at (0.5, 0.25) becomes (540, 1440), counted from the bottom.
        input.QueuePress({event.tfinger.x * static_cast<float>(drawableWidth_),
                          (1.f - event.tfinger.y) * static_cast<float>(drawableHeight_)});
      }
      break;
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      // Other fingers are ignored until this one lifts, and a finger that was already down does
      // not take over then.
      if (fingerHeld_ && event.tfinger.fingerId == finger_) {
        const glm::vec2 at{event.tfinger.x * static_cast<float>(drawableWidth_),
                           (1.f - event.tfinger.y) * static_cast<float>(drawableHeight_)};
        if (event.type == SDL_FINGERUP) {
          fingerHeld_ = false;
          input.QueueRelease(at);
        } else {
          input.QueueMove(at);
        }
      }
      break;
    default:
      break;
  }
}

void SdlBackend::OnKeyDown(Engine& engine, InputState& input, const SDL_Keysym& key) {
  switch (key.sym) {
    case SDLK_F11:
      // Changes only the flag; ApplyFullscreen switches the window at the end of the same pump.
      engine.GetApp().fullscreen = !engine.GetApp().fullscreen;
      break;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
      // The game decides: pause in play, back in menus, quit on the start screen.
      input.QueueKey(Key::Back);
      break;
    case SDLK_TAB:
      input.QueueKey((key.mod & KMOD_SHIFT) ? Key::Previous : Key::Next);
      break;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
    case SDLK_SPACE:
      input.QueueKey(Key::Submit);
      break;
    default:
      if (auto direction = DirectionOfKey(key.sym)) Steer(input, *direction);
      break;
  }
}

void SdlBackend::OnControllerEvent(InputState& input, const SDL_Event& event) {
  switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED:
      // For an added device the event carries a device index, which is what OpenController
      // expects.
      if (!controller_) OpenController(event.cdevice.which);
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      // For a removed device the event carries an instance id, so it is compared with the id of
      // the open pad. Losing some other pad changes nothing.
      if (controller_ && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller_)) ==
                             event.cdevice.which) {
        SDL_GameControllerClose(controller_);
        controller_ = nullptr;
      }
      break;
    case SDL_CONTROLLERBUTTONDOWN:
      if (auto direction = DirectionOfButton(event.cbutton.button)) {
        Steer(input, *direction);
      } else if (auto key = KeyOfButton(event.cbutton.button)) {
        input.QueueKey(*key);
      }
      break;
    case SDL_CONTROLLERAXISMOTION:
      // Both axes are read afresh from the open pad, so the event serves only as a signal and a
      // pad must be open.
      if (controller_ && (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX ||
                          event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)) {
        OnStickMoved(input);
      }
      break;
    default:
      break;
  }
}

// SDL's vertical axis grows downwards and is negated, so up is positive as it is for the pointer.
// Between the two thresholds nothing changes: a push to 0.7 to the right fires, easing to 0.5 does
// nothing, 0.2 re-arms, and the next push can fire.
void SdlBackend::OnStickMoved(InputState& input) {
  // One swipe per push of the stick: it fires past 60 % and re-arms under 30 %.
  const glm::vec2 stick{
      SDL_GameControllerGetAxis(controller_, SDL_CONTROLLER_AXIS_LEFTX) / 32767.f,
      -SDL_GameControllerGetAxis(controller_, SDL_CONTROLLER_AXIS_LEFTY) / 32767.f};
  if (stickArmed_) {
    if (auto direction = KeySwipe::FromVector(stick, 0.6f)) {
      stickArmed_ = false;
      // In menus a slanted push counts along its stronger axis.
      if (input.keysSteerFocus && !KeyOfDirection(*direction)) {
        const glm::vec2 axis = std::abs(stick.x) >= std::abs(stick.y) ? glm::vec2{stick.x, 0.f}
                                                                      : glm::vec2{0.f, stick.y};
        // A threshold of 0, because the push has already passed the first test and the single axis
        // left may be shorter than 0.6. A push of (0.5, 0.45) is reduced to (0.5, 0).
        direction = KeySwipe::FromVector(axis, 0.f);
      }
      Steer(input, *direction);
    }
  } else if (glm::length(stick) < 0.3f) {
    stickArmed_ = true;
  }
}

// Shows a black frame without the renderer. glClear obeys the scissor test and the depth mask, so
// both are reset first; otherwise state left by an earlier render could keep part of the frame
// from being cleared.
void SdlBackend::DrawBareFrame() {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, drawableWidth_, drawableHeight_);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glClearColor(0.f, 0.f, 0.f, 1.f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  SDL_GL_SwapWindow(window_);
}

// Measures from the previous call, so it is meant to be called once per frame. A stall of 3
// seconds is reported as 0.1, and the rest of that time is dropped rather than caught up later.
float SdlBackend::FrameTime(Engine& /*engine*/) {
  const Clock::time_point now = Clock::now();
  const float seconds = std::chrono::duration<float>(now - lastFrame_).count();
  lastFrame_ = now;
  // A stall (a dragged window, a breakpoint) must not become one giant step of game time.
  return std::clamp(seconds, 0.f, 0.1f);
}

void SdlBackend::Draw(Engine& engine) {
  if (mixer_) mixer_->Sync(engine.GetScene());
  // Holding skips both the render and the swap, so the window keeps its last picture. A pending
  // screenshot overrides it, because it needs a freshly drawn frame.
  const bool hold = engine.GetRenderSettings().holdPicture && screenshotCountdown_ <= 0;
  if (!hold) {
    renderer_->Render(engine.GetScene(), engine.GetRenderSettings(), drawableWidth_,
                      drawableHeight_);
  }
  const bool shoot = screenshotCountdown_ > 0 && --screenshotCountdown_ == 0;
  if (!hold && (shoot || options_.keepLastFrame)) {
    // Read before the swap, since GL leaves the contents of the back buffer undefined after it.
    lastPixels_ = renderer_->ReadPixels(drawableWidth_, drawableHeight_);
    lastWidth_ = drawableWidth_;
    lastHeight_ = drawableHeight_;
  }
  if (shoot) {
    // Makes the writer store the rows in reverse, so the first row of lastPixels_ becomes the
    // bottom row of the image.
    stbi_flip_vertically_on_write(1);
    if (stbi_write_png(screenshotPath_.c_str(), lastWidth_, lastHeight_, 4, lastPixels_.data(),
                       lastWidth_ * 4)) {
      Log::Info("Screenshot written to {0}", screenshotPath_);
    } else {
      Log::Error("Cannot write the screenshot {0}", screenshotPath_);
    }
  }
  if (!hold) SDL_GL_SwapWindow(window_);

  // Some drivers accept a swap interval and never wait (virtual displays): when the frames of
  // the first second come much faster than the display's rate, pace them ourselves.
  const Clock::time_point swapped = Clock::now();
  // The first of the 60 frames only sets the start, so 59 intervals are measured. At 60 Hz they
  // should take about 0.98 s; under 0.59 s the swaps are taken not to wait, and vsync_ is cleared
  // for good.
  if (vsync_ && ++vsyncProbeFrames_ <= 60) {
    if (vsyncProbeFrames_ == 1) vsyncProbeStart_ = swapped;
    if (vsyncProbeFrames_ == 60) {
      const double seconds = std::chrono::duration<double>(swapped - vsyncProbeStart_).count();
      if (seconds < 59.0 / refreshRate_ * 0.6) {
        vsync_ = false;
        Log::Info("Swaps do not wait for the display; pacing frames by the clock");
      }
    }
  }

  // Pace the frames: vsync when it matches the wanted rate, else sleep to the target (60 by
  // default without vsync).
  int target = App::TargetFrameRate();
  if (target <= 0) target = vsync_ ? 0 : 60;
  // On a 60 Hz display with vsync a target of 60 needs no sleep, as the swap already waits; a
  // target of 30 still sleeps. The margin of 1 allows for rates that are reported rounded down,
  // such as 59 for 59.94.
  if (vsync_ && target >= refreshRate_ - 1) target = 0;
  if (options_.limitFrameRate && target > 0) {
    const auto period =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / target));
    frameDeadline_ += period;
    const Clock::time_point now = Clock::now();
    // Without this, a long stall would leave the deadline far in the past and the following frames
    // would run without any wait until it had caught up.
    if (frameDeadline_ < now - period) frameDeadline_ = now;  // fell behind: start afresh
    std::this_thread::sleep_until(frameDeadline_);
  }
}

}  // namespace

// Returns null after logging the reason when no window can be had, so callers must check. The
// half-opened backend is then destroyed on the way out.
std::unique_ptr<DesktopBackend> CreateDesktopBackend(const DesktopOptions& options) {
  auto backend = std::make_unique<SdlBackend>(options);
  std::string error;
  if (!backend->Open(&error)) {
    Log::Error("Desktop backend unavailable: {0}", error);
    return nullptr;
  }
  return backend;
}

}  // namespace engine
