/*
 * Drives the settings screen as a player would, with taps and drags on the running game, and
 * checks the outcome in several places: the stored settings, the JSON file on disk, the captions
 * and the objects that use a setting. A test starts a run with Begin, reaches the screen through
 * the start screen, then finds its targets by object name and sends touches to their centres.
 * Input takes effect over frames, so the helpers step the game before a result is read. A second
 * Begin with keepData stands for a restart on the same data folder.
 */
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/App.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"

#include "look/ReducedMotion.h"
#include "look/ScreenShake.h"
#include "look/TimingMarker.h"
#include "services/SoundManager.h"
#include "support/PlayFixture.h"
#include "ui/Icons.h"
#include "ui/InitialScreen.h"
#include "ui/LeftHandedMirror.h"
#include "ui/PauseScreen.h"
#include "ui/SettingsScreen.h"
#include "util/Strings.h"

namespace lightfoot {
namespace {

class SettingsTest : public PlayFixture {
 protected:
  ~SettingsTest() override { Strings::Use(Strings::English, ""); }  // as every test starts

  // The centre of the active object of that name (reference units = headless window pixels).
  glm::vec2 CentreOf(const char* name) {
    // A missing object is recorded as a failure but does not stop the test: the helper returns a
    // value, so it can't use ASSERT, and the touch then goes to (0, 0). Later failures in the same
    // test may just follow from this one.
    engine::SceneObject* object = Scene().Find(name);
    EXPECT_NE(object, nullptr) << name;
    return object ? object->GetComponent<engine::RectTransform>()->WorldRect().Center()
                  : glm::vec2{0.f};
  }
  void Tap(const char* name) {
    const glm::vec2 at = CentreOf(name);
    // A swipe that ends where it began is a tap. The four extra steps give the screens time to
    // react before the caller checks them.
    Swipe(at, at, 2);
    Step(4);
  }
  // Drags a slider's bar from its middle to `fraction` of its width.
  void Drag(const char* name, float fraction) {
    // Unlike CentreOf, this has no null check, so the slider must be on show when Drag is called.
    const engine::UiRect bar =
        Scene().Find(name)->GetComponent<engine::RectTransform>()->WorldRect();
    // The target is measured from the bar's left edge: with min.x = 100 and a width of 400, a
    // fraction of 0.3 gives x = 220.
    const glm::vec2 to{bar.min.x + fraction * bar.Size().x, bar.Center().y};
    // Press, halfway move and release are scheduled on frames at, at + 2 and at + 4, and the six
    // steps below run past the release. Spreading the events further means stepping further too.
    const std::uint64_t at = NextFrame();
    backend_.PressAt(at, bar.Center());
    backend_.MoveAt(at + 2, (bar.Center() + to) * 0.5f);
    backend_.ReleaseAt(at + 4, to);
    Step(6);
  }
  SettingsScreen& Settings() { return *scene.ui->GetScreen<SettingsScreen>(); }
  void OpenFromTheStartScreen() {
    WaitForStartScreen();
    Tap("SettingsButton");  // the start screen's panel
    Tap("MoreSettingsButton");
    // A failing ASSERT leaves just this helper, and the calling test goes on.
    ASSERT_TRUE(Settings().IsOpen());
  }
  // Parses the file again on each call, so a check sees what has reached the disk and not a value
  // held in memory.
  nlohmann::json StoredFile() {
    return nlohmann::json::parse(ReadFile(dataDir_.Path() / "settings.prefs.json"));
  }
};

TEST_F(SettingsTest, VolumesAreDraggedPersistAndReachTheMixer) {
  Begin();
  OpenFromTheStartScreen();
  SoundManager& sound = *SoundManager::GetInstance();
  engine::AudioSource& music = *sound.musicSource.Get();
  ASSERT_FALSE(sound.musicTracks.empty());
  // The track must be playing before the first mixer syncs, or there would be no voice to compare.
  sound.PlayMusic(sound.musicTracks.front());
  Step(30);
  ASSERT_TRUE(music.IsPlaying());
  // Synced before the drags, so it holds the old gain; `after` is synced once the sliders have
  // moved. The music's volume is noted at the same moment because it goes on changing with the
  // fade.
  engine::AudioMixer before(44100);
  before.Sync(Scene());
  const float volumeBefore = music.volume;

  Drag("MusicSlider", 0.3f);
  Drag("EffectsSlider", 0.6f);
  // The settings hold whole percentages while the sources take a factor: 0.3 of the bar is stored
  // as 30 and becomes a gain of 0.3.
  EXPECT_EQ(engine::CurrentSettings().GetInt(SoundManager::MusicVolumeKey), 30);
  EXPECT_EQ(engine::CurrentSettings().GetInt(SoundManager::EffectsVolumeKey), 60);
  const nlohmann::json stored = StoredFile();
  EXPECT_EQ(stored.dump().find("\"music_volume\":30") != std::string::npos, true) << stored.dump();
  EXPECT_FLOAT_EQ(music.gain, 0.3f);
  EXPECT_FLOAT_EQ(sound.soundSource.Get()->gain, 0.6f);

  // Both mixers start the voice at the clip's beginning: the samples differ by the gain and by
  // the music's own fade between the two moments.
  engine::AudioMixer after(44100);
  after.Sync(Scene());
  // Room for 256 frames of two samples.
  std::vector<float> a(2 * 256), b(2 * 256);
  before.Mix(a.data(), 256);
  after.Mix(b.data(), 256);
  // With silence on both sides the comparison below would hold for any gain.
  ASSERT_TRUE(std::any_of(a.begin(), a.end(), [](float s) { return s != 0.f; }));
  for (size_t i = 0; i < a.size(); ++i) {
    // Multiplied crosswise, so a volume of 0 needs no division. For a clip sample of 0.1, a volume
    // of 0.5 before and 0.8 now, a is 0.05 and b is 0.1 * 0.8 * 0.3 = 0.024; both sides come to
    // 0.012.
    EXPECT_NEAR(b[i] * volumeBefore, 0.3f * music.volume * a[i], 1e-5f) << i;
  }

  // A new run reads them back.
  Begin(/*keepData=*/true);
  OpenFromTheStartScreen();
  // The manager is looked up afresh, as `sound` and `music` were taken in the run before this
  // Begin.
  EXPECT_FLOAT_EQ(SoundManager::GetInstance()->musicSource.Get()->gain, 0.3f);
  EXPECT_FLOAT_EQ(SoundManager::GetInstance()->soundSource.Get()->gain, 0.6f);
  EXPECT_EQ(Settings().musicSlider.Get()->Value(), 30.f);
  EXPECT_EQ(Settings().effectsSlider.Get()->Value(), 60.f);
}

// The language is picked from a list of the game's languages, each in its own words; the choice
// is kept, and every caption on show follows at once, the start screen's beneath too.
TEST_F(SettingsTest, ALanguageChosenFromTheListIsKeptAndEveryCaptionFollows) {
  Begin();
  OpenFromTheStartScreen();
  // Finds the object on each call, so the text is the one shown now, even if a screen was rebuilt
  // in between.
  const auto caption = [this](const char* name) {
    return Scene().Find(name)->GetComponentInChildren<engine::Text>()->text;
  };
  EXPECT_EQ(caption("LanguageButton"), "LANGUAGE: ENGLISH");
  Tap("LanguageButton");
  ASSERT_TRUE(Settings().IsChoosingLanguage());
  EXPECT_EQ(Scene().Find("ShakeButton"), nullptr) << "the list takes the settings' place";
  std::vector<std::string> names;
  for (const auto& button : Settings().languageButtons)
    names.push_back(button->GetObject().GetComponentInChildren<engine::Text>()->text);
  // The order counts as well as the words: the test picks German by its index below. The check
  // mark stands before the language in use.
  EXPECT_EQ(names,
            (std::vector<std::string>{std::string(icons::Check) + " ENGLISH", "ESPAÑOL", "DEUTSCH",
                                      "FRANÇAIS", "PORTUGUÊS (BRASIL)", "РУССКИЙ"}));

  // Back leaves the list, not the settings.
  Settings().Back();
  EXPECT_FALSE(Settings().IsChoosingLanguage());
  EXPECT_TRUE(Settings().IsOpen());

  Tap("LanguageButton");
  // Index 2 is DEUTSCH in the list above. The button is reached through the list because Tap needs
  // an object name.
  const glm::vec2 german =
      Settings().languageButtons[2]->GetComponent<engine::RectTransform>()->WorldRect().Center();
  Swipe(german, german, 2);
  Step(4);
  EXPECT_FALSE(Settings().IsChoosingLanguage());
  EXPECT_EQ(Strings::LanguageInUse(), "de");
  EXPECT_EQ(StoredFile().at(Strings::SettingKey), "de") << "saved at once";
  EXPECT_EQ(caption("LanguageButton"), "SPRACHE: DEUTSCH");
  EXPECT_EQ(caption("ShakeButton"), "BILDSCHIRMWACKELN: AN");
  EXPECT_EQ(caption("Title"), "EINSTELLUNGEN");
  Tap("BackButton");
  EXPECT_EQ(caption("Prompt"), "TIPPEN ZUM SPIELEN");
  EXPECT_EQ(caption("SettingsButton"), std::string(icons::Settings) + " EINSTELLUNGEN");
}

TEST_F(SettingsTest, SwitchesFlipTheirStoredSettingsAndTheGameFollows) {
  Begin();
  OpenFromTheStartScreen();
  struct Case {
    const char* button;
    const char* key;
    int before;  // the value the game reads when the key is missing
  };
  // Screen shake starts switched on and the others off, so both directions of the flip are
  // covered.
  const Case cases[] = {
      {"ShakeButton", ScreenShake::Key, 1},
      {"ReducedMotionButton", ReducedMotion::Key, 0},
      {"ContrastButton", TimingMarker::HighContrastKey, 0},
      {"LeftHandedButton", SettingsScreen::LeftHandedKey, 0},
      {"FullscreenButton", SettingsScreen::FullscreenKey, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    EXPECT_EQ(engine::CurrentSettings().GetInt(c.key, c.before), c.before);
    Tap(c.button);
    // The fallback is still the old value, so a key that was not written reads as c.before and
    // fails here.
    EXPECT_EQ(engine::CurrentSettings().GetInt(c.key, c.before), 1 - c.before);
    EXPECT_EQ(StoredFile().at(c.key), 1 - c.before) << "saved at once";
  }
  EXPECT_FALSE(ScreenShake::IsOn());
  EXPECT_TRUE(engine::App::IsFullscreen());
  EXPECT_EQ(Scene().Find("ShakeButton")->GetComponentInChildren<engine::Text>()->text,
            "SCREEN SHAKE: OFF");

  // The left-handed HUD: the pause button moves to the left edge.
  Tap("BackButton");
  EXPECT_FALSE(Settings().IsOpen());
  StartLevel();
  Step();
  const engine::UiRect left =
      Scene().Find("PauseButton")->GetComponent<engine::RectTransform>()->WorldRect();
  // The window is 1080 wide, so 540 is its middle.
  EXPECT_LT(left.Center().x, 540.f);
  // Switched back from the pause overlay, while the HUD shows.
  Tap("PauseButton");
  ASSERT_TRUE(scene.ui->GetScreen<PauseScreen>()->IsOpen());
  Tap("SettingsButton");
  ASSERT_TRUE(Settings().IsOpen());
  EXPECT_EQ(Scene().Find("ResetButton"), nullptr) << "no reset in the middle of a level";
  Tap("LeftHandedButton");
  const engine::UiRect right =
      Scene().Find("PauseButton")->GetComponent<engine::RectTransform>()->WorldRect();
  EXPECT_GT(right.Center().x, 540.f);
  // Mirrored about the middle: a centre at x = 90 on the left must come back at 990.
  EXPECT_FLOAT_EQ(right.Center().x, 1080.f - left.Center().x);
}

TEST_F(SettingsTest, ResetAsksTwiceThenKeepsACopyAndStartsAfresh) {
  const std::string progress =
      R"({"version":1,"location":"test","level":2,"money":500,"completeTutorial":true})";
  Begin(false, progress);
  OpenFromTheStartScreen();
  // Shows that the saved progress was loaded, so there is something for the reset to clear.
  ASSERT_EQ(scene.gameManager->Money(), 500);
  const std::filesystem::path file = dataDir_.Path() / GameData::FileName;
  const std::string old = ReadFile(file);
  // Lists the folder anew on each call, so it can be compared before and after the reset.
  auto copies = [&] {
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(dataDir_.Path())) {
      if (entry.path().filename().string().starts_with("gameData.json.reset-")) {
        found.push_back(entry.path());
      }
    }
    return found;
  };

  // Asked, asked again, then cancelled: nothing happens.
  Tap("ResetButton");
  EXPECT_EQ(Settings().ResetQuestions(), 1);
  Tap("ConfirmResetButton");
  EXPECT_EQ(Settings().ResetQuestions(), 2);
  EXPECT_EQ(ReadFile(file), old);
  Tap("CancelButton");
  EXPECT_EQ(Settings().ResetQuestions(), 0);
  EXPECT_EQ(Scene().Find("Confirm"), nullptr);
  EXPECT_TRUE(copies().empty());
  EXPECT_EQ(scene.gameManager->Money(), 500);

  Tap("ResetButton");
  Tap("ConfirmResetButton");
  EXPECT_EQ(ReadFile(file), old) << "not before the second answer";
  Tap("ConfirmResetButton");
  const auto kept = copies();
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(ReadFile(kept[0]), old);
  EXPECT_TRUE(log_.ContainsSubstring("Progress reset; the old progress is kept in"));
  EXPECT_EQ(scene.gameManager->Money(), 0);
  EXPECT_EQ(scene.gameManager->Level(), 0);
  // Read back from the file, since the manager's zeros alone would not show that the fresh
  // progress was saved.
  const GameData::Data fresh = GameData::Data::FromJson(ReadFile(file));
  EXPECT_EQ(fresh.money, 0);
  EXPECT_FALSE(fresh.completeTutorial);
  Step(5);
  EXPECT_FALSE(Settings().IsOpen());
  EXPECT_TRUE(scene.ui->GetScreen<InitialScreen>()->IsOpen()) << "the first run begins again";
}

}  // namespace
}  // namespace lightfoot
