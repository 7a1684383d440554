/*
 * Keeps a fixed ring of particles whose motion is computed from launch values instead of being
 * stepped. burst writes those values at next_, and addTo turns a clock time into a place, tumble
 * and scale for the view. A slot is live while its age runs from 0 up to, but not including, its
 * life; the same test decides what is counted, drawn or noted as overwritten.
 */
#include "render/ParticleField.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "core/Assert.h"
#include "core/Log.h"
#include "core/World.h"
#include "render/SceneView.h"

namespace engine {

ParticleField::ParticleField(std::size_t capacity) {
  ENGINE_ASSERT(capacity > 0, "a particle field needs room for at least one particle");
  particles_.resize(capacity);
}

void ParticleField::burst(const Burst& b) {
  const float now = world().time().now;
  Vec3 axis = math::sqrMagnitude(b.direction) > 1e-12f ? math::normalized(b.direction) : math::kUp;
  // An upright axis crossed with up would give a zero vector, so a nearly vertical one is crossed
  // with right instead.
  Vec3 across = math::normalized(math::cross(axis, std::fabs(axis.y) > 0.99f ? math::kRight : math::kUp));
  // A larger burst is cut to the capacity, so it never overwrites its own particles.
  const int count = std::clamp(b.count, 0, static_cast<int>(particles_.size()));
  bool tookLive = false;
  for (int i = 0; i < count; ++i) {
    Particle& p = particles_[next_];
    // Must run before the slot is refilled; unused and expired slots do not count as taken.
    tookLive = tookLive || (p.life > 0.0f && now >= p.born && now < p.born + p.life);
    next_ = (next_ + 1) % particles_.size();
    // A direction within the cone: a tilt off the axis about a random line across it.
    Quat roll = math::angleAxis(random_.range(0.0f, 360.0f), axis);
    Quat tilt = math::angleAxis(random_.range(0.0f, b.coneDegrees), math::rotate(roll, across));
    p.origin = b.point;
    p.velocity = math::rotate(tilt, axis) * b.speed * random_.range(0.67f, 1.33f);
    p.size = b.stretch * b.size * random_.range(0.7f, 1.3f);
    // The fixed 0.3 in z keeps the axis from having zero length, so it can be normalized.
    p.spinAxis = math::normalized(Vec3{random_.range(-1.0f, 1.0f), random_.range(-1.0f, 1.0f), 0.3f});
    p.spinRate = random_.range(-720.0f, 720.0f);
    const float light = 1.0f + random_.range(-b.shade, b.shade);
    p.colour = Vec4(Vec3(b.colour) * light, b.colour.a);
    p.born = now;
    p.life = std::max(b.lifeSeconds, 1e-3f) * random_.range(0.67f, 1.33f);
    p.gravity = kGravity * b.gravityScale;
    p.floorY = b.floorY;
  }
  if (tookLive && world().noteLimitReached(Capacity::Particles)) {
    logWarning("particle field '%s' is full (%zu); bursts take its oldest particles",
               gameObject().name().c_str(), particles_.size());
  }
}

std::size_t ParticleField::liveCount() const {
  const float now = world().time().now;
  return static_cast<std::size_t>(std::count_if(
      particles_.begin(), particles_.end(),
      [now](const Particle& p) { return p.life > 0.0f && now >= p.born && now < p.born + p.life; }));
}

void ParticleField::addTo(SceneView& view, float now) const {
  for (const Particle& p : particles_) {
    const float age = now - p.born;
    if (p.life <= 0.0f || age < 0.0f || age >= p.life) continue;
    // Launched straight up at 3 m/s under full gravity, a particle has risen 0.6 - 0.196 = 0.404 m
    // after 0.2 s.
    Vec3 at = p.origin + p.velocity * age - Vec3{0.0f, 0.5f * p.gravity * age * age, 0.0f};
    at.y = std::max(at.y, p.floorY);
    // Full size for the first half of its life, then shrinking to nothing.
    const float left = 1.0f - age / p.life;
    // With a life of 0.6 s, an age of 0.45 s leaves 0.25 and gives half size.
    const float scale = std::min(1.0f, left * 2.0f);
    Mat4 model = glm::translate(Mat4(1.0f), at) *
                 glm::mat4_cast(glm::angleAxis(glm::radians(p.spinRate * age), p.spinAxis) *
                                math::lookRotation(math::sqrMagnitude(p.velocity) > 1e-8f ? p.velocity
                                                                                          : math::kForward));
    view.push(MeshKind::Box, glm::scale(model, p.size * scale), p.colour);
  }
}

}  // namespace engine
