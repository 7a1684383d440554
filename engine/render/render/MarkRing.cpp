/*
 * Keeps surface marks in a fixed set of slots written round and round, so the next slot due is the
 * one written longest ago. Adding a mark stores its matrix, colour and birth time; nothing updates
 * or removes it later. Counting, querying and drawing each work out opacity from the clock through
 * one shared function, so a mark ends simply by ageing to zero.
 */
#include "render/MarkRing.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

#include "core/Assert.h"
#include "core/Log.h"
#include "core/World.h"
#include "render/SceneView.h"

namespace engine {

MarkRing::MarkRing(std::size_t capacity) {
  ENGINE_ASSERT(capacity > 0, "a mark ring needs room for at least one mark");
  marks_.resize(capacity);
}

void MarkRing::add(Vec3 point, Vec3 normal, float size, Vec4 colour) {
  Vec3 up = math::sqrMagnitude(normal) > 1e-12f ? math::normalized(normal) : math::kUp;
  // The unit disc lies across +Y: turn +Y onto the surface's normal, then spin it about it.
  Quat onto = glm::rotation(math::kUp, up);
  Quat spin = glm::angleAxis(glm::radians(random_.range(0.0f, 360.0f)), math::kUp);
  Mark& m = marks_[next_];
  next_ = (next_ + 1) % marks_.size();
  // Tested before the slot is overwritten, as only its old contents tell whether a visible mark is
  // about to be lost.
  if (opacityAt(m, world().time().now) > 0.0f && world().noteLimitReached(Capacity::Marks)) {
    logWarning("mark ring '%s' is full (%zu); new marks replace its oldest", gameObject().name().c_str(),
               marks_.size());
  }
  // Read from the right: scale in the disc's plane, spin, tilt, then move, so the lift stays in
  // metres whatever the size.
  m.placement = glm::translate(Mat4(1.0f), point + up * lift) * glm::mat4_cast(onto * spin) *
                glm::scale(Mat4(1.0f), Vec3{size, 1.0f, size});
  m.colour = colour;
  m.born = world().time().now;
  m.used = true;
}

float MarkRing::opacityAt(const Mark& mark, float now) const {
  if (!mark.used) return 0.0f;
  const float age = now - mark.born, life = std::max(lifeSeconds, 1e-3f);
  if (age < 0.0f || age >= life) return 0.0f;
  // Capping the fade at the lifetime keeps a new mark at full opacity. With 30 and 8 seconds, age
  // 26 gives (30 - 26) / 8 = 0.5.
  const float fade = std::clamp(fadeSeconds, 0.0f, life);
  return fade > 0.0f ? math::clamp01((life - age) / fade) : 1.0f;
}

float MarkRing::opacity(std::size_t slot) const {
  return slot < marks_.size() ? opacityAt(marks_[slot], world().time().now) : 0.0f;
}

std::size_t MarkRing::liveCount() const {
  const float now = world().time().now;
  return static_cast<std::size_t>(
      std::count_if(marks_.begin(), marks_.end(), [&](const Mark& m) { return opacityAt(m, now) > 0.0f; }));
}

void MarkRing::addTo(SceneView& view, float now) const {
  for (const Mark& m : marks_) {
    const float alpha = opacityAt(m, now);
    if (alpha > 0.0f) view.pushDecal(m.placement, Vec4(Vec3(m.colour), m.colour.a * alpha));
  }
}

}  // namespace engine
