/*
 * Copies the Input service's axes and buttons into plain fields on each update. Every field is
 * overwritten each time, so a press lasts until the next update.
 */
#include "fps/KitInput.h"

#include <iterator>
#include <string_view>

#include "input/Input.h"

namespace engine {

void KitInput::onUpdate() {
  const Input& in = world().service<Input>();
  moveX = in.getAxis("Horizontal");
  moveY = in.getAxis("Vertical");
  lookX = in.getAxis("Mouse X");
  lookY = in.getAxis("Mouse Y");
  leanAxis = in.getAxis("Lean");
  toggleCameraPress = in.getButtonDown("CameraToggle");
  toggleCameraHold = in.getButton("CameraToggle");
  fireHold = in.getButton("Fire");
  reloadPress = in.getButtonDown("Reload");
  grenadeHold = in.getButton("Grenade");
  meleePress = in.getButtonDown("Melee");
  zoomHold = in.getButton("Aim");
  zoomPress = in.getButtonDown("Aim");
  sprintHold = in.getButton("Sprint");
  crouchPress = in.getButtonDown("Crouch");
  pronePress = in.getButtonDown("Prone");
  jumpPress = in.getButtonDown("Jump");
  usePress = in.getButtonDown("Use");
  nextWeaponPress = in.getButtonDown("NextWeapon");
  static constexpr std::string_view kSlotButtons[] = {"Weapon1", "Weapon2", "Weapon3", "Weapon4",
                                                      "Weapon5", "Weapon6", "Weapon7", "Weapon8"};
  // The loop below indexes the list by slot, so a differing count must stop the build.
  static_assert(std::size(kSlotButtons) == Input::kWeaponSlots);
  slotPress = 0;
  // The lowest slot wins: Weapon3 and Weapon5 pressed in one frame give 3. Slots count from 1,
  // which leaves 0 for no press.
  for (int slot = 1; slot <= Input::kWeaponSlots && !slotPress; ++slot) {
    if (in.getButtonDown(kSlotButtons[slot - 1])) slotPress = slot;
  }
}

}  // namespace engine
