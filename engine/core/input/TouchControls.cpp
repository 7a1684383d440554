/*
 * Turns finger events into the named axes and buttons of the input service, and works out where
 * the on-screen controls lie and whether they show. A touch enters through finger(), which finds
 * or claims a slot; begin() picks its role once, move() feeds whatever that role drives, and end()
 * undoes it and frees the slot. Visibility and circles are computed afresh from the screen and
 * widget handles on each call, so drawing and hit testing can share them. Buttons and the stick
 * stay set in the input service until end() clears them, so a finger that is down has to leave
 * through end().
 */
#include "input/TouchControls.h"

#include <algorithm>
#include <cmath>

#include "input/Input.h"
#include "os/Screen.h"

namespace engine {

namespace {
using Corner = TouchControls::Corner;

// The right thumb's cluster round the fire button, the left thumb's run button beside the stick,
// the view and pause buttons under the top bar (which holds the level's own pause button).
// Screen heights from the corner to the centre, so the layout keeps its shape at any size.
constexpr TouchControls::Control kControls[] = {
    {"Fire", "FIRE", Corner::BottomRight, 0.20f, 0.24f, 0.11f, false},
    {"Aim", "AIM", Corner::BottomRight, 0.45f, 0.14f, 0.07f, false},
    {"Reload", "RELOAD", Corner::BottomRight, 0.44f, 0.33f, 0.06f, false},
    {"Jump", "JUMP", Corner::BottomRight, 0.09f, 0.47f, 0.06f, false},
    {"Crouch", "CROUCH", Corner::BottomRight, 0.25f, 0.50f, 0.06f, false},
    {"NextWeapon", "GUN", Corner::BottomRight, 0.64f, 0.10f, 0.055f, false},
    {"Sprint", "RUN", Corner::BottomLeft, 0.55f, 0.14f, 0.065f, true},
    {"CameraToggle", "VIEW", Corner::TopRight, 0.26f, 0.20f, 0.055f, false},
    {"Pause", "PAUSE", Corner::TopRight, 0.10f, 0.20f, 0.055f, false},
};
constexpr std::size_t kControlCount = sizeof(kControls) / sizeof(kControls[0]);

constexpr float kStickX = 0.27f, kStickY = 0.27f;  // screen heights from the bottom-left corner
// On a 1280 x 720 screen the layout unit is 720, so the rim lies 122.4 pixels from the centre.
constexpr float kStickRadius = 0.17f;              // screen heights: full tilt at the rim
constexpr float kKnobRadius = 0.07f;
}  // namespace

std::string_view TouchControls::toString(Role role) {
  switch (role) {
    case Role::None: return "none";
    case Role::Button: return "button";
    case Role::Tap: return "tap";
    case Role::Stick: return "stick";
    case Role::Look: return "look";
    case Role::Pinch: return "pinch";
  }
  return "none";
}

// Compares squared distances, which needs no square root; a point exactly on the rim counts as
// inside.
bool TouchControls::Circle::contains(float px, float py, float scale) const {
  float dx = px - x, dy = py - y, r = radius * scale;
  return dx * dx + dy * dy <= r * r;
}

// Both are kept as references, so the input service and the screen have to outlive this object.
TouchControls::TouchControls(World& world) : input_(world.service<Input>()), screen_(engine::screen(world)) {
  static_assert(kControlCount <= std::tuple_size_v<decltype(held_)>, "held_ has a slot per control");
}

// Kept at 1 or more because drags are divided by the height and the stick by a radius derived from
// both sizes.
float TouchControls::screenWidth() const { return static_cast<float>(std::max(1, screen_.width())); }
float TouchControls::screenHeight() const { return static_cast<float>(std::max(1, screen_.height())); }
// 1280 x 720 gives 720; held upright, 720 x 1280 gives 720 * 9 / 16 = 405.
float TouchControls::layoutUnit() const { return std::min(screenHeight(), screenWidth() * 9.0f / 16.0f); }

std::span<const TouchControls::Control> TouchControls::controls() const { return {kControls, kControlCount}; }

bool TouchControls::shown() const { return forced_ || input_.lastDevice() == Input::Device::Touch; }

// The stick's handle stands for the whole level: once it yields no object, the level's buttons,
// the stick and looking all stop being offered to new fingers.
bool TouchControls::levelPlays() const { return stick_.get() != nullptr && !panelsUp_; }

bool TouchControls::levelControlsShown() const { return shown() && levelPlays(); }

bool TouchControls::stickShown() const {
  const GameObject* stick = stick_.get();
  return levelControlsShown() && stick && stick->activeInHierarchy();
}

bool TouchControls::controlShown(std::size_t index) const {
  if (index >= kControlCount || !levelControlsShown()) return false;
  if (!kControls[index].runOnly) return true;
  const GameObject* run = run_.get();
  return run && run->activeInHierarchy();
}

TouchControls::Circle TouchControls::controlCircle(std::size_t index) const {
  // The index must be below the control count; unlike controlShown(), this does not check it.
  const Control& c = kControls[index];
  const float w = screenWidth(), h = screenHeight(), u = layoutUnit();
  // Corners are the safe area's, so no thumb has to reach under a notch or the home bar.
  const Screen::Insets in = screen_.safeArea();
  const float left = static_cast<float>(in.left), top = static_cast<float>(in.top);
  const float right = w - static_cast<float>(in.right), bottom = h - static_cast<float>(in.bottom);
  Circle circle{0.0f, 0.0f, c.radius * u};
  switch (c.corner) {
    case Corner::BottomLeft:
      circle.x = left + c.dx * u;
      circle.y = bottom - c.dy * u;
      break;
    case Corner::BottomRight:
      circle.x = right - c.dx * u;
      circle.y = bottom - c.dy * u;
      break;
    case Corner::TopRight:
      // Hung from the top by screen heights: upright, the in-play bar takes two rows.
      circle.x = right - c.dx * u;
      // At 720 x 1280 with no insets, a dy of 0.20 puts the centre 256 pixels down, where the
      // layout unit would give 81.
      circle.y = top + c.dy * h;
      break;
  }
  return circle;
}

TouchControls::Circle TouchControls::stickBase() const {
  const float h = screenHeight(), u = layoutUnit();
  const Screen::Insets in = screen_.safeArea();
  return {static_cast<float>(in.left) + kStickX * u, h - static_cast<float>(in.bottom) - kStickY * u,
          kStickRadius * u};
}

TouchControls::Circle TouchControls::stickKnob() const {
  Circle base = stickBase();
  // Stick values are positive upwards while pixels grow downwards, hence the minus on y.
  return {base.x + stickX_ * base.radius, base.y - stickY_ * base.radius, kKnobRadius * layoutUnit()};
}

int TouchControls::fingersDown() const {
  return static_cast<int>(
      std::count_if(fingers_.begin(), fingers_.end(), [](const Finger& f) { return f.down; }));
}

// Only the handles change: a finger already down keeps its role and what it holds.
void TouchControls::setLevelWidgets(Handle<GameObject> stick, Handle<GameObject> run) {
  stick_ = stick;
  run_ = run;
}

// ---- Fingers ----------------------------------------------------------------------------------

TouchControls::Finger* TouchControls::find(std::int64_t id) {
  for (Finger& f : fingers_) {
    // A freed slot has id 0, so without the down test a device's finger 0 would match an empty
    // slot.
    if (f.down && f.id == id) return &f;
  }
  return nullptr;
}

TouchControls::Finger* TouchControls::freeSlot() {
  for (Finger& f : fingers_) {
    if (!f.down) return &f;
  }
  return nullptr;
}

TouchControls::Finger* TouchControls::other(const Finger& self, Role role) {
  for (Finger& f : fingers_) {
    if (f.down && &f != &self && f.role == role) return &f;
  }
  return nullptr;
}

TouchControls::Role TouchControls::finger(Phase phase, std::int64_t id, float x, float y) {
  if (!std::isfinite(x) || !std::isfinite(y)) return Role::None;
  if (phase == Phase::Down) {
    // Must come before begin(), which asks shown(): this way even the first touch after keyboard
    // play can land on a button.
    input_.noteDevice(Input::Device::Touch);
    if (Finger* held = find(id)) end(*held);  // a lost lift: the new touch replaces it
    // Looked up after the stale touch has ended, so its slot can be reused even when all the
    // others are taken.
    Finger* f = freeSlot();
    if (!f) return Role::None;
    *f = Finger{true, id, Role::None, -1, x, y};
    return begin(*f);
  }
  Finger* f = find(id);
  if (!f) return Role::None;
  input_.noteDevice(Input::Device::Touch);
  // A lift also moves first, so the last stretch of a drag still counts. The role is copied before
  // end() resets the slot.
  move(*f, x, y);
  const Role role = f->role;
  if (phase == Phase::Up) end(*f);
  return role;
}

TouchControls::Role TouchControls::begin(Finger& f) {
  if (levelControlsShown()) {
    for (std::size_t i = 0; i < kControlCount; ++i) {
      // Controls are tried in table order, so where two enlarged circles overlap the earlier row
      // wins.
      if (!controlShown(i) || !controlCircle(i).contains(f.x, f.y, kHitSlop)) continue;
      f.role = Role::Button;
      f.control = static_cast<int>(i);
      // Counts fingers per control: the first one presses the button, and a second on the same
      // control only raises the count.
      if (held_[i]++ == 0) input_.setButton(kControls[i].button, true);
      return f.role;
    }
  }
  if (tapper_ && tapper_(f.x, f.y)) return f.role = Role::Tap;
  if (!levelPlays()) return f.role = Role::None;
  // Only one finger steers at a time; a second one on the left half falls through to looking.
  if (stickShown() && !other(f, Role::Stick) && f.x < screenWidth() * 0.5f) {
    f.role = Role::Stick;
    feedStick(f.x, f.y);
    return f.role;
  }
  // Two looking fingers pinch; a third looks on its own once the pair has formed.
  if (Finger* looking = other(f, Role::Look); looking && !other(f, Role::Pinch)) {
    looking->role = Role::Pinch;
    f.role = Role::Pinch;
    // Starting from the present spread means that forming the pair does not zoom by itself.
    pinchSpread_ = std::hypot(f.x - looking->x, f.y - looking->y);
    return f.role;
  }
  return f.role = Role::Look;
}

void TouchControls::move(Finger& f, float x, float y) {
  const float dx = x - f.x, dy = y - f.y;
  f.x = x;
  f.y = y;
  const float perPixel = 1.0f / screenHeight();
  switch (f.role) {
    case Role::Stick: feedStick(x, y); break;
    case Role::Look:
      if (dx != 0.0f) input_.addAxisDelta("Mouse X", dx * perPixel * kLookPerScreenHeight);
      // Negated so that dragging up gives a positive value. On a 720 pixel screen, 72 pixels up
      // feeds 0.1 * 60 = 6 units.
      if (dy != 0.0f) input_.addAxisDelta("Mouse Y", -dy * perPixel * kLookPerScreenHeight);
      break;
    case Role::Pinch:
      if (Finger* partner = other(f, Role::Pinch)) {
        const float spread = std::hypot(x - partner->x, y - partner->y);
        input_.addAxisDelta(Input::kScrollWheel, (spread - pinchSpread_) * perPixel * kPinchPerScreenHeight);
        // Stored after either finger moves, so each change in spread is fed once. Going from 200
        // to 272 pixels at height 720 feeds 0.1.
        pinchSpread_ = spread;
      }
      break;
    default: break;
  }
}

void TouchControls::end(Finger& f) {
  switch (f.role) {
    case Role::Button: {
      const auto i = static_cast<std::size_t>(f.control);
      // The button is let go only when the last finger on it lifts.
      if (--held_[i] == 0) input_.setButton(kControls[i].button, false);
      break;
    }
    case Role::Stick:
      stickX_ = stickY_ = 0.0f;
      // The input service keeps an axis value until it is changed, so without these zeros the
      // player would go on walking after the lift.
      input_.setAxis("Horizontal", 0.0f);
      input_.setAxis("Vertical", 0.0f);
      break;
    case Role::Pinch:
      // The finger left on the glass looks again from where it is.
      if (Finger* partner = other(f, Role::Pinch)) partner->role = Role::Look;
      break;
    default: break;
  }
  // Comes last because the cases above still read the role and control; clearing the slot makes it
  // free.
  f = Finger{};
}

void TouchControls::feedStick(float x, float y) {
  const Circle base = stickBase();
  float sx = (x - base.x) / base.radius, sy = (base.y - y) / base.radius;
  const float length = std::hypot(sx, sy);
  // Past the rim the direction is kept and the length cut to 1: (0.9, 1.2) has length 1.5 and
  // becomes (0.6, 0.8).
  if (length > 1.0f) {
    sx /= length;
    sy /= length;
  }
  // Values beyond the dead zone are not rescaled, so the tilt starts at about 0.1 rather than
  // growing from 0.
  if (length < kStickDeadZone) sx = sy = 0.0f;
  stickX_ = sx;
  stickY_ = sy;
  input_.setAxis("Horizontal", sx);
  input_.setAxis("Vertical", sy);
}

// Ending one pinching finger turns its partner into a looking one, which the loop then ends in
// that role.
void TouchControls::releaseAll() {
  for (Finger& f : fingers_) {
    if (f.down) end(f);
  }
}

}  // namespace engine
