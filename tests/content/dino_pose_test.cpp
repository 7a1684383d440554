#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "content/DinoPose.h"
#include "render/MeshPicture.h"

namespace content {
namespace {

using engine::Vec3;
namespace math = engine::math;

constexpr DinoPlan kPlans[] = {DinoPlan::BigBiped, DinoPlan::Raptor, DinoPlan::Plated, DinoPlan::Horned,
                               DinoPlan::LongNeck};

Vec3 origin(const PosedPart& part) { return Vec3(part.placement[3]); }
Vec3 upAxis(const PosedPart& part) { return math::normalized(Vec3(part.placement[1])); }
// How far a part has rolled over: its side axis turning from level towards straight up.
float roll(const PosedPart& part) {
  return std::fabs(90.0f - math::angle(Vec3(part.placement[0]), math::kUp));
}

// The lowest point of a posed unit shape (ellipsoid of diameter 1, or taper from its base).
float lowest(const PosedPart& part) {
  const engine::Mat4& m = part.placement;
  // Half the extent along Y of the transformed unit ball: the length of the matrix's second row.
  float reach = 0.5f * std::sqrt(m[0][1] * m[0][1] + m[1][1] * m[1][1] + m[2][1] * m[2][1]);
  if (part.shape == PartShape::Ellipsoid) return m[3][1] - reach;
  float base = m[3][1] - 0.5f * std::sqrt(m[0][1] * m[0][1] + m[2][1] * m[2][1]);
  return std::min(base, m[3][1] + m[1][1]);
}

const PosedPart* first(const DinoPose& pose, PartRole role) {
  for (std::size_t i = 0; i < pose.count; ++i)
    if (pose.parts[i].role == role) return &pose.parts[i];
  return nullptr;
}

int count(const DinoPose& pose, PartRole role) {
  int n = 0;
  for (std::size_t i = 0; i < pose.count; ++i) n += pose.parts[i].role == role;
  return n;
}

DinoKind kindOf(DinoPlan plan) {
  for (const char* name : {"Rex", "Raptor", "Stego", "Triceratops", "Brachio"}) {
    DinoKind kind = dinoKindFromName(name);
    if (kind.plan == plan) return kind;
  }
  ADD_FAILURE() << "no name for the plan";
  return {};
}

TEST(DinoPose, KindsComeFromNamesAndStayStablePerName) {
  struct Case {
    const char* name;
    DinoPlan plan;
  } cases[] = {{"Raptor 3", DinoPlan::Raptor},  {"TRex", DinoPlan::BigBiped},
               {"Stego", DinoPlan::Plated},     {"triceratops_2", DinoPlan::Horned},
               {"Brachio", DinoPlan::LongNeck}, {"Roamer3", DinoPlan::Horned},
               {"Walker1", DinoPlan::LongNeck}};
  for (const Case& c : cases) EXPECT_EQ(dinoKindFromName(c.name).plan, c.plan) << c.name;
  // Unknown names: numbered members of one group look alike.
  DinoKind a = dinoKindFromName("Level4Dino1"), b = dinoKindFromName("Level4Dino7");
  EXPECT_EQ(a.plan, b.plan);
  EXPECT_EQ(a.skin, b.skin);
  // The belly is lighter than the back.
  for (DinoPlan plan : kPlans) {
    DinoKind kind = kindOf(plan);
    EXPECT_GT(kind.belly.r + kind.belly.g + kind.belly.b, kind.skin.r + kind.skin.g + kind.skin.b);
  }
}

// Each animal stands on its feet with a torso, a head on a neck, a tail and jointed legs (two bones
// and a foot each), each kind with what marks it; nothing sinks below the ground.
TEST(DinoPose, EveryPlanStandsOnJointedLegsWithItsOwnMarks) {
  struct Case {
    DinoPlan plan;
    int legs, plates, horns, arms;
  } cases[] = {{DinoPlan::BigBiped, 2, 0, 0, 4},
               {DinoPlan::Raptor, 2, 0, 0, 6},
               {DinoPlan::Plated, 4, 7, 4, 0},
               {DinoPlan::Horned, 4, 0, 3, 0},
               {DinoPlan::LongNeck, 4, 0, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.plan));
    DinoPose pose;
    poseDinosaur(kindOf(c.plan), 0, 0.0f, 0.0f, pose);
    ASSERT_EQ(pose.parts[0].role, PartRole::Torso);
    EXPECT_GE(count(pose, PartRole::Neck), 1);
    EXPECT_EQ(count(pose, PartRole::Head), 1);
    EXPECT_EQ(count(pose, PartRole::Jaw), 1);
    EXPECT_GE(count(pose, PartRole::Tail), 2);
    EXPECT_EQ(count(pose, PartRole::Leg), 2 * c.legs);
    EXPECT_EQ(count(pose, PartRole::Foot), c.legs);
    EXPECT_EQ(count(pose, PartRole::Plate), c.plates);
    EXPECT_EQ(count(pose, PartRole::Horn),
              c.horns + (c.plan == DinoPlan::Horned ? 2 : 0));  // + the frill and its rim
    EXPECT_EQ(count(pose, PartRole::Arm), c.arms);
    float ground = 1e9f;
    for (std::size_t i = 0; i < pose.count; ++i) ground = std::min(ground, lowest(pose.parts[i]));
    EXPECT_NEAR(ground, 0.0f, 0.05f) << "the feet stand on the ground";
    EXPECT_GT(origin(pose.parts[0]).y, 0.5f);
  }
}

// What shots hit is posed with what is drawn, in every state: the head sphere round the drawn head,
// the torso capsule along the drawn torso and inside its length.
TEST(DinoPose, TheHitShapesSitOnTheDrawnHeadAndTorsoInEveryState) {
  for (DinoPlan plan : kPlans) {
    for (int state : {0, 1, 2, 3, 5}) {
      SCOPED_TRACE(::testing::Message() << "plan " << static_cast<int>(plan) << ", state " << state);
      DinoPose pose;
      poseDinosaur(kindOf(plan), state, 0.3f, 0.4f, pose);
      const PosedPart* head = first(pose, PartRole::Head);
      const PosedPart& torso = pose.parts[0];
      ASSERT_NE(head, nullptr);
      EXPECT_TRUE(math::approximately(pose.headCentre, origin(*head), 1e-4f));
      EXPECT_GT(pose.headRadius, 0.5f * math::magnitude(Vec3(head->placement[0])) * 0.8f);
      EXPECT_TRUE(math::approximately(pose.torsoCentre, origin(torso), 1e-4f));
      EXPECT_GT(math::dot(pose.torsoAxis, math::normalized(Vec3(torso.placement[2]))), 0.999f);
      EXPECT_LT(pose.torsoHalfLength + pose.torsoRadius, 0.5f * math::magnitude(Vec3(torso.placement[2])));
      // Posed for the hit shapes alone (nothing drawn), they are the same.
      DinoPose shapes;
      poseDinosaur(kindOf(plan), state, 0.3f, 0.4f, shapes, PoseDetail::HitShapes);
      EXPECT_EQ(shapes.headCentre, pose.headCentre);
      EXPECT_EQ(shapes.torsoCentre, pose.torsoCentre);
      EXPECT_EQ(shapes.torsoAxis, pose.torsoAxis);
      EXPECT_LT(shapes.count, pose.count);
      // Once a state has settled, its hit shapes stay put however its clocks run on.
      const float settledAt = state == 3 ? 0.7f : state == 5 ? 0.9f : 0.0f;
      EXPECT_FALSE(state >= 3 && hitShapesSettle(state, settledAt - 0.1f));
      ASSERT_TRUE(hitShapesSettle(state, settledAt));
      DinoPose early, late;
      poseDinosaur(kindOf(plan), state, 0.3f, settledAt, early, PoseDetail::HitShapes);
      poseDinosaur(kindOf(plan), state, 2.9f, settledAt + 2.0f, late, PoseDetail::HitShapes);
      EXPECT_TRUE(math::approximately(early.headCentre, late.headCentre, 1e-4f));
      EXPECT_TRUE(math::approximately(early.torsoCentre, late.torsoCentre, 1e-4f));
      EXPECT_TRUE(math::approximately(early.torsoAxis, late.torsoAxis, 1e-4f));
    }
  }
}

// Walking and running, a foot on the ground stays where it was put while the animal moves on at its
// pace; the legs reach further the faster it goes.
TEST(DinoPose, FeetStayPlantedWhileTheyCarryTheWeight) {
  for (DinoPlan plan : kPlans) {
    for (int state : {1, 2}) {
      SCOPED_TRACE(::testing::Message() << "plan " << static_cast<int>(plan) << ", state " << state);
      const DinoKind kind = kindOf(plan);
      const float speed = state == 2 ? kind.runSpeed : kind.walkSpeed;
      const float dt = 0.02f;
      int planted = 0;
      float reach = 0.0f;
      for (int i = 0; i < 100; ++i) {
        float t = 0.03f * static_cast<float>(i);
        DinoPose a, b;
        poseDinosaur(kind, state, t, t, a);
        poseDinosaur(kind, state, t + dt, t + dt, b);
        const PosedPart* footA = first(a, PartRole::Foot);
        const PosedPart* footB = first(b, PartRole::Foot);
        ASSERT_TRUE(footA && footB);
        reach = std::max(reach, std::fabs(origin(*footA).z));
        if (lowest(*footA) > 0.01f || lowest(*footB) > 0.01f) continue;  // lifted
        ++planted;
        // Its place on the ground: the animal's own position plus the foot's offset from it.
        float groundA = speed * t + origin(*footA).z, groundB = speed * (t + dt) + origin(*footB).z;
        EXPECT_NEAR(groundA, groundB, 0.02f * speed) << "at " << t;
      }
      EXPECT_GT(planted, 20);
      DinoPose idle;
      poseDinosaur(kind, 0, 0.0f, 0.0f, idle);
      EXPECT_GT(reach, std::fabs(origin(*first(idle, PartRole::Foot)).z) + 0.1f);
    }
  }
}

// The attack snaps: the head dips with the jaw wide, reaching hardly further ahead than it stands;
// death lays the animal on its side, on the ground rather than in it.
TEST(DinoPose, TheAttackReachesOutAndTheDeadLieOnTheirSide) {
  for (DinoPlan plan : kPlans) {
    SCOPED_TRACE(static_cast<int>(plan));
    const DinoKind kind = kindOf(plan);
    DinoPose idle, attack, deadEarly, deadLate;
    poseDinosaur(kind, 0, 0.0f, 0.0f, idle);
    poseDinosaur(kind, 3, 0.0f, 0.35f, attack);
    poseDinosaur(kind, 5, 0.0f, 0.0f, deadEarly);
    poseDinosaur(kind, 5, 0.0f, 3.0f, deadLate);
    EXPECT_LT(attack.headCentre.y, idle.headCentre.y - 0.03f * kind.length);
    EXPECT_LT(attack.headCentre.z, idle.headCentre.z + 0.1f);
    EXPECT_GT(math::angle(upAxis(*first(attack, PartRole::Jaw)), upAxis(*first(attack, PartRole::Head))),
              math::angle(upAxis(*first(idle, PartRole::Jaw)), upAxis(*first(idle, PartRole::Head))) + 10.0f);
    EXPECT_LT(roll(deadEarly.parts[0]), 1.0f);
    EXPECT_GT(roll(deadLate.parts[0]), 80.0f);
    float ground = 1e9f;
    for (std::size_t i = 0; i < deadLate.count; ++i) ground = std::min(ground, lowest(deadLate.parts[i]));
    EXPECT_GT(ground, -0.1f * kind.length / 3.0f) << "nothing sinks into the ground";
    EXPECT_LT(lowest(deadLate.parts[0]), 0.15f * kind.length / 3.0f) << "the body rests on the ground";
  }
}

TEST(DinoPose, UnknownStatesPoseAsIdleAndSizeScalesTheAnimal) {
  DinoKind kind;
  DinoPose idle, odd, big;
  poseDinosaur(kind, 0, 1.0f, 0.0f, idle);
  poseDinosaur(kind, 42, 1.0f, 0.0f, odd);
  ASSERT_EQ(idle.count, odd.count);
  for (std::size_t i = 0; i < idle.count; ++i) EXPECT_EQ(idle.parts[i].placement, odd.parts[i].placement);
  kind.length *= 2.0f;
  poseDinosaur(kind, 0, 1.0f, 0.0f, big);
  EXPECT_NEAR(origin(big.parts[0]).y, 2.0f * origin(idle.parts[0]).y, 1e-3f);
  EXPECT_NEAR(big.headRadius, 2.0f * idle.headRadius, 1e-3f);
}

}  // namespace
}  // namespace content

namespace content {
namespace {
// The share of a posed animal's silhouette that the parts of `marks` make, seen level from straight
// ahead (yaw 90) or from its side (yaw 0), in a small software picture fitted to it.
float markShare(const DinoPose& pose, std::initializer_list<PartRole> marks, float yawDegrees) {
  engine::MeshData mesh;
  for (std::size_t i = 0; i < pose.count; ++i) {
    const PosedPart& part = pose.parts[i];
    engine::MeshData shape = part.shape == PartShape::Ellipsoid ? engine::meshkit::ellipsoid(12, 8)
                                                                : engine::meshkit::taper(10, 0.0f);
    const bool mark = std::find(marks.begin(), marks.end(), part.role) != marks.end();
    for (engine::MeshVertex& v : shape.vertices)
      v.colour = mark ? Vec3{1.0f, 0.0f, 0.0f} : Vec3{0.0f, 0.0f, 1.0f};
    engine::meshkit::append(mesh, shape, part.placement);
  }
  engine::MeshPictureView view;
  view.yawDegrees = yawDegrees;
  view.pitchDegrees = 0.0f;
  const engine::RgbaImage picture = engine::meshPicture(mesh, 96, 96, view);
  int covered = 0, marked = 0;
  for (std::size_t i = 0; i + 3 < picture.pixels.size(); i += 4) {
    if (picture.pixels[i + 3] < 128) continue;
    ++covered;
    marked += picture.pixels[i] > picture.pixels[i + 2] ? 1 : 0;
  }
  return covered > 0 ? static_cast<float>(marked) / static_cast<float>(covered) : 0.0f;
}
}  // namespace

// Each kind reads at a glance from ahead as well as from the side: what marks it (a big head and
// arms, a long neck, plates, horns and frill) makes a fair part of what the player sees of it either
// way, not only along its flank: a plated back's plates lean out to either side rather than standing
// edge-on, and the roaming grazer's frill and horns show over its head.
TEST(DinoPose, EachKindShowsWhatMarksItFromAheadAndFromTheSide) {
  const struct {
    const char* name;
    std::initializer_list<PartRole> marks;
  } cases[] = {
      {"Rex", {PartRole::Head, PartRole::Jaw, PartRole::Arm}},
      {"Raptor", {PartRole::Head, PartRole::Jaw, PartRole::Neck, PartRole::Arm}},
      {"Stego", {PartRole::Plate, PartRole::Horn}},
      {"Roamer1", {PartRole::Horn}},
      {"Walker1", {PartRole::Neck, PartRole::Head}},
  };
  for (const auto& c : cases) {
    for (int state : {0, 2}) {
      DinoPose pose;
      poseDinosaur(dinoKindFromName(c.name), state, 0.4f, 0.4f, pose);
      EXPECT_GE(markShare(pose, c.marks, 90.0f), 0.08f) << c.name << " from ahead, state " << state;
      EXPECT_GE(markShare(pose, c.marks, 0.0f), 0.08f) << c.name << " from the side, state " << state;
    }
  }
  // Head-on, the slim raptor's feathered arms stand out either side of its chest.
  for (int state : {0, 2}) {
    DinoPose raptor;
    poseDinosaur(dinoKindFromName("Raptor"), state, 0.4f, 0.4f, raptor);
    EXPECT_GE(markShare(raptor, {PartRole::Arm}, 90.0f), 0.08f) << "state " << state;
  }
}

}  // namespace content
