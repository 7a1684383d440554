#include <gtest/gtest.h>

#include <memory>

#include "anim/AnimationController.h"
#include "content/DinoMotion.h"
#include "content/DinoPose.h"
#include "core/World.h"
#include "fps/HealthUnit.h"

namespace content {
namespace {

using engine::AnimationController;
using engine::GameObject;

// The motion keeps the hit points and the animation controller it found, yet reads what a fresh
// search would: a controller gone, or one whose object was switched off, gives way to the next one
// in the creature, and hit points added later are seen.
TEST(DinoMotion, FollowsTheControllerAFreshSearchWouldFind) {
  enum class Change { DestroyFirst, DeactivateFirst, AddHitPointsAndDie };
  struct Case {
    Change change;
    int expected;
  };
  const Case cases[] = {
      {Change::DestroyFirst, 2}, {Change::DeactivateFirst, 2}, {Change::AddHitPointsAndDie, 5}};
  for (const Case& c : cases) {
    engine::World world{std::make_unique<engine::ManualClock>()};
    GameObject& creature = world.createObject("Raptor");
    GameObject& model = world.createObject("Model", &creature.transform());
    GameObject& spare = world.createObject("Spare", &creature.transform());
    auto& first = model.addComponent<AnimationController>();
    first.addInteger("AnimState", 1);
    spare.addComponent<AnimationController>().addInteger("AnimState", 2);
    DinoMotion motion;
    motion.follow(creature, 0.0f);
    ASSERT_EQ(motion.state(), static_cast<int>(DinoAnim::Walk));
    switch (c.change) {
      case Change::DestroyFirst:
        world.destroy(first);
        world.runFrame();
        break;
      case Change::DeactivateFirst: model.setActive(false); break;
      case Change::AddHitPointsAndDie:
        creature.addComponent<engine::HealthUnit>().applyDamage(1.0e6f, nullptr);
        break;
    }
    motion.follow(creature, 1.0f);
    EXPECT_EQ(motion.state(), c.expected) << static_cast<int>(c.change);
    EXPECT_EQ(motion.since(), 1.0f);
  }
}

}  // namespace
}  // namespace content
