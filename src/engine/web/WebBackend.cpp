#include "engine/web/WebBackend.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

#include <AL/al.h>
#include <AL/alc.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include "engine/App.h"
#include "engine/AtomicFile.h"
#include "engine/Engine.h"
#include "engine/KeySwipe.h"
#include "engine/Log.h"
#include "engine/audio/AudioMixer.h"
#include "engine/gl/GlRenderer.h"
#include "engine/render/FrameStats.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Screen.h"
#include "engine/ui/ReferenceFrame.h"

namespace engine {

namespace {

constexpr int kSampleRate = 44100;
constexpr int kBufferFrames = 1024;  // about 23 ms each
constexpr int kBufferCount = 6;      // enough to ride out a slow frame or two
// The canvas gets the screen's own pixels (sharp text and HUD) up to this density; beyond it the
// pixels cost fill time and nobody sees them.
constexpr double kMaxPixelRatio = 3.0;
// The 3D view is drawn at no more pixels than the 540 x 960 view the frame budget is set for,
// then scaled up to the canvas (the UI stays at the canvas's pixels). On a phone at a pixel
// ratio of 3 that is half the view's width and height. The player's render scale, when lower,
// is kept.
constexpr float kScenePixels = 540.f * 960.f;

std::optional<KeySwipe::Direction> DirectionOfKey(std::string_view key) {
  using D = KeySwipe::Direction;
  if (key == "ArrowRight" || key == "d" || key == "D") return D::Right;
  if (key == "ArrowLeft" || key == "a" || key == "A") return D::Left;
  if (key == "ArrowUp" || key == "w" || key == "W") return D::Up;
  if (key == "ArrowDown" || key == "s" || key == "S") return D::Down;
  if (key == "e" || key == "E") return D::UpRight;
  if (key == "q" || key == "Q") return D::UpLeft;
  if (key == "c" || key == "C") return D::DownRight;
  if (key == "z" || key == "Z") return D::DownLeft;
  return std::nullopt;
}

// Files under the persisted folder live in memory; each completed save is copied to the page's
// IndexedDB (the page's glue coalesces overlapping copies). The copy is started on the main
// thread, where the file system lives, should a save ever come from another thread.
void PersistAfterWrite(const std::string& path) {
  if (path.rfind("/data/", 0) != 0) return;
  MAIN_THREAD_ASYNC_EM_ASM({
    if (Module.persistData) Module.persistData();
  });
}

// Browsers start Web Audio suspended until the user touches the page.
void ResumeAudio() {
  EM_ASM({
    if (typeof AL != 'undefined' && AL.currentCtx && AL.currentCtx.audioCtx.state != 'running')
      AL.currentCtx.audioCtx.resume();
  });
}

class BrowserBackend final : public WebBackend {
 public:
  explicit BrowserBackend(const WebOptions& options) : options_(options) {}
  ~BrowserBackend() override;

  bool Open(std::string* error);

  bool PumpEvents(Engine& engine) override;
  float FrameTime(Engine& engine) override;
  void Draw(Engine& engine) override;
  const char* Name() const override { return "browser"; }
  void RunLoop(Engine& engine, std::function<void()> finished) override;
  void SetAfterFrame(std::function<void()> afterFrame) override {
    afterFrame_ = std::move(afterFrame);
  }
  void SetInputScript(Backend* script) override { script_ = script; }

 private:
  struct PointerEvent {
    enum class Kind { Press, Move, Release } kind;
    glm::vec2 at;
  };

  static void Step(void* user);
  friend class WebBackend;
  static EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* event, void* user);
  static EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* event, void* user);
  static EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* event, void* user);
  static EM_BOOL OnVisibility(int type, const EmscriptenVisibilityChangeEvent* event, void* user);
  static EM_BOOL OnFocus(int type, const EmscriptenFocusEvent* event, void* user);

  void UpdateDrawableSize();
  glm::vec2 ToPointer(double cssX, double cssY) const;
  // The back gesture: each one since the last frame goes to the game as its Back key.
  void TakeBackGestures(InputState& input);
  void AfterBackGesture(Engine& engine);
  void OpenAudio();
  void FeedAudio();
  void SetHidden(bool hidden);

  WebOptions options_;
  EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context_ = 0;
  std::unique_ptr<GlRenderer> renderer_;
  ALCdevice* device_ = nullptr;
  ALCcontext* audioContext_ = nullptr;
  ALuint source_ = 0;
  std::array<ALuint, kBufferCount> buffers_{};
  std::unique_ptr<AudioMixer> mixer_;
  std::vector<float> mixed_;
  std::vector<std::int16_t> samples_;
  KeySwipe swipe_;
  std::vector<PointerEvent> pending_;
  bool mouseHeld_ = false;
  bool fingerHeld_ = false;
  long finger_ = 0;
  bool hidden_ = false;
  double cssWidth_ = 1.0, cssHeight_ = 1.0;
  int drawableWidth_ = 1, drawableHeight_ = 1;
  double lastFrame_ = 0.0;
  bool firstFrameDrawn_ = false;
  bool backPending_ = false;  // a back gesture went to the game in this frame
  double lastDrawn_ = 0.0;
  FrameStats intervals_;  // from one drawn frame to the next, as the player sees them
  FrameStats work_;       // the engine's frame and the drawing, without the wait for the page
  Engine* engine_ = nullptr;
  std::function<void()> finished_;
  std::function<void()> afterFrame_;
  Backend* script_ = nullptr;
};

BrowserBackend::~BrowserBackend() {
  SetAtomicWriteListener(nullptr);
  const char* canvas = options_.canvas.c_str();
  emscripten_set_touchstart_callback(canvas, nullptr, true, nullptr);
  emscripten_set_touchmove_callback(canvas, nullptr, true, nullptr);
  emscripten_set_touchend_callback(canvas, nullptr, true, nullptr);
  emscripten_set_touchcancel_callback(canvas, nullptr, true, nullptr);
  emscripten_set_mousedown_callback(canvas, nullptr, true, nullptr);
  emscripten_set_mousemove_callback(canvas, nullptr, true, nullptr);
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, true, nullptr);
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, true, nullptr);
  emscripten_set_visibilitychange_callback(nullptr, true, nullptr);
  emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, true, nullptr);
  emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, true, nullptr);
  if (source_) {
    alSourceStop(source_);
    alDeleteSources(1, &source_);
    alDeleteBuffers(kBufferCount, buffers_.data());
  }
  if (audioContext_) {
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(audioContext_);
  }
  if (device_) alcCloseDevice(device_);
  renderer_.reset();  // its GL objects go while the context lives
  if (context_) emscripten_webgl_destroy_context(context_);
}

bool BrowserBackend::Open(std::string* error) {
  const char* canvas = options_.canvas.c_str();
  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  attributes.majorVersion = 2;
  attributes.minorVersion = 0;
  attributes.alpha = false;
  attributes.depth = true;
  attributes.antialias = false;
  // The page (and its test) may read the canvas back after the frame was presented.
  attributes.preserveDrawingBuffer = true;
  context_ = emscripten_webgl_create_context(canvas, &attributes);
  if (context_ <= 0) {
    *error = "no WebGL 2 context on " + options_.canvas;
    context_ = 0;
    return false;
  }
  emscripten_webgl_make_context_current(context_);
  UpdateDrawableSize();
  renderer_ = std::make_unique<GlRenderer>();
  if (!renderer_->Init(error)) return false;

  emscripten_set_touchstart_callback(canvas, this, true, &OnTouch);
  emscripten_set_touchmove_callback(canvas, this, true, &OnTouch);
  emscripten_set_touchend_callback(canvas, this, true, &OnTouch);
  emscripten_set_touchcancel_callback(canvas, this, true, &OnTouch);
  emscripten_set_mousedown_callback(canvas, this, true, &OnMouse);
  emscripten_set_mousemove_callback(canvas, this, true, &OnMouse);
  // A release outside the canvas still ends the drag.
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, &OnMouse);
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, &OnKey);
  emscripten_set_visibilitychange_callback(this, true, &OnVisibility);
  emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, &OnFocus);
  emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, &OnFocus);
  SetAtomicWriteListener(&PersistAfterWrite);

  if (options_.audio) OpenAudio();
  Log::Info("Browser backend: {0} x {1} pixels, {2}, audio {3}", drawableWidth_, drawableHeight_,
            reinterpret_cast<const char*>(glGetString(GL_RENDERER)), source_ ? "on" : "none");
  lastFrame_ = emscripten_get_now();
  return true;
}

void BrowserBackend::OpenAudio() {
  device_ = alcOpenDevice(nullptr);
  if (device_) audioContext_ = alcCreateContext(device_, nullptr);
  if (!audioContext_ || !alcMakeContextCurrent(audioContext_)) {
    Log::Warning("No audio device; the game runs without sound");
    return;
  }
  alGenSources(1, &source_);
  alGenBuffers(kBufferCount, buffers_.data());
  if (alGetError() != AL_NO_ERROR) {
    Log::Warning("No audio source; the game runs without sound");
    source_ = 0;
    return;
  }
  mixer_ = std::make_unique<AudioMixer>(kSampleRate);
  mixed_.resize(static_cast<std::size_t>(kBufferFrames) * 2);
  samples_.resize(mixed_.size());
  // Silence first: the buffers go round as the source plays them.
  std::fill(samples_.begin(), samples_.end(), std::int16_t{0});
  for (ALuint buffer : buffers_) {
    alBufferData(buffer, AL_FORMAT_STEREO16, samples_.data(),
                 static_cast<ALsizei>(samples_.size() * sizeof(std::int16_t)), kSampleRate);
  }
  alSourceQueueBuffers(source_, kBufferCount, buffers_.data());
  alSourcePlay(source_);
}

void BrowserBackend::FeedAudio() {
  if (!source_ || hidden_) return;
  ALint processed = 0;
  alGetSourcei(source_, AL_BUFFERS_PROCESSED, &processed);
  while (processed-- > 0) {
    ALuint buffer = 0;
    alSourceUnqueueBuffers(source_, 1, &buffer);
    mixer_->Mix(mixed_.data(), kBufferFrames);
    for (std::size_t i = 0; i < mixed_.size(); ++i) {
      const float clamped = std::clamp(mixed_[i], -1.f, 1.f);
      samples_[i] = static_cast<std::int16_t>(std::lround(clamped * 32767.f));
    }
    alBufferData(buffer, AL_FORMAT_STEREO16, samples_.data(),
                 static_cast<ALsizei>(samples_.size() * sizeof(std::int16_t)), kSampleRate);
    alSourceQueueBuffers(source_, 1, &buffer);
  }
  ALint state = 0;
  alGetSourcei(source_, AL_SOURCE_STATE, &state);
  if (state != AL_PLAYING) alSourcePlay(source_);  // ran dry after a stall
}

void BrowserBackend::UpdateDrawableSize() {
  // The page stretches the canvas over the screen; the drawing buffer follows it at the screen's
  // pixel density (the renderer letter-boxes the portrait game into it).
  double width = 0.0, height = 0.0;
  emscripten_get_element_css_size(options_.canvas.c_str(), &width, &height);
  cssWidth_ = std::max(width, 1.0);
  cssHeight_ = std::max(height, 1.0);
  const double ratio = std::min(emscripten_get_device_pixel_ratio(), kMaxPixelRatio);
  const int w = std::max(1, static_cast<int>(std::lround(cssWidth_ * ratio)));
  const int h = std::max(1, static_cast<int>(std::lround(cssHeight_ * ratio)));
  // The safe-area insets, from CSS pixels of the page to the drawing buffer's.
  std::array<double, 4> insets{};
  EM_ASM(
      {
        var phone = Module.lightfootPhone;
        var values = phone && phone.insets();
        for (var i = 0; i < 4; ++i) HEAPF64[($0 >> 3) + i] = values ? values[i] : 0;
      },
      insets.data());
  const auto toPixels = [](double css, double scale) { return static_cast<float>(css * scale); };
  const double sx = w / cssWidth_, sy = h / cssHeight_;
  const Insets safe{toPixels(insets[0], sx), toPixels(insets[1], sx), toPixels(insets[2], sy),
                    toPixels(insets[3], sy)};
  if (!(safe == Screen::SafeInsets())) {
    Screen::SetSafeInsets(safe);
    Log::Info("Safe-area insets: left {0}, right {1}, top {2}, bottom {3} pixels", safe.left,
              safe.right, safe.top, safe.bottom);
  }
  if (w == drawableWidth_ && h == drawableHeight_) return;
  drawableWidth_ = w;
  drawableHeight_ = h;
  emscripten_set_canvas_element_size(options_.canvas.c_str(), w, h);
  Screen::SetSize(w, h);
}

void BrowserBackend::TakeBackGestures(InputState& input) {
  const int backs = EM_ASM_INT({
    var phone = Module.lightfootPhone;
    return phone ? phone.takeBacks() : 0;
  });
  if (backs <= 0) return;
  input.QueueKey(Key::Back);
  backPending_ = true;
}

void BrowserBackend::AfterBackGesture(Engine& engine) {
  if (!backPending_) return;
  backPending_ = false;
  AppState& app = engine.GetApp();
  if (app.quitRequested) {
    // Back on the game's first menu leaves it, as on a phone: the page goes back past itself
    // and the game stays as it is should the browser have nowhere to go.
    app.quitRequested = false;
    EM_ASM({ Module.lightfootPhone.leave(); });
  } else {
    EM_ASM({ Module.lightfootPhone.armBack(); });
  }
}

glm::vec2 BrowserBackend::ToPointer(double cssX, double cssY) const {
  // Page positions are CSS pixels from the canvas's top left; the pointer is in drawing-buffer
  // pixels from the bottom.
  const double x = cssX * drawableWidth_ / cssWidth_;
  const double y = cssY * drawableHeight_ / cssHeight_;
  return {static_cast<float>(x), static_cast<float>(drawableHeight_ - y)};
}

EM_BOOL BrowserBackend::OnTouch(int type, const EmscriptenTouchEvent* event, void* user) {
  auto* self = static_cast<BrowserBackend*>(user);
  // A browser lets the sound start only in the handler of a touch that ends (touchstart does not
  // count as the player's gesture), so the end of the first touch starts it.
  if (type == EMSCRIPTEN_EVENT_TOUCHEND) ResumeAudio();
  for (int i = 0; i < event->numTouches; ++i) {
    const EmscriptenTouchPoint& touch = event->touches[i];
    if (!touch.isChanged) continue;
    const glm::vec2 at = self->ToPointer(touch.targetX, touch.targetY);
    if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
      // The first finger owns the pointer; the mouse and key swipes wait for it.
      if (self->fingerHeld_ || self->mouseHeld_ || self->swipe_.Busy()) continue;
      self->fingerHeld_ = true;
      self->finger_ = touch.identifier;
      self->pending_.push_back({PointerEvent::Kind::Press, at});
    } else if (self->fingerHeld_ && touch.identifier == self->finger_) {
      if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
        self->pending_.push_back({PointerEvent::Kind::Move, at});
      } else {
        self->fingerHeld_ = false;
        self->pending_.push_back({PointerEvent::Kind::Release, at});
      }
    }
  }
  return true;  // no scrolling, zooming or synthesized mouse events
}

EM_BOOL BrowserBackend::OnMouse(int type, const EmscriptenMouseEvent* event, void* user) {
  auto* self = static_cast<BrowserBackend*>(user);
  if (event->button != 0 && type != EMSCRIPTEN_EVENT_MOUSEMOVE) return false;
  // Window-wide releases come in page coordinates; the canvas's own events as target ones.
  double x = event->targetX, y = event->targetY;
  if (type == EMSCRIPTEN_EVENT_MOUSEUP) {
    x = event->canvasX;
    y = event->canvasY;
  }
  const glm::vec2 at = self->ToPointer(x, y);
  switch (type) {
    case EMSCRIPTEN_EVENT_MOUSEDOWN:
      ResumeAudio();
      if (self->fingerHeld_ || self->swipe_.Busy()) return true;
      self->mouseHeld_ = true;
      self->pending_.push_back({PointerEvent::Kind::Press, at});
      return true;
    case EMSCRIPTEN_EVENT_MOUSEMOVE:
      if (!self->fingerHeld_ && !self->swipe_.Busy())
        self->pending_.push_back({PointerEvent::Kind::Move, at});
      return false;
    case EMSCRIPTEN_EVENT_MOUSEUP:
      if (!self->mouseHeld_) return false;
      self->mouseHeld_ = false;
      self->pending_.push_back({PointerEvent::Kind::Release, at});
      return true;
    default:
      return false;
  }
}

EM_BOOL BrowserBackend::OnKey(int, const EmscriptenKeyboardEvent* event, void* user) {
  auto* self = static_cast<BrowserBackend*>(user);
  if (event->repeat) return false;
  const auto direction = DirectionOfKey(event->key);
  if (!direction) return false;  // the browser keeps its own keys
  ResumeAudio();
  // A finger or the mouse already on the screen owns the pointer.
  if (!self->mouseHeld_ && !self->fingerHeld_) self->swipe_.Start(*direction, Screen::Size());
  return true;
}

EM_BOOL BrowserBackend::OnVisibility(int, const EmscriptenVisibilityChangeEvent* event,
                                     void* user) {
  static_cast<BrowserBackend*>(user)->SetHidden(event->hidden != 0);
  return false;
}

EM_BOOL BrowserBackend::OnFocus(int type, const EmscriptenFocusEvent*, void* user) {
  auto* self = static_cast<BrowserBackend*>(user);
  if (self->engine_) self->engine_->NotifyFocus(type == EMSCRIPTEN_EVENT_FOCUS);
  return false;
}

void BrowserBackend::SetHidden(bool hidden) {
  if (hidden == hidden_) return;
  hidden_ = hidden;
  // The page stops calling back while hidden, so the pause reaches the game at once; the sound
  // stops with it and the game time does not jump when the tab comes back.
  if (engine_) engine_->NotifyPause(hidden);
  if (source_) {
    if (hidden) {
      alSourcePause(source_);
    } else {
      alSourcePlay(source_);
    }
  }
  lastFrame_ = emscripten_get_now();
  if (hidden) {
    Log::Info("Page hidden: paused");
  } else {
    Log::Info("Page shown: resumed");
  }
}

bool BrowserBackend::PumpEvents(Engine& engine) {
  InputState& input = engine.GetInput();
  for (const PointerEvent& event : pending_) {
    switch (event.kind) {
      case PointerEvent::Kind::Press:
        input.QueuePress(event.at);
        break;
      case PointerEvent::Kind::Move:
        input.QueueMove(event.at);
        break;
      case PointerEvent::Kind::Release:
        input.QueueRelease(event.at);
        break;
    }
  }
  pending_.clear();
  swipe_.Feed(input);
  TakeBackGestures(input);
  return !script_ || script_->PumpEvents(engine);
}

float BrowserBackend::FrameTime(Engine&) {
  const double now = emscripten_get_now();
  const float seconds = static_cast<float>((now - lastFrame_) / 1000.0);
  lastFrame_ = now;
  // A stall (a slow frame, a debugger) must not become one giant step of game time.
  return std::clamp(seconds, 0.f, 0.1f);
}

void BrowserBackend::Draw(Engine& engine) {
  UpdateDrawableSize();
  if (mixer_) mixer_->Sync(engine.GetScene());
  FeedAudio();
  // A held picture: the canvas keeps what it shows while nothing is drawn in a frame.
  if (engine.GetRenderSettings().holdPicture && firstFrameDrawn_) return;
  RenderSettings settings = engine.GetRenderSettings();
  const ReferenceFrame frame = ReferenceFrame::For(
      {static_cast<float>(drawableWidth_), static_cast<float>(drawableHeight_)});
  settings.renderScale = std::min(settings.renderScale, frame.ScaleForPixels(kScenePixels));
  renderer_->Render(engine.GetScene(), settings, drawableWidth_, drawableHeight_);
  if (!firstFrameDrawn_) {
    firstFrameDrawn_ = true;
    Log::Info("First frame drawn {0:.3f} s after navigation", SecondsSinceNavigation());
    EM_ASM({
      if (Module.onFirstFrame) Module.onFirstFrame();
    });
  }
}

void BrowserBackend::RunLoop(Engine& engine, std::function<void()> finished) {
  engine_ = &engine;
  AppState& app = engine.GetApp();
  app.touchFirst = EM_ASM_INT({
                     return Module.lightfootPhone && Module.lightfootPhone.touchFirst ? 1 : 0;
                   }) != 0;
  if (EM_ASM_INT({ return Module.lightfootPhone && Module.lightfootPhone.canVibrate ? 1 : 0; })) {
    app.vibrator = [](const std::vector<int>& pattern) {
      EM_ASM(
          {
            var pattern = [];
            for (var i = 0; i < $1; ++i) pattern.push(HEAP32[($0 >> 2) + i]);
            Module.lightfootPhone.vibrate(pattern);
          },
          pattern.data(), static_cast<int>(pattern.size()));
    };
  }
  Log::Info("Browser device: {0}, {1}", app.touchFirst ? "touch first" : "pointer and keys",
            app.vibrator ? "vibrates" : "no vibration");
  finished_ = std::move(finished);
  // 0: the browser's own frame rate (its frame callback), not a timer.
  emscripten_set_main_loop_arg(&BrowserBackend::Step, this, 0, false);
}

BrowserBackend* gRunning = nullptr;

void BrowserBackend::Step(void* user) {
  auto* self = static_cast<BrowserBackend*>(user);
  Engine& engine = *self->engine_;
  if (engine.GetApp().quitRequested || !self->PumpEvents(engine)) {
    emscripten_cancel_main_loop();
    gRunning = nullptr;
    if (self->finished_) self->finished_();
    return;
  }
  gRunning = self;
  const double begin = emscripten_get_now();
  engine.RunFrame(self->FrameTime(engine));
  self->AfterBackGesture(engine);
  self->Draw(engine);
  const double end = emscripten_get_now();
  self->work_.Add((end - begin) / 1000.0);
  if (self->lastDrawn_ > 0.0) self->intervals_.Add((begin - self->lastDrawn_) / 1000.0);
  self->lastDrawn_ = begin;
  if (self->afterFrame_) self->afterFrame_();
}

}  // namespace

void WebBackend::LogFrameTimes() {
  if (!gRunning) return;
  Log::Info("Frame times (browser): {0}", gRunning->intervals_.Report());
  Log::Info("Frame work (browser): {0}", gRunning->work_.Report());
  gRunning->intervals_ = {};
  gRunning->work_ = {};
  gRunning->lastDrawn_ = 0.0;
}

extern "C" EMSCRIPTEN_KEEPALIVE void lightfoot_frame_report() { WebBackend::LogFrameTimes(); }

double WebBackend::SecondsSinceNavigation() { return emscripten_get_now() / 1000.0; }

std::string WebBackend::PageQuery(const char* name) {
  // Longer values are cut: the query carries a few small numbers.
  std::array<char, 256> buffer{};
  const int length = EM_ASM_INT(
      {
        var found = new URLSearchParams(location.search).get(UTF8ToString($0));
        if (found == null) return -1;
        stringToUTF8(found, $1, $2);
        return lengthBytesUTF8(found);
      },
      name, buffer.data(), static_cast<int>(buffer.size()));
  if (length < 0) return {};
  return std::string(buffer.data(),
                     std::min<std::size_t>(static_cast<std::size_t>(length), buffer.size() - 1));
}

float WebBackend::PageLoadingBarShare() {
  const double share = EM_ASM_DOUBLE({ return Number(Module.loadingBarShare) || 0; });
  return static_cast<float>(std::clamp(share, 0.0, 1.0));
}

std::string WebBackend::BrowserLanguage() {
  return emscripten_run_script_string(
      "(typeof navigator !== 'undefined' && navigator.language) || ''");
}

std::string WebBackend::PageFragment() {
  std::string fragment = emscripten_run_script_string("location.hash || ''");
  if (fragment.size() > 256) fragment.resize(256);
  return fragment;
}

std::string WebBackend::PageAddress() {
  return emscripten_run_script_string("location.origin + location.pathname");
}

std::unique_ptr<WebBackend> CreateWebBackend(const WebOptions& options) {
  auto backend = std::make_unique<BrowserBackend>(options);
  std::string error;
  if (!backend->Open(&error)) {
    Log::Error("Browser backend unavailable: {0}", error);
    return nullptr;
  }
  return backend;
}

}  // namespace engine
