#pragma once

#include <array>
#include <cstddef>

#include "core/Component.h"
#include "math/Math.h"

namespace engine {

// A small picture made of filled rectangles and discs (an icon), drawn in the largest square
// centred in the widget's rectangle. Shapes are placed in that square's units, 0 to 1 from its
// top-left corner, y down, and drawn in the order added. The room is fixed, so a picture costs no
// allocation to keep or to draw.
class ShapePicture : public Component {
 public:
  static constexpr std::size_t kMaxShapes = 24;

  struct Shape {
    enum class Kind { Rect, Disc };
    Kind kind = Kind::Rect;
    Vec2 min{0.0f, 0.0f};   // the top-left corner (a disc's bounding square)
    Vec2 size{0.0f, 0.0f};  // a disc's diameter is size.x
    Vec4 colour{1.0f, 1.0f, 1.0f, 1.0f};
  };

  // The shape is dropped, with false, when the picture is full.
  bool addRect(Vec2 min, Vec2 size, Vec4 colour) { return add({Shape::Kind::Rect, min, size, colour}); }
  bool addDisc(Vec2 centre, float radius, Vec4 colour) {
    return add(
        {Shape::Kind::Disc, centre - Vec2{radius, radius}, Vec2{2.0f * radius, 2.0f * radius}, colour});
  }
  std::size_t count() const { return count_; }
  const Shape& shape(std::size_t i) const { return shapes_[i]; }

 private:
  bool add(const Shape& shape) {
    if (count_ == kMaxShapes) return false;
    shapes_[count_++] = shape;
    return true;
  }
  std::array<Shape, kMaxShapes> shapes_{};
  std::size_t count_ = 0;
};

}  // namespace engine
