#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/animation/AnimationClip.h"

namespace engine {

template <class T>
class FieldTable;

// A simple clip player for object and UI animations: a list of clips played by name, one at a
// time. A clip that does not loop stops at its end, leaving its last pose. Runs on game time, or
// on real time with `unscaledTime` (screens shown while the game is paused).
class Animation final : public ComponentOf<Animation> {
 public:
  static void DescribeFields(FieldTable<Animation>& table);

  std::vector<AnimationClip> clips;
  std::string clip;  // the default clip, played by Play() and on creation with playAutomatically
  bool playAutomatically = false;
  bool unscaledTime = false;
  float speed = 1.f;

  AnimationClip& AddClip(AnimationClip added);
  const AnimationClip* GetClip(std::string_view name) const;

  // Plays the default clip, or the first clip when none is named; false when there is none.
  bool Play();
  // Plays the clip from its start; false (and a warning) for an unknown clip.
  bool Play(std::string_view name);
  void Stop();
  bool IsPlaying() const { return playing_ >= 0; }
  bool IsPlaying(std::string_view name) const;
  std::string_view PlayingClipName() const;
  float PlayingTime() const { return float(time_); }  // seconds into the playing clip

  void Advance(float deltaSeconds);

  void OnCreate() override;
  void OnFrame() override;

 private:
  int playing_ = -1;
  double time_ = 0;
  double eventFrom_ = -1;
};

}  // namespace engine
