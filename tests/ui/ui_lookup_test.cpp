/*
 * Checks the lookups that find a button by name or by path and those that list buttons and texts.
 * All tests share one fixture, a menu with a hidden branch and a decoy object that has a button's
 * name but no button. Button lookups ignore whether an object is active, while the text listing
 * leaves hidden ones out.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tests/core/TestWorld.h"
#include "ui/Button.h"
#include "ui/Text.h"
#include "ui/UiLookup.h"

using namespace engine;
using engine::test::TestWorld;

namespace {
// Menu (Title, Play, Options/Back hidden) and a second "Play" that is only a label.
struct Screens {
  TestWorld t;
  GameObject& menu = t.world->createObject("Menu");
  GameObject& title = t.world->createObject("Title", &menu.transform());
  GameObject& playLabel = t.world->createObject("Play");  // same name, no button, created first
  GameObject& play = t.world->createObject("Play", &menu.transform());
  GameObject& options = t.world->createObject("Options", &menu.transform());
  GameObject& back = t.world->createObject("Back", &options.transform());
  Button& playButton = play.addComponent<Button>();
  Button& backButton = back.addComponent<Button>();
  // Runs after all the members exist. Hiding Options also hides Back, whose own active flag is
  // left alone.
  Screens() {
    title.addComponent<Text>("Hunt");
    playLabel.addComponent<Text>("Play");
    back.addComponent<Text>("Back");
    options.setActive(false);
  }
};
}  // namespace

TEST(ButtonLookup, FindsByNameOrPathWhetherActiveOrNot) {
  Screens s;
  EXPECT_EQ(findButton(*s.t.world, "Play"), &s.playButton);  // skips the label of that name
  EXPECT_EQ(findButton(*s.t.world, "Menu/Play"), &s.playButton);
  EXPECT_EQ(findButton(*s.t.world, "Back"), &s.backButton);  // hidden, still found
  EXPECT_FALSE(findButton(*s.t.world, "Back")->canPress());
  EXPECT_EQ(findButton(*s.t.world, "Menu/Options/Back"), &s.backButton);

  EXPECT_EQ(findButton(*s.t.world, "Options/Back"), nullptr);  // paths start at a root
  // A path has to name each level: Back lies under Options, so leaving that step out finds
  // nothing.
  EXPECT_EQ(findButton(*s.t.world, "Menu/Back"), nullptr);
  // The object exists but carries no button, which gives the same null as a name that is not there
  // at all.
  EXPECT_EQ(findButton(*s.t.world, "Title"), nullptr);
  EXPECT_EQ(findButton(*s.t.world, "Quit"), nullptr);

  s.t.world->destroy(s.play);
  // No frame has run since destroy(), so a button waiting to be destroyed already counts as gone,
  // and the label of the same name is no substitute.
  EXPECT_EQ(findButton(*s.t.world, "Play"), nullptr);
}

TEST(ButtonLookup, ListsEveryButtonAndTheActiveTexts) {
  Screens s;
  std::vector<Button*> buttons{nullptr};  // stale contents are replaced
  collectButtons(*s.t.world, buttons);
  // The button in the hidden branch is listed too.
  EXPECT_EQ(buttons, (std::vector<Button*>{&s.playButton, &s.backButton}));

  std::vector<Text*> texts;
  collectActiveTexts(*s.t.world, texts);
  // Back's text is left out because its parent is inactive.
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0]->text, "Hunt");
  EXPECT_EQ(texts[1]->text, "Play");

  s.options.setActive(true);
  collectActiveTexts(*s.t.world, texts);
  // Three and not five: the vector still held two entries from the last call, and they were
  // replaced.
  EXPECT_EQ(texts.size(), 3u);
}
