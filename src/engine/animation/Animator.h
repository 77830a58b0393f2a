#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/animation/AnimationClip.h"

namespace engine {

template <class T>
class FieldTable;

// An animation controller: named states, each playing one clip, on one layer (layer 0). The game
// switches states by name with Play; transitions switch by themselves when a bool parameter has
// a wanted value or a clip has ended. Float and bool parameters are set by the game and read by
// the states: a state's `speedParameter` multiplies its playback speed, and a state with a
// `timeParameter` takes its normalised time (0 start, 1 end) from that parameter instead of the
// clock (the player's moves are scrubbed through "playback" this way).
//
// The animator advances in its frame call by the frame's game time times `speed`, then samples
// the current clip onto its object's tree and sends the clip events that were passed.
class Animator final : public ComponentOf<Animator> {
 public:
  static void DescribeFields(FieldTable<Animator>& table);

  struct State {
    std::string name;
    AnimationClip clip;
    float speed = 1.f;
    std::string speedParameter;  // "" : none
    std::string timeParameter;   // "" : driven by the clock
    static void DescribeFields(FieldTable<State>& table);
  };
  struct Transition {
    std::string from;  // "" : from any state other than `to`
    std::string to;
    std::string parameter;  // bool parameter that must equal `value`; "" : no condition
    bool value = true;
    bool atEnd = false;  // only once the `from` state's clip has played to its end (not looping)
    static void DescribeFields(FieldTable<Transition>& table);
  };

  std::vector<State> states;
  std::vector<Transition> transitions;
  std::string defaultState;  // entered when the animator is created; "" : the first state
  float speed = 1.f;

  // Adds a state; a clip without a name takes the state's name.
  State& AddState(std::string name, AnimationClip clip);
  Transition& AddTransition(std::string from, std::string to, std::string parameter = {},
                            bool value = true, bool atEnd = false);
  bool HasState(std::string_view name) const;

  // Enters the state at `normalizedTime` (0 when negative). Playing the current state again
  // without a time leaves it running. An unknown state is reported and ignored.
  void Play(std::string_view state, float normalizedTime = -1.f);
  // Leaves every state: no current clip until the next Play.
  void StopPlayback();

  const State* CurrentState() const;
  std::string_view CurrentStateName() const;
  bool IsInState(std::string_view name) const { return CurrentStateName() == name; }
  // The clip of layer 0's current state; null when no state plays (or for another layer).
  const AnimationClip* GetCurrentClip(int layer = 0) const;
  std::string_view CurrentClipName(int layer = 0) const;
  // Time in the current state over its clip's length; counts past 1 while a clip loops.
  float NormalizedTime() const;

  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name) const;  // 0 when never set
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;  // false when never set

  // Advances the current state by `deltaSeconds` (before `speed`); the frame call uses the
  // frame's game time.
  void Advance(float deltaSeconds);

  void OnCreate() override;
  void OnFrame() override;

 private:
  int FindState(std::string_view name) const;
  void Enter(int index, float normalizedTime);
  void CheckTransitions();

  int current_ = -1;
  bool enteredDefault_ = false;
  double time_ = 0;        // seconds into the current state's clip, unwrapped
  double eventFrom_ = -1;  // events after this time are still to be sent
  std::vector<std::pair<std::string, float>> floats_;
  std::vector<std::pair<std::string, bool>> bools_;
};

}  // namespace engine
