#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "os/Screen.h"
#include "tests/core/TestWorld.h"
#include "ui/FlowLayout.h"
#include "ui/RectPlacement.h"
#include "ui/WidgetPainter.h"

using namespace engine;
using engine::test::TestWorld;

namespace {
// Seven cells of 250 x 500 units in a row widget over a panel that fills the screen.
struct Flow {
  TestWorld t;
  FlowLayout* flow = nullptr;
  std::vector<GameObject*> cells;
  explicit Flow(int width, int height) {
    screen(*t.world).setSize(width, height);
    GameObject& panel = t.world->createObject("panel");
    auto& fill = panel.addComponent<RectPlacement>();
    fill.anchorMin = {0.0f, 0.0f};
    fill.anchorMax = {1.0f, 1.0f};
    fill.size = {0.0f, 0.0f};
    GameObject& row = t.world->createObject("row", &panel.transform());
    row.addComponent<RectPlacement>();
    flow = &row.addComponent<FlowLayout>();
    flow->cell = {250.0f, 500.0f};
    flow->gap = 10.0f;
    flow->margin = {20.0f, 20.0f};
    flow->reserve = 100.0f;
    for (int i = 0; i < 7; ++i) {
      GameObject& cell = t.world->createObject("cell" + std::to_string(i), &row.transform());
      cell.addComponent<RectPlacement>();
      cells.push_back(&cell);
    }
    t.frames(2);
  }
  UiRect rect(int i) const {
    UiRect r;
    EXPECT_TRUE(WidgetPainter::unitRectOf(*cells[static_cast<std::size_t>(i)],
                                          WidgetPainter::screenFrame(screen(*t.world)), r));
    return r;
  }
};
}  // namespace

// Wide screens hold the cells in one row; a phone held upright takes them in rows of as many as fit,
// each row centred, the first cell at the top left; a screen too short for the rows keeps one row to
// scroll across.
TEST(FlowLayout, CellsFlowIntoAsManyColumnsAsFitAndRowsWhileTheyFit) {
  struct Case {
    int width, height, columns;
  } cases[] = {{1920, 1080, 7}, {2400, 1080, 7}, {1080, 2400, 3}, {1080, 1080, 5}, {1600, 1000, 7}};
  for (const Case& c : cases) {
    Flow f(c.width, c.height);
    const std::string where = std::to_string(c.width) + "x" + std::to_string(c.height);
    EXPECT_EQ(f.flow->columns(), c.columns) << where;
    const UiRect first = f.rect(0), second = f.rect(1);
    EXPECT_NEAR(first.size.x, 250.0f, 0.01f) << where;
    EXPECT_NEAR(second.min.x - first.max().x, 10.0f, 0.01f) << where << ": one gap apart";
    if (c.columns < 7) {
      const int n = c.columns;
      const UiRect below = f.rect(n);
      EXPECT_NEAR(below.min.y + below.size.y + 10.0f, first.min.y, 0.01f) << where << ": rows one gap apart";
      // The short last row is centred under the full one.
      const UiRect lastRowStart = f.rect((6 / n) * n), lastCell = f.rect(6), fullEnd = f.rect(n - 1);
      EXPECT_NEAR(lastRowStart.min.x - first.min.x, fullEnd.max().x - lastCell.max().x, 0.01f) << where;
      const UiFrame frame = WidgetPainter::screenFrame(screen(*f.t.world));
      EXPECT_GE(first.min.x, frame.safe.min.x) << where << ": the rows inside the screen";
      EXPECT_LE(fullEnd.max().x, frame.safe.max().x) << where;
    } else {
      EXPECT_NEAR(f.rect(6).min.y, first.min.y, 0.01f) << where << ": one row";
    }
  }
}

// Where neither rows nor the one row fit, a layout that may narrow its cells fits the row across the
// screen, the cells one gap apart and no narrower than allowed; below that it scrolls as before.
TEST(FlowLayout, TheOneRowNarrowsItsCellsToFitDownToTheNarrowestAllowed) {
  struct Case {
    int width, height;
    float narrowest;
    bool fits;
  } cases[] = {{800, 600, 200.0f, true}, {1600, 1000, 200.0f, true}, {800, 600, 240.0f, false}};
  for (const Case& c : cases) {
    Flow f(c.width, c.height);
    f.flow->narrowest = c.narrowest;
    f.flow->reserve = 400.0f;  // no room for two rows
    f.t.frames(1);
    const std::string where = std::to_string(c.width) + "x" + std::to_string(c.height);
    const UiFrame frame = WidgetPainter::screenFrame(screen(*f.t.world));
    const UiRect first = f.rect(0), second = f.rect(1), last = f.rect(6);
    EXPECT_EQ(f.flow->columns(), 7) << where;
    EXPECT_NEAR(second.min.x - first.max().x, 10.0f, 0.01f) << where;
    EXPECT_GE(first.size.x, c.narrowest - 0.01f) << where;
    EXPECT_LT(first.size.x, 250.0f) << where << ": narrowed";
    EXPECT_NEAR(first.size.y, 500.0f, 0.01f) << where << ": as tall";
    EXPECT_EQ(first.min.x >= frame.safe.min.x - 0.01f && last.max().x <= frame.safe.max().x + 0.01f, c.fits)
        << where;
  }
}
