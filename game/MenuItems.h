#pragma once

#include <array>
#include <vector>

#include "core/Component.h"
#include "core/Object.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace hunt {

// One mode button of the menu with its lock overlay.
class ModeItem : public engine::Component {
 public:
  engine::Handle<engine::GameObject> lockObj;
  engine::Handle<engine::Button> but;

  // Shows the lock when locked; the button can be pressed exactly when not locked.
  void Lock(bool locked);
};

// One level button: its object carries the button, and its first child text shows the number.
class GuanQiaItem : public engine::Component {
 public:
  engine::Handle<engine::Text> text;

  // The button can be pressed, and the number is shown, exactly when the level is open.
  void UpdateItem(bool open);
};

// One mode's panel of ten level buttons; entry i - 1 is the mode's i-th level.
class LevelSelectionMode : public engine::Component {
 public:
  std::vector<engine::Handle<GuanQiaItem>> levels;

  // Opens positions 1 to openMaxlevel and closes the rest of the ten.
  void Updates(int openMaxlevel);
};

// One gun of the shop: its price, and the buy button (but[0]) or the owned marker (but[1]).
class GunItem : public engine::Component {
 public:
  int price = 0;
  engine::Handle<engine::Text> priceText;
  std::array<engine::Handle<engine::GameObject>, 2> but;

  // Shows the gun as owned.
  void UpdateItem();

 protected:
  void onStart() override;
};

}  // namespace hunt
