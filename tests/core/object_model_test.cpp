/*
 * Checks the life of objects and components: creation, activation, lookup, start and deferred
 * destruction. HookRecorder components write their hooks into the TestWorld journal under the name
 * they were given, and tests compare that journal before and after running frames. Activation
 * changes fire enable and disable hooks straight away, whereas starting and destroying wait for a
 * frame to run. Handles are the way to look at a target after that frame, since plain references
 * to destroyed objects dangle.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/core/TestWorld.h"

using namespace engine;
using engine::test::HookRecorder;
using engine::test::TestWorld;
using Journal = std::vector<std::string>;

namespace {
class Marker : public Component {};
class OtherMarker : public Component {};
class DerivedMarker : public Marker {};

// Reads its object's name in the member initialiser, which works only if the owner is set before
// the component's constructor runs.
class OwnerPeek : public Component {
 public:
  OwnerPeek() : seenName(gameObject().name()) {}
  std::string seenName;
};
}  // namespace

TEST(ObjectModel, CreationRunsCreateThenEnableOnlyWhenActive) {
  TestWorld t;
  GameObject& active = t.world->createObject("a");
  active.addComponent<HookRecorder>(t, "a");
  GameObject& inactive = t.world->createObject("b");
  // Deactivated before the component is added, so adding it runs the create hook alone; enable is
  // held back until activation.
  inactive.setActive(false);
  inactive.addComponent<HookRecorder>(t, "b");
  EXPECT_EQ(t.journal, (Journal{"a.create", "a.enable", "b.create"}));

  t.journal.clear();
  inactive.setActive(true);
  EXPECT_EQ(t.journal, (Journal{"b.enable"}));
}

TEST(ObjectModel, ComponentConstructorAlreadyKnowsItsObject) {
  TestWorld t;
  GameObject& o = t.world->createObject("holder");
  EXPECT_EQ(o.addComponent<OwnerPeek>().seenName, "holder");
}

TEST(ObjectModel, ActiveInHierarchyFollowsParentsAndFiresHooksOnce) {
  TestWorld t;
  GameObject& root = t.world->createObject("root");
  GameObject& mid = t.world->createObject("mid", &root.transform());
  GameObject& leaf = t.world->createObject("leaf", &mid.transform());
  leaf.addComponent<HookRecorder>(t, "leaf");
  t.journal.clear();

  // Only the effective state changes for the leaf: its own flag stays true, and that flag is what
  // lets it come back later without being touched.
  mid.setActive(false);
  EXPECT_FALSE(leaf.activeInHierarchy());
  EXPECT_TRUE(leaf.activeSelf());
  root.setActive(false);  // already inactive below: no second disable
  mid.setActive(true);    // still under an inactive root
  EXPECT_FALSE(leaf.activeInHierarchy());
  root.setActive(true);
  EXPECT_TRUE(leaf.activeInHierarchy());
  // Four changes above the leaf, but its effective state flips only twice: off with mid, and on
  // once both mid and root are active.
  EXPECT_EQ(t.journal, (Journal{"leaf.disable", "leaf.enable"}));

  // Re-parenting under an inactive object deactivates as well.
  GameObject& off = t.world->createObject("off");
  off.setActive(false);
  t.journal.clear();
  // The hook fires inside setParent() itself; no frame is run before the journal is read.
  leaf.transform().setParent(&off.transform());
  EXPECT_FALSE(leaf.activeInHierarchy());
  EXPECT_EQ(t.journal, (Journal{"leaf.disable"}));
}

TEST(ObjectModel, DisabledComponentGetsNoHooksAndStartsWhenEnabled) {
  TestWorld t;
  GameObject& o = t.world->createObject("o");
  auto& c = o.addComponent<HookRecorder>(t, "c");
  // The component was live when added, so create and enable have already run. Disabling it before
  // the first frame postpones start instead of dropping it, and the later enable brings start
  // ahead of update.
  c.setEnabled(false);
  t.frames(2);
  EXPECT_EQ(t.journal, (Journal{"c.create", "c.enable", "c.disable"}));
  t.journal.clear();
  c.setEnabled(true);
  t.frames(1);
  EXPECT_EQ(t.journal, (Journal{"c.enable", "c.start", "c.update", "c.late", "c.gui"}));
}

TEST(ObjectModel, FindsObjectsByNamePathAndTagRespectingActivity) {
  TestWorld t;
  GameObject& canvas = t.world->createObject("Canvas");
  GameObject& panel = t.world->createObject("Panel", &canvas.transform());
  GameObject& button = t.world->createObject("Button", &panel.transform());
  button.setTag("Player");

  // World lookup accepts a bare name at any depth or a full path from a root. Transform lookup
  // takes a path relative to that transform.
  EXPECT_EQ(t.world->find("Button"), &button);
  EXPECT_EQ(t.world->find("Canvas/Panel/Button"), &button);
  EXPECT_EQ(t.world->find("Panel/Button"), nullptr);  // a path starts at a root
  EXPECT_EQ(t.world->findWithTag("Player"), &button);
  EXPECT_EQ(canvas.transform().find("Panel/Button"), &button.transform());

  // The button itself stays active; its inactive parent is enough to hide it from the world's name
  // and tag lookups.
  panel.setActive(false);
  EXPECT_EQ(t.world->find("Button"), nullptr);
  EXPECT_EQ(t.world->findWithTag("Player"), nullptr);
  EXPECT_EQ(t.world->findIncludingInactive("Button"), &button);
  EXPECT_EQ(canvas.transform().find("Panel/Button"), &button.transform());  // children: inactive too
}

TEST(ObjectModel, FindsComponentsOnObjectChildrenParentsAndScene) {
  TestWorld t;
  GameObject& root = t.world->createObject("root");
  GameObject& child = t.world->createObject("child", &root.transform());
  GameObject& grandchild = t.world->createObject("grandchild", &child.transform());
  auto& derived = grandchild.addComponent<DerivedMarker>();
  auto& other = root.addComponent<OtherMarker>();

  EXPECT_EQ(root.getComponent<Marker>(), nullptr);
  EXPECT_EQ(root.getComponent<OtherMarker>(), &other);
  EXPECT_EQ(root.getComponentInChildren<Marker>(), &derived);  // by base type
  EXPECT_EQ(grandchild.getComponentInParent<OtherMarker>(), &other);
  EXPECT_EQ(t.world->findObjectOfType<DerivedMarker>(), &derived);

  // Hides the grandchild's component through its parent. Searches then need the extra true
  // argument to reach it.
  child.setActive(false);
  EXPECT_EQ(root.getComponentInChildren<Marker>(), nullptr);
  EXPECT_EQ(root.getComponentInChildren<Marker>(true), &derived);
  EXPECT_EQ(t.world->findObjectOfType<Marker>(), nullptr);
  EXPECT_EQ(t.world->findObjectOfType<Marker>(true), &derived);

  std::vector<Component*> all;
  // Asking for the base type matches both components in the tree: the OtherMarker on the root
  // itself and the DerivedMarker two levels down.
  root.getComponentsInChildren<Component>(all, true);
  EXPECT_EQ(all.size(), 2u);
}

TEST(ObjectModel, DestructionIsDeferredAndHandlesEmptyAfterwards) {
  TestWorld t;
  GameObject& parent = t.world->createObject("parent");
  GameObject& child = t.world->createObject("child", &parent.transform());
  auto& recorder = child.addComponent<HookRecorder>(t, "child");
  Handle<GameObject> parentHandle(parent);
  Handle<GameObject> childHandle(child);
  Handle<HookRecorder> recorderHandle(recorder);
  // Converting to a base-type handle must keep the link to the target's life, so this one has to
  // empty along with the others.
  Handle<Component> asBase = recorderHandle;
  t.frames(1);
  t.journal.clear();

  // Only the parent is named, yet the child goes with it. Until the end of the frame the child
  // still gets its update, late and GUI hooks, then disable and destroy.
  t.world->destroy(parent);
  EXPECT_TRUE(parentHandle);  // still there until the end of the frame
  EXPECT_EQ(recorderHandle.get(), &recorder);
  t.frames(1);
  EXPECT_FALSE(parentHandle);
  EXPECT_FALSE(childHandle);
  EXPECT_FALSE(recorderHandle);
  EXPECT_FALSE(asBase);
  EXPECT_EQ(t.journal,
            (Journal{"child.update", "child.late", "child.gui", "child.disable", "child.destroy"}));
  EXPECT_EQ(t.world->objectCount(), 0u);

  // A new object may reuse the slot; old handles must not see it.
  GameObject& fresh = t.world->createObject("fresh");
  EXPECT_FALSE(parentHandle);
  EXPECT_FALSE(childHandle);
  EXPECT_TRUE(Handle<GameObject>(fresh));
}

TEST(ObjectModel, HandlesAreEqualOnlyForOneLiveTargetOrBothEmpty) {
  TestWorld t;
  GameObject& first = t.world->createObject("first");
  GameObject& second = t.world->createObject("second");
  auto& marker = first.addComponent<DerivedMarker>();
  // These are all taken while the targets live. After the destroy below, live and liveCopy are as
  // dead as deadA, which is why the table builds new handles to fresh for its live case.
  Handle<GameObject> live(first), liveCopy(first), other(second), deadA(first), deadB(second);
  Handle<DerivedMarker> deadMarker(marker);
  Handle<GameObject> empty, alsoEmpty(nullptr);
  EXPECT_TRUE(live == liveCopy);
  EXPECT_FALSE(live == other);
  EXPECT_FALSE(live == empty);
  EXPECT_TRUE(empty == alsoEmpty);

  t.world->destroy(first);
  t.world->destroy(second);
  t.frames(1);
  GameObject& fresh = t.world->createObject("fresh");  // may take a freed slot
  // A dead handle equals no other handle, not even its own copy, so equality is not reflexive
  // here. Two empty handles do compare equal. Code that searches for a handle by == will not find
  // one whose target has died.
  const struct {
    const char* name;
    Handle<GameObject> a, b;
    bool equal;
  } cases[] = {
      {"two dead handles", deadA, deadB, false},
      {"a dead handle and its copy", deadA, deadA, false},
      {"dead and empty", deadA, empty, false},
      {"empty and dead", empty, deadB, false},
      {"dead and the object now in its slot", deadA, Handle<GameObject>(fresh), false},
      {"both empty", empty, alsoEmpty, true},
      {"live and live", Handle<GameObject>(fresh), Handle<GameObject>(fresh), true},
  };
  for (const auto& c : cases) EXPECT_EQ(c.a == c.b, c.equal) << c.name;
  // Seen as its base, a dead handle is still dead, not empty.
  Handle<Marker> asBase = deadMarker;
  EXPECT_FALSE(asBase == Handle<Marker>()) << "a dead handle as its base";
  EXPECT_FALSE(asBase);
  // Against a pointer a handle compares what it reads as now: a dead one reads as null.
  EXPECT_TRUE(deadA == nullptr);
  EXPECT_TRUE(Handle<GameObject>(fresh) == &fresh);
}

TEST(ObjectModel, DestroyingOneComponentLeavesTheObject) {
  TestWorld t;
  GameObject& o = t.world->createObject("o");
  auto& a = o.addComponent<Marker>();
  o.addComponent<OtherMarker>();
  Handle<Marker> h(a);
  // Passing a component removes just that one; the object and its other component must outlive the
  // frame.
  t.world->destroy(a);
  t.frames(1);
  EXPECT_FALSE(h);
  EXPECT_EQ(o.getComponent<Marker>(), nullptr);
  EXPECT_NE(o.getComponent<OtherMarker>(), nullptr);
}

TEST(ObjectModel, TimedDestroyCountsGameTime) {
  TestWorld t(0.1);
  GameObject& o = t.world->createObject("o");
  Handle<GameObject> h(o);
  // At 0.1 s a frame, four frames reach 0.4 s. The ten paused frames add nothing, and one more at
  // normal speed reaches 0.5 s and destroys the object.
  t.world->destroy(o, 0.5f);
  t.frames(4);
  EXPECT_TRUE(h);
  t.world->setTimeScale(0.0f);
  t.frames(10);
  EXPECT_TRUE(h);
  t.world->setTimeScale(1.0f);
  t.frames(1);
  EXPECT_FALSE(h);
}

TEST(ObjectModel, DestroyHookMayDestroyOthers) {
  // Asks for another destruction while its own is being carried out. The request must be honoured
  // in the same frame, since the test runs just one. Going through a handle keeps the hook
  // harmless if the next object has already gone.
  struct Chain : Component {
    explicit Chain(Handle<GameObject> next) : next(next) {}
    Handle<GameObject> next;
    void onDestroy() override {
      if (GameObject* n = next.get()) world().destroy(*n);
    }
  };
  TestWorld t;
  GameObject& last = t.world->createObject("last");
  GameObject& first = t.world->createObject("first");
  first.addComponent<Chain>(Handle<GameObject>(last));
  Handle<GameObject> lastHandle(last);
  t.world->destroy(first);
  t.frames(1);
  EXPECT_FALSE(lastHandle);
}

// Real levels hold many inactive objects: their components must not sit in the start walk, yet
// start, in the order they became live, once their object is activated.
TEST(ObjectModel, InactiveObjectsWaitOutsideTheStartWalkAndStartWhenActivated) {
  TestWorld t;
  GameObject& sleeping = t.world->createObject("sleeping");
  sleeping.setActive(false);
  // The children are active themselves but sit under an inactive parent, so their fifty markers
  // must not count as pending.
  for (int i = 0; i < 50; ++i) t.world->createObject("child", &sleeping.transform()).addComponent<Marker>();
  GameObject& late = t.world->createObject("late");
  late.setActive(false);
  late.addComponent<HookRecorder>(t, "late");
  t.world->createObject("awake").addComponent<HookRecorder>(t, "awake");
  // Only the component on "awake" is waiting to start.
  EXPECT_EQ(t.world->pendingStartCount(), 1u);
  t.frames(3);
  EXPECT_EQ(t.world->pendingStartCount(), 0u);

  t.journal.clear();
  late.setActive(true);
  sleeping.setActive(true);
  // The recorder on "late" plus the fifty markers under "sleeping" join the walk together.
  EXPECT_EQ(t.world->pendingStartCount(), 51u);
  t.frames(1);
  EXPECT_EQ(t.world->pendingStartCount(), 0u);
  // The "late" recorder was added before the "awake" one, so it comes first in each step even
  // though it was activated three frames later. "awake" has already started and does not start
  // again.
  EXPECT_EQ(t.journal, (Journal{"late.enable", "late.start", "late.update", "awake.update", "late.late",
                                "awake.late", "late.gui", "awake.gui"}));
}

TEST(ObjectModel, ComponentLeavingBeforeItsStartNeverStarts) {
  TestWorld t;
  // Deactivated and re-activated before the start walk; destroyed while inactive after it.
  GameObject& flicker = t.world->createObject("flicker");
  flicker.addComponent<HookRecorder>(t, "flicker");
  // Leaves the set of pending starts and joins it again before any frame; the total of two starts
  // below shows that it is not started twice.
  flicker.setActive(false);
  flicker.setActive(true);
  GameObject& gone = t.world->createObject("gone");
  gone.addComponent<HookRecorder>(t, "gone");
  t.world->destroy(gone);
  GameObject& off = t.world->createObject("off");
  off.addComponent<HookRecorder>(t, "off");
  off.setActive(false);
  t.frames(1);
  // Still inactive after a full frame, so it is destroyed without ever having started.
  t.world->destroy(off);
  t.frames(1);
  long starts = std::count_if(t.journal.begin(), t.journal.end(),
                              [](const std::string& e) { return e.ends_with(".start"); });
  EXPECT_EQ(starts, 2) << "flicker and gone (destruction waits for the end of the frame)";
  EXPECT_EQ(std::find(t.journal.begin(), t.journal.end(), "off.start"), t.journal.end());
  EXPECT_NE(std::find(t.journal.begin(), t.journal.end(), "flicker.start"), t.journal.end());
  EXPECT_EQ(t.world->pendingStartCount(), 0u);
}

TEST(ObjectModel, UnloadingManyNeverStartedComponentsKeepsTheRestIntact) {
  TestWorld t;
  std::vector<GameObject*> inactive;
  for (int i = 0; i < 200; ++i) {
    GameObject& o = t.world->createObject("o");
    // Set before the component is added: objects with an even index have a pending start, those
    // with an odd one do not. The vector holds all 200, active ones too.
    o.setActive(i % 2 == 0);
    o.addComponent<Marker>();
    inactive.push_back(&o);
  }
  // Takes out 67 objects, from index 0 to 198, mixing active and inactive ones. The pointers are
  // used before the frame runs, while every object still exists.
  for (int i = 0; i < 200; i += 3) t.world->destroy(*inactive[static_cast<std::size_t>(i)]);
  // Added behind the many others, so its start shows that removing them did not lose an entry
  // further on.
  t.world->createObject("survivor").addComponent<HookRecorder>(t, "survivor");
  t.frames(1);
  EXPECT_EQ(t.world->pendingStartCount(), 0u);
  EXPECT_NE(std::find(t.journal.begin(), t.journal.end(), "survivor.start"), t.journal.end());
}
