/*
 * Draws the widget tree on each GUI pass and remembers where the pointer can land. onGui computes
 * the screen's frame and starts paint() at each topmost widget; paint() draws one object's
 * components, then recurses into its children with its own rectangle as their parent. Along the
 * way hits_ collects buttons and blocking backdrops in drawing order, which buttonAt() and
 * pressAt() search afterwards, so they answer for the newest pass. unitRectOf() finds the same
 * rectangles without painting, by climbing the parents.
 */
#include "ui/WidgetPainter.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "core/GameObject.h"
#include "core/World.h"
#include "os/Screen.h"
#include "ui/Backdrop.h"
#include "ui/Button.h"
#include "ui/CanvasGroup.h"
#include "ui/FillBar.h"
#include "ui/Gui.h"
#include "ui/Picture.h"
#include "ui/ShapePicture.h"
#include "ui/Text.h"

namespace engine {

namespace {
constexpr GuiColour kButton{0.16f, 0.3f, 0.2f, 0.92f};
constexpr GuiColour kButtonHover{0.24f, 0.45f, 0.3f, 0.95f};
constexpr GuiColour kButtonOff{0.3f, 0.3f, 0.3f, 0.92f};  // as solid as the others: the scene stays behind
constexpr GuiColour kButtonEdge{0.85f, 0.78f, 0.45f, 1.0f};
constexpr float kTextUnits = 39.0f;     // the interface's text size, in units (the large font at 1280 x 720)
constexpr float kTextOfHeight = 0.6f;   // a text's size at most, of its rectangle's height
constexpr float kSmallestText = 8.0f;   // pixels: a text shrinks to fit its rectangle down to this
constexpr float kCaptionMargin = 9.0f;  // units kept free between a caption and its button's edge
constexpr float kMarkWidth = 0.95f;     // of the caption's size: a mark and the gap after it

// Tells whether a child text widget serves as the button's caption, in which case the object's
// name is not drawn. Only the presence of the two components counts, so a hidden child text
// suppresses the name too.
bool hasOwnText(const GameObject& object) {
  for (const Transform* child : object.transform().children()) {
    const GameObject& c = child->gameObject();
    if (c.getComponent<Text>() && c.getComponent<RectPlacement>()) return true;
  }
  return false;
}
}  // namespace

// Room for 256 entries up front, so passes with fewer hits do not allocate here.
WidgetPainter::WidgetPainter() { hits_.reserve(256); }

// Makes a readable caption of an object's name: "PlayLevel2" becomes "PLAY LEVEL 2", with a space
// where a capital follows a small letter and where digits begin or end.
std::size_t WidgetPainter::captionFromName(const char* name, std::array<char, 64>& out) {
  std::size_t n = 0;
  char previous = 0;
  // One turn can write a space and a letter, and the closing zero needs a place as well. The last
  // turn starts with n at 61 at most and leaves it at 63 at most, the array's last index. Longer
  // names are cut off.
  for (const char* p = name; *p && n + 2 < out.size(); ++p) {
    char c = *p;
    if (c == '_') c = ' ';
    // The character functions are undefined for negative values, which a plain char may hold,
    // hence the casts to unsigned char.
    bool upper = std::isupper(static_cast<unsigned char>(c)) != 0;
    bool digit = std::isdigit(static_cast<unsigned char>(c)) != 0;
    bool previousDigit = std::isdigit(static_cast<unsigned char>(previous)) != 0;
    bool previousLower = std::islower(static_cast<unsigned char>(previous)) != 0;
    // The test for a space already written keeps "Level_2" from getting a second one before the
    // digit.
    if (n > 0 && out[n - 1] != ' ' &&
        ((upper && previousLower) || (digit && !previousDigit) || (!digit && previousDigit && c != ' '))) {
      out[n++] = ' ';
    }
    out[n++] = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // Keeps the letter as it was before toupper; out holds capitals alone, so the small-to-capital
    // step could not be seen there.
    previous = c;
  }
  out[n] = 0;
  return n;
}

Button* WidgetPainter::buttonAt(Vec2 pixel) const {
  // Backwards, because what was painted last lies on top. The right and bottom edges are outside,
  // so two buttons that share an edge do not both claim the pixel on it.
  for (auto it = hits_.rbegin(); it != hits_.rend(); ++it) {
    if (pixel.x < it->min.x || pixel.y < it->min.y || pixel.x >= it->min.x + it->size.x ||
        pixel.y >= it->min.y + it->size.y)
      continue;
    return it->button.get();  // none when the topmost thing there is a backdrop
  }
  return nullptr;
}

UiFrame WidgetPainter::screenFrame(const Screen& screen) {
  const Screen::Insets in = screen.safeArea();
  return UiFrame::of({static_cast<float>(screen.width()), static_cast<float>(screen.height())},
                     Vec4{static_cast<float>(in.left), static_cast<float>(in.top),
                          static_cast<float>(in.right), static_cast<float>(in.bottom)});
}

// Gives the widget's rectangle in units whether or not it is active. False for an object without a
// placement or with more than kDeepest nested ones; rect is then left as it was.
bool WidgetPainter::unitRectOf(const GameObject& object, const UiFrame& frame, UiRect& rect) {
  // The chain from the root down, bounded as a hierarchy of widgets is in practice.
  constexpr int kDeepest = 32;
  const RectPlacement* chain[kDeepest];
  int depth = 0;
  for (const GameObject* o = &object; o; o = o->parent()) {
    const auto* placement = o->getComponent<RectPlacement>();
    if (!placement) {
      if (o == &object) return false;
      break;  // the root's parent is the screen
    }
    if (depth == kDeepest) return false;
    chain[depth++] = placement;
  }
  rect = frame.safe;
  // The chain was filled from the object upwards, so its last entry is the topmost widget. Going
  // down from there, each result is the parent rectangle of the next.
  for (int i = depth - 1; i >= 0; --i) rect = chain[i]->rectIn(rect, frame.scale);
  return true;
}

bool WidgetPainter::screenRectOf(const GameObject& object, const UiFrame& frame, Vec2& topLeft, Vec2& size) {
  UiRect rect;
  if (!unitRectOf(object, frame, rect)) return false;
  topLeft = frame.topLeftPixel(rect);
  size = frame.pixelSize(rect);
  return true;
}

// True means that a button was there and took the press, whatever press() then did. The pixel has
// the GUI's top-left origin, like the stored rectangles.
bool WidgetPainter::pressAt(Vec2 pixel) const {
  Button* button = buttonAt(pixel);
  if (button) button->press();
  return button != nullptr;
}

void WidgetPainter::onGui() {
  // Hits and the panel count describe a single pass, so both start afresh; frame_ must be set
  // before the walk, as paint() reads it.
  hits_.clear();
  coveringPanels_ = 0;
  Gui& gui = world().service<Gui>();
  frame_ = screenFrame(screen(world()));
  world().forEachObject([&](const GameObject& object) {
    if (!object.activeInHierarchy() || !object.getComponent<RectPlacement>()) return;
    // A widget whose parent is a widget is reached by paint()'s recursion; starting from it here
    // as well would draw it twice and against the wrong rectangle.
    if (const GameObject* parent = object.parent(); parent && parent->getComponent<RectPlacement>()) return;
    paint(object, frame_.safe, gui, false);
  });
}

// Components are drawn in a fixed order, each over the one before: backdrop, picture, bar, shapes,
// button, text, then the children. underCaption is true below a button that draws its own caption.
void WidgetPainter::paint(const GameObject& object, const UiRect& parentRect, Gui& gui, bool underCaption) {
  if (!object.activeInHierarchy()) return;
  const auto* placement = object.getComponent<RectPlacement>();
  if (!placement) return;  // not a widget, and neither is anything under it
  const UiRect rect = placement->rectIn(parentRect, frame_.scale);
  const Vec2 topLeft = frame_.topLeftPixel(rect);
  const Vec2 pixels = frame_.pixelSize(rect);
  const float alpha = CanvasGroup::effectiveAlpha(object);
  const auto* button = object.getComponent<Button>();
  const auto* text = object.getComponent<Text>();

  if (const auto* backdrop = object.getComponent<Backdrop>(); backdrop && backdrop->isActiveAndEnabled()) {
    GuiColour fill = backdrop->colour;
    fill.a *= alpha;
    // A backdrop reaching an edge of the safe area goes on under the notch to the screen's edge.
    const UiRect& safe = frame_.safe;
    constexpr float kTouch = 0.5f;  // units
    // Only the drawn and blocking area grows; children are still laid out in rect, inside the safe
    // area.
    UiRect bled = rect;
    if (rect.min.x <= safe.min.x + kTouch) bled.min.x = 0.0f;
    if (rect.min.y <= safe.min.y + kTouch) bled.min.y = 0.0f;
    // The size is taken again from the old far corner, so moving min outwards stretches the panel
    // instead of shifting it. The next two lines need the moved min, so they come after.
    bled.size = rect.max() - bled.min;
    if (rect.max().x >= safe.max().x - kTouch) bled.size.x = frame_.screen.x - bled.min.x;
    if (rect.max().y >= safe.max().y - kTouch) bled.size.y = frame_.screen.y - bled.min.y;
    const Vec2 bledTopLeft = frame_.topLeftPixel(bled), bledPixels = frame_.pixelSize(bled);
    gui.fillRect(bledTopLeft, bledPixels, fill);
    // The empty handle makes the panel stop the pointer: buttonAt() ends its search there, and
    // buttons painted earlier underneath cannot be reached through it.
    if (CanvasGroup::blocksPointer(object)) hits_.push_back({Handle<Button>{}, bledTopLeft, bledPixels});
    // Counts a panel that takes at least half of the screen's area.
    if (bled.size.x * bled.size.y * 2.0f >= frame_.screen.x * frame_.screen.y) ++coveringPanels_;
  }
  if (const auto* picture = object.getComponent<Picture>(); picture && picture->isActiveAndEnabled()) {
    if (const GuiImage* image = gui.findImage(picture->image); image && !image->empty()) {
      // The smaller ratio keeps the whole image inside. A 200 x 100 image in 300 x 300 pixels has
      // ratios 1.5 and 3, is shown at 300 x 150 and starts 75 pixels down. The check for an empty
      // image above keeps the divisors from being zero.
      const float fit =
          std::min(pixels.x / static_cast<float>(image->width), pixels.y / static_cast<float>(image->height));
      const Vec2 shown{static_cast<float>(image->width) * fit, static_cast<float>(image->height) * fit};
      GuiColour tint = picture->tint;
      tint.a *= alpha;
      gui.drawImage(topLeft + (pixels - shown) * 0.5f, shown, picture->image, tint);
    }
  }
  if (const auto* bar = object.getComponent<FillBar>(); bar && bar->isActiveAndEnabled())
    paintBar(*bar, topLeft, pixels, alpha, gui);
  if (const auto* picture = object.getComponent<ShapePicture>(); picture && picture->isActiveAndEnabled())
    paintPicture(*picture, topLeft, pixels, alpha, gui);
  // Kept outside the button's block because the children need it too: their texts are left out
  // when the button draws its own caption.
  const bool captioned = button && button->isActiveAndEnabled() && !button->caption.empty();
  if (button && button->isActiveAndEnabled()) {
    bool pressable = button->canPress();
    bool hover = pressable && pointer_.x >= topLeft.x && pointer_.y >= topLeft.y &&
                 pointer_.x < topLeft.x + pixels.x && pointer_.y < topLeft.y + pixels.y;
    // A greyed button looks switched off but can still be pressed: the hit test below asks for
    // pressable, not lit.
    bool lit = pressable && !button->greyed;
    GuiColour fill = !lit ? kButtonOff : hover ? kButtonHover : kButton;
    GuiColour edge = kButtonEdge;
    fill.a *= alpha;
    edge.a *= alpha * (lit ? 1.0f : 0.4f);
    // The edge is a full rectangle beneath; the fill, set in by 2 pixels on each side, leaves a
    // frame of it showing.
    gui.fillRect(topLeft, pixels, edge);
    gui.fillRect(topLeft + Vec2{2.0f, 2.0f}, pixels - Vec2{4.0f, 4.0f}, fill);
    GuiColour ink{1.0f, 1.0f, 1.0f, alpha * (lit ? 1.0f : 0.5f)};
    if (captioned) {
      drawCaption(button->caption, button->mark, topLeft, pixels, frame_.scale, ink, gui);
    } else if (!text && !hasOwnText(object)) {
      // caption_ is one buffer shared by the buttons of a pass, so its text has to be drawn before
      // the next name is put in it.
      std::size_t n = captionFromName(object.name().c_str(), caption_);
      drawCaption(std::string_view(caption_.data(), n), Button::Mark::None, topLeft, pixels, frame_.scale,
                  ink, gui);
    }
    // A button that fails one of these tests leaves no entry, so a press there goes to whatever
    // was painted below it. The cast is needed because painting sees objects as const while a
    // press changes the button.
    if (pressable && CanvasGroup::allowsInteraction(object) && CanvasGroup::blocksPointer(object))
      hits_.push_back({const_cast<Button*>(button), topLeft, pixels});
  }
  if (text && text->isActiveAndEnabled() && !text->text.empty() && !underCaption) {
    const float units = text->size > 0.0f ? text->size : kTextUnits;
    // At 0.667 pixels per unit the default size is 26 pixels; in a box 30 pixels tall the height
    // limit of 18 wins.
    float size = std::max(kSmallestText, std::min(pixels.y * kTextOfHeight, units * frame_.scale));
    Vec2 extent = gui.textSize(text->text, size);
    if (extent.x > pixels.x && extent.x > 0.0f) {
      // Width shrinks about in step with size: 200 pixels of text at size 18 in a box 150 wide
      // gives 13.5. The floor comes last, so a very long text may overrun its box.
      size = std::max(kSmallestText, size * pixels.x / extent.x);
      extent = gui.textSize(text->text, size);
    }
    // visibleAlpha() already contains the canvas groups' fade, so alpha must not be multiplied in
    // again.
    GuiColour colour{text->colour.r, text->colour.g, text->colour.b, text->visibleAlpha()};
    Vec2 at = topLeft + (pixels - extent) * 0.5f;
    if (text->align == Text::Align::Left) at.x = topLeft.x;
    if (text->align == Text::Align::Right) at.x = topLeft.x + pixels.x - extent.x;
    if (text->shadow) {
      const float drop = std::max(1.0f, size * 0.06f);
      // Drawn before the text itself so that it stays behind, and fading along with it.
      gui.text(at + Vec2{drop, drop}, text->text, GuiColour{0.0f, 0.0f, 0.0f, colour.a * 0.7f}, size);
    }
    gui.text(at, text->text, colour, size);
  }
  // Once set, underCaption stays set for the whole subtree.
  for (const Transform* child : object.transform().children())
    paint(child->gameObject(), rect, gui, underCaption || captioned);
}

void WidgetPainter::paintBar(const FillBar& bar, Vec2 topLeft, Vec2 pixels, float alpha, Gui& gui) const {
  auto faded = [alpha](Vec4 c) { return Vec4{c.r, c.g, c.b, c.a * alpha}; };
  // A thin rim is kept at one pixel or more so it does not vanish on small screens: 3 units at
  // scale 0.5 give 1.5 pixels, 1 unit gives 1. Zero or less means no rim.
  const float rim = bar.rimUnits > 0.0f ? std::max(1.0f, bar.rimUnits * frame_.scale) : 0.0f;
  if (rim > 0.0f) gui.fillRect(topLeft, pixels, faded(bar.rim));
  // In a bar smaller than its two rims the inner size would turn negative; it is held at zero.
  const Vec2 inMin = topLeft + Vec2{rim, rim},
             inSize = glm::max(pixels - Vec2{2.0f * rim, 2.0f * rim}, Vec2{0.0f});
  gui.fillRect(inMin, inSize, faded(bar.track));
  const float fill = std::clamp(bar.fill, 0.0f, 1.0f);
  // The fill grows from the left over the track: 0.25 of a 200-pixel inside covers 50 pixels.
  if (fill > 0.0f) gui.fillRect(inMin, {inSize.x * fill, inSize.y}, faded(bar.colour));
}

void WidgetPainter::paintPicture(const ShapePicture& picture, Vec2 topLeft, Vec2 pixels, float alpha,
                                 Gui& gui) {
  // In a box of 120 x 80 the square is 80 wide and starts 20 pixels from the left. A shape 0.5
  // wide then takes 40 pixels.
  const float side = std::min(pixels.x, pixels.y);
  const Vec2 origin = topLeft + (pixels - Vec2{side, side}) * 0.5f;
  for (std::size_t i = 0; i < picture.count(); ++i) {
    const ShapePicture::Shape& shape = picture.shape(i);
    const Vec4 colour{shape.colour.r, shape.colour.g, shape.colour.b, shape.colour.a * alpha};
    const Vec2 min = origin + shape.min * side, size = shape.size * side;
    if (shape.kind == ShapePicture::Shape::Kind::Disc) {
      // The stored corner is that of the disc's bounding square, while fillCircle wants the
      // centre, half a size further in.
      gui.fillCircle(min + size * 0.5f, size.x * 0.5f, colour);
    } else {
      gui.fillRect(min, size, colour);
    }
  }
}

float WidgetPainter::captionSize(std::string_view caption, Button::Mark mark, Vec2 box, float scale,
                                 const Gui& gui) {
  const float margin = std::max(2.0f, kCaptionMargin * scale);
  const Vec2 room = box - Vec2{2.0f * margin, 2.0f * margin};
  // A box smaller than its margins leaves nothing to fit into, so the smallest size is returned
  // before the ratios below are taken.
  if (room.x <= 0.0f || room.y <= 0.0f) return kSmallestText;
  // As tall as the box allows, up to the interface's text size, then narrower until it fits.
  float size = std::min(kTextUnits * scale, room.y * 0.7f);
  size = std::max(size, kSmallestText);
  // Twice, because the font is scaled from the nearest loaded one and widths need not follow the
  // size exactly. With 182 pixels of room, a width of 260 at size 29.4 gives a shrink of 0.7 and
  // size 20.6, which the second turn measures again.
  for (int i = 0; i < 2; ++i) {
    const Vec2 extent = gui.textSize(caption, size);
    const float width = extent.x + (mark == Button::Mark::None ? 0.0f : size * kMarkWidth);
    const float shrink =
        std::min(width > room.x ? room.x / width : 1.0f, extent.y > room.y ? room.y / extent.y : 1.0f);
    if (shrink >= 1.0f) break;
    // At the floor the caption may still be wider than its room; it is drawn so rather than made
    // unreadable.
    size = std::max(kSmallestText, size * shrink);
  }
  return size;
}

void WidgetPainter::drawCaption(std::string_view caption, Button::Mark mark, Vec2 topLeft, Vec2 box,
                                float scale, GuiColour ink, Gui& gui) {
  const float size = captionSize(caption, mark, box, scale, gui);
  const Vec2 extent = gui.textSize(caption, size);
  const float markWidth = mark == Button::Mark::None ? 0.0f : size * kMarkWidth;
  // Mark and text are centred together as one block, so the text starts markWidth to the right of
  // at.x.
  Vec2 at = topLeft + (box - Vec2{extent.x + markWidth, extent.y}) * 0.5f;
  if (mark != Button::Mark::None) drawMark(mark, at + Vec2{0.0f, extent.y * 0.5f}, size, ink, gui);
  // Line by line, each centred under the one before.
  const float lineHeight = gui.textSize("", size).y;
  float y = at.y;
  // "A\nBC" yields the ranges 0 to 1 and 2 to 4, then start is 5, past the length of 4, and the
  // loop ends. Using <= gives a caption that ends in a line break its empty last line.
  for (std::size_t start = 0; start <= caption.size();) {
    std::size_t end = caption.find('\n', start);
    if (end == std::string_view::npos) end = caption.size();
    const std::string_view line = caption.substr(start, end - start);
    const float width = gui.textSize(line, size).x;
    // extent.x is the widest line's width: with 100 there, a line of 60 starts 20 pixels further
    // right.
    gui.text({at.x + markWidth + (extent.x - width) * 0.5f, y}, line, ink, size);
    y += lineHeight;
    start = end + 1;
  }
}

// Pictures made of rectangles: the GUI's font has no such glyphs. `left` is the middle of the
// mark's left edge; it takes about 0.8 of `size` across.
void WidgetPainter::drawMark(Button::Mark mark, Vec2 left, float size, GuiColour ink, Gui& gui) {
  // The strokes' measure, at least one pixel so that they stay visible in small captions.
  const float unit = std::max(1.0f, size * 0.08f);
  if (mark == Button::Mark::Lock) {
    const Vec2 body{size * 0.55f, size * 0.4f};
    const Vec2 bodyMin{left.x, left.y - body.y * 0.25f};
    gui.fillRect(bodyMin, body, ink);
    // y points down, so the shackle's top is found by subtracting from the body's.
    const float shackleTop = bodyMin.y - size * 0.35f;
    gui.fillRect({bodyMin.x + unit, shackleTop}, {unit * 1.5f, size * 0.35f}, ink);
    // Mirrors the left post. At size 25 the unit is 2 and the body 13.75 wide, so the posts span 2
    // to 5 and 8.75 to 11.75, and the bar below joins them from 2 to 11.75.
    gui.fillRect({bodyMin.x + body.x - unit * 2.5f, shackleTop}, {unit * 1.5f, size * 0.35f}, ink);
    gui.fillRect({bodyMin.x + unit, shackleTop}, {body.x - unit * 2.0f, unit * 1.5f}, ink);
  } else if (mark == Button::Mark::Coin) {
    // A gold coin with a rim, in the caption's colour's opacity.
    const float radius = size * 0.36f;
    // Moved right by the radius so the disc begins at the mark's left edge. From ink only the
    // opacity is used.
    const Vec2 centre{left.x + radius, left.y};
    gui.fillCircle(centre, radius, GuiColour{0.98f, 0.78f, 0.2f, ink.w}, std::max(1.0f, radius * 0.18f),
                   GuiColour{0.7f, 0.48f, 0.08f, ink.w});
  } else if (mark == Button::Mark::Video) {
    // A screen with a play triangle, the triangle in steps.
    const Vec2 screen{size * 0.65f, size * 0.5f};
    const Vec2 screenMin{left.x, left.y - screen.y * 0.5f};
    gui.fillRect(screenMin, screen, ink);
    const GuiColour cut{0.1f, 0.18f, 0.12f, ink.w};
    const int steps = 5;
    const float height = screen.y * 0.6f, width = screen.x * 0.4f;
    for (int i = 0; i < steps; ++i) {
      // Columns from left to right take 1, 0.8, 0.6, 0.4 and 0.2 of the height, each centred on
      // left.y, which makes a triangle pointing right.
      float f = 1.0f - static_cast<float>(i) / steps;
      float h = height * f;
      // The extra half pixel of width overlaps neighbouring columns, so no gap shows between them.
      gui.fillRect(
          {screenMin.x + screen.x * 0.32f + width * static_cast<float>(i) / steps, left.y - h * 0.5f},
          {width / steps + 0.5f, h}, cut);
    }
  }
}

}  // namespace engine
