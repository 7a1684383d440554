#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/physics/PhysicsRig.h"
#include "tests/support/AllocationCounter.h"

using namespace engine;
using engine::test::PhysicsRig;
using engine::test::TestWorld;
using Journal = std::vector<std::string>;

namespace {
// Writes "<name>.enter:<other object>@<frame>" and "<name>.exit:...".
class ContactRecorder : public Component {
 public:
  ContactRecorder(TestWorld& t, std::string name) : t_(t), name_(std::move(name)) {}

 protected:
  void onTriggerEnter(Collider& other) override { note("enter", other); }
  void onTriggerExit(Collider& other) override { note("exit", other); }

 private:
  void note(const char* what, Collider& other) {
    t_.note(name_ + "." + what + ":" + other.gameObject().name() + "@" + std::to_string(t_.frame()));
  }
  TestWorld& t_;
  std::string name_;
};

struct TriggerRig : PhysicsRig {
  BoxCollider& zone = box("zone", {0, 0, 0}, {2, 2, 2});
  TriggerRig() {
    zone.setTrigger(true);
    zone.gameObject().addComponent<ContactRecorder>(t, "Z");
  }
  SphereCollider& visitor(const std::string& name, Vec3 at) {
    SphereCollider& s = sphere(name, at, 0.5f);
    s.gameObject().addComponent<ContactRecorder>(t, name);
    return s;
  }
};

// Moves an object during its frame step, on a given frame.
class MoveOnFrame : public Component {
 public:
  GameObject* target = nullptr;
  std::uint64_t frame = 0;
  Vec3 to{};

 protected:
  void onUpdate() override {
    if (world().time().frameCount == frame) target->transform().setPosition(to);
  }
};
}  // namespace

TEST(TriggerTest, EnterAndExitOnceEachToBothObjects) {
  TriggerRig rig;
  SphereCollider& s = rig.visitor("S", {10, 0, 0});
  auto& mover = rig.object("driver").addComponent<MoveOnFrame>();
  mover.target = &s.gameObject();
  mover.frame = 3;
  mover.to = {0.5f, 0, 0};
  rig.t.frames(8);
  // Moved in frame 3's step: told in frame 4's trigger step, the trigger's object first.
  EXPECT_EQ(rig.t.journal, (Journal{"Z.enter:S@4", "S.enter:zone@4"}));

  rig.t.journal.clear();
  s.transform().setPosition({0.9f, 0.3f, 0});  // still inside: nothing new
  rig.t.frames(3);
  EXPECT_TRUE(rig.t.journal.empty());

  s.transform().setPosition({1.6f, 0, 0});  // sphere reaches x = 1.1: outside the box (x <= 1)
  rig.t.frames(5);
  EXPECT_EQ(rig.t.journal, (Journal{"Z.exit:S@12", "S.exit:zone@12"}));
}

TEST(TriggerTest, ExactShapesNotBoundingBoxes) {
  PhysicsRig rig;
  SphereCollider& zone = rig.sphere("zone", {0, 0, 0}, 1.0f);
  zone.setTrigger(true);
  zone.gameObject().addComponent<ContactRecorder>(rig.t, "Z");
  // Inside the sphere's bounding box corner, outside the sphere: nearest corner (0.8, 0.8) is 1.13 away.
  BoxCollider& corner = rig.box("corner", {0.9f, 0.9f, 0}, {0.2f, 0.2f, 0.2f});
  rig.t.frames(3);
  EXPECT_TRUE(rig.t.journal.empty());
  corner.transform().setPosition({0.6f, 0.6f, 0});  // nearest corner (0.5, 0.5): 0.71 away
  rig.t.frames(1);
  EXPECT_EQ(rig.t.journal, (Journal{"Z.enter:corner@4"}));
}

TEST(TriggerTest, TwoEnteringInTheSameFrameAreBothReportedInRegistrationOrder) {
  TriggerRig rig;
  SphereCollider& a = rig.visitor("A", {10, 0, 0});
  SphereCollider& b = rig.visitor("B", {-10, 0, 0});
  rig.t.frames(2);
  b.transform().setPosition({-0.5f, 0, 0});
  a.transform().setPosition({0.5f, 0, 0});
  rig.t.frames(2);
  EXPECT_EQ(rig.t.journal, (Journal{"Z.enter:A@3", "A.enter:zone@3", "Z.enter:B@3", "B.enter:zone@3"}));
  rig.t.journal.clear();
  a.transform().setPosition({10, 0, 0});
  b.transform().setPosition({-10, 0, 0});
  rig.t.frames(1);
  EXPECT_EQ(rig.t.journal, (Journal{"Z.exit:A@5", "A.exit:zone@5", "Z.exit:B@5", "B.exit:zone@5"}));
}

TEST(TriggerTest, ExitWhenTheOtherIsDestroyedAndNothingAfter) {
  TriggerRig rig;
  SphereCollider& s = rig.visitor("S", {0, 0, 0});
  rig.t.frames(2);
  EXPECT_EQ(rig.t.journal, (Journal{"Z.enter:S@1", "S.enter:zone@1"}));
  rig.t.journal.clear();
  rig.world.destroy(s.gameObject());
  rig.t.frames(3);
  // Told while the sphere still exists, during frame 3's destruction; the dying object is not told.
  EXPECT_EQ(rig.t.journal, (Journal{"Z.exit:S@3"}));
}

TEST(TriggerTest, ExitWhenTheTriggerIsDestroyedOrTheOtherDisabled) {
  TriggerRig rig;
  SphereCollider& s = rig.visitor("S", {0, 0, 0});
  rig.t.frames(1);
  rig.t.journal.clear();
  s.setEnabled(false);  // at once, both told (the sphere's object lives on)
  EXPECT_EQ(rig.t.journal, (Journal{"Z.exit:S@1", "S.exit:zone@1"}));
  rig.t.journal.clear();
  s.setEnabled(true);
  rig.t.frames(1);
  EXPECT_EQ(rig.t.journal, (Journal{"Z.enter:S@2", "S.enter:zone@2"}));
  rig.t.journal.clear();
  rig.world.destroy(rig.zone.gameObject());
  rig.t.frames(2);
  EXPECT_EQ(rig.t.journal, (Journal{"S.exit:zone@3"}));
}

TEST(TriggerTest, SameObjectPairsAreNotReported) {
  TriggerRig rig;
  rig.zone.gameObject().addComponent<SphereCollider>().setRadius(3.0f);  // on the trigger's own object
  rig.zone.gameObject().addComponent<SphereCollider>().setTrigger(true);
  rig.t.frames(3);
  EXPECT_TRUE(rig.t.journal.empty());
}

// Ignoring a pair switches off solid collision only: a body let through the player's capsule
// must still reach it with its triggers.
TEST(TriggerTest, IgnoredPairsStillTouch) {
  TriggerRig rig;
  SphereCollider& s = rig.visitor("S", {10, 0, 0});
  rig.physics.ignoreCollision(rig.zone, s);
  EXPECT_TRUE(rig.physics.isIgnoringCollision(s, rig.zone));
  s.transform().setPosition({0, 0, 0});
  rig.t.frames(1);
  EXPECT_EQ(rig.t.journal, (Journal{"Z.enter:S@1", "S.enter:zone@1"}));
  rig.t.journal.clear();
  rig.physics.ignoreCollision(rig.zone, s, false);
  rig.t.frames(1);
  rig.physics.ignoreCollision(s, rig.zone);
  rig.t.frames(1);
  EXPECT_TRUE(rig.t.journal.empty()) << "switching the pair on and off neither ends nor restarts the touch";
  s.transform().setPosition({10, 0, 0});
  rig.t.frames(1);
  EXPECT_EQ(rig.t.journal, (Journal{"Z.exit:S@4", "S.exit:zone@4"}));
}

// The character mover's sweeps pass through an ignored collider while the trigger contact of the
// same pair is told.
TEST(TriggerTest, AMoverThroughAnIgnoredTriggeredBodyIsStillTold) {
  TriggerRig rig;
  GameObject& walker = rig.object("walker", {-6, 0, 0});
  auto& mover = walker.addComponent<CharacterMover>();
  walker.addComponent<ContactRecorder>(rig.t, "W");
  BoxCollider& body = rig.box("body", {-3, 0, 0}, {1, 4, 4});
  rig.physics.ignoreCollision(mover, body);
  rig.physics.ignoreCollision(mover, rig.zone);
  rig.t.frames(1);
  mover.move({6, 0, 0});
  EXPECT_NEAR(walker.transform().position().x, 0.0f, 1e-3f) << "the ignored body did not block";
  rig.t.frames(1);
  EXPECT_EQ(rig.t.journal, (Journal{"Z.enter:walker@2", "W.enter:zone@2"}));
}

TEST(TriggerTest, TwoTriggersAreReportedOncePerPair) {
  TriggerRig rig;
  SphereCollider& other = rig.visitor("T2", {0.5f, 0, 0});
  other.setTrigger(true);
  rig.t.frames(2);
  EXPECT_EQ(rig.t.journal, (Journal{"Z.enter:T2@1", "T2.enter:zone@1"}));
}

TEST(TriggerTest, OnlyLiveComponentsAreToldAndTheMoverCounts) {
  TriggerRig rig;
  GameObject& player = rig.object("player", {5, 0, 0});
  auto& mover = player.addComponent<CharacterMover>();
  auto& recorder = player.addComponent<ContactRecorder>(rig.t, "P");
  recorder.setEnabled(false);
  rig.t.frames(1);
  mover.move({-5, 0, 0});  // triggers do not stop the mover
  EXPECT_TRUE(engine::test::near(player.transform().position(), {0, 0, 0}, 1e-4f));
  rig.t.frames(1);
  EXPECT_EQ(rig.t.journal, (Journal{"Z.enter:player@2"}));
}

TEST(TriggerTest, AHookThatDisablesAnotherVisitorDoesNotTellItsEnter) {
  TriggerRig rig;
  SphereCollider& a = rig.visitor("A", {10, 0, 0});
  SphereCollider& b = rig.visitor("B", {10, 0, 0});
  struct Disabler : Component {
    Collider* victim = nullptr;
    void onTriggerEnter(Collider&) override {
      if (victim) victim->setEnabled(false);
      victim = nullptr;
    }
  };
  a.gameObject().addComponent<Disabler>().victim = &b;
  rig.t.frames(1);
  a.transform().setPosition({0, 0, 0});
  b.transform().setPosition({0, 0, 0});
  rig.t.frames(2);
  EXPECT_EQ(rig.t.journal, (Journal{"Z.enter:A@2", "A.enter:zone@2"}));
}

TEST(TriggerTest, ATriggersLayerMaskFiltersWhatItTouches) {
  TriggerRig rig;
  rig.zone.setTriggerMask(~layerBit(9));
  SphereCollider& same = rig.visitor("Kin", {0.5f, 0, 0});
  same.gameObject().setLayer(9);
  SphereCollider& other = rig.visitor("Prey", {-0.5f, 0, 0});
  SphereCollider& trigger = rig.visitor("Sensor", {0, 1.4f, 0});  // over the zone, clear of the others
  trigger.setTrigger(true);
  trigger.setTriggerMask(layerBit(9));  // sees only layer 9: not the zone (layer 0)
  rig.t.frames(1);
  EXPECT_EQ(rig.t.journal, (Journal{"Z.enter:Prey@1", "Prey.enter:zone@1"}));
  rig.t.journal.clear();

  rig.zone.setTriggerMask(kAllLayers);  // takes effect at once: the pair is made afresh
  rig.t.frames(1);
  EXPECT_EQ(rig.t.journal, (Journal{"Z.enter:Kin@2", "Kin.enter:zone@2"}));
  rig.t.journal.clear();

  other.gameObject().setLayer(9);  // moved out of the zone's view: told as an end
  rig.zone.setTriggerMask(~layerBit(9));
  rig.t.frames(1);
  EXPECT_EQ(rig.t.journal, (Journal{"Z.exit:Kin@3", "Kin.exit:zone@3", "Z.exit:Prey@3", "Prey.exit:zone@3"}));
}

// The trigger step and the all-hits cast keep their scratch ahead of need: the first time many
// colliders touch a trigger at once, or a ray crosses many, no frame grows a buffer.
TEST(TriggerTest, ManyFirstContactsAndAManyHitRayAllocateNothing) {
  PhysicsRig rig;
  BoxCollider& zone = rig.box("zone", {0, 0, 0}, {4, 4, 4});
  zone.setTrigger(true);
  std::vector<GameObject*> crowd;
  for (int i = 0; i < 60; ++i)
    crowd.push_back(&rig.box("b" + std::to_string(i), {50.0f + i, 0, 0}, {0.2f, 0.2f, 0.2f}).gameObject());
  std::vector<RaycastHit> hits;
  hits.reserve(64);
  rig.physics.deliverTriggerEvents();

  for (int i = 0; i < 60; ++i) crowd[i]->transform().setPosition({-1.5f + 0.05f * i, 0, 0});
  std::size_t before = engine::test::allocationCount();
  rig.physics.deliverTriggerEvents();
  int crossed = rig.physics.raycastAll({-10, 0, 0}, {1, 0, 0}, 20.0f, kAllLayers, hits, true);
  std::size_t allocations = engine::test::allocationCount() - before;
  EXPECT_EQ(crossed, 61);
  EXPECT_EQ(allocations, 0u);

  // And they all leave again at once.
  for (int i = 0; i < 60; ++i) crowd[i]->transform().setPosition({50.0f + i, 0, 0});
  before = engine::test::allocationCount();
  rig.physics.deliverTriggerEvents();
  EXPECT_EQ(engine::test::allocationCount() - before, 0u);
}

// Colliders that stop and go, as creatures do, cost no allocation by anyone once under way, Bullet
// included: a collider resting over a few pair searches and then moving again churns no
// broadphase tree nodes.
TEST(TriggerTest, CollidersThatStopAndGoAllocateNothingInSteadyFrames) {
  PhysicsRig rig;
  BoxCollider& zone = rig.box("zone", {0, 0, 0}, {6, 4, 6});
  zone.setTrigger(true);
  std::vector<GameObject*> walkers;
  for (int i = 0; i < 24; ++i)
    walkers.push_back(
        &rig.box("w" + std::to_string(i), {-4.0f + 0.4f * i, 0, 0}, {0.3f, 0.3f, 0.3f}).gameObject());
  RaycastHit hit;
  // Each walker moves one step in four, staggered, so that every frame some rest and some go.
  auto frame = [&](int n) {
    for (int i = 0; i < 24; ++i) {
      if ((n + i) % 4 != 0) continue;
      Vec3 at = walkers[i]->transform().position();
      at.z = at.z > 0.0f ? -0.5f : 0.5f;
      walkers[i]->transform().setPosition(at);
    }
    rig.physics.deliverTriggerEvents();
    rig.physics.raycast({-10, 0, 0.5f}, {1, 0, 0}, 20.0f, hit);
  };
  int n = 0;
  for (; n < 40; ++n) frame(n);
  const std::size_t before = engine::test::heapAllocationCount();
  for (; n < 120; ++n) frame(n);
  EXPECT_EQ(engine::test::heapAllocationCount() - before, 0u);
}
