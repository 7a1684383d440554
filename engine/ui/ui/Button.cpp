/*
 * Keeps handlers with their bound arguments as shared listeners and runs them in order when a
 * press is allowed. Each onPress overload fills one of a listener's three function slots, and
 * call() runs the one that is set.
 */
#include "ui/Button.h"

#include "core/Assert.h"
#include "core/GameObject.h"
#include "ui/CanvasGroup.h"

namespace engine {

void Button::Listener::call() const {
  if (plain) {
    plain();
  } else if (withText) {
    withText(text);
  } else {
    // The onPress overloads assert a non-empty handler, so the last case needs no test of its own.
    withInt(number);
  }
}

void Button::onPress(std::function<void()> handler) {
  ENGINE_ASSERT(handler, "Button::onPress was given an empty handler");
  auto listener = std::make_shared<Listener>();
  listener->plain = std::move(handler);
  listeners_.push_back(std::move(listener));
}

void Button::onPress(std::function<void(const std::string&)> handler, std::string argument) {
  ENGINE_ASSERT(handler, "Button::onPress was given an empty handler");
  auto listener = std::make_shared<Listener>();
  listener->withText = std::move(handler);
  listener->text = std::move(argument);
  listeners_.push_back(std::move(listener));
}

void Button::onPress(std::function<void(int)> handler, int argument) {
  ENGINE_ASSERT(handler, "Button::onPress was given an empty handler");
  auto listener = std::make_shared<Listener>();
  listener->withInt = std::move(handler);
  listener->number = argument;
  listeners_.push_back(std::move(listener));
}

bool Button::canPress() const {
  return interactable && isActiveAndEnabled() && !gameObject().isDestroyPending() &&
         CanvasGroup::allowsInteraction(gameObject());
}

bool Button::press() {
  if (!canPress()) return false;
  // Destruction is deferred to the end of the frame, so this button outlives its handlers.
  std::size_t count = listeners_.size();
  // The count taken beforehand leaves out listeners added during the press; the size test stops
  // the loop when a handler clears the list, as i = 1 against size 0.
  for (std::size_t i = 0; i < count && i < listeners_.size(); ++i) {
    std::shared_ptr<const Listener> running = listeners_[i];
    running->call();
  }
  return true;
}

}  // namespace engine
