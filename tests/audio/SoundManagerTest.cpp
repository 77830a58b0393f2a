/*
 * Checks how the stored switches, advertisements and the clock decide what the effects source and
 * the music source do. The manager works out each mute from the switches and from whether a
 * full-screen advertisement is open, so a source can be mute while its stored setting stays on.
 * Tests write any starting settings first, then call Initialize, which reads them, and then look
 * at the sources.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioClipLibrary.h"

#include "services/Advertisement.h"
#include "services/AnalyticsCapture.h"
#include "services/SoundManager.h"
#include "support/EngineFixture.h"

namespace {

using lightfoot::Advertisement;
using lightfoot::SoundManager;

class SoundManagerFixture : public testsupport::EngineFixture {
 protected:
  // Initialize is left to each test, so that settings can be written before they are read.
  SoundManagerFixture() {
    manager_ = Scene().CreateObject("SoundManager")->AddComponent<SoundManager>();
  }
  // Advertisement is used through static members, which outlive the fixture; shutting it down
  // keeps one test from affecting the next.
  ~SoundManagerFixture() override { Advertisement::Shutdown(); }

  engine::AudioSource& Effects() { return *manager_->soundSource; }
  engine::AudioSource& Music() { return *manager_->musicSource; }
  engine::AudioClipPtr Theme(const char* name) {
    return engine::AudioClipLibrary::Instance().Get(name);
  }
  // Raises the event directly, so no advertisement has to be shown.
  static void RaiseOpen(Advertisement::Placement::Type type) {
    Advertisement::OnOpen.Invoke({"Placement", type});
  }
  static void RaiseClose(Advertisement::Placement::Type type) {
    Advertisement::OnClose.Invoke({"Placement", type});
  }

  SoundManager* manager_;
  lightfoot::AnalyticsCapture analytics_;
};

TEST_F(SoundManagerFixture, FirstStartStoresBothSwitchesOnAndPlays) {
  manager_->Initialize();
  // The default of -1 tells a key that was never stored from one stored as 0.
  EXPECT_EQ(Engine().Settings().GetInt("sound", -1), 1);
  EXPECT_EQ(Engine().Settings().GetInt("music", -1), 1);
  EXPECT_TRUE(SoundManager::sound);
  EXPECT_TRUE(SoundManager::music);
  EXPECT_FALSE(Effects().mute);
  EXPECT_FALSE(Music().mute);
  ASSERT_EQ(manager_->sounds.size(), 6u);
  manager_->PlaySound(5);
  EXPECT_TRUE(manager_->IsSoundPlaying(5));
  EXPECT_FALSE(manager_->IsSoundPlaying(0));
  manager_->PlaySound(17);  // a caller error: nothing plays, nothing breaks
  EXPECT_TRUE(manager_->IsSoundPlaying(5));
}

TEST_F(SoundManagerFixture, SoundIsTheMasterSwitch) {
  Engine().Settings().SetInt("sound", 0);
  Engine().Settings().SetInt("music", 1);
  manager_->Initialize();
  EXPECT_TRUE(Effects().mute);
  EXPECT_TRUE(Music().mute);

  manager_->ToggleSound();  // back on: the music returns without touching its setting
  EXPECT_FALSE(Effects().mute);
  EXPECT_FALSE(Music().mute);
  EXPECT_EQ(Engine().Settings().GetInt("sound"), 1);
  EXPECT_EQ(Engine().Settings().GetInt("music"), 1);
  manager_->ToggleMusic();
  EXPECT_FALSE(Effects().mute);
  EXPECT_TRUE(Music().mute);
  EXPECT_EQ(Engine().Settings().GetInt("music"), 0);
  manager_->ToggleSound();
  // One event per toggle, named after the new state and in the order of the calls. Initialize adds
  // none.
  EXPECT_EQ(analytics_.Names(), (std::vector<std::string>{"sounds_on", "music_off", "sounds_off"}));
}

TEST_F(SoundManagerFixture, FullScreenAdvertisementsSilenceEverythingBannersNothing) {
  using Type = Advertisement::Placement::Type;
  manager_->Initialize();
  RaiseOpen(Type::Banner);
  EXPECT_FALSE(Effects().mute);
  for (Type type : {Type::Interstitial, Type::Rewarded, Type::ReawrdedInterstitial}) {
    RaiseOpen(type);
    EXPECT_TRUE(Effects().mute);
    EXPECT_TRUE(Music().mute);
    EXPECT_EQ(Engine().Settings().GetInt("sound"), 1) << "the silence is not stored";
    RaiseClose(type);
    EXPECT_FALSE(Effects().mute);
    EXPECT_FALSE(Music().mute);
  }
  // With music switched off, closing an advertisement keeps it off.
  manager_->ToggleMusic();
  RaiseOpen(Type::Rewarded);
  RaiseClose(Type::Rewarded);
  EXPECT_TRUE(Music().mute);
  EXPECT_FALSE(Effects().mute);
}

TEST_F(SoundManagerFixture, MusicFadesInOnRealTimeAndIsNotRestarted) {
  manager_->Initialize();
  engine::Time::SetTimeScale(0.f);  // a paused game does not hold the fade back
  manager_->PlayMusic(Theme("music_menu"));
  EXPECT_TRUE(manager_->IsMusicPlaying());
  EXPECT_EQ(Music().volume, 0.f);
  StepSeconds(1.f);
  const float afterOneSecond = Music().volume;
  // About 1 - e^-1 of the way after one second at a fade speed of 1.
  EXPECT_NEAR(afterOneSecond, 0.25f * (1.f - std::exp(-1.f)), 0.01f);
  // The serial changes when the source is started, so an equal serial shows that asking for the
  // same theme again did not restart it. The unchanged volume shows that the fade was not
  // restarted either.
  const auto serial = Music().PlaySerial();
  manager_->PlayMusic(Theme("music_menu"));
  EXPECT_EQ(Music().PlaySerial(), serial);
  EXPECT_EQ(Music().volume, afterOneSecond);

  manager_->PlayMusic(Theme("music_location"));
  EXPECT_NE(Music().PlaySerial(), serial);
  // A different theme does start anew, and its fade begins from silence.
  EXPECT_EQ(Music().volume, 0.f);
  manager_->StopMusic();
  EXPECT_FALSE(manager_->IsMusicPlaying());
  EXPECT_EQ(Music().clip, nullptr);
}

TEST_F(SoundManagerFixture, EffectsFollowTheTimeScaleUntilAPitchIsGiven) {
  manager_->Initialize();
  engine::Time::SetTimeScale(0.5f);
  Step();
  EXPECT_FLOAT_EQ(Effects().pitch, 0.5f);
  // The given pitch replaces the time scale at once but lasts only until the next step, which sets
  // the pitch to the scale again.
  manager_->PlaySound(1, 1.5f);
  EXPECT_FLOAT_EQ(Effects().pitch, 1.5f);
  Step();
  EXPECT_FLOAT_EQ(Effects().pitch, 0.5f);

  // The running loop: restarted only when not playing, stopped by either StopSound.
  manager_->PlaySound(0);
  EXPECT_TRUE(manager_->IsSoundPlaying(0));
  manager_->StopSound(3);
  EXPECT_FALSE(manager_->IsSoundPlaying(0));
}

TEST_F(SoundManagerFixture, DelayedSoundWaitsRealTime) {
  manager_->Initialize();
  engine::Time::SetTimeScale(0.f);
  // The argument types choose the overload: a float first is a delay followed by the index, while
  // an int first is the index followed by a pitch. Dropping the decimal point would call the other
  // one.
  manager_->PlaySound(0.1f, 2);
  StepSeconds(0.05f);
  EXPECT_FALSE(manager_->IsSoundPlaying(2));
  // 0.15 s in all, past the delay of 0.1 s, with the time scale still at 0.
  StepSeconds(0.1f);
  EXPECT_TRUE(manager_->IsSoundPlaying(2));
}

}  // namespace
