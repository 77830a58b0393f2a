#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/Curve.h"

namespace engine {

class Transform;
template <class T>
class FieldTable;
template <class E>
struct EnumNames;

// A named clip: curves over time that drive parts of an object tree, and events at given times.
// Clips are made in code or read from data; animators and clip players sample them on their own
// object (a track's `path` names a descendant, "" the object itself, "a/b" a path of names).
struct AnimationClip {
  enum class Property {
    PositionX,
    PositionY,
    PositionZ,  // local position
    EulerX,
    EulerY,
    EulerZ,  // local rotation, degrees
    ScaleX,
    ScaleY,
    ScaleZ,  // local scale
    Active,  // the object is active while the value is above 0.5
    Alpha,   // alpha of the object's UI graphic or mesh renderer tint
  };
  struct Track {
    std::string path;
    Property property = Property::PositionX;
    Curve curve;
    static void DescribeFields(FieldTable<Track>& table);
  };
  // Sent to the AnimationEventReceiver components of the animated object when playback passes
  // `time` (seconds).
  struct ClipEvent {
    float time = 0.f;
    std::string function;
    std::string argument;
    static void DescribeFields(FieldTable<ClipEvent>& table);
  };

  std::string name;
  float length = 1.f;  // seconds; clips of length 0 end at once
  bool loop = false;
  std::vector<Track> tracks;
  std::vector<ClipEvent> events;

  AnimationClip() = default;
  AnimationClip(std::string clipName, float clipLength, bool looping = false)
      : name(std::move(clipName)), length(clipLength), loop(looping) {}

  static void DescribeFields(FieldTable<AnimationClip>& table);

  AnimationClip& AddTrack(std::string trackPath, Property property, Curve curve);
  AnimationClip& AddEvent(float time, std::string function, std::string argument = {});

  // The clip time (seconds) for a playback time: wrapped when looping, held at the end otherwise.
  float ClipTime(double playbackSeconds) const;
  // Applies every track at clip time `time` to the tree under `root`.
  void Sample(Transform& root, float time) const;
  // Sends the events with from < time <= to (clip times, no wrap) to the receivers on `root`.
  void FireEvents(Transform& root, float from, float to) const;
  // The events passed when playback moves from `fromSeconds` to `toSeconds`, wraps included.
  void FireEventsBetween(Transform& root, double fromSeconds, double toSeconds) const;
};

// Track properties are written by name in files.
template <>
struct EnumNames<AnimationClip::Property> {
  static constexpr std::string_view Names[] = {"PositionX", "PositionY", "PositionZ", "EulerX",
                                               "EulerY",    "EulerZ",    "ScaleX",    "ScaleY",
                                               "ScaleZ",    "Active",    "Alpha"};
};

}  // namespace engine
