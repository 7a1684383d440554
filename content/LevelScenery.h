#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "content/LevelSetting.h"
#include "content/SceneryScatter.h"
#include "core/Component.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace content {

// The level's scattered scenery: when its creation hook runs (after the navigation mesh is baked
// and the level flow has placed the player and switched on its creatures), it marks what must
// stay clear, scatters the mode's setting by the level's seed and fills one instance batch per
// kind on child objects. What a walker and a shot expect to meet (trunks, rocks, fences, props)
// is solid: each surface's shapes are one static triangle mesh on its own layer (SceneryWood,
// SceneryStone), built once here and never moved, so no frame pays for them. Bushes and grass
// are drawn only. The navigation mesh is baked before and leaves them out: creatures walk the
// routes kept clear, and a walker's own mover lets the scenery by (see buildRoamingDinosaurs).
class LevelScenery : public engine::Component {
 public:
  // Metres either side of a route's centre line that stay clear: a route is the way an agent
  // walks between two of its waypoints, from a creature's start to its first waypoint or to the
  // player, or a walker's straight leg.
  static constexpr float kRouteClearance = 3.0f;
  static constexpr float kHouseClearance = 2.0f;  // metres round a house's walls
  static constexpr float kStartClearance = 4.0f;  // metres round where a creature or the player starts

  const LevelSetting& setting() const { return *setting_; }
  const std::vector<SceneryItem>& items() const { return items_; }
  std::size_t count(SceneryKind kind) const { return counts_[static_cast<std::size_t>(kind)]; }
  // Draw calls the scenery costs: one per kind that placed anything.
  std::size_t batchCount() const { return batches_; }
  // Triangles of the solids, wood and stone together.
  std::size_t solidTriangles() const { return solidTriangles_; }

 protected:
  void onCreate() override;

 private:
  // Where an item's shape stands: its place, turn and size over the shape's own.
  engine::Mat4 placement(const SceneryItem& item) const;
  void buildSolids();

  const LevelSetting* setting_ = &settingForLevel(0);
  std::vector<SceneryItem> items_;
  std::array<std::size_t, kSceneryKindCount> counts_{};
  std::size_t batches_ = 0;
  std::size_t solidTriangles_ = 0;
};

// The "Scenery" object with its LevelScenery. Build it after the creatures and the level flow.
void buildLevelScenery(engine::World& world);

}  // namespace content
