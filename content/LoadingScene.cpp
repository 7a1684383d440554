#include "content/LoadingScene.h"

#include "game/SceneUtilities.h"
#include "platform/core/World.h"
#include "platform/ui/RectPlacement.h"
#include "platform/ui/Text.h"

namespace content {

void buildLoadingScene(engine::World& world) {
  world.createObject("Loader").addComponent<hunt::Load>();
  engine::GameObject& canvas = world.createObject("LoadingCanvas");
  engine::GameObject& label = world.createObject("LoadingText", &canvas.transform());
  label.addComponent<engine::RectPlacement>();
  label.addComponent<engine::Text>("Loading...");
}

}  // namespace content
