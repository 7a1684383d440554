#include "content/Scenes.h"

#include "content/LoadingScene.h"
#include "platform/core/World.h"

namespace content {

void registerScenes(engine::World& world) { world.scenes().add(kLoadingScene, buildLoadingScene); }

}  // namespace content
