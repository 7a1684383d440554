#pragma once

#include <array>
#include <memory>

#include "core/Component.h"
#include "core/Object.h"

namespace engine {
class GameObject;
class SoundSource;
class Text;
struct SoundClip;
}  // namespace engine

namespace hunt {

class GunItem;
class LevelSelectionMode;
class ModeItem;

// The menu's controller: turns the saved progress into locks, open levels, owned guns and the
// balance, and serves the menu's buttons and the gun shop. The run state that carries the chosen
// level into a level run and the mode to reopen back here (Level, LevelComplete) is the game's
// LevelRun.
class GuiManager : public engine::Component {
 public:
  using ObjectRef = engine::Handle<engine::GameObject>;

  static constexpr int VEDIO_COIN = 500;

  // ---- Settings, set by the scene ----
  ObjectRef popUpCantPlayMode2_3Panel;
  ObjectRef LoadingPanel;
  ObjectRef modepanel;
  engine::Handle<LevelSelectionMode> LevelPanel1;
  engine::Handle<LevelSelectionMode> LevelPanel2;
  engine::Handle<LevelSelectionMode> LevelPanel3;
  ObjectRef ExitPanel;
  ObjectRef mainpanel;
  ObjectRef soundon;
  ObjectRef soundoff;
  engine::Handle<ModeItem> Mode1;
  engine::Handle<ModeItem> Mode2;
  engine::Handle<ModeItem> Mode3;
  std::shared_ptr<const engine::SoundClip> impact;
  // Heard when a purchase takes its coins, through `audio`; may be null.
  std::shared_ptr<const engine::SoundClip> purchaseSound;
  engine::Handle<engine::SoundSource> audio;
  std::array<engine::Handle<GunItem>, 7> Guns;
  std::array<int, 7> gunPrices{};
  ObjectRef gunsScrollPanel;
  ObjectRef WeaponsPanel;
  engine::Handle<engine::Text> totalCoins;
  ObjectRef insufficientCoins;

  // ---- Buttons ----
  void play();
  void mode1();
  void mode2();
  void mode3();
  void Levels(int lvl);
  void call();
  void Back();
  void exit();
  void Yes();
  void soundOn();
  void soundOff();
  void RateUs();
  void More();
  void weaponsButton();
  void gunPurChase(int price);
  void hideInCoins();
  void OnClickVedio();

 protected:
  void onStart() override;

 private:
  void click(float volume);
  bool ownsSniperRifle() const;
  void placeShop(int balance);
  void showBalance(int balance);
  LevelSelectionMode* panelOfMode(int mode) const;
};

}  // namespace hunt
