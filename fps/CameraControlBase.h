#pragma once

#include "core/Component.h"
#include "core/Object.h"
#include "math/Math.h"

namespace engine {

class GameObject;
class PlayerFigure;
class World;

// The fields of the game's camera component that the kit reads and writes. The camera derives
// from this and keeps its own name; kit units find it on the main camera by this type.
class CameraControlBase : public Component {
 public:
  // The camera's (the system's) settings and references, read by the kit and the creatures.
  Handle<GameObject> playerObj;  // the player body
  Handle<GameObject> weaponObj;  // the weapon object, taken from the player's PlayerCore
  // Seconds; normal lag of the follow (read by the walker). [Limit: >= 0; below 0.0001
  // smoothDamp takes 0.0001]
  float camSmoothSpeed = 0.075f;

  // Read by the kit.
  bool thirdPersonActive = false;
  bool rotating = false;         // the camera toggle is held for orbiting
  float zoomDistance = 0.0f;     // metres; wanted third-person distance
  float currentDistance = 0.0f;  // metres; smoothed collision correction
  float lerpSpeedAmt = 0.0f;     // seconds; current follow smoothing time
  float tpPressTime = 0.0f;      // game clock of the last camera-toggle press
  Vec3 bobAngles{0.0f, 0.0f, 0.0f};
  // Metres round the view point that must stay out of walls so that the near plane never cuts
  // one: the distance to the near plane's corners (0 without a lens). Kept free by the lean.
  float viewClearance = 0.0f;

  // Written by the kit.
  float movingTime = 0.0f;       // game clock of the last scripted move (ScriptedMover)
  bool viewUnderwater = false;   // WaterZone
  bool constantLooking = false;  // PlayerFigure: no idle orbiting
  Handle<PlayerFigure> playerFigure;

  // The camera component on the scene's main camera, or none.
  static CameraControlBase* onMainCamera(const World& world);
};

}  // namespace engine
