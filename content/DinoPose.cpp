#include "content/DinoPose.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "core/TextMatch.h"

namespace content {

using engine::containsIgnoringCase;
using engine::Mat4;
using engine::Vec3;
namespace math = engine::math;

namespace {
constexpr float kTau = 6.28318530718f;
constexpr float kPi = 3.14159265359f;
constexpr Vec3 kSide{1.0f, 0.0f, 0.0f};
constexpr float kBiteSeconds = 0.7f;  // the bite's snap, forward and back
constexpr float kFallSeconds = 0.9f;  // the fall onto the side

// One leg: where it hangs from the body, its two bones (metres at the plan's own size), how thick
// the upper bone is, and which way its middle joint bends (a hind knee forward, a front elbow back).
struct Leg {
  Vec3 hip;
  float upper, lower, width;
  bool bendsForward;
};

// A kind's body at its natural size: every part the drawing shows and the colliders follow.
struct Plan {
  float length;  // metres nose to tail tip
  Vec3 torso, torsoSize;
  float torsoPitch;  // degrees, nose down
  Vec3 neckBase;
  Vec3 neckBend;  // a long neck's middle joint; zero: the neck runs straight to the head
  float neckWidth;
  Vec3 head, headSize;
  float headPitch;
  Vec3 tailBase, tailTip;
  float tailWidth;
  std::array<Leg, 4> legs;  // two hind legs (right, left), then two front legs when it walks on four
  int legCount;
  Vec3 shoulder;  // the right arm's root (two-legged plans)
  float armLength, armWidth;
  int plates;
  float plateHeight;
  int spikes;
  bool horns;
};

const Plan& planOf(DinoPlan plan) {
  static const Plan kBigBiped{10.7f,
                              {0.0f, 2.4f, 0.25f},
                              {1.6f, 2.0f, 3.7f},
                              -5.0f,
                              {0.0f, 3.15f, 1.6f},
                              {},
                              1.0f,
                              {0.0f, 3.5f, 3.0f},
                              {0.95f, 1.05f, 1.9f},
                              4.0f,
                              {0.0f, 2.85f, -1.3f},
                              {0.0f, 2.4f, -6.8f},
                              1.35f,
                              {{{{0.62f, 2.6f, -0.15f}, 1.5f, 1.45f, 0.75f, true},
                                {{-0.62f, 2.6f, -0.15f}, 1.5f, 1.45f, 0.75f, true}}},
                              2,
                              {0.55f, 2.7f, 1.55f},
                              0.75f,
                              0.2f,
                              0,
                              0.0f,
                              0,
                              false};
  static const Plan kRaptor{
      3.1f,
      {0.0f, 0.92f, 0.0f},
      {0.42f, 0.5f, 1.15f},
      -6.0f,
      {0.0f, 1.0f, 0.42f},
      {},
      0.17f,
      {0.0f, 1.32f, 0.86f},
      {0.2f, 0.23f, 0.48f},
      6.0f,
      {0.0f, 0.98f, -0.45f},
      {0.0f, 1.02f, -2.0f},
      0.3f,
      {{{{0.16f, 0.9f, -0.05f}, 0.5f, 0.5f, 0.17f, true}, {{-0.16f, 0.9f, -0.05f}, 0.5f, 0.5f, 0.17f, true}}},
      2,
      {0.15f, 0.95f, 0.4f},
      0.36f,
      0.07f,
      0,
      0.0f,
      0,
      false};
  static const Plan kPlated{6.9f,
                            {0.0f, 1.55f, -0.1f},
                            {1.45f, 1.5f, 3.6f},
                            6.0f,
                            {0.0f, 1.2f, 1.5f},
                            {},
                            0.45f,
                            {0.0f, 0.82f, 2.45f},
                            {0.4f, 0.42f, 0.75f},
                            15.0f,
                            {0.0f, 1.6f, -1.7f},
                            {0.0f, 1.05f, -4.4f},
                            0.8f,
                            {{{{0.5f, 1.4f, -1.0f}, 0.8f, 0.75f, 0.42f, true},
                              {{-0.5f, 1.4f, -1.0f}, 0.8f, 0.75f, 0.42f, true},
                              {{0.48f, 1.05f, 1.0f}, 0.55f, 0.55f, 0.34f, false},
                              {{-0.48f, 1.05f, 1.0f}, 0.55f, 0.55f, 0.34f, false}}},
                            4,
                            {},
                            0.0f,
                            0.0f,
                            7,
                            0.95f,
                            4,
                            false};
  static const Plan kHorned{7.2f,
                            {0.0f, 1.5f, 0.0f},
                            {1.8f, 1.6f, 3.6f},
                            3.0f,
                            {0.0f, 1.35f, 1.6f},
                            {},
                            0.8f,
                            {0.0f, 1.2f, 2.55f},
                            {0.85f, 0.8f, 1.25f},
                            10.0f,
                            {0.0f, 1.5f, -1.6f},
                            {0.0f, 1.0f, -4.0f},
                            0.8f,
                            {{{{0.55f, 1.3f, -1.0f}, 0.7f, 0.7f, 0.45f, true},
                              {{-0.55f, 1.3f, -1.0f}, 0.7f, 0.7f, 0.45f, true},
                              {{0.55f, 1.15f, 1.05f}, 0.6f, 0.6f, 0.4f, false},
                              {{-0.55f, 1.15f, 1.05f}, 0.6f, 0.6f, 0.4f, false}}},
                            4,
                            {},
                            0.0f,
                            0.0f,
                            0,
                            0.0f,
                            0,
                            true};
  static const Plan kLongNeck{12.0f,
                              {0.0f, 2.25f, 0.0f},
                              {1.9f, 1.9f, 3.8f},
                              -3.0f,
                              {0.0f, 2.6f, 1.5f},
                              {0.0f, 4.0f, 3.0f},
                              0.6f,
                              {0.0f, 5.0f, 4.3f},
                              {0.4f, 0.4f, 0.8f},
                              10.0f,
                              {0.0f, 2.35f, -1.8f},
                              {0.0f, 1.2f, -7.7f},
                              1.0f,
                              {{{{0.65f, 1.95f, -1.1f}, 1.0f, 1.0f, 0.8f, true},
                                {{-0.65f, 1.95f, -1.1f}, 1.0f, 1.0f, 0.8f, true},
                                {{0.65f, 1.95f, 1.1f}, 1.0f, 1.0f, 0.72f, false},
                                {{-0.65f, 1.95f, 1.1f}, 1.0f, 1.0f, 0.72f, false}}},
                              4,
                              {},
                              0.0f,
                              0.0f,
                              0,
                              0.0f,
                              0,
                              false};
  switch (plan) {
    case DinoPlan::Raptor: return kRaptor;
    case DinoPlan::Plated: return kPlated;
    case DinoPlan::Horned: return kHorned;
    case DinoPlan::LongNeck: return kLongNeck;
    case DinoPlan::BigBiped: break;
  }
  return kBigBiped;
}

std::uint32_t hashName(std::string_view name) {
  std::uint32_t h = 2166136261u;
  for (char c : name) {
    if (c >= '0' && c <= '9') continue;  // "Dino1" and "Dino2" are the same kind
    h = (h ^ static_cast<std::uint8_t>(c)) * 16777619u;
  }
  return h;
}

Mat4 placed(Vec3 centre, const Mat4& rotation, Vec3 size) {
  Mat4 m = rotation;
  m[0] *= size.x;
  m[1] *= size.y;
  m[2] *= size.z;
  m[3] = engine::Vec4(centre, 1.0f);
  return m;
}

Mat4 turned(float pitchDegrees, float yawDegrees = 0.0f) {
  Mat4 m = glm::rotate(Mat4(1.0f), glm::radians(yawDegrees), Vec3{0.0f, 1.0f, 0.0f});
  return glm::rotate(m, glm::radians(pitchDegrees), kSide);
}

// A rotation whose Y axis runs along `along` and whose X axis stays as near the animal's side as it
// can; proper (no mirror), so the shapes keep their winding.
Mat4 alongAxis(Vec3 along) {
  Vec3 y = math::normalized(along);
  Vec3 side = std::fabs(y.x) > 0.95f ? Vec3{0.0f, 0.0f, 1.0f} : kSide;
  Vec3 x = math::normalized(side - y * math::dot(side, y));
  Vec3 z = math::cross(x, y);
  Mat4 m(1.0f);
  m[0] = engine::Vec4(x, 0.0f);
  m[1] = engine::Vec4(y, 0.0f);
  m[2] = engine::Vec4(z, 0.0f);
  return m;
}

// The knee (or elbow) of a two-bone limb from the hip to where the foot should be; the foot ends
// there when the limb reaches, else as far along as the straightened limb goes.
Vec3 bendLimb(Vec3 hip, Vec3& ankle, float upper, float lower, bool forward) {
  Vec3 d = ankle - hip;
  float length = math::magnitude(d);
  Vec3 dir = length > 1e-5f ? d / length : Vec3{0.0f, -1.0f, 0.0f};
  length = std::clamp(length, std::fabs(upper - lower) + 1e-3f, upper + lower - 1e-3f);
  ankle = hip + dir * length;
  float cosHip =
      std::clamp((upper * upper + length * length - lower * lower) / (2.0f * upper * length), -1.0f, 1.0f);
  float sinHip = std::sqrt(std::max(0.0f, 1.0f - cosHip * cosHip));
  Vec3 ahead = -math::cross(kSide, dir);  // in the leg's upright plane, ahead of its line
  if (math::sqrMagnitude(ahead) < 1e-8f) ahead = Vec3{0.0f, 0.0f, 1.0f};
  ahead = math::normalized(ahead) * (forward ? 1.0f : -1.0f);
  return hip + (dir * cosHip + ahead * sinHip) * upper;
}

// Where a foot is in its step: stepping back on the ground while it carries the weight (at the
// body's speed, so it stays put on the ground), then lifted and swung ahead.
struct Gait {
  float frequency = 0.0f;  // steps per second of one foot
  float duty = 1.0f;       // part of the step on the ground
  float stance = 0.0f;     // metres the foot travels back under the body
  float lift = 0.0f;       // metres at the top of the swing
};

Vec3 footOffset(const Gait& gait, float phase) {
  if (gait.frequency <= 0.0f) return Vec3{0.0f};
  if (phase < gait.duty) return Vec3{0.0f, 0.0f, gait.stance * (0.5f - phase / gait.duty)};
  float u = (phase - gait.duty) / (1.0f - gait.duty);
  float eased = u - std::sin(kTau * u) / kTau;
  return Vec3{0.0f, gait.lift * std::sin(kPi * u), gait.stance * (eased - 0.5f)};
}

float fraction(float x) { return x - std::floor(x); }

class Builder {
 public:
  Builder(DinoPose& out, const Mat4& root) : out_(out), root_(root) {}

  void ellipsoid(PartRole role, Vec3 centre, const Mat4& rotation, Vec3 size, Vec3 colour) {
    add(PartShape::Ellipsoid, role, placed(centre, rotation, size), colour);
  }
  // An ellipsoid from one joint to the next, a little longer so that neighbours overlap.
  void bone(PartRole role, Vec3 from, Vec3 to, float width, float depth, Vec3 colour) {
    Vec3 along = to - from;
    float length = math::magnitude(along);
    if (length < 1e-4f) return;
    ellipsoid(role, (from + to) * 0.5f, alongAxis(along), Vec3{width, length * 1.2f, depth}, colour);
  }
  // A point narrowing from a round base at `from` to `to`.
  void spike(PartRole role, Vec3 from, Vec3 to, float width, float depth, Vec3 colour) {
    Vec3 along = to - from;
    float length = math::magnitude(along);
    if (length < 1e-4f) return;
    add(PartShape::Taper, role, placed(from, alongAxis(along), Vec3{width, length, depth}), colour);
  }

 private:
  void add(PartShape shape, PartRole role, const Mat4& local, Vec3 colour) {
    if (out_.count < DinoPose::kMaxParts) out_.parts[out_.count++] = {shape, role, root_ * local, colour};
  }
  DinoPose& out_;
  const Mat4& root_;
};

Vec3 transformPoint(const Mat4& m, Vec3 p) { return Vec3(m * engine::Vec4(p, 1.0f)); }
}  // namespace

DinoKind dinoKindFromName(std::string_view name) {
  DinoKind kind;
  const Vec3 greenSkin{0.36f, 0.42f, 0.26f}, greenBelly{0.72f, 0.68f, 0.5f};
  if (containsIgnoringCase(name, "raptor")) {
    kind = {DinoPlan::Raptor, {0.55f, 0.36f, 0.2f}, {0.85f, 0.74f, 0.56f}, 3.1f, 1.5f, 7.0f};
  } else if (containsIgnoringCase(name, "rex") || containsIgnoringCase(name, "allo") ||
             containsIgnoringCase(name, "spino")) {
    kind = {DinoPlan::BigBiped, greenSkin, greenBelly, 10.7f, 1.0f, 4.0f};
  } else if (containsIgnoringCase(name, "stego") || containsIgnoringCase(name, "ankylo")) {
    kind = {DinoPlan::Plated, {0.5f, 0.5f, 0.38f}, {0.78f, 0.74f, 0.6f}, 5.0f, 1.2f, 5.0f};
  } else if (containsIgnoringCase(name, "tri") || containsIgnoringCase(name, "horn") ||
             containsIgnoringCase(name, "roamer")) {
    // The open ground's wanderers are small horned grazers.
    const bool roamer = containsIgnoringCase(name, "roamer");
    kind = {DinoPlan::Horned, {0.56f, 0.5f, 0.34f}, {0.8f, 0.76f, 0.6f}, roamer ? 3.6f : 7.2f, 1.2f, 3.0f};
  } else if (containsIgnoringCase(name, "bronto") || containsIgnoringCase(name, "diplo") ||
             containsIgnoringCase(name, "brachio") || containsIgnoringCase(name, "neck") ||
             containsIgnoringCase(name, "walker")) {
    // The open ground's route walkers are young long-necks.
    const bool walker = containsIgnoringCase(name, "walker");
    kind = {DinoPlan::LongNeck, {0.42f, 0.47f, 0.5f}, {0.7f, 0.7f, 0.66f}, walker ? 6.0f : 12.0f, 1.8f, 4.0f};
  } else {
    std::uint32_t h = hashName(name);
    static constexpr DinoKind kPicks[] = {
        {DinoPlan::BigBiped, {0.36f, 0.42f, 0.26f}, {0.72f, 0.68f, 0.5f}, 8.0f, 1.0f, 4.0f},
        {DinoPlan::Raptor, {0.55f, 0.36f, 0.2f}, {0.85f, 0.74f, 0.56f}, 3.1f, 1.5f, 7.0f},
        {DinoPlan::Horned, {0.52f, 0.45f, 0.36f}, {0.76f, 0.7f, 0.58f}, 6.0f, 1.2f, 4.0f},
    };
    kind = kPicks[h % 3];
    float shade = 0.85f + 0.3f * static_cast<float>((h >> 8) & 255U) / 255.0f;
    kind.skin *= shade;
  }
  return kind;
}

bool hitShapesSettle(int animState, float stateSeconds) {
  switch (static_cast<DinoAnim>(animState)) {
    case DinoAnim::Attack: return stateSeconds >= kBiteSeconds;
    case DinoAnim::Dead: return stateSeconds >= kFallSeconds;
    default: return true;
  }
}

void poseDinosaur(const DinoKind& kind, int animState, float cycleSeconds, float stateSeconds, DinoPose& out,
                  PoseDetail detail) {
  out.count = 0;
  const Plan& plan = planOf(kind.plan);
  const float s = kind.length / plan.length;
  const bool fourLegs = plan.legCount == 4;
  const float hipHeight = plan.legs[0].hip.y * s;
  auto anim = static_cast<DinoAnim>(animState);
  if (anim != DinoAnim::Walk && anim != DinoAnim::Run && anim != DinoAnim::Attack && anim != DinoAnim::Dead)
    anim = DinoAnim::Idle;

  // The gait, and the body's motion over it. The body moves against planted feet: the feet's
  // targets stay in the animal's own ground space while the body bobs and lunges.
  Gait gait;
  float speed = 0.0f;
  if (anim == DinoAnim::Walk || anim == DinoAnim::Run) {
    const bool run = anim == DinoAnim::Run;
    speed = run ? kind.runSpeed : kind.walkSpeed;
    gait.duty = run ? 0.4f : 0.62f;
    gait.stance = (run ? 1.0f : 0.75f) * hipHeight;
    gait.lift = (run ? 0.28f : 0.16f) * hipHeight;
    gait.frequency = speed > 0.0f ? speed * gait.duty / gait.stance : 0.0f;
  }
  const float step = fraction(cycleSeconds * gait.frequency);
  float lunge = 0.0f, breathe = 0.0f, tailYaw = 0.0f, headYaw = 0.0f, fall = 0.0f;
  switch (anim) {
    case DinoAnim::Walk: tailYaw = 5.0f * std::sin(kTau * step); break;
    case DinoAnim::Run: tailYaw = 3.0f * std::sin(kTau * step); break;
    case DinoAnim::Attack: {
      // Forward and back over 0.7 s, then held back until the state changes.
      float t = math::clamp01(stateSeconds / kBiteSeconds);
      lunge = std::sin(t * kPi);
      break;
    }
    case DinoAnim::Dead:
      fall = math::clamp01(stateSeconds / kFallSeconds);
      fall = 1.0f - (1.0f - fall) * (1.0f - fall);  // falls fast, settles
      break;
    case DinoAnim::Idle:
      breathe = 0.03f * std::sin(kTau * 0.35f * cycleSeconds);
      tailYaw = 4.0f * std::sin(kTau * 0.2f * cycleSeconds);
      headYaw = 10.0f * std::sin(kTau * 0.09f * cycleSeconds);
      break;
  }

  // The whole animal rolls onto its side about the ground line under its left flank and lies there.
  const float halfWidth = 0.5f * plan.torsoSize.x * s;
  const Vec3 pivot{-halfWidth, 0.0f, 0.0f};
  Mat4 root = glm::translate(Mat4(1.0f), pivot);
  root = glm::rotate(root, glm::radians(86.0f * fall), Vec3{0.0f, 0.0f, 1.0f});
  root = glm::translate(root, -pivot);
  Builder put(out, root);

  const Vec3 skin = kind.skin, belly = kind.belly, dark = kind.skin * 0.7f;
  // Faces that look at the ground get little of the light: the belly is brightened to read lighter
  // than the back from where the player stands.
  const Vec3 underside = kind.belly * 1.7f;
  const Vec3 accent = math::lerp(kind.skin, Vec3{0.62f, 0.3f, 0.16f}, 0.6f);
  // The body keeps its height and slope through the gait and the bite, while legs, tail, head and
  // jaw move: what the player's body meets stays where the creature stopped short of it (a part
  // pushed into the player's body would let the player walk through it). The bite is a snap: the
  // head dips with the jaw wide, reaching no further ahead.
  auto onBody = [s](Vec3 planPoint) { return planPoint * s; };

  // Torso and the lighter belly under it.
  const Mat4 torsoTurn = turned(plan.torsoPitch);
  const Vec3 torso = onBody(plan.torso);
  const Vec3 torsoSize = plan.torsoSize * s * Vec3{1.0f, 1.0f + breathe, 1.0f};
  put.ellipsoid(PartRole::Torso, torso, torsoTurn, torsoSize, skin);
  put.ellipsoid(PartRole::Belly,
                torso + Vec3(torsoTurn * engine::Vec4(0.0f, -0.16f * torsoSize.y, 0.05f * torsoSize.z, 0.0f)),
                torsoTurn, torsoSize * Vec3{0.86f, 0.78f, 0.86f}, underside);
  Vec3 torsoAxis = math::normalized(Vec3(root * torsoTurn * engine::Vec4(0.0f, 0.0f, 1.0f, 0.0f)));
  out.torsoCentre = transformPoint(root, torso);
  out.torsoAxis = torsoAxis;
  out.torsoRadius = 0.5f * std::min(torsoSize.x, torsoSize.y) * 0.95f;
  out.torsoHalfLength = std::max(0.0f, 0.5f * torsoSize.z * 0.88f - out.torsoRadius);

  // Neck and head: the attack reaches out and down with the jaw open; idle looks about.
  const float headPitch = plan.headPitch + lunge * 20.0f;
  const Mat4 headTurn = turned(headPitch, headYaw);
  Vec3 headReach = Vec3{0.0f, -0.05f, 0.0f} * lunge * kind.length;
  Vec3 head = onBody(plan.head) + headReach;
  const Vec3 headSize = plan.headSize * s;
  const Vec3 headBack = head + Vec3(headTurn * engine::Vec4(0.0f, 0.0f, -0.35f * headSize.z, 0.0f));
  const Vec3 neckBase = onBody(plan.neckBase);
  const float neckWidth = plan.neckWidth * s;
  if (math::sqrMagnitude(plan.neckBend) > 0.0f) {
    Vec3 bend = onBody(plan.neckBend) + headReach * 0.5f;
    put.bone(PartRole::Neck, neckBase, bend, neckWidth * 1.2f, neckWidth * 1.3f, skin);
    put.bone(PartRole::Neck, bend, headBack, neckWidth * 0.8f, neckWidth * 0.9f, skin);
  } else {
    put.bone(PartRole::Neck, neckBase, headBack, neckWidth, neckWidth * 1.15f, skin);
  }
  put.ellipsoid(PartRole::Head, head, headTurn, headSize, skin);
  out.headCentre = transformPoint(root, head);
  out.headRadius = 0.25f * (headSize.y + headSize.z);
  if (detail == PoseDetail::HitShapes) return;
  const float jawOpen = 8.0f + 32.0f * lunge;
  const Mat4 jawTurn = headTurn * turned(jawOpen);
  put.ellipsoid(PartRole::Jaw,
                head + Vec3(headTurn * engine::Vec4(0.0f, -0.3f * headSize.y, -0.05f * headSize.z, 0.0f)) +
                    Vec3(jawTurn * engine::Vec4(0.0f, 0.0f, 0.08f * headSize.z, 0.0f)),
                jawTurn, headSize * Vec3{0.8f, 0.42f, 0.92f}, underside);
  for (float side : {-1.0f, 1.0f}) {
    Vec3 eye = head + Vec3(headTurn * engine::Vec4(side * 0.45f * headSize.x, 0.22f * headSize.y,
                                                   0.12f * headSize.z, 0.0f));
    put.ellipsoid(PartRole::Eye, eye, headTurn,
                  Vec3{0.16f * headSize.x, 0.18f * headSize.y, 0.1f * headSize.z}, Vec3{0.08f, 0.07f, 0.05f});
  }
  if (plan.horns) {
    // A bony frill standing up behind the head, wider than the shoulders, its dark rim outlining it
    // against the body head-on; two long pale brow horns that stand clear of it from the side, and
    // a short nose horn.
    const Mat4 frillTurn = headTurn * turned(-28.0f);
    const Vec3 frill =
        head + Vec3(headTurn * engine::Vec4(0.0f, 0.55f * headSize.y, -0.38f * headSize.z, 0.0f));
    const Vec3 frillSize{2.1f * headSize.x, 1.15f * headSize.z, 0.55f * headSize.y};
    put.ellipsoid(PartRole::Horn, frill, frillTurn, frillSize, accent);
    put.ellipsoid(PartRole::Horn,
                  frill + Vec3(frillTurn * engine::Vec4(0.0f, 0.0f, -0.12f * frillSize.z, 0.0f)), frillTurn,
                  frillSize * Vec3{1.14f, 1.12f, 0.9f}, kind.skin * 0.45f);
    const Vec3 bone = glm::min(belly * 1.2f, Vec3{1.0f});
    for (float side : {-1.0f, 1.0f}) {
      Vec3 brow = head + Vec3(headTurn * engine::Vec4(side * 0.28f * headSize.x, 0.35f * headSize.y,
                                                      0.05f * headSize.z, 0.0f));
      Vec3 tip = brow + Vec3(headTurn * engine::Vec4(side * 0.2f * headSize.x, 1.1f * headSize.y,
                                                     0.9f * headSize.z, 0.0f));
      put.spike(PartRole::Horn, brow, tip, 0.28f * headSize.x, 0.28f * headSize.x, bone);
    }
    Vec3 nose = head + Vec3(headTurn * engine::Vec4(0.0f, 0.2f * headSize.y, 0.38f * headSize.z, 0.0f));
    put.spike(PartRole::Horn, nose,
              nose + Vec3(headTurn * engine::Vec4(0.0f, 0.45f * headSize.y, 0.15f * headSize.z, 0.0f)),
              0.18f * headSize.x, 0.18f * headSize.x, bone);
  }

  // The tail: a thick root and a tapering length that sways with the gait.
  {
    const Mat4 sway = turned(0.0f, tailYaw);
    Vec3 base = onBody(plan.tailBase);
    Vec3 tipLocal = plan.tailTip * s - plan.tailBase * s;
    Vec3 tip = base + Vec3(sway * engine::Vec4(tipLocal, 0.0f));
    Vec3 middle = math::lerp(base, tip, 0.3f);
    const float width = plan.tailWidth * s;
    put.bone(PartRole::Tail, math::lerp(torso, base, 0.6f), middle, width, width * 1.1f, skin);
    put.spike(PartRole::Tail, math::lerp(base, middle, 0.6f), tip, width * 0.75f, width * 0.85f, skin);
    for (int i = 0; i < plan.spikes; ++i) {
      float along = 0.72f + 0.12f * static_cast<float>(i / 2);
      float side = (i % 2 == 0) ? 1.0f : -1.0f;
      Vec3 at = math::lerp(base, tip, along) + Vec3{0.0f, 0.1f * width, 0.0f};
      Vec3 point = at + Vec3(sway * engine::Vec4(side * 0.9f * width, 0.55f * width, -0.35f * width, 0.0f));
      put.spike(PartRole::Horn, at, point, 0.14f * width, 0.14f * width, belly);
    }
    // Plates down the spine, tallest over the hips, in two rows leaning out to either side: head-on
    // they fan out over the back instead of standing edge-on behind the head.
    for (int i = 0; i < plan.plates; ++i) {
      float t = static_cast<float>(i) / static_cast<float>(std::max(plan.plates - 1, 1));  // 0 front, 1 back
      float along = 0.42f - 0.95f * t;  // of the torso's length, from its centre
      float rise = std::sqrt(std::max(0.0f, 1.0f - (2.0f * along) * (2.0f * along)));
      Vec3 at = torso + Vec3(torsoTurn * engine::Vec4((i % 2 == 0 ? 0.06f : -0.06f) * torsoSize.x,
                                                      0.5f * torsoSize.y * (0.55f + 0.4f * rise),
                                                      along * torsoSize.z, 0.0f));
      float height = plan.plateHeight * s * (0.55f + 0.45f * std::sin(kPi * (0.25f + 0.75f * t)));
      const float lean = (i % 2 == 0 ? 1.0f : -1.0f) * 0.5f;  // sine of the lean, 30 degrees
      Vec3 top = at + Vec3(torsoTurn * engine::Vec4(lean * height, 0.87f * height, -0.12f * height, 0.0f));
      put.spike(PartRole::Plate, at, top, 0.2f * height, 0.75f * height, accent);
    }
  }

  // Legs: each hip carries its leg to a foot on the ground (or in its swing), the knee bent by the
  // two bones' lengths. Hind legs take turns; four legs walk in sequence and trot in diagonal pairs.
  static constexpr float kBipedPhases[] = {0.0f, 0.5f};
  static constexpr float kWalkPhases[] = {0.5f, 0.0f, 0.75f, 0.25f};
  static constexpr float kTrotPhases[] = {0.5f, 0.0f, 0.0f, 0.5f};
  for (int i = 0; i < plan.legCount; ++i) {
    const Leg& leg = plan.legs[static_cast<std::size_t>(i)];
    const float phase = !fourLegs ? kBipedPhases[i] : anim == DinoAnim::Run ? kTrotPhases[i] : kWalkPhases[i];
    const float upper = leg.upper * s, lower = leg.lower * s, width = leg.width * s;
    const float ankleHeight = 0.09f * hipHeight;
    Vec3 hip = onBody(leg.hip);
    Vec3 ankle = Vec3{leg.hip.x * s, ankleHeight, leg.hip.z * s + 0.06f * hipHeight} +
                 footOffset(gait, fraction(step + phase));
    Vec3 knee = bendLimb(hip, ankle, upper, lower, leg.bendsForward);
    put.bone(PartRole::Leg, hip, knee, width, width * 1.15f, skin);
    put.bone(PartRole::Leg, knee, ankle, width * 0.62f, width * 0.7f, skin);
    const float footLength = (fourLegs ? 0.55f : 0.95f) * width * (fourLegs ? 1.0f : 1.6f);
    put.ellipsoid(PartRole::Foot, ankle + Vec3{0.0f, -0.45f * ankleHeight, 0.3f * footLength}, Mat4(1.0f),
                  Vec3{width * (fourLegs ? 0.85f : 0.6f), ankleHeight * 1.1f, footLength}, dark);
  }
  if (plan.armLength > 0.0f) {
    // Short arms held forward under the chest and a little out to the sides, so that head-on they
    // stand clear of the body; they swing a little with the step.
    for (float side : {1.0f, -1.0f}) {
      Vec3 shoulder = onBody(Vec3{side * plan.shoulder.x, plan.shoulder.y, plan.shoulder.z});
      float swing =
          0.15f * std::sin(kTau * (step + (side > 0.0f ? 0.0f : 0.5f))) * (speed > 0.0f ? 1.0f : 0.0f);
      Vec3 elbow = shoulder + Vec3{side * 0.3f, -0.55f, 0.35f + swing} * (plan.armLength * s * 0.55f);
      Vec3 hand = elbow + Vec3{side * 0.15f, -0.1f, 0.6f} * (plan.armLength * s * 0.5f);
      put.bone(PartRole::Arm, shoulder, elbow, plan.armWidth * s, plan.armWidth * s * 1.1f, skin);
      put.bone(PartRole::Arm, elbow, hand, plan.armWidth * s * 0.75f, plan.armWidth * s * 0.8f, dark);
      if (kind.plan == DinoPlan::Raptor) {
        // A fan of dark feathers hanging from each forearm, broad to the front: head-on the slim
        // hunter shows its arms spread either side of its pale chest, not a stick figure's.
        const Vec3 tip = hand + Vec3{side * 0.2f, -0.4f, -0.25f} * (plan.armLength * s);
        put.spike(PartRole::Arm, elbow, tip, 0.55f * plan.armLength * s, 0.06f * plan.armLength * s,
                  dark * 0.8f);
      }
    }
  }
}

}  // namespace content
