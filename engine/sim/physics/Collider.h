#pragma once

#include <vector>

#include "core/Component.h"
#include "core/DebugDraw.h"
#include "math/Math.h"
#include "physics/RaycastHit.h"

namespace engine {

class Physics;
struct PhysicsBody;

// A collision shape on a scene object, seen by the world's Physics service (queries, trigger
// contacts, the character mover) while it is live: registered on enable, unregistered on disable
// and destruction. It follows its object's world position and rotation, and its size follows the
// object's lossy scale. The object's layer (0..31) is what query layer masks test.
//
// Geometry setters take effect at once, also while registered (the shape is rebuilt: cheap for
// the primitives, a tree build for a mesh).
class Collider : public Component {
 public:
  enum class Kind { Box, Sphere, Capsule, Mesh };

  ~Collider() override;

  Kind kind() const { return kind_; }

  // A trigger is not solid: queries skip it unless asked (includeTriggers), the character mover
  // passes through it, and overlaps with it are reported as trigger enter and exit.
  bool isTrigger() const { return trigger_; }
  void setTrigger(bool trigger);
  // The layers a trigger tells contacts with (default all); other colliders are filtered out in
  // the broadphase, before any exact test, and never touch it. When both are triggers, either's
  // mask can exclude the other. The layers are read when two colliders' bounds begin to overlap
  // and again at every delivery: a collider moved to an excluded layer ends its contacts at the
  // next step, one moved to an allowed layer starts them once its bounds next meet the trigger.
  LayerMask triggerMask() const { return triggerMask_; }
  void setTriggerMask(LayerMask mask);

  // For the navigation mesh builder (Physics::collectStaticGeometry): ground to walk on, or a
  // solid that blocks walking. Neither set: navigation ignores the collider. Obstacle wins over
  // walkable when both are set.
  bool walkable = false;
  bool obstacle = false;

  // True when the collider moves with something that is not scenery: a character mover, or a
  // collider on an object that carries a RigidBodyPart. Kinematic colliders are left out of the
  // static geometry; queries and triggers treat them like any other.
  bool isKinematic() const;

  // Registered with the world's physics (live).
  bool isRegistered() const { return body_ != nullptr; }

  // Offset of the shape from its object's origin, in the object's local space (scaled and
  // rotated with it). Default zero.
  Vec3 centre() const { return centre_; }
  void setCentre(Vec3 centre);
  // The shape's centre in world space.
  Vec3 worldCentre() const;

 protected:
  explicit Collider(Kind kind);

  void onEnable() final;
  void onDisable() final;
  void onDebugDraw(DebugDraw& draw) override;

  // Subclasses call this after changing their geometry.
  void geometryChanged();
  // False for a shape that stays aligned with the world's axes whatever its object's rotation
  // (the character mover's upright capsule); its centre offset is then in world axes too.
  virtual bool followsRotation() const { return true; }
  // The shape's rotation in world space.
  Quat shapeRotation() const;
  // Draws the shape in world space.
  virtual void drawShape(DebugDraw& draw, DebugDraw::Colour colour) const = 0;

 private:
  friend class Physics;

  // Trigger delivery calls the protected hooks of every component on an object.
  static void sendTriggerEnter(Component& to, Collider& other);
  static void sendTriggerExit(Component& to, Collider& other);

  Kind kind_;
  Vec3 centre_{0.0f, 0.0f, 0.0f};
  bool trigger_ = false;
  LayerMask triggerMask_ = kAllLayers;
  Physics* physics_ = nullptr;      // set while registered
  PhysicsBody* body_ = nullptr;     // owned by physics_
  std::vector<Collider*> ignored_;  // mutual: each side lists the other; cleared on destruction
};

}  // namespace engine
