#pragma once

#include <array>

#include "core/Component.h"
#include "core/Object.h"

namespace engine {
class Button;
class CanvasGroup;
class GameObject;
class Text;
}  // namespace engine

namespace content {

// The menu's captions that follow the game's state, brought up to date every frame: locks on
// closed level tiles, on locked modes with what opens them, each gun's price (its button and card
// greyed while the balance is short), the balance itself (so a change made from outside shows on the
// next frame), and the video bonus or the time until the next one. Only changed captions are
// written, into room reserved at start, so steady frames allocate nothing.
class MenuCaptions : public engine::Component {
 public:
  std::array<engine::Handle<engine::Button>, 30> levels;
  std::array<engine::Handle<engine::Button>, 3> modes;
  std::array<engine::Handle<engine::Button>, 7> guns;
  std::array<int, 7> gunPrices{};
  std::array<engine::Handle<engine::CanvasGroup>, 7> gunCards;  // dimmed while out of reach
  engine::Handle<engine::Text> balance;
  engine::Handle<engine::Button> bonus;
  engine::Handle<engine::GameObject> bonusAvailable;  // shown while the bonus can be had
  engine::Handle<engine::Text> bonusCountdown;        // the time left otherwise

 protected:
  void onStart() override;
  void onUpdate() override;

 private:
  void refresh();
};

}  // namespace content
