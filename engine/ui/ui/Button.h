#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Component.h"

namespace engine {

// A pressable widget. Listeners run in the order they were added; content wires one handler to
// many buttons by binding a text or integer argument to each.
class Button : public Component {
 public:
  // A small picture drawn before the caption.
  enum class Mark { None, Video, Lock, Coin };

  bool interactable = true;
  // What the player reads on it (content's caption table fills it in). Texts under a captioned
  // button are its data and are not drawn over it; an empty caption falls back to the name.
  std::string caption;
  Mark mark = Mark::None;
  // Drawn as out of reach (a price above the balance) while still pressable, so a press can say why.
  bool greyed = false;

  void onPress(std::function<void()> handler);
  void onPress(std::function<void(const std::string&)> handler, std::string argument);
  void onPress(std::function<void(int)> handler, int argument);
  void clearListeners() { listeners_.clear(); }
  std::size_t listenerCount() const { return listeners_.size(); }

  // Active in the scene, enabled, not being destroyed, interactable, and no enclosing canvas
  // group forbids it.
  bool canPress() const;
  // Fires the listeners present when the press began, even if one of them hides or destroys the
  // button; listeners added meanwhile wait for the next press. Returns whether it fired.
  bool press();

 private:
  struct Listener {
    std::function<void()> plain;
    std::function<void(const std::string&)> withText;
    std::function<void(int)> withInt;
    std::string text;
    int number = 0;
    void call() const;
  };

  // Shared so that a press keeps the running listener alive while its handler edits the list.
  std::vector<std::shared_ptr<const Listener>> listeners_;
};

}  // namespace engine
