#pragma once

#include "core/World.h"
#include "math/Math.h"

namespace engine {

// How a frame is lit and what surrounds it: the sky, one sun, the ambient light the sky sheds, the
// fog that melts distance into the horizon, and the ground's palette. Plain data a game fills in;
// the defaults are a clear midday.
struct Lighting {
  Vec3 zenith{0.28f, 0.5f, 0.85f};          // sky colour straight up
  Vec3 horizon{0.78f, 0.85f, 0.9f};         // sky colour at the horizon, and the fog's colour
  Vec3 sunDirection{-0.35f, -0.8f, 0.45f};  // the way the light travels (normalised when used)
  Vec3 sunColour{1.0f, 0.96f, 0.86f};       // direct light on a surface facing the sun
  float sunDiscSize = 1.0f;                 // the drawn disc's size, 1 = usual [Limit: >= 0]
  Vec3 ambientSky{0.42f, 0.47f, 0.55f};     // ambient on a surface facing straight up
  Vec3 ambientGround{0.26f, 0.24f, 0.2f};   // ... facing straight down (light bounced off the ground)
  float fogDensity = 0.0045f;               // per metre, squared exponential [Limit: >= 0]
  float cloudCover = 0.45f;                 // share of the sky under cloud, 0..1
  Vec3 cloudColour{1.0f, 1.0f, 1.0f};
  // The ground's palette: grass on the flat and low, dirt where it climbs or rises, rock on the
  // steep.
  Vec3 grass{0.33f, 0.52f, 0.22f};
  Vec3 dirt{0.5f, 0.42f, 0.3f};
  Vec3 rock{0.5f, 0.49f, 0.47f};
  // Metres: above it, grass gives way to dirt over a few metres. [Limit: any finite height]
  float dirtFromHeight = 0.5f;
  bool shadows = true;  // the sun casts shadows
};

// The lighting a world is drawn with (world.service<SceneLighting>()); a world that never sets it
// is drawn with the defaults.
class SceneLighting final : public WorldService {
 public:
  explicit SceneLighting(World& /*world*/) {}
  Lighting lighting;
};

}  // namespace engine
