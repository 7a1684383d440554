/*
 * Ties each scene number to the function that builds that scene, then registers the feedback
 * templates and the drawing with the same world.
 */
#include "content/Scenes.h"

#include "content/FeedbackContent.h"
#include "content/GameDrawing.h"
#include "content/LevelScene.h"
#include "content/LoadingScene.h"
#include "content/MenuScene.h"
#include "core/World.h"

namespace content {

void registerScenes(engine::World& world) {
  world.scenes().add(kLoadingScene, buildLoadingScene);
  world.scenes().add(kMenuScene, buildMenuScene);
  world.scenes().add(kLevelScene, buildLevelScene);
  registerFeedbackTemplates(world);
  registerDrawing(world);
}

}  // namespace content
