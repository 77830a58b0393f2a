/*
 * Checks what a game component sees of keys, pads, mouse and window events, and what the desktop
 * backend really draws. Input tests feed a gesture or push SDL events, run some frames through the
 * engine, and read what a recorder component noted in OnFrame. Drawing tests build a small scene,
 * run two or three frames and look at single pixels of the last one, whose rows count from the
 * bottom. ReferenceFrame links the two spaces: it turns canvas units into window pixels, so the
 * expected places follow the window's shape. The tests on the desktop backend are skipped where no
 * backend can be created.
 */
#include <cmath>
#include <filesystem>
#include <memory>

#include <SDL.h>
#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include "engine/Input.h"
#include "engine/KeySwipe.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderLayers.h"
#include "engine/render/Screen.h"
#include "engine/sdl/DesktopBackend.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ReferenceFrame.h"
#include "engine/ui/Text.h"

#include "support/EngineFixture.h"

// The system's OpenGL and D-Bus libraries keep allocations until exit that the leak checker of a
// sanitizer build reports; they are not ours to free, so leak checking is off for this program.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

namespace {

using engine::KeySwipe;
using Direction = KeySwipe::Direction;

// What the game sees of the pointer, frame by frame.
class PointerRecorder final : public engine::ComponentOf<PointerRecorder> {
 public:
  // The pointer state of one frame. Down and up mark the frames in which a press begins and ends;
  // held tells whether the pointer is pressed.
  struct Sample {
    std::uint64_t frame;
    bool down, up, held;
    glm::vec2 position;
  };
  std::vector<Sample> samples;
  void OnFrame() override {
    samples.push_back({engine::Time::FrameCount(), engine::Input::GetPointerDown(),
                       engine::Input::GetPointerUp(), engine::Input::GetPointer(),
                       engine::Input::PointerPosition()});
  }
  // Takes the flag to look for as a member pointer, so one search serves down, up and held. The
  // result points into samples: it is good until another frame adds a sample or the list is
  // cleared, so run the frames first and search afterwards. It is null if no sample has the flag.
  const Sample* First(bool Sample::*flag) const {
    for (const Sample& sample : samples)
      if (sample.*flag) return &sample;
    return nullptr;
  }
};

// A backend that only feeds a key gesture, to check the gesture as the engine's input sees it.
class SwipeOnlyBackend final : public engine::Backend {
 public:
  KeySwipe swipe;
  bool PumpEvents(engine::Engine& engine) override {
    swipe.Feed(engine.GetInput());
    return true;
  }
  // A fixed step keeps these tests independent of the machine's clock.
  float FrameTime(engine::Engine&) override { return 1.f / 60.f; }
  void Draw(engine::Engine&) override {}
  const char* Name() const override { return "swipe"; }
};

// Y points up. The diagonals are longer than 1, so tests that compare directions normalise them
// first.
const std::pair<Direction, glm::vec2> kDirections[] = {
    {Direction::Right, {1, 0}},      {Direction::Left, {-1, 0}},      {Direction::Up, {0, 1}},
    {Direction::Down, {0, -1}},      {Direction::UpRight, {1, 1}},    {Direction::UpLeft, {-1, 1}},
    {Direction::DownRight, {1, -1}}, {Direction::DownLeft, {-1, -1}},
};

class KeySwipeFixture : public testsupport::EngineFixture {};

TEST_F(KeySwipeFixture, EachDirectionIsAPressMoveAndReleaseAlongIt) {
  const glm::vec2 window{540, 960};
  for (const auto& [direction, expected] : kDirections) {
    SCOPED_TRACE(static_cast<int>(direction));
    // A new engine for each direction, so the recorder starts with no samples and no gesture is
    // left over.
    MakeEngine();
    auto* recorder = Scene().CreateObject("Recorder")->AddComponent<PointerRecorder>();
    SwipeOnlyBackend backend;
    ASSERT_TRUE(backend.swipe.Start(direction, window));
    // The second Start must be refused without disturbing the first. Were it to take over, the
    // checks below would see Up in place of the direction under test.
    EXPECT_FALSE(backend.swipe.Start(Direction::Up, window)) << "one gesture at a time";
    // Six frames are more than the gesture needs: the release comes three frames after the press.
    Engine().Run(backend, 6);
    const auto* down = recorder->First(&PointerRecorder::Sample::down);
    const auto* up = recorder->First(&PointerRecorder::Sample::up);
    ASSERT_NE(down, nullptr);
    ASSERT_NE(up, nullptr);
    EXPECT_EQ(up->frame - down->frame, 3u) << "released over a few frames, like a finger";
    EXPECT_EQ(down->position, window * 0.5f);
    const glm::vec2 moved = up->position - down->position;
    // The length depends on the window's height alone, 960 here, so a swipe to the side is as long
    // as one upwards.
    EXPECT_NEAR(glm::length(moved), window.y * KeySwipe::kFraction, 0.01f);
    const glm::vec2 unit = glm::normalize(expected);
    EXPECT_NEAR(moved.x / glm::length(moved), unit.x, 1e-4f);
    EXPECT_NEAR(moved.y / glm::length(moved), unit.y, 1e-4f);
    // The frames in between hold the pointer and move it along the way.
    const auto& middle = recorder->samples[static_cast<size_t>(down->frame)];
    EXPECT_TRUE(middle.held);
    EXPECT_NEAR(glm::length(middle.position - down->position), glm::length(moved) * 0.5f, 0.01f);
    // The gesture has ended by itself within the six frames, so another one could start.
    EXPECT_FALSE(backend.swipe.Busy());
  }
}

TEST(KeySwipeTest, StickVectorsFallIntoEightSectors) {
  for (const auto& [direction, vector] : kDirections) {
    EXPECT_EQ(KeySwipe::FromVector(vector), direction);
    // 20 degrees off still counts.
    const float c = std::cos(0.35f), s = std::sin(0.35f);
    const glm::vec2 turned{vector.x * c - vector.y * s, vector.x * s + vector.y * c};
    EXPECT_EQ(KeySwipe::FromVector(turned), direction);
  }
  // This vector has a length of about 0.22 and would point up and right by its angle. It is too
  // short to count, so a stick near its rest position gives no direction.
  EXPECT_EQ(KeySwipe::FromVector({0.1f, 0.2f}), std::nullopt);
}

// Drawing tests: they need a display (scripts/xvfb-run-tests provides one).
class DesktopFixture : public testsupport::EngineFixture {
 protected:
  void SetUp() override {
    engine::DesktopOptions options;
    // The pixels are read after the frames have run, so the last picture has to be kept for
    // LastFramePixels.
    options.keepLastFrame = true;
    options.audio = true;
    // No test here depends on real time, so frames need not wait for the display or for a frame
    // limit.
    options.vsync = false;
    options.limitFrameRate = false;
    backend_ = engine::CreateDesktopBackend(options);
    // Skipping in SetUp leaves out the test body, but GoogleTest still calls TearDown, which
    // therefore has to cope with an empty backend_.
    if (!backend_) GTEST_SKIP() << "no display or no OpenGL 3.3 (run under scripts/xvfb-run-tests)";
  }
  void TearDown() override {
    backend_.reset();
    // The screen size is shared by the whole program and follows the window while a backend draws.
    // It is put back so that later tests do not inherit the size of this window.
    engine::Screen::SetSize(1080, 1920);
  }
  void Frames(int count) { Engine().Run(*backend_, static_cast<std::uint64_t>(count)); }

  struct Pixel {
    int r, g, b;
  };
  // Pixels are stored row by row from the bottom, with four bytes each, of which the fourth is
  // left out. In a picture 100 wide, x 3 and y 2 give (2 * 100 + 3) * 4 = 812. Nothing is clamped,
  // so x and y must lie inside the picture.
  Pixel At(const std::vector<std::uint8_t>& pixels, int width, int x, int y) const {
    const size_t i =
        (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    return {pixels[i], pixels[i + 1], pixels[i + 2]};
  }

  engine::SceneObject* MakeCanvas() {
    engine::SceneObject* canvas = Scene().CreateObject("Canvas");
    canvas->AddComponent<engine::RectTransform>();
    canvas->AddComponent<engine::Canvas>();
    return canvas;
  }

  // Empty when the test is skipped, and after a test has closed the window itself with reset.
  std::unique_ptr<engine::DesktopBackend> backend_;
};

TEST_F(DesktopFixture, CorridorWithALaserAndALabel) {
  engine::SceneObject* cameraObject = Scene().CreateObject("Camera");
  cameraObject->GetTransform().localPosition = {0, 2, -6};
  auto* camera = cameraObject->AddComponent<engine::Camera>();
  camera->fieldOfView = 60;
  camera->backgroundColor = {0.02f, 0.02f, 0.05f, 1};
  for (int i = 0; i < 10; ++i) {
    for (float side : {-2.5f, 2.5f}) {
      engine::SceneObject* wall = Scene().CreateObject("Wall");
      wall->GetTransform().localPosition = {side, 1.5f, static_cast<float>(i) * 3.f};
      wall->GetTransform().localScale = {0.5f, 3.f, 2.5f};
      wall->AddComponent<engine::MeshRenderer>()->material.color = {0.3f, 0.4f, 0.6f, 1};
    }
  }
  engine::SceneObject* laser = Scene().CreateObject("Laser");
  auto* line = laser->AddComponent<engine::LineRenderer>();
  // The two ends mirror each other in x, so the middle of the beam is the point (0, 1, 6), which
  // is projected further down.
  line->positions = {{-2.2f, 1.f, 6.f}, {2.2f, 1.f, 6.f}};
  line->startWidth = line->endWidth = 0.15f;
  line->SetColors({1, 0, 0, 1}, {1, 0, 0, 1});

  engine::SceneObject* canvas = MakeCanvas();
  engine::SceneObject* labelObject = Scene().CreateObject("Label", &canvas->GetTransform());
  auto* labelRect = labelObject->AddComponent<engine::RectTransform>();
  // Anchor and pivot are both at the top centre, so the label hangs 40 units below the upper edge,
  // whatever the height of the canvas.
  labelRect->anchorMin = labelRect->anchorMax = {0.5f, 1.f};
  labelRect->pivot = {0.5f, 1.f};
  labelRect->anchoredPosition = {0, -40};
  labelRect->sizeDelta = {900, 160};
  auto* label = labelObject->AddComponent<engine::Text>();
  label->text = "LIGHTFOOT";
  label->fontSize = 120;
  label->color = {1, 1, 0, 1};

  const auto shot = std::filesystem::path(dataDir_.Path()) / "corridor.png";
  // Asked for before the frames run. The file is compared with LastFramePixels below, so both must
  // show the same frame.
  backend_->RequestScreenshot(shot.string(), 3);
  Frames(3);
  int width = 0, height = 0;
  const std::vector<std::uint8_t> pixels = backend_->LastFramePixels(width, height);
  ASSERT_EQ(pixels.size(), static_cast<size_t>(width) * static_cast<size_t>(height) * 4);

  // Not blank: the walls are lit and differ from the background.
  int lit = 0;
  // Steps of 4 in both directions look at one pixel in 16.
  for (int y = 0; y < height; y += 4)
    for (int x = 0; x < width; x += 4)
      if (At(pixels, width, x, y).b > 40) ++lit;
  // Width * height / 16 is the number of pixels looked at, so more than one in twenty has to be
  // lit. The background's blue of 0.05, about 13 of 255, stays below the limit of 40.
  EXPECT_GT(lit, width * height / 16 / 20);

  // The laser's middle, projected as the camera sees it, is red.
  const engine::ReferenceFrame frame =
      engine::ReferenceFrame::For({static_cast<float>(width), static_cast<float>(height)});
  // The picture may fill only part of the window, so the projection uses the shape of that part.
  // With the shape of the whole window the point would be off wherever there are bars.
  const glm::vec2 area = frame.WindowSizeOfReference();
  const glm::mat4 viewProjection = camera->ProjectionMatrix(area.x / area.y) * camera->ViewMatrix();
  const glm::vec4 clip = viewProjection * glm::vec4{0.f, 1.f, 6.f, 1.f};
  // Dividing by w gives coordinates from -1 to 1 inside the picture.
  const glm::vec2 ndc{clip.x / clip.w, clip.y / clip.w};
  // From -1..1 to 0..1, then to the pixels of the picture, then past the bar beside it. Camera and
  // beam middle both have x 0, so ndc.x is 0 and lx is the middle column: the offset plus half the
  // area's width.
  const int lx = static_cast<int>(frame.offset.x + (ndc.x * 0.5f + 0.5f) * area.x);
  const int ly = static_cast<int>(frame.offset.y + (ndc.y * 0.5f + 0.5f) * area.y);
  const Pixel laserPixel = At(pixels, width, lx, ly);
  EXPECT_GT(laserPixel.r, 180) << lx << "," << ly;
  EXPECT_LT(laserPixel.g, 90);
  EXPECT_LT(laserPixel.b, 90);
  // Well above the line there is no red of that kind.
  const Pixel above = At(pixels, width, lx, std::min(height - 1, ly + height / 10));
  // The difference between red and blue is tested, not red alone, because a lit grey or bluish
  // surface may have a fair amount of red as well.
  EXPECT_LT(above.r - above.b, 100);

  // The label: yellow pixels inside its rectangle, in the top part of the window.
  const engine::UiRect rect = labelRect->WorldRect();
  // The rectangle is in canvas units and is turned into window pixels first, so the count covers
  // the label's own area and not the whole picture.
  const glm::vec2 lo = frame.ToWindow(rect.min), hi = frame.ToWindow(rect.max);
  int yellow = 0;
  for (int y = static_cast<int>(lo.y); y < static_cast<int>(hi.y); ++y)
    for (int x = static_cast<int>(lo.x); x < static_cast<int>(hi.x); ++x) {
      const Pixel p = At(pixels, width, x, y);
      if (p.r > 200 && p.g > 200 && p.b < 80) ++yellow;
    }
  EXPECT_GT(yellow, 200);

  // The screenshot file holds the same picture, top row first.
  int fileWidth = 0, fileHeight = 0, channels = 0;
  // The last argument asks for four channels whatever the file holds, so a pixel is four bytes
  // here too. The buffer belongs to the caller until stbi_image_free.
  unsigned char* png = stbi_load(shot.string().c_str(), &fileWidth, &fileHeight, &channels, 4);
  ASSERT_NE(png, nullptr);
  EXPECT_EQ(fileWidth, width);
  EXPECT_EQ(fileHeight, height);
  // The file starts with the top row and the pixels in memory with the bottom one. With a height
  // of 960, row 400 from the bottom is row 559 of the file.
  const size_t flipped = (static_cast<size_t>(height - 1 - ly) * static_cast<size_t>(width) +
                          static_cast<size_t>(lx)) *
                         4;
  // Exact equality is fair, because PNG keeps the values without loss.
  EXPECT_EQ(png[flipped], laserPixel.r);
  stbi_image_free(png);
}

TEST_F(DesktopFixture, AddressesGoToTheDesktopWhileTheWindowLivesThenToTheLog) {
  // The check comes before any opener: a refused address reaches neither.
  EXPECT_FALSE(engine::App::OpenUrl("file:///etc/passwd"));
  EXPECT_FALSE(log_.ContainsSubstring("Open URL:"));
  // Closing the window takes the way to the desktop with it. From here on an accepted address is
  // only logged, and OpenUrl still reports success.
  backend_.reset();
  EXPECT_TRUE(engine::App::OpenUrl("mailto:team@example.org?subject=Hi"));
  EXPECT_TRUE(log_.ContainsSubstring("Open URL: mailto:team@example.org?subject=Hi"));
}

TEST_F(DesktopFixture, ResizeKeepsTheUiInsideTheWindow) {
  engine::SceneObject* canvas = MakeCanvas();
  engine::SceneObject* panel = Scene().CreateObject("Panel", &canvas->GetTransform());
  panel->AddComponent<engine::RectTransform>()->Stretch();
  panel->AddComponent<engine::Image>()->color = {0, 1, 0, 1};
  // A landscape window shows a 3:4 canvas, one taller than 9:21 a 9:21 canvas.
  const std::pair<glm::ivec2, float> shapes[] = {{{800, 600}, 3.f / 4.f},
                                                 {{400, 1000}, 9.f / 21.f}};
  for (const auto& [size, shape] : shapes) {
    backend_->ResizeWindow(size.x, size.y);
    Frames(2);
    int width = 0, height = 0;
    const std::vector<std::uint8_t> pixels = backend_->LastFramePixels(width, height);
    ASSERT_EQ(width, size.x);  // no high-DPI scaling under Xvfb
    ASSERT_EQ(height, size.y);
    EXPECT_EQ(engine::Screen::Width(), width);
    // The green panel covers exactly the canvas, centred.
    const engine::ReferenceFrame frame =
        engine::ReferenceFrame::For({static_cast<float>(width), static_cast<float>(height)});
    // The bounds start inside out, so the first green pixel sets them. If there is none, right and
    // top stay at -1 and the checks fail.
    int left = width, right = -1, bottom = height, top = -1;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        if (At(pixels, width, x, y).g > 200) {
          left = std::min(left, x);
          right = std::max(right, x);
          bottom = std::min(bottom, y);
          top = std::max(top, y);
        }
    const glm::vec2 area = frame.WindowSizeOfReference();
    // Canvas edges may fall between two pixels, hence the tolerance. Right and top are the last
    // green pixels, so 1 is added to get the edge.
    EXPECT_NEAR(left, frame.offset.x, 1.5);
    EXPECT_NEAR(right + 1, frame.offset.x + area.x, 1.5);
    EXPECT_NEAR(bottom, frame.offset.y, 1.5);
    EXPECT_NEAR(top + 1, frame.offset.y + area.y, 1.5);
    EXPECT_NEAR((right + 1 - left) / static_cast<float>(top + 1 - bottom), shape, 0.01f);
  }
}

TEST_F(DesktopFixture, KeysBecomeSwipesInTheEngineInput) {
  auto* recorder = Scene().CreateObject("Recorder")->AddComponent<PointerRecorder>();
  // The arrows and the letters a and w give the straight directions; e, q, c and z give the
  // diagonals.
  const std::pair<SDL_Keycode, glm::vec2> keys[] = {
      {SDLK_RIGHT, {1, 0}}, {SDLK_a, {-1, 0}}, {SDLK_w, {0, 1}},  {SDLK_DOWN, {0, -1}},
      {SDLK_e, {1, 1}},     {SDLK_q, {-1, 1}}, {SDLK_c, {1, -1}}, {SDLK_z, {-1, -1}},
  };
  int width = 0, height = 0;
  backend_->DrawableSize(width, height);
  for (const auto& [key, expected] : keys) {
    // Otherwise First would find the press of the key before.
    recorder->samples.clear();
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = key;
    // SDL copies the event into its queue, so the local variable can go. The backend picks it up
    // in the next frame.
    SDL_PushEvent(&event);
    // Long enough for the gesture to finish. Only one can run at a time, so the next key would be
    // refused if this one were still going.
    Frames(6);
    const auto* down = recorder->First(&PointerRecorder::Sample::down);
    const auto* up = recorder->First(&PointerRecorder::Sample::up);
    ASSERT_NE(down, nullptr) << key;
    ASSERT_NE(up, nullptr) << key;
    EXPECT_EQ(down->position, (glm::vec2{width * 0.5f, height * 0.5f}));
    const glm::vec2 moved = glm::normalize(up->position - down->position);
    EXPECT_NEAR(moved.x, glm::normalize(expected).x, 1e-4f) << key;
    EXPECT_NEAR(moved.y, glm::normalize(expected).y, 1e-4f) << key;
  }
}

// Records the menu keys that went down, frame by frame.
class KeyRecorder final : public engine::ComponentOf<KeyRecorder> {
 public:
  void OnFrame() override {
    // Goes through the values from 0 up to Count, so a key is seen here only if its value lies
    // below Count.
    for (int k = 0; k < static_cast<int>(engine::Key::Count); ++k) {
      if (engine::Input::GetKeyDown(static_cast<engine::Key>(k))) {
        keys.push_back(static_cast<engine::Key>(k));
      }
    }
  }
  std::vector<engine::Key> keys;
};

TEST_F(DesktopFixture, KeysAndPadButtonsBecomeMenuKeysAndArrowsSteerTheFocusInMenus) {
  auto* keys = Scene().CreateObject("Keys")->AddComponent<KeyRecorder>();
  auto* pointer = Scene().CreateObject("Recorder")->AddComponent<PointerRecorder>();
  using engine::Key;
  struct KeyCase {
    SDL_Keycode sym;
    Uint16 mod;
    Key key;
  };
  const KeyCase keyCases[] = {
      {SDLK_TAB, KMOD_NONE, Key::Next},      {SDLK_TAB, KMOD_LSHIFT, Key::Previous},
      {SDLK_RETURN, KMOD_NONE, Key::Submit}, {SDLK_SPACE, KMOD_NONE, Key::Submit},
      {SDLK_ESCAPE, KMOD_NONE, Key::Back},   {SDLK_UP, KMOD_NONE, Key::Up},
      {SDLK_a, KMOD_NONE, Key::Left},
  };
  Engine().GetInput().keysSteerFocus = true;  // as the game sets it in menus
  // Tab appears twice and differs only in Shift, so the modifier decides between Next and
  // Previous. Return and Space both give Submit.
  for (const KeyCase& c : keyCases) {
    keys->keys.clear();
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = c.sym;
    event.key.keysym.mod = c.mod;
    SDL_PushEvent(&event);
    Frames(6);
    // The whole list is compared, so a key reported twice, or a second one along with it, fails
    // too.
    EXPECT_EQ(keys->keys, std::vector<Key>{c.key}) << c.sym;
  }
  const struct {
    Uint8 button;
    Key key;
  } padCases[] = {{SDL_CONTROLLER_BUTTON_A, Key::Submit},
                  {SDL_CONTROLLER_BUTTON_B, Key::Back},
                  {SDL_CONTROLLER_BUTTON_START, Key::Menu},
                  {SDL_CONTROLLER_BUTTON_DPAD_DOWN, Key::Down}};
  for (const auto& c : padCases) {
    keys->keys.clear();
    SDL_Event event{};
    event.type = SDL_CONTROLLERBUTTONDOWN;
    // Only the button is filled in; the event comes from the queue, so no pad has to be connected.
    event.cbutton.button = c.button;
    SDL_PushEvent(&event);
    Frames(6);
    EXPECT_EQ(keys->keys, std::vector<Key>{c.key}) << int(c.button);
  }
  // Steering the focus, the arrows made no swipe, and Escape no longer quits by itself.
  EXPECT_EQ(pointer->First(&PointerRecorder::Sample::down), nullptr);
  EXPECT_FALSE(Engine().GetApp().quitRequested);

  // In play the same arrow is a menu key and a swipe.
  Engine().GetInput().keysSteerFocus = false;
  keys->keys.clear();
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.keysym.sym = SDLK_UP;
  SDL_PushEvent(&event);
  Frames(6);
  EXPECT_EQ(keys->keys, std::vector<Key>{Key::Up});
  EXPECT_NE(pointer->First(&PointerRecorder::Sample::down), nullptr);
}

}  // namespace

namespace {

// While it lives, the mouse and window events of the display are dropped and only the ones a test
// pushes (marked with TestWindow) reach the backend. The display sends its own (the cursor
// entering, focus changes) whenever it gets to them; under load one landed between a test's
// events (a motion after the press, a focus gain after the loss) and changed what the test saw.
class OnlyPushedEvents {
 public:
  static constexpr Uint32 TestWindow = 0x7e57;  // no window SDL opens gets this id

  // The filter applies to the whole program. SDL_PushEvent goes through it too, so a mouse or
  // window event pushed without the TestWindow mark is dropped as well.
  OnlyPushedEvents() { SDL_SetEventFilter(&Accept, nullptr); }
  ~OnlyPushedEvents() { SDL_SetEventFilter(nullptr, nullptr); }
  // A copy would remove the filter when it is destroyed, while the first object still counts on
  // it.
  OnlyPushedEvents(const OnlyPushedEvents&) = delete;
  OnlyPushedEvents& operator=(const OnlyPushedEvents&) = delete;

 private:
  static int Accept(void*, SDL_Event* event) {
    // SDL drops an event when this returns 0. The window id sits in a different member of the
    // union for each kind of event, so the type has to be checked first. Kinds not named here,
    // such as keys, pass.
    switch (event->type) {
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        return event->button.windowID == TestWindow;
      case SDL_MOUSEMOTION:
        return event->motion.windowID == TestWindow;
      case SDL_WINDOWEVENT:
        return event->window.windowID == TestWindow;
      default:
        return 1;
    }
  }
};

TEST_F(DesktopFixture, MouseIsThePointerFromTheBottomLeftAndWindowEventsReachTheApp) {
  // Declared first, so that the filter is in place for the frames below and stays until the end of
  // the test.
  const OnlyPushedEvents onlyPushed;
  // Lets the window get through its first frames before the recorder exists, so the samples start
  // with the events pushed below.
  Frames(3);
  auto* recorder = Scene().CreateObject("Recorder")->AddComponent<PointerRecorder>();
  int width = 0, height = 0;
  backend_->DrawableSize(width, height);
  SDL_Event event{};
  event.type = SDL_MOUSEBUTTONDOWN;
  event.button.windowID = OnlyPushedEvents::TestWindow;
  event.button.button = SDL_BUTTON_LEFT;
  event.button.x = 100;
  event.button.y = 50;  // from the top
  SDL_PushEvent(&event);
  Frames(1);
  // The same event is used again: window, button and y stay, and only the type and x change. Press
  // and release go into separate frames so that each shows up in its own sample.
  event.type = SDL_MOUSEBUTTONUP;
  event.button.x = 120;
  SDL_PushEvent(&event);
  Frames(1);
  const auto* down = recorder->First(&PointerRecorder::Sample::down);
  const auto* up = recorder->First(&PointerRecorder::Sample::up);
  ASSERT_NE(down, nullptr);
  ASSERT_NE(up, nullptr);
  // SDL counts y from the top and the engine from the bottom, so 50 becomes height - 50, while x
  // stays as it is.
  EXPECT_EQ(down->position, (glm::vec2{100, height - 50}));
  EXPECT_EQ(up->position, (glm::vec2{120, height - 50}));

  SDL_Event window{};
  window.type = SDL_WINDOWEVENT;
  window.window.windowID = OnlyPushedEvents::TestWindow;
  window.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  SDL_PushEvent(&window);
  window.window.event = SDL_WINDOWEVENT_MINIMIZED;
  SDL_PushEvent(&window);
  // Both events are handled within this one frame. Focus and pause are separate states: losing
  // focus clears the first, minimising sets the second.
  Frames(1);
  EXPECT_FALSE(Engine().GetApp().focused);
  EXPECT_TRUE(Engine().GetApp().paused);
  window.window.event = SDL_WINDOWEVENT_RESTORED;
  SDL_PushEvent(&window);
  window.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
  SDL_PushEvent(&window);
  Frames(1);
  EXPECT_TRUE(Engine().GetApp().focused);
  EXPECT_FALSE(Engine().GetApp().paused);

  // Sound goes to a device, or to SDL's dummy driver where there is none.
  EXPECT_TRUE(backend_->HasAudio());
}

}  // namespace

namespace {

TEST_F(DesktopFixture, OffScreenStudioShowsInARawImageOnly) {
  constexpr int kStudioLayer = 5;
  // The main camera looks at an empty corridor and leaves the studio's layer out.
  auto* main = Scene().CreateObject("Main")->AddComponent<engine::Camera>();
  // Clears bit 5, the value 32, and leaves the other layers visible.
  main->cullingMask &= ~(1u << kStudioLayer);
  main->backgroundColor = {0, 0, 0.3f, 1};
  // The studio: a red box far away in front of its own camera, drawn into a 256 x 256 texture.
  engine::SceneObject* studio = Scene().CreateObject("Studio");
  studio->GetTransform().localPosition = {0, -100, 0};
  engine::SceneObject* model = Scene().CreateObject("Model", &studio->GetTransform());
  model->GetTransform().localPosition = {0, 0, 3};
  auto* box = model->AddComponent<engine::MeshRenderer>();
  // Unlit, so the red does not depend on a light in the scene.
  box->material.kind = engine::MaterialKind::Unlit;
  box->material.color = {1, 0, 0, 1};
  // The layer is what the mask of the main camera leaves out; without it the box would show in the
  // window too.
  engine::SetRenderLayer(*model, kStudioLayer);
  auto* studioCamera =
      Scene().CreateObject("StudioCamera", &studio->GetTransform())->AddComponent<engine::Camera>();
  studioCamera->targetTexture = engine::RenderTexture::Create();
  // Green differs from the red of the box and the blue of the main camera, so a pixel tells which
  // picture it comes from.
  studioCamera->backgroundColor = {0, 1, 0, 1};
  // Where the main camera would see the studio box if it could.
  main->GetTransform().localPosition = {0, -100, 0};

  engine::SceneObject* canvas = MakeCanvas();
  engine::SceneObject* preview = Scene().CreateObject("Preview", &canvas->GetTransform());
  auto* rect = preview->AddComponent<engine::RectTransform>();
  rect->anchorMin = rect->anchorMax = {0, 0};
  rect->pivot = {0, 0};
  rect->sizeDelta = {400, 400};
  // The image shares the texture the studio camera draws into, so it shows that camera's picture
  // without a copy made here.
  preview->AddComponent<engine::RawImage>()->texture = studioCamera->targetTexture;

  Frames(2);
  int width = 0, height = 0;
  const std::vector<std::uint8_t> pixels = backend_->LastFramePixels(width, height);
  const engine::ReferenceFrame frame =
      engine::ReferenceFrame::For({static_cast<float>(width), static_cast<float>(height)});
  // Inside the preview: the red box in its centre, the studio's green around it.
  const glm::vec2 centre = frame.ToWindow({200, 200});
  const Pixel inside = At(pixels, width, static_cast<int>(centre.x), static_cast<int>(centre.y));
  EXPECT_GT(inside.r, 200);
  EXPECT_LT(inside.g, 50);
  const glm::vec2 corner = frame.ToWindow({10, 390});
  EXPECT_GT(At(pixels, width, static_cast<int>(corner.x), static_cast<int>(corner.y)).g, 200);
  // The window centre shows the main camera's background, not the box.
  const Pixel middle = At(pixels, width, width / 2, height / 2);
  EXPECT_LT(middle.r, 30);
  EXPECT_GT(middle.b, 50);
}

}  // namespace

namespace {

TEST_F(DesktopFixture, MaskClipsWhatLiesOutsideIt) {
  // Black behind a white image, so that a clipped place and a drawn one cannot be confused.
  Scene().CreateObject("Camera")->AddComponent<engine::Camera>()->backgroundColor = {0, 0, 0, 1};
  engine::SceneObject* canvas = MakeCanvas();
  engine::SceneObject* view = Scene().CreateObject("View", &canvas->GetTransform());
  auto* viewRect = view->AddComponent<engine::RectTransform>();
  viewRect->anchorMin = viewRect->anchorMax = {0, 0};
  viewRect->pivot = {0, 0};
  viewRect->sizeDelta = {540, 960};  // the bottom-left quarter
  view->AddComponent<engine::RectMask>();
  // Created as a child of the view, since the mask applies to what lies beneath it in the tree.
  engine::SceneObject* item = Scene().CreateObject("Item", &view->GetTransform());
  item->AddComponent<engine::RectTransform>()->Stretch();
  item->GetComponent<engine::RectTransform>()->sizeDelta = {1000, 1000};  // far beyond the view
  item->AddComponent<engine::Image>()->color = {1, 1, 1, 1};
  Frames(2);
  int width = 0, height = 0;
  const std::vector<std::uint8_t> pixels = backend_->LastFramePixels(width, height);
  // Three samples: the middle of the masked quarter, then a point to its right and one above it.
  // The item reaches beyond the view, so the two outer points are dark only because of the mask.
  EXPECT_GT(At(pixels, width, width / 4, height / 4).r, 200);
  EXPECT_LT(At(pixels, width, width * 3 / 4, height / 4).r, 30);
  EXPECT_LT(At(pixels, width, width / 4, height * 3 / 4).r, 30);
}

}  // namespace
