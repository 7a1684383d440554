#pragma once

#include <cstddef>
#include <vector>

#include "core/Component.h"
#include "core/Random.h"
#include "math/Math.h"

namespace engine {

class SceneView;

// Short bursts of particles thrown from a point: small boxes that fly out about a direction, fall
// under gravity, tumble and shrink away. At most `capacity` (fixed at construction) live at once;
// a burst takes the oldest slots when the field is full (the world's limit probe counts a burst that
// takes live ones; the first warns). Each particle's place follows from its
// launch on the game clock, so nothing steps them and a frame only reads them. The scene view
// draws the live ones with its boxes. Its own seeded random numbers keep the game's untouched.
class ParticleField : public Component {
 public:
  struct Burst {
    Vec3 point{0.0f, 0.0f, 0.0f};
    Vec3 direction{0.0f, 1.0f, 0.0f};  // the spray's axis (unit)
    float coneDegrees = 60.0f;         // half-angle of the spray about it
    int count = 12;
    float speed = 3.0f;                   // metres per second, varied by a third either way
    float size = 0.05f;                   // metres, the edge of a fresh particle
    Vec3 stretch{1.0f, 1.0f, 1.0f};       // the box's proportions (long thin splinters)
    Vec4 colour{1.0f, 1.0f, 1.0f, 1.0f};  // varied in brightness by `shade` either way
    float shade = 0.15f;
    float lifeSeconds = 0.6f;   // varied by a third either way [Limit: > 0]
    float gravityScale = 1.0f;  // dust hangs (below 1), drops fall
    float floorY = -1.0e9f;     // metres: particles come to rest on this height
  };

  static constexpr float kGravity = 9.81f;  // metres per second squared

  explicit ParticleField(std::size_t capacity = 256);

  void burst(const Burst& burst);
  std::size_t capacity() const { return particles_.size(); }
  std::size_t liveCount() const;
  // Pushes the live particles as boxes into the view.
  void addTo(SceneView& view, float now) const;

 private:
  struct Particle {
    Vec3 origin{0.0f}, velocity{0.0f}, size{0.0f}, spinAxis{1.0f, 0.0f, 0.0f};
    Vec4 colour{1.0f};
    float spinRate = 0.0f;  // degrees per second
    float born = 0.0f, life = -1.0f;
    float gravity = 0.0f, floorY = 0.0f;
  };
  std::vector<Particle> particles_;
  std::size_t next_ = 0;
  Random random_{0x5eedu};
};

}  // namespace engine
