/*
 * Builds character animation out of poses written in code. A pose holds one number per channel,
 * and a table of named moves places poses at fractions of a clip. Adding a move to a clip turns
 * those keys around: each channel gets one curve through the poses, bound to a node path and a
 * property. The table is made on first use and then shared, read-only, by the name list, the
 * lookup and the clip building. NewClip sets only name, length and looping, so a clip has no
 * motion until AddMove has put the tracks in.
 */
#include "look/AgentClips.h"

#include <initializer_list>
#include <utility>
#include <vector>

namespace lightfoot {

namespace {

using Pose = AgentClips::Pose;
using C = AgentClips::Channel;
using Property = engine::AnimationClip::Property;

// A pose as the rest pose with some channels changed.
Pose With(std::initializer_list<std::pair<C, float>> changes, Pose base = AgentClips::Rest()) {
  // Values replace those of the base pose, they are not added to it. A channel left out keeps the
  // base's value, so an elbow not named stays at the rest pose's -12 degrees, not at 0.
  for (const auto& [channel, value] : changes) base[static_cast<size_t>(channel)] = value;
  return base;
}

// The left-right mirror of a pose: sides swap, sideways angles change sign.
Pose Mirror(const Pose& pose) {
  // Every read below comes from the untouched `pose` and every write goes to the copy, so a side
  // already written cannot leak into the other. Channels not handled here (hips, forward lean,
  // head, spotlight) are the same on both sides and stay as copied.
  Pose m = pose;
  auto swap = [&](C a, C b) {
    m[static_cast<size_t>(a)] = pose[static_cast<size_t>(b)];
    m[static_cast<size_t>(b)] = pose[static_cast<size_t>(a)];
  };
  swap(C::ShoulderLX, C::ShoulderRX);
  swap(C::ElbowL, C::ElbowR);
  swap(C::HipLX, C::HipRX);
  swap(C::KneeL, C::KneeR);
  // Sideways angles change side and sign together: StepRight's right hip of 26 becomes a left hip
  // of -26, and its left hip of -8 a right hip of 8. The rest pose's arms, -6 and 6, come out
  // unchanged.
  m[C::ShoulderLZ] = -pose[C::ShoulderRZ];
  m[C::ShoulderRZ] = -pose[C::ShoulderLZ];
  m[C::HipLZ] = -pose[C::HipRZ];
  m[C::HipRZ] = -pose[C::HipLZ];
  m[C::TorsoY] = -pose[C::TorsoY];
  m[C::TorsoZ] = -pose[C::TorsoZ];
  return m;
}

// Poses keyed at fractions of the clip (0 start, 1 end).
using Keys = std::vector<std::pair<float, Pose>>;

// Angles: a limb swung forward (towards +z) is negative about x, a bent knee positive, a bent
// elbow negative; a left limb raised sideways is negative about z, a right one positive; the
// torso leans forward with positive x and to the right with negative z.
Pose RunA() {
  // Left leg forward, right leg back with its knee bent, and the arms swung against the legs. The
  // head's -8 takes back part of the torso's 12, because the neck hangs below the torso and
  // inherits its lean.
  return With({{C::HipsY, 0.92f},
               {C::TorsoX, 12.f},
               {C::TorsoY, 8.f},
               {C::HipLX, -38.f},
               {C::KneeL, 18.f},
               {C::HipRX, 30.f},
               {C::KneeR, 70.f},
               {C::ShoulderLX, 34.f},
               {C::ShoulderRX, -36.f},
               {C::ElbowL, -60.f},
               {C::ElbowR, -85.f},
               {C::HeadX, -8.f}});
}
Pose RunPass() {
  // Lies between RunA and its mirror: the left hip goes -38, 4, 30 and the right one 30, -10, -38,
  // so each leg keeps moving one way through the half stride.
  return With({{C::HipsY, 1.f},
               {C::TorsoX, 12.f},
               {C::HipLX, 4.f},
               {C::KneeL, 25.f},
               {C::HipRX, -10.f},
               {C::KneeR, 95.f},
               {C::ElbowL, -75.f},
               {C::ElbowR, -75.f},
               {C::HeadX, -8.f}});
}
Pose StepRight() {
  return With({{C::HipsY, 0.9f},
               {C::TorsoZ, -12.f},
               {C::HipRZ, 26.f},
               {C::HipLZ, -8.f},
               {C::KneeL, 20.f},
               {C::ShoulderLZ, -45.f},
               {C::ShoulderRZ, 60.f},
               {C::ElbowL, -30.f},
               {C::ElbowR, -20.f},
               {C::TorsoX, 8.f}});
}
Pose Crouch() {
  // The first key of all three jumps, which therefore start in the crouch and not in the rest
  // pose.
  return With({{C::HipsY, 0.8f},
               {C::TorsoX, 22.f},
               {C::HipLX, -30.f},
               {C::HipRX, -30.f},
               {C::KneeL, 60.f},
               {C::KneeR, 60.f},
               {C::ShoulderLX, 30.f},
               {C::ShoulderRX, 30.f},
               {C::ElbowL, -30.f},
               {C::ElbowR, -30.f}});
}
Pose Tuck() {
  // The hips rise only 0.07 above rest; the tucked legs make the shape of the jump, not the height
  // in this pose.
  return With({{C::HipsY, 1.02f},
               {C::TorsoX, 18.f},
               {C::HipLX, -80.f},
               {C::HipRX, -65.f},
               {C::KneeL, 110.f},
               {C::KneeR, 95.f},
               {C::ShoulderLX, -70.f},
               {C::ShoulderRX, -70.f},
               {C::ShoulderLZ, -30.f},
               {C::ShoulderRZ, 30.f},
               {C::ElbowL, -40.f},
               {C::ElbowR, -40.f}});
}
Pose SlidePose() {
  // The tilt of the hips carries the whole body, so the other angles count from it: the left leg
  // ends at -38 - 62 + 8 = -92, about level, while torso and head bring the head back to -38 + 8 +
  // 22 = -8, nearly upright.
  return With({{C::HipsY, 0.42f},
               {C::HipsX, -38.f},
               {C::TorsoX, 8.f},
               {C::HeadX, 22.f},
               {C::HipLX, -62.f},
               {C::KneeL, 8.f},
               {C::HipRX, -42.f},
               {C::KneeR, 48.f},
               {C::ShoulderLX, 35.f},
               {C::ShoulderLZ, -40.f},
               {C::ShoulderRX, 35.f},
               {C::ShoulderRZ, 40.f},
               {C::ElbowL, -15.f},
               {C::ElbowR, -15.f}});
}
Pose Lean(Pose pose, float torsoZ, float shoulderOut) {
  // Adds to the angles already in the pose. A positive `shoulderOut` lifts both arms outwards
  // whichever way the torso leans, so the left and right variants differ only in the sign of
  // `torsoZ`. With 20, Tuck's arms go from -30 and 30 to -50 and 50.
  pose[C::TorsoZ] += torsoZ;
  pose[C::ShoulderLZ] -= shoulderOut;
  pose[C::ShoulderRZ] += shoulderOut;
  return pose;
}

// A move that goes out to a pose, holds it and comes back, as the scrubbed moves do.
Keys OutAndBack(const Pose& pose, const Pose& start = AgentClips::Rest()) {
  // The pose is keyed twice so that it holds from 0.2 to 0.8; with a single key the way back would
  // begin at once.
  return {{0.f, start}, {0.2f, pose}, {0.8f, pose}, {1.f, start}};
}

// `length` is the move's own duration, used when the clip brings none. The keys stay fractions in
// ascending order, so one move fits any clip length.
struct Move {
  std::string_view name;
  float length;
  bool loop;
  Keys keys;
};

// The poses of the moves below that no other move shares. Idle breathes in to this.
Pose Breathe() {
  return With({{C::HipsY, 0.94f},
               {C::TorsoX, 4.f},
               {C::ShoulderLZ, -9.f},
               {C::ShoulderRZ, 9.f},
               {C::HeadX, 3.f}});
}
// Death: the body buckles...
Pose Collapse() {
  return With({{C::HipsY, 0.62f},
               {C::TorsoX, 40.f},
               {C::HipLX, -30.f},
               {C::HipRX, -20.f},
               {C::KneeL, 90.f},
               {C::KneeR, 80.f},
               {C::ShoulderLX, -40.f},
               {C::ShoulderRX, -50.f},
               {C::ElbowL, -90.f},
               {C::ElbowR, -80.f},
               {C::HeadX, 25.f}});
}
// ...and ends slumped forward (also the end of DeathGreenCloud).
Pose Slump() {
  return With({{C::HipsY, 0.4f},
               {C::TorsoX, 65.f},
               {C::HipLX, -10.f},
               {C::HipRX, -5.f},
               {C::KneeL, 100.f},
               {C::KneeR, 100.f},
               {C::ShoulderLX, 10.f},
               {C::ShoulderRX, 5.f},
               {C::ShoulderLZ, -20.f},
               {C::ShoulderRZ, 20.f},
               {C::HeadX, 35.f}});
}
// DeathRedCamera: hands up in the spotlight.
Pose HandsUp() {
  return With({{C::ShoulderLZ, -160.f},
               {C::ShoulderRZ, 160.f},
               {C::ElbowL, -25.f},
               {C::ElbowR, -25.f},
               {C::TorsoX, -6.f},
               {C::HeadX, -10.f},
               {C::Spot, 1.f}});
}
// DeathGreenCloud: doubled over, arms clutched.
Pose Clutch() {
  return With({{C::HipsY, 0.7f},
               {C::TorsoX, 45.f},
               {C::KneeL, 60.f},
               {C::KneeR, 70.f},
               {C::HipLX, -30.f},
               {C::HipRX, -35.f},
               {C::ShoulderLX, -70.f},
               {C::ShoulderRX, -70.f},
               {C::ElbowL, -120.f},
               {C::ElbowR, -120.f},
               {C::HeadX, 30.f}});
}
// Victory: arms up.
Pose VictoryPose() {
  return With({{C::ShoulderLZ, -145.f},
               {C::ShoulderRZ, 145.f},
               {C::ElbowL, -10.f},
               {C::ElbowR, -10.f},
               {C::HeadX, -15.f},
               {C::TorsoX, -4.f}});
}
// KnockBack: thrown back.
Pose Knocked() {
  // Hips and torso tilt add up to 40 degrees backwards, and the head adds another 20.
  return With({{C::HipsY, 0.85f},
               {C::HipsX, -18.f},
               {C::TorsoX, -22.f},
               {C::HeadX, -20.f},
               {C::ShoulderLX, -60.f},
               {C::ShoulderRX, -60.f},
               {C::ShoulderLZ, -30.f},
               {C::ShoulderRZ, 30.f},
               {C::KneeL, 30.f},
               {C::KneeR, 20.f},
               {C::HipLX, -20.f}});
}

const std::vector<Move>& Moves() {
  // Built once, at the first call, and never changed afterwards, so pointers to its moves and
  // views of their names stay valid.
  static const std::vector<Move> moves = [] {
    const Pose rest = AgentClips::Rest();
    const Pose breathe = Breathe();
    const Pose jump1 = Crouch(), jump2 = Tuck();
    const Pose slide = SlidePose();
    const Pose collapse = Collapse(), slump = Slump(), handsUp = HandsUp(), clutch = Clutch();
    // The same pose as `victory` with the hips at 1.04 instead of the rest height 0.95, which
    // makes the loop bounce.
    const Pose victory = VictoryPose(), cheer = With({{C::HipsY, 1.04f}}, victory);
    const Pose knocked = Knocked();
    const Pose runA = RunA(), runPass = RunPass();
    // A looping move must end on the pose it starts with, or it jumps at the wrap. Run keys half a
    // stride and mirrors it for the other half. The deaths end in their last pose instead of
    // returning to rest.
    return std::vector<Move>{
        {"Idle", 1.f, true, {{0.f, rest}, {0.5f, breathe}, {1.f, rest}}},
        {"Run",
         0.4f,
         true,
         {{0.f, runA},
          {0.25f, runPass},
          {0.5f, Mirror(runA)},
          {0.75f, Mirror(runPass)},
          {1.f, runA}}},
        {"StepRight", 1.f, false, OutAndBack(StepRight())},
        {"StepLeft", 1.f, false, OutAndBack(Mirror(StepRight()))},
        {"Jump", 1.f, false, {{0.f, jump1}, {0.3f, jump2}, {0.7f, jump2}, {1.f, rest}}},
        {"JumpRight",
         1.f,
         false,
         {{0.f, jump1},
          {0.3f, Lean(jump2, -14.f, 20.f)},
          {0.7f, Lean(jump2, -14.f, 20.f)},
          {1.f, rest}}},
        {"JumpLeft",
         1.f,
         false,
         {{0.f, jump1},
          {0.3f, Lean(jump2, 14.f, 20.f)},
          {0.7f, Lean(jump2, 14.f, 20.f)},
          {1.f, rest}}},
        {"Slide", 1.f, false, OutAndBack(slide)},
        {"SlideRight", 1.f, false, OutAndBack(Lean(slide, -12.f, 10.f))},
        {"SlideLeft", 1.f, false, OutAndBack(Lean(slide, 12.f, 10.f))},
        {"Death", 1.f, false, {{0.f, rest}, {0.35f, collapse}, {1.f, slump}}},
        {"DeathRedCamera", 0.6f, false, {{0.f, rest}, {0.25f, handsUp}, {1.f, handsUp}}},
        {"DeathGreenCloud", 1.2f, false, {{0.f, rest}, {0.4f, clutch}, {1.f, slump}}},
        {"Victory", 0.8f, true, {{0.f, victory}, {0.5f, cheer}, {1.f, victory}}},
        {"KnockBack", 0.5f, false, {{0.f, rest}, {0.3f, knocked}, {1.f, rest}}},
    };
  }();
  return moves;
}

// Names must match exactly, including case; an unknown one gives null, which the callers below
// handle.
const Move* FindMove(std::string_view state) {
  for (const Move& move : Moves())
    if (move.name == state) return &move;
  return nullptr;
}

}  // namespace

AgentClips::Pose AgentClips::Rest() {
  // Starts with all channels at zero, so only those that differ are set; the spotlight stays at 0.
  Pose pose{};
  pose[HipsY] = 0.95f;
  pose[ShoulderLZ] = -6.f;
  pose[ShoulderRZ] = 6.f;
  pose[ElbowL] = -12.f;
  pose[ElbowR] = -12.f;
  return pose;
}

std::string_view AgentClips::PathOf(Channel channel) {
  // Paths are relative to the character's root and spell out the parents, so a renamed or moved
  // node must be changed in each path through it. Channels may share a path; the property tells
  // them apart. Without a default case, compilers that check enum switches can point out a new
  // channel missing here.
  switch (channel) {
    case HipsY:
    case HipsX:
      return "Hips";
    case TorsoX:
    case TorsoY:
    case TorsoZ:
      return "Hips/Torso";
    case HeadX:
      return "Hips/Torso/Neck";
    case ShoulderLX:
    case ShoulderLZ:
      return "Hips/Torso/ShoulderL";
    case ShoulderRX:
    case ShoulderRZ:
      return "Hips/Torso/ShoulderR";
    case ElbowL:
      return "Hips/Torso/ShoulderL/ElbowL";
    case ElbowR:
      return "Hips/Torso/ShoulderR/ElbowR";
    case HipLX:
    case HipLZ:
      return "Hips/HipL";
    case HipRX:
    case HipRZ:
      return "Hips/HipR";
    case KneeL:
      return "Hips/HipL/KneeL";
    case KneeR:
      return "Hips/HipR/KneeR";
    case Spot:
      return "Spotlight";
    case ChannelCount:
      break;
  }
  return {};
}

engine::AnimationClip::Property AgentClips::PropertyOf(Channel channel) {
  switch (channel) {
    case HipsY:
      return Property::PositionY;
    case TorsoY:
      return Property::EulerY;
    case TorsoZ:
    case ShoulderLZ:
    case ShoulderRZ:
    case HipLZ:
    case HipRZ:
      return Property::EulerZ;
    case Spot:
      return Property::Active;
    // Takes in the remaining x rotations, including HipsX. A new channel that is not a rotation
    // about x needs its own case, or it silently becomes one.
    default:
      return Property::EulerX;
  }
}

bool AgentClips::HasMove(std::string_view state) { return FindMove(state) != nullptr; }

const std::array<std::string_view, 15>& AgentClips::MoveNames() {
  static const std::array<std::string_view, 15> names = [] {
    std::array<std::string_view, 15> list{};
    // Names follow the table's order. Both bounds matter: a shorter table leaves empty names at
    // the end, and a sixteenth move would be found by name but not listed until the array grows.
    for (size_t i = 0; i < list.size() && i < Moves().size(); ++i) list[i] = Moves()[i].name;
    return list;
  }();
  return names;
}

engine::AnimationClip AgentClips::NewClip(std::string_view state) {
  const Move* move = FindMove(state);
  // An unknown name still gives a clip, of length 1 and not looping.
  engine::AnimationClip clip(std::string(state), move ? move->length : 1.f, move && move->loop);
  return clip;
}

bool AgentClips::AddMove(std::string_view state, const std::string& root,
                         engine::AnimationClip& clip) {
  const Move* move = FindMove(state);
  // Leaves before the clip is touched, so a failed call adds no tracks.
  if (!move) return false;
  // A positive length on the clip wins over the move's own. Run's key at 0.25 falls at 0.1 with
  // its own length of 0.4, but at 0.5 in a clip of length 2.
  const float length = clip.length > 0.f ? clip.length : move->length;
  // Channels the move leaves at rest get a track too, so the clip states the whole pose.
  for (int c = 0; c < ChannelCount; ++c) {
    const auto channel = static_cast<Channel>(c);
    std::vector<engine::Curve::Key> keys;
    for (const auto& [at, pose] : move->keys) keys.push_back({at * length, pose[size_t(c)]});
    // The slash is put in here, so `root` is given without one at its end.
    clip.AddTrack(root + "/" + std::string(PathOf(channel)), PropertyOf(channel),
                  engine::Curve(std::move(keys)));
  }
  return true;
}

}  // namespace lightfoot
