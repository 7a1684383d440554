#include "content/LevelScene.h"

#include <string>

#include "anim/AnimationController.h"
#include "audio/SoundSource.h"
#include "content/Captions.h"
#include "content/FeedbackContent.h"
#include "content/HelpLine.h"
#include "content/HudIcons.h"
#include "content/LevelCreatures.h"
#include "content/LevelGround.h"
#include "content/LevelScenery.h"
#include "content/ModeLighting.h"
#include "content/PlayerRig.h"
#include "content/RoamingDinosaurs.h"
#include "content/ScreenLayout.h"
#include "content/SoundClips.h"
#include "core/Log.h"
#include "core/World.h"
#include "feedback/HurtFlash.h"
#include "fps/HealthUnit.h"
#include "fps/PlayerArsenal.h"
#include "fps/PlayerCore.h"
#include "fps/WeaponUnit.h"
#include "game/GameManager.h"
#include "game/GuiManager.h"
#include "game/LevelHud.h"
#include "game/LevelRun.h"
#include "input/TouchControls.h"
#include "physics/RigidBodyPart.h"
#include "render/Lighting.h"
#include "ui/Button.h"
#include "ui/FillBar.h"
#include "ui/RectPlacement.h"
#include "ui/ShapePicture.h"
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

engine::ShapePicture& icon(World& world, const char* name, GameObject& parent,
                           void (*draw)(engine::ShapePicture&)) {
  auto& picture = widget(world, name, parent).addComponent<engine::ShapePicture>();
  draw(picture);
  return picture;
}

const char* captionOr(const char* name, const char* fallback) {
  const char* text = captionFor(name);
  return text ? text : fallback;
}

// The in-play display's live part: icons by the counters, the health bar, the weapon's name and
// rounds, and the reload cue, which sits under the crosshair on the canvas itself.
void buildHud(World& world, GameManager& manager, GameObject& hod, GameObject& canvas) {
  icon(world, "dinoIcon", hod, drawDinosaurIcon);
  icon(world, "coinIcon", hod, drawCoinIcon);
  icon(world, "healthIcon", hod, drawHealthIcon);
  world.createObject("hurtFlash").addComponent<hunt::HurtFlash>().player = manager.fpsplayer;
  auto& hud = hod.addComponent<hunt::LevelHud>();
  hud.player = manager.fpsplayer;
  hud.healthBar = widget(world, "healthBar", hod).addComponent<engine::FillBar>();
  hud.healthTxt = label(world, "healthTxt", hod, "100");
  hud.weaponTxt = label(world, "weaponTxt", hod, "");
  hud.ammoTxt = label(world, "ammoTxt", hod, "");
  hud.reloadTxt = label(world, "reloadTxt", canvas, "");
  hud.reloadTxt->colour = {1.0f, 0.8f, 0.25f, 1.0f};
  hud.reloadTxt->gameObject().setActive(false);
  hud.reloadCue = captionOr("reloadTxt", "RELOAD");
  hud.reloadingCue = captionOr("reloadTxtBusy", "RELOADING");
  hud.noAmmoCue = captionOr("reloadTxtEmpty", "NO AMMO");
  const engine::PlayerCore* core = manager.fpsplayer.get();
  const GameObject* weapons = core ? core->weaponObj.get() : nullptr;
  if (!weapons) return;
  for (const engine::Transform* child : weapons->transform().children()) {
    const auto* unit = child->gameObject().getComponent<engine::WeaponUnit>();
    if (!unit || unit->slot < 1 || unit->slot > engine::PlayerArsenal::kSlots) continue;
    const char* caption = captionFor(child->gameObject().name());
    if (!caption) engine::logWarning("no caption for weapon '%s'", child->gameObject().name().c_str());
    hud.weaponCaptions[static_cast<std::size_t>(unit->slot)] = caption ? caption : "";
  }
}

GameObject& panel(World& world, const char* name, GameObject& canvas) {
  return widget(world, name, canvas, false);
}

// A panel's heading: half as large again as the lines and captions under it, so it reads as the
// panel's title over the dimmed level.
void heading(World& world, const char* name, GameObject& panel, const char* text,
             engine::Text::Colour colour = {}) {
  engine::Text& line = label(world, name, panel, text);
  line.size = 58.0f;
  line.shadow = true;
  line.colour = colour;
}

// A panel's coins line: the words for what it counts, a coin, and the number the level flow writes
// into the returned text (`numberName`), so a player reads "COINS EARNED (coin) 200", not a bare 200.
engine::Text& coinsLine(World& world, const std::string& row, GameObject& panel, const char* numberName,
                        std::string number) {
  GameObject& line = widget(world, row.c_str(), panel);
  label(world, (row + "Label").c_str(), line, captionOr((row + "Label").c_str(), "COINS"));
  icon(world, (row + "Icon").c_str(), line, drawCoinIcon);
  return label(world, numberName, line, std::move(number));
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

  // The interface root and the pop-up manager before the level flow: the flow's creation switches
  // the level's group on, and each creature's damage handling looks for a live pop-up manager as
  // it is switched on; made after, every kill went without its "+200".
  GameObject& canvas = world.createObject("Canvas");
  canvas.addComponent<engine::RectPlacement>();
  buildLevelFeedback(world, canvas);

  GameObject& managerObject = world.createObject("GameManager");
  auto& manager = managerObject.addComponent<GameManager>();
  manager.houses = houses;
  manager.audio = managerObject.addComponent<engine::SoundSource>();
  manager.coinsSound = soundClip(kWinCoinsSound);
  buildPlayerRig(world, manager);
  buildLevelCreatures(world, manager);
  buildBitingLife(world, manager);
  buildLevelScenery(world);

  GameObject& hod = widget(world, "hod", canvas);
  manager.hod = hod;
  manager.Enemy = label(world, "Enemy", hod, "00/00");
  manager.scoreTxt = label(world, "scoreTxt", hod, "0");
  commandButton(world, "pause", hod, manager, "pause");
  buildHud(world, manager, hod, canvas);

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
  heading(world, "pauseTitle", pause, "PAUSED");
  commandButton(world, "resume", pause, manager, "resume");
  commandButton(world, "home", pause, manager, "home");
  commandButton(world, "restart", pause, manager, "restart");
  manager.pausepanel = pause;

  GameObject& complete = panel(world, "completepanel", canvas);
  manager.completepanel = complete;
  heading(world, "completeTitle", complete, "LEVEL COMPLETE", {1.0f, 0.85f, 0.35f, 1.0f});
  manager.coinsComplete = coinsLine(world, "completeCoins", complete, "coinsComplete", "x 0");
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
  heading(world, "failTitle", fail, "LEVEL FAILED", {1.0f, 0.45f, 0.35f, 1.0f});
  manager.coinsFailed = coinsLine(world, "failCoins", fail, "coinsFailed", "0");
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
