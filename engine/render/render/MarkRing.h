#pragma once

#include <cstddef>
#include <vector>

#include "core/Component.h"
#include "core/Random.h"
#include "math/Math.h"

namespace engine {

class SceneView;

// Marks left on surfaces (where a shot struck a wall or the ground): flat round patches lying on
// the surface, each turned its own way, that fade out over the last part of their life. At most
// `capacity` (fixed at construction) exist at once; a new mark takes the oldest one's place. The
// scene view lists the live ones (decals) for the renderer, which draws them all in one call.
class MarkRing : public Component {
 public:
  float lifeSeconds = 30.0f;  // game seconds a mark lasts [Limit: > 0]
  float fadeSeconds = 8.0f;   // ... of which the last ones fade it out [Limit: >= 0]
  float lift = 0.01f;         // metres off the surface, against flicker

  explicit MarkRing(std::size_t capacity = 64);

  // A mark of `size` metres across at point, on a surface facing `normal`.
  void add(Vec3 point, Vec3 normal, float size, Vec4 colour);
  std::size_t capacity() const { return marks_.size(); }
  // Marks not yet faded out.
  std::size_t liveCount() const;
  // 1 while fresh, falling to 0 over the fade; 0 for a slot never used or long gone.
  float opacity(std::size_t slot) const;
  // Pushes the live marks into the view's decals, their opacity in the colour's alpha.
  void addTo(SceneView& view, float now) const;

 private:
  struct Mark {
    Mat4 placement{1.0f};
    Vec4 colour{1.0f};
    float born = 0.0f;
    bool used = false;
  };
  float opacityAt(const Mark& mark, float now) const;
  std::vector<Mark> marks_;
  std::size_t next_ = 0;
  Random random_{0x3a7cu};
};

}  // namespace engine
