#pragma once

#include "math/Math.h"

namespace engine {

class GameObject;
class SceneView;
class World;

// A game's own drawing, which the scene view consults as it gathers a frame (register it with the
// world's SceneDrawings). The view draws the engine's part itself: the main camera, trails, the
// looks of Appearance, colliders as their shapes and mesh colliders as terrain. Called on the
// thread that gathers; steady frames must allocate nothing here either.
class SceneDrawer {
 public:
  virtual ~SceneDrawer() = default;

  // Once a frame, after the view has looked for the main camera and before the first object: the
  // game's own view state (the view's marks, a camera of its own when there is no main camera).
  virtual void beginGather(World& /*world*/, SceneView& /*view*/, float /*aspect*/) {}
  // Each active object, before the view draws it: true when the game drew it (or means it to show
  // nothing), so the view leaves it alone.
  virtual bool drawObject(GameObject& /*object*/, SceneView& /*view*/, float /*now*/) { return false; }
  // A solid box collider the view is about to draw as a plain box: true when the game gave it a
  // look of its own. `base` places the box's floor centre with the object's rotation; `size` is in
  // metres, the object's scale applied.
  virtual bool drawBox(const GameObject& /*object*/, const Mat4& /*base*/, Vec3 /*size*/,
                       SceneView& /*view*/) {
    return false;
  }
  // Once a frame, after every object.
  virtual void endGather(World& /*world*/, SceneView& /*view*/, float /*now*/) {}
};

}  // namespace engine
