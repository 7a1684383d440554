#pragma once

#include <array>
#include <string>

#include "core/GameObject.h"
#include "feedback/BubbleInfoUGUI.h"
#include "tests/core/TestWorld.h"
#include "ui/CanvasGroup.h"
#include "ui/Text.h"

namespace hunt::test {

// A surviving root "Toasts" with the toast component, a hidden text line and three hidden icon
// toasts (a canvas group each, their count text on a child), on a 0.05 s manual clock. One frame
// has run, so a toast shown now starts at a non-zero real time.
struct ToastRig {
  static constexpr double kFrame = 0.05;

  engine::test::TestWorld t{kFrame};
  engine::GameObject& root = t.world->createObject("Toasts");
  engine::GameObject& line = t.world->createObject("Line", &root.transform());
  engine::Text& text = line.addComponent<engine::Text>();
  std::array<engine::GameObject*, 3> icons{};
  BubbleInfoUGUI& toast = root.addComponent<BubbleInfoUGUI>();

  ToastRig() {
    toast.m_Text = text;
    for (std::size_t k = 0; k < icons.size(); ++k) {
      engine::GameObject& icon = t.world->createObject("Icon" + std::to_string(k), &root.transform());
      icon.addComponent<engine::CanvasGroup>().alpha = 0.0f;
      t.world->createObject("Count", &icon.transform()).addComponent<engine::Text>();
      icon.setActive(false);
      icons[k] = &icon;
      toast.m_TextAndIcons.push_back(icon);
    }
    line.setActive(false);
    t.frames(1);
  }

  engine::CanvasGroup& group(std::size_t k) const { return *icons[k]->getComponent<engine::CanvasGroup>(); }
  engine::Text& count(std::size_t k) const { return *icons[k]->getComponentInChildren<engine::Text>(true); }
  static float rise(const engine::GameObject& object) { return object.transform().localPosition().y; }
  void seconds(double s) { t.frames(static_cast<int>(s / kFrame + 0.5)); }
};

}  // namespace hunt::test
