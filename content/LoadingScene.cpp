#include "content/LoadingScene.h"

#include "ads/ZarnelAdmob.h"
#include "content/FeedbackContent.h"
#include "content/ScreenLayout.h"
#include "content/TitleScene.h"
#include "core/World.h"
#include "feedback/BubbleInfoUGUI.h"
#include "game/SceneUtilities.h"
#include "ui/CanvasGroup.h"
#include "ui/RectPlacement.h"
#include "ui/Text.h"

namespace content {

namespace {
// The toast layer: its root survives scene loads with the toast component that claims the slot.
void buildToasts(engine::World& world) {
  engine::GameObject& root = world.createObject("Toasts");
  root.addComponent<engine::RectPlacement>();
  auto& toast = root.addComponent<hunt::BubbleInfoUGUI>();

  engine::GameObject& line = world.createObject("toastText", &root.transform());
  line.addComponent<engine::RectPlacement>();
  toast.m_Text = line.addComponent<engine::Text>();
  line.setActive(false);

  engine::GameObject& coins = world.createObject("toastCoins", &root.transform());
  coins.addComponent<engine::RectPlacement>();
  coins.addComponent<engine::CanvasGroup>();
  engine::GameObject& count = world.createObject("toastCoinsCount", &coins.transform());
  count.addComponent<engine::RectPlacement>();
  count.addComponent<engine::Text>();
  coins.setActive(false);
  toast.m_TextAndIcons.push_back(coins);
}
}  // namespace

void buildLoadingScene(engine::World& world) {
  world.createObject("Loader").addComponent<hunt::Load>();
  // Created here so that both live from the first scene on; a later copy of either goes quietly.
  world.createObject("AdMediator").addComponent<hunt::ZarnelAdmob>();
  buildToasts(world);
  buildSurvivingFeedback(world);

  buildHuntingView(world);
  engine::GameObject& canvas = world.createObject("LoadingCanvas");
  canvas.addComponent<engine::RectPlacement>();
  addTitle(world, canvas);
  engine::GameObject& label = world.createObject("LoadingText", &canvas.transform());
  label.addComponent<engine::RectPlacement>();
  label.addComponent<engine::Text>("Loading...").shadow = true;
  layOutLoading(world);
}

}  // namespace content
