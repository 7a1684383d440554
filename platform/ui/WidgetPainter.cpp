/*
 * Draws the widget trees each frame and records what the pointer can hit. onGui clears the hit
 * list and paints each topmost widget against the full screen; paint then recurses, placing
 * children in their parent's rectangle. Paint order is also hit order, so buttonAt searches the
 * list from its end and answers for the last painted frame.
 */
#include "platform/ui/WidgetPainter.h"

#include <cctype>
#include <string_view>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/os/Screen.h"
#include "platform/ui/Backdrop.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Gui.h"
#include "platform/ui/Text.h"

namespace engine {

namespace {
constexpr GuiColour kButton{0.16f, 0.3f, 0.2f, 0.92f};
constexpr GuiColour kButtonHover{0.24f, 0.45f, 0.3f, 0.95f};
constexpr GuiColour kButtonOff{0.3f, 0.3f, 0.3f, 0.8f};
constexpr GuiColour kButtonEdge{0.85f, 0.78f, 0.45f, 1.0f};
constexpr float kLargeTextHeight = 48.0f;  // pixels: rectangles at least this tall get the big font

// Looks at direct children only and does not ask whether they are active, so a hidden label still
// suppresses the automatic caption.
bool hasOwnText(const GameObject& object) {
  for (const Transform* child : object.transform().children()) {
    const GameObject& c = child->gameObject();
    if (c.getComponent<Text>() && c.getComponent<RectPlacement>()) return true;
  }
  return false;
}
}  // namespace

WidgetPainter::WidgetPainter() { hits_.reserve(256); }

// Turns an object name into an upper-case caption, with spaces at underscores, before a capital
// that follows a lower-case letter, and where digits start or end: shopItem2_left becomes SHOP
// ITEM 2 LEFT. Long names are cut to fit the buffer.
std::size_t WidgetPainter::captionFromName(const char* name, std::array<char, 64>& out) {
  std::size_t n = 0;
  char previous = 0;
  // One pass can write a space and a character, so two free places plus the terminator's are
  // required before each.
  for (const char* p = name; *p && n + 2 < out.size(); ++p) {
    char c = *p;
    if (c == '_') c = ' ';
    bool upper = std::isupper(static_cast<unsigned char>(c)) != 0;
    bool digit = std::isdigit(static_cast<unsigned char>(c)) != 0;
    bool previousDigit = std::isdigit(static_cast<unsigned char>(previous)) != 0;
    bool previousLower = std::islower(static_cast<unsigned char>(previous)) != 0;
    // An underscore after a digit is already a space by now; the last test keeps it from being
    // doubled.
    if (n > 0 && out[n - 1] != ' ' && ((upper && previousLower) || (digit && !previousDigit) || (!digit && previousDigit && c != ' '))) {
      out[n++] = ' ';
    }
    out[n++] = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    previous = c;
  }
  out[n] = 0;
  return n;
}

Button* WidgetPainter::buttonAt(Vec2 pixel) const {
  for (auto it = hits_.rbegin(); it != hits_.rend(); ++it) {
    // Right and bottom edges are excluded, so two buttons that touch never both claim a pixel.
    if (pixel.x < it->min.x || pixel.y < it->min.y || pixel.x >= it->min.x + it->size.x || pixel.y >= it->min.y + it->size.y) continue;
    return it->button.get();  // none when the topmost thing there is a backdrop
  }
  return nullptr;
}

void WidgetPainter::onGui() {
  hits_.clear();
  coveringPanels_ = 0;
  Gui& gui = world().service<Gui>();
  const float w = static_cast<float>(Screen::instance().width()), h = static_cast<float>(Screen::instance().height());
  const UiRect screen{{0.0f, 0.0f}, {w, h}};
  world().forEachObject([&](const GameObject& object) {
    if (!object.activeInHierarchy() || !object.getComponent<RectPlacement>()) return;
    // Nested widgets are reached through their parent's paint; starting from them here would draw
    // them twice.
    if (const GameObject* parent = object.parent(); parent && parent->getComponent<RectPlacement>()) return;
    paint(object, screen, gui, h);
  });
}

void WidgetPainter::paint(const GameObject& object, const UiRect& parentRect, Gui& gui, float screenHeight) {
  if (!object.activeInHierarchy()) return;
  const auto* placement = object.getComponent<RectPlacement>();
  if (!placement) return;  // not a widget, and neither is anything under it
  const UiRect rect = placement->rectIn(parentRect);
  // Placement has y up, while drawing and the pointer have y down: on a 1080 high screen, a
  // rectangle at y 100 and 50 high has its top at 930.
  const Vec2 topLeft{rect.min.x, screenHeight - rect.min.y - rect.size.y};
  const float alpha = CanvasGroup::effectiveAlpha(object);
  const auto* button = object.getComponent<Button>();
  const auto* text = object.getComponent<Text>();

  if (const auto* backdrop = object.getComponent<Backdrop>(); backdrop && backdrop->isActiveAndEnabled()) {
    GuiColour fill = backdrop->colour;
    fill.a *= alpha;
    gui.fillRect(topLeft, rect.size, fill);
    // An entry with no button makes the backdrop swallow presses meant for anything painted
    // earlier beneath it.
    if (CanvasGroup::blocksPointer(object)) hits_.push_back({Handle<Button>{}, topLeft, rect.size});
    // Counts backdrops covering at least half the screen: 1920x540 on 1920x1080 just qualifies.
    if (rect.size.x * rect.size.y * 2.0f >= static_cast<float>(Screen::instance().width()) * screenHeight) ++coveringPanels_;
  }
  if (button && button->isActiveAndEnabled()) {
    bool pressable = button->canPress();
    bool hover = pressable && pointer_.x >= topLeft.x && pointer_.y >= topLeft.y && pointer_.x < topLeft.x + rect.size.x &&
                 pointer_.y < topLeft.y + rect.size.y;
    GuiColour fill = !pressable ? kButtonOff : hover ? kButtonHover : kButton;
    GuiColour edge = kButtonEdge;
    fill.a *= alpha;
    edge.a *= alpha * (pressable ? 1.0f : 0.4f);
    gui.fillRect(topLeft, rect.size, edge);
    // The edge colour fills the whole rectangle first; this inset leaves a 2-pixel border of it.
    gui.fillRect(topLeft + Vec2{2.0f, 2.0f}, rect.size - Vec2{4.0f, 4.0f}, fill);
    if (!text && !hasOwnText(object)) {
      std::size_t n = captionFromName(object.name().c_str(), caption_);
      std::string_view caption(caption_.data(), n);
      float size = rect.size.y >= kLargeTextHeight ? Gui::kLargeFontSize : Gui::kDefaultFontSize;
      Vec2 extent = gui.textSize(caption, size);
      gui.text(topLeft + (rect.size - extent) * 0.5f, caption, GuiColour{1.0f, 1.0f, 1.0f, alpha * (pressable ? 1.0f : 0.5f)}, size);
    }
    // Added after the object's own backdrop entry, so the button wins over it. The tree is walked
    // as const, but the caller of buttonAt needs a button it can change.
    if (pressable && CanvasGroup::allowsInteraction(object) && CanvasGroup::blocksPointer(object)) hits_.push_back({const_cast<Button*>(button), topLeft, rect.size});
  }
  if (text && text->isActiveAndEnabled() && !text->text.empty()) {
    float size = rect.size.y >= kLargeTextHeight ? Gui::kLargeFontSize : Gui::kDefaultFontSize;
    Vec2 extent = gui.textSize(text->text, size);
    GuiColour colour{text->colour.r, text->colour.g, text->colour.b, text->visibleAlpha()};
    gui.text(topLeft + (rect.size - extent) * 0.5f, text->text, colour, size);
  }
  // Children come last, so they cover their parent and come before it in the hit search.
  for (const Transform* child : object.transform().children()) paint(child->gameObject(), rect, gui, screenHeight);
}

}  // namespace engine
