#pragma once

#include <array>
#include <string>
#include <string_view>

#include "engine/animation/AnimationClip.h"

namespace lightfoot {

// The keyframed moves of the agent figure. Every clip drives the same channels (the joints of
// the figure under `root`, a path from the animated object), so a move always sets the whole
// pose and the figure can blend from any move into any other.
class AgentClips {
 public:
  // The animated values of one pose, in degrees (hipsY in units above the feet; spot > 0.5
  // shows the spotlight of a camera capture).
  enum Channel {
    HipsY,
    HipsX,
    TorsoX,
    TorsoY,
    TorsoZ,
    HeadX,
    ShoulderLX,
    ShoulderLZ,
    ShoulderRX,
    ShoulderRZ,
    ElbowL,
    ElbowR,
    HipLX,
    HipLZ,
    HipRX,
    HipRZ,
    KneeL,
    KneeR,
    Spot,
    ChannelCount
  };
  using Pose = std::array<float, ChannelCount>;

  // The standing pose.
  static Pose Rest();
  // The joint path and property a channel drives, below the figure root.
  static std::string_view PathOf(Channel channel);
  static engine::AnimationClip::Property PropertyOf(Channel channel);

  // Whether the figure has a move for this animator state ("Run", "StepLeft", "Victory", ...).
  static bool HasMove(std::string_view state);
  // Adds the tracks of the move for `state` to `clip`, keyed over the clip's length, with the
  // joint paths under `root` ("Geometry/Whole/Figure"). False for states without a move.
  static bool AddMove(std::string_view state, const std::string& root, engine::AnimationClip& clip);
  // The names of the moves the figure has, for states a template does not list yet.
  static const std::array<std::string_view, 15>& MoveNames();
  // The length and looping of a move's own clip, for states added to a template.
  static engine::AnimationClip NewClip(std::string_view state);
};

}  // namespace lightfoot
