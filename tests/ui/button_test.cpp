/*
 * Checks when a Button may be pressed and what its listeners see when a press runs them. Each test
 * builds a small menu in its own world, registers listeners that count calls or write to a
 * journal, then presses and compares the outcome. The cases cover the button's own state, its
 * ancestors and the canvas groups above it. The last two tests have a listener change the button
 * or its listener list while a press is still running.
 */
#include "ui/Button.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/core/TestWorld.h"
#include "ui/CanvasGroup.h"

using namespace engine;
using engine::test::TestWorld;
using Journal = std::vector<std::string>;

namespace {
// Menu / Panel / Play, with a button on Play.
struct Menu {
  // Members are initialised in declaration order, so the world has to come first and each parent
  // before the child that takes its transform.
  TestWorld t;
  GameObject& root = t.world->createObject("Menu");
  GameObject& panel = t.world->createObject("Panel", &root.transform());
  GameObject& play = t.world->createObject("Play", &panel.transform());
  Button& button = play.addComponent<Button>();
};
}  // namespace

TEST(ButtonPress, FiresOnlyWhenActiveEnabledAndInteractable) {
  struct Case {
    const char* name;
    std::function<void(Menu&)> setup;
    bool fires;
  };
  const Case cases[] = {
      {"untouched", [](Menu&) {}, true},
      {"not interactable", [](Menu& m) { m.button.interactable = false; }, false},
      {"component disabled", [](Menu& m) { m.button.setEnabled(false); }, false},
      {"object inactive", [](Menu& m) { m.play.setActive(false); }, false},
      {"ancestor inactive", [](Menu& m) { m.root.setActive(false); }, false},
      {"destroy pending", [](Menu& m) { m.t.world->destroy(m.play); }, false},
      {"locked group above", [](Menu& m) { m.root.addComponent<CanvasGroup>().interactable = false; }, false},
      {"locked group on itself", [](Menu& m) { m.play.addComponent<CanvasGroup>().interactable = false; },
       false},
      {"locked group disabled",
       [](Menu& m) {
         auto& g = m.root.addComponent<CanvasGroup>();
         g.interactable = false;
         g.setEnabled(false);
       },
       true},
      {"inner group ignores locked parent",
       [](Menu& m) {
         // The walk starts at the button and goes up: the panel's group is interactable and stops
         // the walk there, so the lock on the root is never reached.
         m.root.addComponent<CanvasGroup>().interactable = false;
         m.panel.addComponent<CanvasGroup>().ignoreParentGroups = true;
       },
       true},
      {"inner group that ignores parents is itself locked",
       [](Menu& m) {
         auto& g = m.panel.addComponent<CanvasGroup>();
         g.ignoreParentGroups = true;
         g.interactable = false;
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh menu for each case, since the setups disable, hide or destroy things that would
    // otherwise carry over into the next case.
    Menu m;
    int presses = 0;
    m.button.onPress([&] { ++presses; });
    c.setup(m);
    // The query, the result of the press and the listener count must agree; the count shows that a
    // refused press runs no listener.
    EXPECT_EQ(m.button.canPress(), c.fires);
    EXPECT_EQ(m.button.press(), c.fires);
    EXPECT_EQ(presses, c.fires ? 1 : 0);
  }
}

TEST(ButtonPress, ListenersOfEveryKindRunInOrderWithTheirArguments) {
  Menu m;
  Journal journal;
  auto choose = [&](const std::string& level) { journal.push_back("level " + level); };
  m.button.onPress([&] { journal.push_back("click"); });
  m.button.onPress(choose, "forest");
  m.button.onPress([&](int slot) { journal.push_back("slot " + std::to_string(slot)); }, 3);
  // The same callable is registered a second time with another argument, so each registration has
  // to keep its own argument.
  m.button.onPress(choose, "cave");

  EXPECT_TRUE(m.button.press());
  // A second press repeats the whole sequence: listeners stay registered after they run.
  EXPECT_TRUE(m.button.press());
  EXPECT_EQ(journal, (Journal{"click", "level forest", "slot 3", "level cave", "click", "level forest",
                              "slot 3", "level cave"}));
}

TEST(ButtonPress, HandlerThatDestroysOrHidesItsButtonIsSafe) {
  Menu m;
  Journal journal;
  m.button.onPress([&] {
    journal.push_back("hide");
    m.panel.setActive(false);
    // Destruction waits for the frame to end, which is why the button can still be asked for a
    // press below and answers false.
    m.t.world->destroy(m.play);
  });
  m.button.onPress([&] { journal.push_back("still runs"); });
  // Taken while the button is alive, so that it can report the loss after the frame, when the
  // plain reference may no longer be used.
  Handle<Button> handle = m.button;

  EXPECT_TRUE(m.button.press());
  EXPECT_FALSE(m.button.press());  // the same frame: it is going away
  m.t.frames(1);
  EXPECT_FALSE(handle);
  EXPECT_EQ(journal, (Journal{"hide", "still runs"}));
}

TEST(ButtonPress, HandlerEditingTheListenersAffectsOnlyLaterPresses) {
  Menu m;
  Journal journal;
  // The running listener is itself cleared away: it must stay alive until it returns.
  std::string captured = "rewire";
  // The string is captured by value and so lives inside the listener; reading it after
  // clearListeners() works only if the running listener is kept alive.
  m.button.onPress([&, captured] {
    m.button.clearListeners();
    m.button.onPress([&] { journal.push_back("new"); });
    journal.push_back(captured);
  });
  m.button.onPress([&] { journal.push_back("old second"); });

  // This press runs the list as it stood at the start, minus what was cleared: "old second" is
  // dropped and "new" waits for the next press.
  m.button.press();
  EXPECT_EQ(journal, (Journal{"rewire"}));
  m.button.press();
  EXPECT_EQ(journal, (Journal{"rewire", "new"}));
}
