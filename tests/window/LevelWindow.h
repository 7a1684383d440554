#pragma once

#include <gtest/gtest.h>

#include "content/LevelScene.h"
#include "fps/PlayerCore.h"
#include "game/LevelRun.h"
#include "os/Screen.h"
#include "tests/window/WindowRig.h"
#include "ui/WidgetPainter.h"

namespace engine::test {

// A level (2 unless told) in the offscreen window, its widgets painted over the frame as the game's
// window does.
struct LevelWindow {
  WindowRig rig;

  LevelWindow(int width, int height, int level = 2) : rig(width, height) {
    if (!rig.ready()) return;
    GameObject& widgets = rig.world->createObject("ScreenWidgets");
    rig.world->dontDestroyOnLoad(widgets);
    widgets.addComponent<WidgetPainter>();
    rig.world->scenes().add(content::kLevelScene, content::buildLevelScene);
    hunt::LevelRun::of(*rig.world).Level = level;
    rig.world->loadScene(content::kLevelScene);
    rig.frames(3);
  }

  // Where a widget is drawn, in pixels.
  struct Box {
    Vec2 min{0.0f}, size{0.0f};
    Vec2 max() const { return min + size; }
  };
  Box box(const char* name) const {
    Box b;
    const GameObject* object = rig.world->find(name);
    EXPECT_NE(object, nullptr) << name << " is not shown";
    if (object) {
      EXPECT_TRUE(WidgetPainter::screenRectOf(*object, WidgetPainter::screenFrame(screen(*rig.world)), b.min,
                                              b.size));
    }
    return b;
  }
  // The pixel at a fraction of a widget's box (0,0 its top left).
  Rgb in(const Box& b, float fx, float fy) const {
    return rig.atPixel(static_cast<int>(b.min.x + fx * b.size.x), static_cast<int>(b.min.y + fy * b.size.y));
  }
  // Light pixels of a widget's box: the strokes of white text.
  int inkIn(const Box& b) const {
    int n = 0;
    for (int y = static_cast<int>(b.min.y); y < static_cast<int>(b.max().y); ++y) {
      for (int x = static_cast<int>(b.min.x); x < static_cast<int>(b.max().x); ++x) {
        const Rgb c = rig.atPixel(x, y);
        n += c.r > 200 && c.g > 200 && c.b > 200;
      }
    }
    return n;
  }
  PlayerCore& player() const { return *rig.world->findObjectOfType<PlayerCore>(); }
};

inline bool inside(const LevelWindow::Box& b, const WindowRig& rig) {
  return b.min.x >= 0.0f && b.min.y >= 0.0f && b.max().x <= static_cast<float>(rig.width) &&
         b.max().y <= static_cast<float>(rig.height) && b.size.x > 0.0f && b.size.y > 0.0f;
}
}  // namespace engine::test
