#include "content/Scenes.h"

#include "content/LevelScene.h"
#include "content/LoadingScene.h"
#include "platform/core/World.h"

namespace content {

void registerScenes(engine::World& world) {
  world.scenes().add(kLoadingScene, buildLoadingScene);
  world.scenes().add(kLevelScene, buildLevelScene);
}

}  // namespace content
