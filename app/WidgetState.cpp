/*
 * Reads the interface out as JSON and presses buttons by name. Both functions collect the world's
 * buttons afresh on each call and keep nothing between calls, so an index holds only while the set
 * of buttons stays the same.
 */
#include "app/WidgetState.h"

#include <set>
#include <vector>

#include "core/World.h"
#include "os/Screen.h"
#include "ui/Button.h"
#include "ui/Text.h"
#include "ui/UiLookup.h"
#include "ui/WidgetPainter.h"

namespace app {

nlohmann::ordered_json describeWidgets(engine::World& world) {
  std::vector<engine::Text*> texts;
  engine::collectActiveTexts(world, texts);
  std::vector<engine::Button*> buttons;
  engine::collectButtons(world, buttons);

  nlohmann::ordered_json objects = nlohmann::ordered_json::array();
  // Keyed by address: an object with both a text and a button is listed once, while two objects
  // sharing a name are both listed.
  std::set<const engine::GameObject*> listed;
  auto list = [&](const engine::GameObject& o) {
    if (o.activeInHierarchy() && listed.insert(&o).second) objects.push_back(o.name());
  };
  nlohmann::ordered_json textMap = nlohmann::ordered_json::object();
  for (engine::Text* t : texts) {
    list(t->gameObject());
    // Three texts on objects named "Label" become "Label", "Label#2" and "Label#3"; a key already
    // in use is skipped, so no text overwrites another.
    std::string key = t->gameObject().name();
    // Two texts of the same name both show: the later one gets its rank appended.
    for (int rank = 2; textMap.contains(key); ++rank)
      key = t->gameObject().name() + "#" + std::to_string(rank);
    textMap[key] = t->text;
  }
  nlohmann::ordered_json buttonList = nlohmann::ordered_json::array();
  const engine::UiFrame frame = engine::WidgetPainter::screenFrame(engine::screen(world));
  for (engine::Button* b : buttons) {
    list(b->gameObject());
    nlohmann::ordered_json item{
        {"name", b->gameObject().name()}, {"interactable", b->interactable}, {"pressable", b->canPress()}};
    // Where a shown button is drawn and what it reads: screen pixels from the top-left corner.
    engine::Vec2 topLeft, size;
    // Hidden buttons, and those without a screen rectangle, stay in the list but carry no
    // "caption" or "rect" key.
    if (b->gameObject().activeInHierarchy() &&
        engine::WidgetPainter::screenRectOf(b->gameObject(), frame, topLeft, size)) {
      item["caption"] = b->caption;
      item["rect"] = {topLeft.x, topLeft.y, size.x, size.y};
    }
    buttonList.push_back(std::move(item));
  }
  return {{"objects", std::move(objects)}, {"texts", std::move(textMap)}, {"buttons", std::move(buttonList)}};
}

bool pressButton(engine::World& world, std::string_view name, std::size_t index, std::string& problem) {
  std::vector<engine::Button*> buttons;
  engine::collectButtons(world, buttons);
  std::vector<engine::Button*> named;
  // Hidden buttons count towards the index too, which keeps it in step with the "buttons" list of
  // describeWidgets.
  for (engine::Button* b : buttons) {
    if (b->gameObject().name() == name) named.push_back(b);
  }
  auto refuse = [&](const char* before, const char* after) {
    problem.assign(before).append("'").append(name).append("'").append(after);
    return false;
  };
  if (named.empty()) return refuse("no button named ", "");
  if (index >= named.size()) return refuse("there are fewer buttons named ", " than that index");
  engine::Button& button = *named[index];
  // Checked before the press, so that a hidden button is reported as hidden and press() is never
  // called on it.
  if (!button.gameObject().activeInHierarchy()) return refuse("button ", " is hidden");
  if (!button.press()) return refuse("button ", " is not interactable");
  return true;
}

}  // namespace app
