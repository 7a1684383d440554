/*
 * Each update picks one of three fixed texts from the touch service's state and the stick
 * object's, and writes it to the linked text only when it differs.
 */
#include "content/HelpLine.h"

#include <algorithm>
#include <cstring>

#include "core/GameObject.h"
#include "core/World.h"
#include "input/TouchControls.h"
#include "ui/Text.h"

namespace content {

void HelpLine::onStart() {
  if (engine::Text* text = line.get())
    text->text.reserve(std::max({std::strlen(kKeys), std::strlen(kTouch), std::strlen(kTouchNoStick)}));
  onUpdate();
}

void HelpLine::onUpdate() {
  engine::Text* text = line.get();
  if (!text) return;
  const engine::TouchControls* touch = world().findService<engine::TouchControls>();
  const engine::GameObject* walk = stick.get();
  // No touch service counts as keys; a stick that is unset or inactive gives the text without
  // walking.
  const char* wanted = !touch || !touch->shown()           ? kKeys
                       : walk && walk->activeInHierarchy() ? kTouch
                                                           : kTouchNoStick;
  if (text->text != wanted) text->text.assign(wanted);
}

}  // namespace content
