#include "content/LevelScene.h"

#include <string>

#include "anim/AnimationController.h"
#include "audio/SoundSource.h"
#include "content/Captions.h"
#include "content/FeedbackContent.h"
#include "content/HelpLine.h"
#include "content/LevelCreatures.h"
#include "content/LevelGround.h"
#include "content/LevelScenery.h"
#include "content/ModeLighting.h"
#include "content/PlayerRig.h"
#include "content/RoamingDinosaurs.h"
#include "content/ScreenLayout.h"
#include "content/SoundClips.h"
#include "core/World.h"
#include "fps/HealthUnit.h"
#include "game/GameManager.h"
#include "game/GuiManager.h"
#include "game/LevelRun.h"
#include "input/TouchControls.h"
#include "physics/RigidBodyPart.h"
#include "render/Lighting.h"
#include "ui/Button.h"
#include "ui/RectPlacement.h"
#include "ui/Text.h"

namespace content {

namespace {
using engine::GameObject;
using engine::World;
using hunt::GameManager;

GameObject& widget(World& world, const char* name, GameObject& parent, bool active = true) {
  GameObject& o = world.createObject(name, &parent.transform());
  o.addComponent<engine::RectPlacement>();
  o.setActive(active);
  return o;
}

engine::Text& label(World& world, const char* name, GameObject& parent, std::string text) {
  return widget(world, name, parent).addComponent<engine::Text>(std::move(text));
}

// A button that sends its command text to the level flow's dispatcher.
void commandButton(World& world, const char* name, GameObject& parent, GameManager& manager,
                   const char* command) {
  engine::Handle<GameManager> target(manager);
  widget(world, name, parent)
      .addComponent<engine::Button>()
      .onPress(
          [target](const std::string& text) {
            if (GameManager* m = target.get()) m->canvasbtn(text);
          },
          command);
}

GameObject& panel(World& world, const char* name, GameObject& canvas) {
  return widget(world, name, canvas, false);
}

// Ambient dinosaurs on the open ground, and the bites: the player receives them, and every
// dinosaur of the level groups and of the open ground can give them.
void buildBitingLife(World& world, GameManager& manager) {
  GameObject* player = manager.player.get();
  const engine::LayerMask bites = engine::layerBit(player ? player->layer() : 0);
  if (player) addBiteReceiver(*player);
  buildRoamingDinosaurs(world, bites);
  if (GameObject* levels = world.find("Levels")) addBitesToLevelGroups(world, *levels, bites);
}
}  // namespace

void buildLevelScene(World& world) {
  world.service<engine::SceneLighting>().lighting = levelLighting(hunt::LevelRun::of(world).Level);
  // Creation hooks run in creation order once the scene is built: the ground and the houses come
  // first so that the navigation mesh can be baked from them before the level flow shows a group.
  buildGround(world);
  GameObject& houses = world.createObject("Houses");
  buildHouses(world, houses);
  buildLevelNavigation(world);

  GameObject& managerObject = world.createObject("GameManager");
  auto& manager = managerObject.addComponent<GameManager>();
  manager.houses = houses;
  manager.audio = managerObject.addComponent<engine::SoundSource>();
  manager.coinsSound = soundClip(kWinCoinsSound);
  buildPlayerRig(world, manager);
  buildLevelCreatures(world, manager);
  buildBitingLife(world, manager);
  buildLevelScenery(world);

  GameObject& canvas = world.createObject("Canvas");
  canvas.addComponent<engine::RectPlacement>();
  buildLevelFeedback(world, canvas);

  GameObject& hod = widget(world, "hod", canvas);
  manager.hod = hod;
  manager.Enemy = label(world, "Enemy", hod, "00/00");
  manager.scoreTxt = label(world, "scoreTxt", hod, "0");
  commandButton(world, "pause", hod, manager, "pause");

  manager.minimap = widget(world, "minimap", canvas);
  manager.joystick = widget(world, "joystick", canvas);
  manager.runbtn = widget(world, "runbtn", canvas);
  // Fingers steer and shoot while this scene's stick widget lives; it goes with the scene.
  world.service<engine::TouchControls>().setLevelWidgets(manager.joystick, manager.runbtn);
  manager.trackpad1 = widget(world, "trackpad1", canvas);
  manager.trackpad2 = widget(world, "trackpad2", canvas);

  GameObject& help = panel(world, "helptext", canvas);
  auto& helpLine = help.addComponent<HelpLine>();
  helpLine.line = label(world, "helpLine", help, HelpLine::kKeys);
  helpLine.stick = manager.joystick;
  commandButton(world, "close", help, manager, "close");
  manager.helptext = help;

  GameObject& info = panel(world, "levelInfoPanel", canvas);
  manager.levelInfoPanel = info;
  manager.levelInfoTxt = label(world, "levelInfoTxt", info, "");

  GameObject& pause = panel(world, "pausepanel", canvas);
  label(world, "pauseTitle", pause, "PAUSED");
  commandButton(world, "resume", pause, manager, "resume");
  commandButton(world, "home", pause, manager, "home");
  commandButton(world, "restart", pause, manager, "restart");
  manager.pausepanel = pause;

  GameObject& complete = panel(world, "completepanel", canvas);
  manager.completepanel = complete;
  label(world, "completeTitle", complete, "LEVEL COMPLETE");
  manager.coinsComplete = label(world, "coinsComplete", complete, "x 0");
  GameObject& next = widget(world, "nextbtn", complete);
  auto& pulse = next.addComponent<engine::AnimationController>();
  pulse.addState("pulse", 1.0f, true);
  manager.nextbtn = next;
  commandButton(world, "next", next, manager, "next");
  commandButton(world, "replay", complete, manager, "replay");
  GameObject& video = widget(world, "vedioBut", complete);
  engine::Handle<GameManager> target(manager);
  video.addComponent<engine::Button>().onPress([target] {
    if (GameManager* m = target.get()) m->OnClickVedio();
  });
  manager.vedioBut = video;

  GameObject& fail = panel(world, "failpanel", canvas);
  label(world, "failTitle", fail, "LEVEL FAILED");
  manager.coinsFailed = label(world, "coinsFailed", fail, "0");
  commandButton(world, "failReplay", fail, manager, "replay");
  commandButton(world, "failHome", fail, manager, "home");
  manager.failpanel = fail;

  GameObject& loading = panel(world, "loadingpanel", canvas);
  label(world, "loadingLine", loading, "Loading...");
  manager.loadingpanel = loading;
  applyCaptions(world);
  layOutLevel(world);
}

}  // namespace content
