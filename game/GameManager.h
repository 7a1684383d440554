#pragma once

#include <array>
#include <memory>
#include <string>

#include "core/Component.h"
#include "core/Object.h"

namespace engine {
class AnimationController;
class GameObject;
class PlayerCore;
class SoundSource;
struct SoundClip;
class Text;
class Transform;
}  // namespace engine

namespace hunt {

// The level scene's controller: sets a run up from the run's Level (LevelRun), counts it down to the
// complete or failed panel, pays the run's coins, and serves the panels' buttons.
class LevelRun;

class GameManager : public engine::Component {
 public:
  template <class T>
  using Ref = engine::Handle<T>;
  using ObjectRef = engine::Handle<engine::GameObject>;

  // ---- Settings, set by the scene ----
  ObjectRef vedioBut;
  int levelToLoadInEditor = 0;
  ObjectRef levelInfoPanel;
  Ref<engine::Text> levelInfoTxt;
  Ref<engine::GameObject> PLPos;
  ObjectRef hod;
  ObjectRef pausepanel;
  ObjectRef completepanel;
  ObjectRef failpanel;
  ObjectRef loadingpanel;
  ObjectRef player;
  ObjectRef trackpad1;
  ObjectRef trackpad2;
  ObjectRef joystick;
  ObjectRef houses;
  ObjectRef runbtn;
  ObjectRef minimap;
  ObjectRef helptext;
  ObjectRef nextbtn;
  std::array<ObjectRef, 30> levels;
  Ref<engine::PlayerCore> fpsplayer;
  bool once = true;
  int Enemies = 0;
  Ref<engine::Text> Enemy;
  Ref<engine::Text> coinsFailed;
  Ref<engine::Text> coinsComplete;
  Ref<engine::AnimationController> anim;
  Ref<engine::Text> scoreTxt;
  // The coins of a won level, through the sound source on the manager's object (taken when the
  // level completes, when unset).
  std::shared_ptr<const engine::SoundClip> coinsSound;
  Ref<engine::SoundSource> audio;

  // ---- Operations ----
  void canvasbtn(const std::string& btn);
  void LevelFailed();
  void LevelComplete();
  void call();
  void OnClickVedio();

  // The kills a level asks for and its objective text (empty for levels without one).
  static int killTarget(int level);
  static const char* objective(int level);

 protected:
  void onCreate() override;
  void onUpdate() override;

 private:
  static void show(const ObjectRef& object, bool visible);
  static bool shown(const ObjectRef& object);
  void pauseKey();
  // The run's counters, shared with the first-person kit and the creatures.
  LevelRun& run();
  void setText(const Ref<engine::Text>& text, const std::string& value);
  void place(int level);
  void setUpLevel(int level);

  // A level of the table: it completes and pays. The arena outside it (level 0) does neither,
  // whatever the kills, so trying things there never touches the saved progress.
  bool scored_ = false;

  // What the counter texts show, so that they are formatted only when a counter changes.
  int shownScore_ = 0;
  int shownKilled_ = 0;
  int shownEnemies_ = 0;
  bool shownOnce_ = false;
};

}  // namespace hunt
