#include <gtest/gtest.h>

#include "content/DinoPose.h"

namespace content {
namespace {

using engine::Vec3;
namespace math = engine::math;

Vec3 origin(const PosedPart& part) { return Vec3(part.placement[3]); }
Vec3 upAxis(const PosedPart& part) { return math::normalized(Vec3(part.placement[1])); }

TEST(DinoPose, KindsComeFromNamesAndStayStablePerName) {
  EXPECT_EQ(dinoKindFromName("Raptor 3").plan, DinoPlan::Raptor);
  EXPECT_EQ(dinoKindFromName("TRex").plan, DinoPlan::BigBiped);
  EXPECT_EQ(dinoKindFromName("triceratops_2").plan, DinoPlan::Horned);
  EXPECT_EQ(dinoKindFromName("Brachio").plan, DinoPlan::LongNeck);
  // Unknown names: numbered members of one group look alike.
  DinoKind a = dinoKindFromName("Level4Dino1"), b = dinoKindFromName("Level4Dino7");
  EXPECT_EQ(a.plan, b.plan);
  EXPECT_EQ(a.skin, b.skin);
}

TEST(DinoPose, EveryPlanHasABodyHeadTailAndLegsAboveTheGround) {
  for (DinoPlan plan : {DinoPlan::BigBiped, DinoPlan::Raptor, DinoPlan::Horned, DinoPlan::LongNeck}) {
    SCOPED_TRACE(static_cast<int>(plan));
    DinoKind kind;
    kind.plan = plan;
    DinoPose pose;
    poseDinosaur(kind, 0, 0.0f, 0.0f, pose);
    ASSERT_GE(pose.count, 6u);
    EXPECT_EQ(pose.parts[0].shape, PartShape::Sphere);  // the body comes first
    EXPECT_GT(origin(pose.parts[0]).y, 0.5f);
    int cones = 0;
    for (std::size_t i = 0; i < pose.count; ++i) cones += pose.parts[i].shape == PartShape::Cone;
    EXPECT_GE(cones, 1);  // the tail
  }
}

// Moving states must show: legs swing apart when walking and more when running; the attack
// pushes the head forward; death lays the body on its side once the fall has played.
TEST(DinoPose, StatesMoveTheParts) {
  DinoKind kind;
  kind.plan = DinoPlan::Horned;
  DinoPose idle, walk, run, attack, deadEarly, deadLate;
  const float cycle = 0.1f;  // a moment when the legs are well apart at both paces
  poseDinosaur(kind, 0, cycle, 0.0f, idle);
  poseDinosaur(kind, 1, cycle, 0.0f, walk);
  poseDinosaur(kind, 2, cycle, 0.0f, run);
  poseDinosaur(kind, 3, cycle, 0.35f, attack);
  poseDinosaur(kind, 5, cycle, 0.0f, deadEarly);
  poseDinosaur(kind, 5, cycle, 3.0f, deadLate);
  auto legTilt = [](const DinoPose& pose) {
    return math::angle(upAxis(pose.parts[pose.count - 1]), math::kUp);
  };
  EXPECT_LT(legTilt(idle), 1.0f);
  EXPECT_GT(legTilt(walk), 5.0f);
  EXPECT_GT(legTilt(run), legTilt(walk));
  EXPECT_GT(origin(attack.parts[1]).z, origin(idle.parts[1]).z + 0.3f);  // the head reaches out
  EXPECT_LT(math::angle(upAxis(deadEarly.parts[0]), math::kUp), 1.0f);
  EXPECT_GT(math::angle(upAxis(deadLate.parts[0]), math::kUp), 80.0f);
  EXPECT_LT(origin(deadLate.parts[0]).y, origin(idle.parts[0]).y);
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
}

}  // namespace
}  // namespace content
