/*
 * Follows a sound from its named clip to mixed samples. The library hands out clips by name, a
 * source plays one as game frames pass, and a mixer turns the playing sources of a scene into
 * voices. The mixer tests call Sync after each change to a source and before the Mix that measures
 * it, because Sync is what carries the change over.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "engine/ComponentRegistry.h"
#include "engine/audio/AudioClipLibrary.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"

#include "support/EngineFixture.h"

namespace {

using engine::AudioClipLibrary;
using engine::AudioSource;

// The largest distance from zero in either direction: {-0.8, 0.5} gives 0.8. An empty list gives
// 0.
float Peak(const std::vector<float>& samples) {
  float peak = 0.f;
  for (float s : samples) peak = std::max(peak, std::abs(s));
  return peak;
}

TEST(AudioClipLibraryTest, EveryEffectAndThemeIsAudibleAndBounded) {
  const AudioClipLibrary& library = AudioClipLibrary::Instance();
  ASSERT_EQ(AudioClipLibrary::EffectNames().size(), 6u);
  std::vector<std::string> names = AudioClipLibrary::EffectNames();
  for (const auto& music : AudioClipLibrary::MusicNames()) names.push_back(music);
  for (const std::string& name : names) {
    engine::AudioClipPtr clip = library.Get(name);
    // Stops the test on a missing clip, since the checks below dereference it.
    ASSERT_NE(clip, nullptr) << name;
    EXPECT_GT(clip->Length(), 0.2f) << name;
    EXPECT_LT(clip->Length(), 10.f) << name;
    EXPECT_GT(Peak(clip->samples), 0.1f) << name;
    EXPECT_LE(Peak(clip->samples), 1.f) << name;
    EXPECT_LT(std::abs(clip->samples.front()), 0.05f) << name << " starts with a click";
  }
  EXPECT_EQ(library.Get("NoSuchClip"), nullptr);
  EXPECT_EQ(library.Get(engine::AudioClipRef{}), nullptr);
}

class AudioFixture : public testsupport::EngineFixture {
 protected:
  AudioSource* MakeSource() { return Scene().CreateObject("Audio")->AddComponent<AudioSource>(); }
};

TEST_F(AudioFixture, SourcePlaysToTheEndOfItsClipUnlessLooped) {
  AudioSource* source = MakeSource();
  source->Play();
  EXPECT_FALSE(source->IsPlaying()) << "no clip, nothing to play";
  source->clip = AudioClipLibrary::Instance().Get("sfx_move");  // 0.3 s
  source->Play();
  StepSeconds(0.2f);
  EXPECT_TRUE(source->IsPlaying());
  StepSeconds(0.2f);
  EXPECT_FALSE(source->IsPlaying());

  // Half pitch takes twice as long; time scale does not matter.
  engine::Time::SetTimeScale(0.f);
  // At half pitch the 0.3 s clip lasts 0.6 s, so it still plays after 0.5 s and is over after 0.7
  // s.
  source->pitch = 0.5f;
  source->Play();
  StepSeconds(0.5f);
  EXPECT_TRUE(source->IsPlaying());
  StepSeconds(0.2f);
  EXPECT_FALSE(source->IsPlaying());

  source->pitch = 1.f;
  source->loop = true;
  source->Play();
  // One second is more than three times the clip's length, so only looping can keep it playing.
  StepSeconds(1.f);
  EXPECT_TRUE(source->IsPlaying());
  source->SetClip(nullptr);
  EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioFixture, MixerFollowsVolumeMuteAndStop) {
  AudioSource* source = MakeSource();
  source->clip = AudioClipLibrary::Instance().Get("music_menu");
  source->loop = true;
  source->volume = 0.5f;
  source->Play();
  engine::AudioMixer mixer(22050);
  mixer.Sync(Scene());
  ASSERT_EQ(mixer.VoiceCount(), 1u);
  std::vector<float> out(2 * 4096);
  mixer.Mix(out.data(), 4096);
  const float half = Peak(out);
  // Rules out silence, for which the doubling below would hold without proving anything.
  EXPECT_GT(half, 0.01f);

  // The same stretch at full volume, after a restart, is twice as loud.
  source->volume = 1.f;
  source->Play();
  mixer.Sync(Scene());
  mixer.Mix(out.data(), 4096);
  // The output is capped at 1: a peak of 0.3 becomes 0.6, but 0.7 becomes 1 and not 1.4.
  EXPECT_NEAR(Peak(out), std::min(1.f, 2 * half), 1e-3f);

  source->mute = true;
  mixer.Sync(Scene());
  mixer.Mix(out.data(), 4096);
  EXPECT_EQ(Peak(out), 0.f);

  source->Stop();
  mixer.Sync(Scene());
  EXPECT_EQ(mixer.VoiceCount(), 0u);
}

TEST_F(AudioFixture, MixerEndsVoicesOfClipsThatRanOut) {
  AudioSource* source = MakeSource();
  source->clip = AudioClipLibrary::Instance().Get("sfx_move");
  source->Play();
  engine::AudioMixer mixer(22050);
  mixer.Sync(Scene());
  std::vector<float> out(2 * 22050);
  mixer.Mix(out.data(), 22050);  // one second: longer than the clip
  // The clip used up 0.3 * 22050 = 6615 frames of the first buffer, so this second one must be
  // silent throughout. The game is not stepped in this test; mixing alone brings the voice to its
  // end, and the next Sync removes it.
  out.resize(2 * 1024);
  mixer.Mix(out.data(), 1024);
  EXPECT_EQ(Peak(out), 0.f);
  mixer.Sync(Scene());
  EXPECT_EQ(mixer.VoiceCount(), 0u);
}

}  // namespace

namespace {

TEST(AudioComponentsTest, ClipsAreWrittenByName) {
  engine::ComponentRegistry registry;
  engine::RegisterEngineComponents(registry);
  const engine::ComponentRegistry::Entry* entry = registry.Find("AudioSource");
  ASSERT_NE(entry, nullptr);
  engine::AudioSource source;
  engine::ReadContext context("Props/Radio.json");
  ASSERT_TRUE(
      entry->read(engine::Json::parse(R"({"clip": "music_menu", "loop": true})"), source, context));
  ASSERT_NE(source.clip, nullptr);
  EXPECT_EQ(source.clip->name, "music_menu");
  // A clip is stored as its name, so reading and writing give back the same text.
  EXPECT_EQ(entry->write(source)["clip"], "music_menu");
  // An unknown name makes the read fail and leaves its message last in the context, which is
  // shared with the successful read above.
  EXPECT_FALSE(entry->read(engine::Json::parse(R"({"clip": "Nope"})"), source, context));
  EXPECT_NE(context.Errors().back().find("unknown audio clip \"Nope\""), std::string::npos);
}

}  // namespace
