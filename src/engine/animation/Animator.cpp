/*
 * Runs a small state machine over animation clips. Advance drives it: it enters the default state
 * if needed, checks the transitions, moves the clock, sends the events passed, samples the pose
 * and checks the transitions again. Play and the transitions both switch through Enter, which sets
 * the state index, the clock and the event mark together. Parameters are looked up by name
 * whenever they are needed, so a change takes effect at the next check or advance.
 */
#include "engine/animation/Animator.h"

#include <algorithm>

#include "engine/Fields.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/Transform.h"

namespace engine {
namespace {

// A linear search. The pointer is good only until an entry is added to the list.
template <typename V>
V* FindParameter(std::vector<std::pair<std::string, V>>& list, std::string_view name) {
  for (auto& [key, value] : list)
    if (key == name) return &value;
  return nullptr;
}

template <typename V>
const V* FindParameter(const std::vector<std::pair<std::string, V>>& list, std::string_view name) {
  for (const auto& [key, value] : list)
    if (key == name) return &value;
  return nullptr;
}

}  // namespace

Animator::State& Animator::AddState(std::string name, AnimationClip clip) {
  // Has to happen before name is moved into the state below.
  if (clip.name.empty()) clip.name = name;
  State state;
  state.name = std::move(name);
  state.clip = std::move(clip);
  states.push_back(std::move(state));
  return states.back();
}

// The order of adding is the order of priority, since CheckTransitions takes the first transition
// that fits.
Animator::Transition& Animator::AddTransition(std::string from, std::string to,
                                              std::string parameter, bool value, bool atEnd) {
  transitions.push_back({std::move(from), std::move(to), std::move(parameter), value, atEnd});
  return transitions.back();
}

// With duplicate names the first state is found and later ones cannot be reached by name.
int Animator::FindState(std::string_view name) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == name) return int(i);
  return -1;
}

bool Animator::HasState(std::string_view name) const { return FindState(name) >= 0; }

void Animator::Enter(int index, float normalizedTime) {
  current_ = index;
  const float length = states[size_t(index)].clip.length;
  time_ = double(std::max(0.f, normalizedTime)) * length;
  // Starting part-way skips the events up to that point: a 2 second clip entered at 0.25 starts at
  // 0.5 s and sends only later events. A start at 0 uses -1 so that an event at time 0 is sent.
  eventFrom_ = time_ > 0 ? time_ : -1;
}

void Animator::Play(std::string_view state, float normalizedTime) {
  int index = FindState(state);
  if (index < 0) {
    Log::Warning("Animator on {0} has no state {1}!", GetObject().name, state);
    return;
  }
  // Only a negative time leaves the running state alone; passing 0 restarts it.
  if (index == current_ && normalizedTime < 0) return;
  Enter(index, normalizedTime);
}

// Parameters and the last pose stay as they are. A transition with an empty `from` can still start
// a state afterwards.
void Animator::StopPlayback() {
  current_ = -1;
  time_ = 0;
  eventFrom_ = -1;
}

const Animator::State* Animator::CurrentState() const {
  // The states list is public and may have shrunk since the state was entered.
  if (current_ < 0 || size_t(current_) >= states.size()) return nullptr;
  return &states[size_t(current_)];
}

std::string_view Animator::CurrentStateName() const {
  const State* state = CurrentState();
  return state ? std::string_view(state->name) : std::string_view();
}

const AnimationClip* Animator::GetCurrentClip(int layer) const {
  const State* state = CurrentState();
  return layer == 0 && state ? &state->clip : nullptr;
}

std::string_view Animator::CurrentClipName(int layer) const {
  const AnimationClip* clip = GetCurrentClip(layer);
  return clip ? std::string_view(clip->name) : std::string_view();
}

float Animator::NormalizedTime() const {
  const State* state = CurrentState();
  if (!state) return 0.f;
  // A clip without length counts as finished, which also avoids a division by zero.
  if (state->clip.length <= 0.f) return 1.f;
  return float(time_ / state->clip.length);
}

void Animator::SetFloat(std::string_view name, float value) {
  if (float* found = FindParameter(floats_, name)) {
    *found = value;
    return;
  }
  floats_.emplace_back(std::string(name), value);
}

float Animator::GetFloat(std::string_view name) const {
  const float* found = FindParameter(floats_, name);
  return found ? *found : 0.f;
}

void Animator::SetBool(std::string_view name, bool value) {
  if (bool* found = FindParameter(bools_, name)) {
    *found = value;
    return;
  }
  bools_.emplace_back(std::string(name), value);
}

bool Animator::GetBool(std::string_view name) const {
  const bool* found = FindParameter(bools_, name);
  return found ? *found : false;
}

void Animator::Advance(float deltaSeconds) {
  // States added after creation: the default state starts with the first advance.
  if (!enteredDefault_) OnCreate();
  // Runs before time moves, so a parameter set since the last advance switches the state before
  // the old one is advanced further.
  CheckTransitions();
  const State* state = CurrentState();
  if (!state) return;
  const AnimationClip& clip = state->clip;
  Transform& root = GetTransform();
  if (!state->timeParameter.empty()) {
    // Delta time and both speeds play no part here: a parameter of 0.5 on a 2 second clip puts the
    // time at 1 s.
    time_ = double(GetFloat(state->timeParameter)) * clip.length;
  } else {
    float rate = speed * state->speed;
    // A parameter that was never set reads as 0 and so holds the clip still. With speed 1, state
    // speed 2 and parameter 0.5 the rate is 1.
    if (!state->speedParameter.empty()) rate *= GetFloat(state->speedParameter);
    time_ += double(deltaSeconds) * rate;
  }
  const int playing = current_;
  if (time_ > eventFrom_) {
    clip.FireEventsBetween(root, eventFrom_, time_);
    eventFrom_ = time_;
  } else {
    eventFrom_ = time_;  // scrubbed back: the events ahead may be sent again
  }
  // An event may have switched the state or destroyed the object.
  if (current_ != playing || !IsLive()) return;
  clip.Sample(root, clip.ClipTime(time_));
  // Lets a clip that has just ended hand over in the same advance, after its end pose was applied.
  // The new state is first sampled by the next advance.
  CheckTransitions();
}

// Makes at most one switch per call, so transitions that lead to each other cannot loop here.
void Animator::CheckTransitions() {
  for (const Transition& transition : transitions) {
    if (!transition.from.empty() && transition.from != CurrentStateName()) continue;
    // Without this, a transition from any state would restart its own target at every check while
    // its condition holds.
    if (transition.to == CurrentStateName()) continue;
    // A bool that was never set counts as false, so a transition that wants false can fire before
    // the game sets anything.
    if (!transition.parameter.empty() && GetBool(transition.parameter) != transition.value)
      continue;
    if (transition.atEnd) {
      const State* state = CurrentState();
      // A looping clip has no end, so such a transition never leaves it.
      if (!state || state->clip.loop || time_ < state->clip.length) continue;
    }
    int index = FindState(transition.to);
    // An unknown target is passed over without a warning, and later transitions still get their
    // chance.
    if (index < 0) continue;
    // Time past the old clip's end is not carried over: leaving a 1 second clip at 1.02 s starts
    // the new state at 0.
    Enter(index, 0.f);
    return;
  }
}

void Animator::OnCreate() {
  // With no states yet the flag stays unset, so Advance calls this again until there are some.
  if (enteredDefault_ || states.empty()) return;
  enteredDefault_ = true;
  if (current_ >= 0) return;  // played before it was created
  // A default name that matches no state leaves the animator without one, and as the flag is
  // already set, it is not looked up again.
  int index = defaultState.empty() ? 0 : FindState(defaultState);
  if (index >= 0) Enter(index, 0.f);
}

void Animator::OnFrame() { Advance(Time::DeltaTime()); }

void Animator::State::DescribeFields(FieldTable<State>& table) {
  table.Add("name", &State::name);
  table.Add("clip", &State::clip);
  table.Add("speed", &State::speed);
  table.Add("speedParameter", &State::speedParameter);
  table.Add("timeParameter", &State::timeParameter);
}

void Animator::Transition::DescribeFields(FieldTable<Transition>& table) {
  table.Add("from", &Transition::from);
  table.Add("to", &Transition::to);
  table.Add("parameter", &Transition::parameter);
  table.Add("value", &Transition::value);
  table.Add("atEnd", &Transition::atEnd);
}

// Covers the set-up only; the current state, the clock and the parameter values are not listed.
void Animator::DescribeFields(FieldTable<Animator>& table) {
  table.Add("states", &Animator::states);
  table.Add("transitions", &Animator::transitions);
  table.Add("defaultState", &Animator::defaultState);
  table.Add("speed", &Animator::speed);
}

}  // namespace engine
