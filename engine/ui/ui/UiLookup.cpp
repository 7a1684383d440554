/*
 * Finds interface components by walking the world's objects, for callers that know names rather
 * than pointers. The two collectors differ in the flag that admits inactive objects.
 */
#include "ui/UiLookup.h"

#include "core/World.h"
#include "ui/Button.h"
#include "ui/Text.h"

namespace engine {

namespace {
// Matches "a/b/c" against the object and its ancestors, the first name being a root's.
bool matchesPath(const GameObject& object, std::string_view path) {
  // Compares from the end: for "Menu/Play" the object must be named Play and its parent Menu, and
  // Menu must have no parent.
  const GameObject* o = &object;
  while (o) {
    std::size_t slash = path.rfind('/');
    std::string_view last = slash == std::string_view::npos ? path : path.substr(slash + 1);
    if (o->name() != last) return false;
    if (slash == std::string_view::npos) return o->parent() == nullptr;
    path = path.substr(0, slash);
    o = o->parent();
  }
  return false;
}
}  // namespace

Button* findButton(World& world, std::string_view nameOrPath) {
  bool isPath = nameOrPath.find('/') != std::string_view::npos;
  Button* found = nullptr;
  world.forEachObject([&](const GameObject& object) {
    // The callback cannot end the walk, so objects after a match are passed over here.
    if (found || object.isDestroyPending()) return;
    if (isPath ? !matchesPath(object, nameOrPath) : object.name() != nameOrPath) return;
    // A match without a Button leaves this null, and the search goes on.
    found = object.getComponent<Button>();
  });
  return found;
}

void collectButtons(World& world, std::vector<Button*>& out) {
  out.clear();
  world.findObjectsOfType<Button>(out, true);
}

void collectActiveTexts(World& world, std::vector<Text*>& out) {
  out.clear();
  world.findObjectsOfType<Text>(out, false);
}

}  // namespace engine
