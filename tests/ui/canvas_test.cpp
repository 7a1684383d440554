/*
 * Checks how canvas groups fade what lies below them, how a placement turns anchors into a
 * rectangle, which canvas counts as first, and what reparenting does to a position. Group alpha is
 * found by walking from an object up through its ancestors, so those expectations are products
 * that change as groups are added, disabled or cut off. Placement is plain arithmetic on the
 * parent's rectangle, with y growing upwards.
 */
#include "ui/Canvas.h"

#include <gtest/gtest.h>

#include "tests/core/TestWorld.h"
#include "ui/CanvasGroup.h"
#include "ui/RectPlacement.h"
#include "ui/Text.h"

using namespace engine;
using engine::test::TestWorld;

TEST(CanvasGroup, AlphaMultipliesThroughEnclosingGroups) {
  TestWorld t;
  GameObject& screen = t.world->createObject("Screen");
  GameObject& panel = t.world->createObject("Panel", &screen.transform());
  GameObject& label = t.world->createObject("Label", &panel.transform());
  auto& text = label.addComponent<Text>("Paused");
  text.colour.a = 0.5f;
  // The text's own alpha of 0.5 is not part of this value; with no group on the way up the product
  // stays 1.
  EXPECT_FLOAT_EQ(CanvasGroup::effectiveAlpha(label), 1.0f);

  auto& outer = screen.addComponent<CanvasGroup>();
  outer.alpha = 0.5f;
  auto& inner = panel.addComponent<CanvasGroup>();
  inner.alpha = 0.4f;
  EXPECT_FLOAT_EQ(CanvasGroup::effectiveAlpha(label), 0.2f);
  EXPECT_FLOAT_EQ(CanvasGroup::effectiveAlpha(screen), 0.5f);  // nothing below counts
  // Group alpha times the text's own: 0.5 * 0.4 * 0.5 = 0.1.
  EXPECT_FLOAT_EQ(text.visibleAlpha(), 0.1f);

  panel.addComponent<CanvasGroup>().alpha = 0.5f;  // two groups on one object both apply
  EXPECT_FLOAT_EQ(CanvasGroup::effectiveAlpha(label), 0.1f);

  outer.alpha = 3.0f;  // out of range reads as opaque
  // With outer clamped to 1, the two groups on the panel are left: 1 * 0.4 * 0.5 = 0.2.
  EXPECT_FLOAT_EQ(CanvasGroup::effectiveAlpha(label), 0.2f);

  outer.alpha = 0.0f;
  inner.ignoreParentGroups = true;
  // Outer is now 0 and would hide everything, but inner cuts it off. The other group on the panel
  // still applies, giving 0.4 * 0.5 = 0.2.
  EXPECT_FLOAT_EQ(CanvasGroup::effectiveAlpha(label), 0.2f);
  inner.setEnabled(false);  // a disabled group neither fades nor cuts the walk
  // With inner out of play the walk reaches outer again: 0.5 * 0 = 0.
  EXPECT_FLOAT_EQ(CanvasGroup::effectiveAlpha(label), 0.0f);
}

TEST(CanvasRect, PlacesTheRectInItsParent) {
  struct Case {
    const char* name;
    Vec4 anchors;  // min x, min y, max x, max y
    Vec2 pivot, position, size;
    Vec4 expected;  // min x, min y, width, height
  };
  // Take the top-left case in an 800 x 600 parent: the anchor is (0, 600), the position moves the
  // pivot to (16, 584), and a pivot on the top edge puts min y at 584 - 40 = 544. Where anchors
  // are apart, size is added to their span: 800 - 40 = 760 wide.
  const Case cases[] = {
      {"centred", {0.5f, 0.5f, 0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {300, 250, 200, 100}},
      {"off centre", {0.5f, 0.5f, 0.5f, 0.5f}, {0.5f, 0.5f}, {10, -20}, {200, 100}, {310, 230, 200, 100}},
      {"top-left, pivot top-left", {0, 1, 0, 1}, {0, 1}, {16, -16}, {120, 40}, {16, 544, 120, 40}},
      {"stretched, 20 inset", {0, 0, 1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40}, {20, 20, 760, 560}},
      {"bottom bar stretched across", {0, 0, 1, 0}, {0.5f, 0}, {0, 8}, {0, 50}, {0, 8, 800, 50}},
  };
  TestWorld t;
  // One placement serves all cases, so the loop has to set every field each time.
  auto& placement = t.world->createObject("Widget").addComponent<RectPlacement>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    placement.anchorMin = {c.anchors.x, c.anchors.y};
    placement.anchorMax = {c.anchors.z, c.anchors.w};
    placement.pivot = c.pivot;
    placement.anchoredPosition = c.position;
    placement.size = c.size;
    UiRect r = placement.rectIn(Vec2{800, 600});
    EXPECT_EQ(Vec4(r.min, r.size), c.expected);
  }

  // A parent away from the origin carries its offset over.
  placement.anchorMin = placement.anchorMax = placement.pivot = {1, 1};
  // The parent's top right corner is (300, 300); with the pivot in the same corner, the 50-unit
  // square starts at 300 - 50 = 250 on both axes.
  placement.anchoredPosition = {0, 0};
  placement.size = {50, 50};
  UiRect r = placement.rectIn(UiRect{{100, 100}, {200, 200}});
  EXPECT_EQ(Vec4(r.min, r.size), Vec4(250, 250, 50, 50));
}

TEST(Canvas, TheFirstCanvasIsTheFirstEnabledOneOnAnActiveObject) {
  TestWorld t;
  EXPECT_EQ(Canvas::first(*t.world), nullptr);
  // The two unusable canvases are created before the usable ones, so a lookup that ignored either
  // state would return the wrong canvas.
  GameObject& hidden = t.world->createObject("Hidden");
  hidden.addComponent<Canvas>();
  hidden.setActive(false);
  t.world->createObject("Off").addComponent<Canvas>().setEnabled(false);
  GameObject& parent = t.world->createObject("Parent");
  GameObject& nested = t.world->createObject("Nested", &parent.transform());
  Canvas& first = nested.addComponent<Canvas>();
  Canvas& second = t.world->createObject("Second").addComponent<Canvas>();
  EXPECT_EQ(Canvas::first(*t.world), &first);
  parent.setActive(false);  // inactive through its parent
  EXPECT_EQ(Canvas::first(*t.world), &second);
}

TEST(Canvas, ReparentingKeepsTheLocalPlacement) {
  TestWorld t;
  GameObject& canvas = t.world->createObject("Canvas");
  canvas.addComponent<Canvas>();
  canvas.transform().setPosition({960.0f, 540.0f, 0.0f});
  GameObject& popUp = t.world->createObject("popUp");
  popUp.transform().setLocalPosition({5.0f, 6.0f, 0.0f});
  // Passing false keeps the local position, so the world position shifts by the canvas: 960 + 5 =
  // 965 and 540 + 6 = 546.
  popUp.transform().setParent(&canvas.transform(), false);
  EXPECT_EQ(popUp.transform().localPosition(), Vec3(5.0f, 6.0f, 0.0f));
  EXPECT_EQ(popUp.transform().position(), Vec3(965.0f, 546.0f, 0.0f));
}
