/*
 * Checks which toast the static calls reach as scenes come and go. The first toast to claim the
 * process-wide slot survives scene loads and receives the static lines, while a later one is an
 * ordinary object that ends with its scene. Once the claimed toast is destroyed, the slot stays
 * empty and a static line goes nowhere.
 */
#include <gtest/gtest.h>

#include "feedback/BubbleInfoUGUI.h"
#include "tests/core/TestWorld.h"
#include "tests/feedback/ToastRig.h"
#include "ui/Text.h"

using namespace hunt;
using engine::GameObject;
using engine::World;
using engine::test::TestWorld;
using hunt::test::ToastRig;

// Each test runs in its own process: the slot is claimed once per process.

namespace {
// A scene whose only content is a root `name` holding a toast and its line.
void addToastScene(World& world, int index, const char* name) {
  // The builder keeps only the pointer, so the name must outlive the scene list; the string
  // literals passed here do.
  world.scenes().add(index, [name](World& w) {
    GameObject& root = w.createObject(name);
    // The line is a child of the root, so it survives a scene load together with its toast.
    GameObject& line = w.createObject("Line", &root.transform());
    auto& toast = root.addComponent<BubbleInfoUGUI>();
    toast.m_Text = line.addComponent<engine::Text>();
  });
}

BubbleInfoUGUI* toastNamed(const World& world, const char* name) {
  // Inactive objects are searched too, so null means that the object is gone or has no toast.
  GameObject* object = world.findIncludingInactive(name);
  return object ? object->getComponent<BubbleInfoUGUI>() : nullptr;
}
}  // namespace

TEST(BubbleToastSlot, TheFirstToastKeepsTheSlotAcrossSceneLoads) {
  TestWorld t{ToastRig::kFrame};
  addToastScene(*t.world, 0, "FirstToast");
  addToastScene(*t.world, 1, "LaterToast");
  t.world->scenes().add(2, [](World&) {});
  ASSERT_TRUE(t.world->loadScene(0));
  t.frames(1);
  BubbleInfoUGUI* first = toastNamed(*t.world, "FirstToast");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(BubbleInfoUGUI::Instance(*t.world), first);

  ASSERT_TRUE(t.world->loadScene(1));
  t.frames(1);
  ASSERT_EQ(toastNamed(*t.world, "FirstToast"), first);
  BubbleInfoUGUI* later = toastNamed(*t.world, "LaterToast");
  ASSERT_NE(later, nullptr);
  EXPECT_EQ(BubbleInfoUGUI::Instance(*t.world), first);
  EXPECT_TRUE(first->gameObject().survivesSceneLoad());
  EXPECT_FALSE(later->gameObject().survivesSceneLoad());

  // Both toasts exist now, so the checks cover the one that gets the line and the one that must
  // not.
  BubbleInfoUGUI::s_ShowText(*t.world, "from scene 1");
  EXPECT_EQ(first->m_Text->text, "from scene 1");
  EXPECT_TRUE(first->m_Text->gameObject().activeSelf());
  EXPECT_EQ(later->m_Text->text, "");
  EXPECT_EQ(later->lastText(), "");

  ASSERT_TRUE(t.world->loadScene(2));
  t.frames(1);
  EXPECT_EQ(toastNamed(*t.world, "LaterToast"), nullptr) << "a later toast ends with its scene";
  EXPECT_EQ(BubbleInfoUGUI::Instance(*t.world), first);
  // With the frame run after the load this makes 21 frames of 0.05 s, so the hide survived the
  // change of scene.
  t.frames(20);  // 1.05 s after the line was shown, across the load
  EXPECT_FALSE(first->m_Text->gameObject().activeSelf());
}

TEST(BubbleToastSlot, OnceTheClaimedToastIsDestroyedNoLaterToastTakesTheSlot) {
  ToastRig rig;
  // The rest of the test means something only if this toast really held the slot.
  ASSERT_EQ(BubbleInfoUGUI::Instance(*rig.t.world), &rig.toast);
  rig.t.world->destroy(rig.root);
  rig.t.frames(1);
  EXPECT_EQ(BubbleInfoUGUI::Instance(*rig.t.world), nullptr);

  GameObject& again = rig.t.world->createObject("Again");
  auto& next = again.addComponent<BubbleInfoUGUI>();
  next.m_Text = rig.t.world->createObject("Line", &again.transform()).addComponent<engine::Text>();
  EXPECT_EQ(BubbleInfoUGUI::Instance(*rig.t.world), nullptr);
  EXPECT_FALSE(again.survivesSceneLoad());
  // With the slot empty the call must do nothing, rather than fall back on the live toast.
  BubbleInfoUGUI::s_ShowText(*rig.t.world, "lost");
  EXPECT_EQ(next.lastText(), "");
  EXPECT_EQ(next.m_Text->text, "");
}
