/*
 * Builds the main menu as a tree of widgets under one canvas and wires it to a GuiManager in both
 * directions: buttons call the controller's operations, and the controller's fields receive the
 * panels and items it works with. Only the main panel and the coins bar start visible; the other
 * panels are created hidden. Siblings made later lie over earlier ones, so the order of creation
 * matters. Object names matter too, since the captions component finds most of its widgets by name
 * once the tree is complete; renaming a widget means changing its lookup as well.
 */
#include "content/MenuScene.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "ads/WatchVideo.h"
#include "audio/SoundClip.h"
#include "audio/SoundSource.h"
#include "content/Captions.h"
#include "content/GunPictures.h"
#include "content/MenuCaptions.h"
#include "content/PlayerRig.h"
#include "content/ScreenLayout.h"
#include "content/SoundClips.h"
#include "content/TitleScene.h"
#include "core/World.h"
#include "game/GuiManager.h"
#include "game/MenuItems.h"
#include "ui/Backdrop.h"
#include "ui/Button.h"
#include "ui/CanvasGroup.h"
#include "ui/Picture.h"
#include "ui/RectPlacement.h"
#include "ui/Text.h"

namespace content {

namespace {
using engine::GameObject;

constexpr engine::Vec4 kCardColour{0.12f, 0.19f, 0.15f, 1.0f};
constexpr engine::Vec4 kPictureWell{0.62f, 0.68f, 0.64f, 1.0f};
constexpr engine::Vec4 kSniperBadge{0.78f, 0.36f, 0.08f, 1.0f};
constexpr engine::Vec4 kOwnedColour{0.2f, 0.42f, 0.25f, 1.0f};
using engine::World;
using hunt::GuiManager;

// Gives each widget the placement that the layout works with. Pass false for active when the
// object must stay hidden until something shows it.
GameObject& widget(World& world, const std::string& name, GameObject& parent, bool active = true) {
  GameObject& o = world.createObject(name, &parent.transform());
  o.addComponent<engine::RectPlacement>();
  o.setActive(active);
  return o;
}

// Returns the text component rather than its object, so that a caller can store it in a handle or
// set its shadow; the object is still within reach through gameObject().
engine::Text& label(World& world, const std::string& name, GameObject& parent, std::string text) {
  return widget(world, name, parent).addComponent<engine::Text>(std::move(text));
}

// A button that calls one operation of the menu controller.
engine::Button& menuButton(World& world, const std::string& name, GameObject& parent, GuiManager& menu,
                           void (GuiManager::*operation)()) {
  // The callback keeps a handle instead of a reference and resolves it on each press, so a press
  // does nothing if the controller is no longer there.
  engine::Handle<GuiManager> target(menu);
  auto& button = widget(world, name, parent).addComponent<engine::Button>();
  button.onPress([target, operation] {
    if (GuiManager* m = target.get()) (m->*operation)();
  });
  return button;
}

// Unlike menuButton, this turns an existing object into a button, because level tiles and buy
// buttons carry further parts of their own. The argument is registered beside the callback and
// comes back as its value: the tile of level 12 calls Levels(12).
engine::Button& intButton(GameObject& object, GuiManager& menu, void (GuiManager::*operation)(int),
                          int argument) {
  engine::Handle<GuiManager> target(menu);
  auto& button = object.addComponent<engine::Button>();
  button.onPress(
      [target, operation](int value) {
        if (GuiManager* m = target.get()) (m->*operation)(value);
      },
      argument);
  return button;
}

// A button that hides the panel it sits on; the menu controller does not close these itself.
void closeButton(World& world, const std::string& name, GameObject& panel) {
  engine::Handle<GameObject> target(panel);
  widget(world, name, panel).addComponent<engine::Button>().onPress([target] {
    if (GameObject* p = target.get()) p->setActive(false);
  });
}

void buildModes(World& world, GameObject& canvas, GuiManager& menu) {
  GameObject& modes = widget(world, "modepanel", canvas, false);
  menu.modepanel = modes;
  // Operations and items run in parallel and are indexed by m - 1, so a mode's button, its
  // controller call and its ModeItem must keep the same position in both.
  void (GuiManager::*operations[])() = {&GuiManager::mode1, &GuiManager::mode2, &GuiManager::mode3};
  engine::Handle<hunt::ModeItem>* items[] = {&menu.Mode1, &menu.Mode2, &menu.Mode3};
  for (int m = 1; m <= 3; ++m) {
    std::string name = "mode" + std::to_string(m);
    auto& button = menuButton(world, name, modes, menu, operations[m - 1]);
    auto& item = button.gameObject().addComponent<hunt::ModeItem>();
    // addMenuCaptions later reaches the mode buttons through this handle and not by name, so it
    // has to be set before the captions are connected.
    item.but = button;
    item.lockObj = widget(world, name + "Lock", button.gameObject());
    *items[m - 1] = item;
  }
  menuButton(world, "modeBack", modes, menu, &GuiManager::Back);
}

void buildLevelPanels(World& world, GameObject& canvas, GuiManager& menu) {
  engine::Handle<hunt::LevelSelectionMode>* panels[] = {&menu.LevelPanel1, &menu.LevelPanel2,
                                                        &menu.LevelPanel3};
  for (int m = 1; m <= 3; ++m) {
    GameObject& panel = widget(world, "LevelPanel" + std::to_string(m), canvas, false);
    auto& selection = panel.addComponent<hunt::LevelSelectionMode>();
    for (int position = 1; position <= 10; ++position) {
      // Levels are numbered straight through the modes: position 3 of mode 2 is 10 * 1 + 3 = 13,
      // and its tile is named "level13", the name under which addMenuCaptions looks it up.
      int level = 10 * (m - 1) + position;
      std::string name = "level" + std::to_string(level);
      GameObject& item = widget(world, name, panel);
      intButton(item, menu, &GuiManager::Levels, level);
      auto& levelItem = item.addComponent<hunt::GuanQiaItem>();
      levelItem.text = label(world, name + "Number", item, std::to_string(level));
      // Tiles are added in ascending order, so index 0 of each panel is the first level of its
      // mode.
      selection.levels.push_back(levelItem);
    }
    menuButton(world, "levelBack" + std::to_string(m), panel, menu, &GuiManager::Back);
    *panels[m - 1] = selection;
  }
}

// The magnification of a weapon's aimed view against the hip view's 60 degrees.
float zoomOf(float aimedFieldOfView) {
  constexpr float kHipFieldOfView = 60.0f;
  // Apparent size follows the tangent of half the angle, not the angle itself. An aimed view of 15
  // degrees gives 0.577 / 0.132, about 4.4 times, where dividing 60 by 15 would give only 4.
  const float aimed = std::tan(aimedFieldOfView * 0.5f * 3.14159265f / 180.0f);
  // A field of view of zero has no magnification to compute; it counts as 1 instead of dividing by
  // zero.
  return aimed > 0.0f ? std::tan(kHipFieldOfView * 0.5f * 3.14159265f / 180.0f) / aimed : 1.0f;
}

// One gun's card: its name, its picture, what it does, and its buy button (the price) or the
// owned marker in one place; a sniper rifle, which opens the harder modes, says so.
void buildGunCard(World& world, GameObject& row, GuiManager& menu, int k) {
  // This stem also forms the caption keys below, such as "gun4Sniper" and "gun4OwnedLabel", so it
  // has to match the caption table as well as the lookups in addMenuCaptions.
  std::string name = "gun" + std::to_string(k);
  GameObject& entry = widget(world, name, row);
  entry.addComponent<engine::Backdrop>().colour = kCardColour;
  entry.addComponent<engine::CanvasGroup>();  // dims the card while the balance is short
  auto& gun = entry.addComponent<hunt::GunItem>();
  gun.price = kGunPrices[static_cast<std::size_t>(k)];

  label(world, name + "Name", entry, gunName(k));
  GameObject& picture = widget(world, name + "Picture", entry);
  picture.addComponent<engine::Backdrop>().colour = kPictureWell;
  picture.addComponent<engine::Picture>().image = gunPictureName(k);
  // Weapon slots count from 1, and slot 1 is the starting pistol, which is not for sale. Gun 0 is
  // therefore slot 2 and gun 6 is slot 8.
  const WeaponFigures figures = weaponFigures(k + 2);
  char stats[96];
  // Gun 4, in slot 6, reads damage 150, magazine 5 and zoom 4.4x. The figures come from the same
  // table that arms the player, so a change of balance there shows in the shop too.
  std::snprintf(stats, sizeof stats, "DAMAGE %d\nMAGAZINE %d\nZOOM %.1fx", static_cast<int>(figures.damage),
                figures.magazine, static_cast<double>(zoomOf(figures.zoomFieldOfView)));
  label(world, name + "Stats", entry, stats);
  // The scope flag is set for guns 4 to 6, the same guns that MenuCaptions accepts for modes 2 and
  // 3. If a scope is given to another gun, both places need to agree.
  if (figures.scope) {
    GameObject& badge = widget(world, name + "Sniper", entry);
    badge.addComponent<engine::Backdrop>().colour = kSniperBadge;
    label(world, name + "SniperLine", badge, captionFor(name + "Sniper"));
  }

  GameObject& buy = widget(world, "buyGun" + std::to_string(k), entry);
  // The purchase call receives the price, not the gun's number. The prices in kGunPrices all
  // differ, so the value still tells one gun from another; keep them distinct when changing them.
  intButton(buy, menu, &GuiManager::gunPurChase, gun.price);
  gun.priceText = label(world, name + "Price", buy, "");  // the caption shows it, with the coin
  gun.but[0] = buy;
  // Starts hidden, with the buy button showing. The item holds both, the buy button at index 0 and
  // the owned marker at index 1.
  GameObject& owned = widget(world, name + "Owned", entry, false);
  owned.addComponent<engine::Backdrop>().colour = kOwnedColour;
  label(world, name + "OwnedLabel", owned, captionFor(name + "OwnedLabel"));
  gun.but[1] = owned;
  // The controller's arrays are indexed by gun number, and the price is copied from the item so
  // that card, button and controller start from one value.
  menu.Guns[static_cast<std::size_t>(k)] = gun;
  menu.gunPrices[static_cast<std::size_t>(k)] = gun.price;
}

void buildShop(World& world, GameObject& canvas, GuiManager& menu) {
  makeShopPictures(world);
  GameObject& shop = widget(world, "WeaponsPanel", canvas, false);
  menu.WeaponsPanel = shop;
  label(world, "shopTitle", shop, "GUN SHOP");
  GameObject& content = widget(world, "gunsScrollPanel", shop);
  menu.gunsScrollPanel = content;
  for (int k = 0; k < 7; ++k) buildGunCard(world, content, menu, k);
  closeButton(world, "closeShop", shop);

  // A child of the canvas made after the shop, not a part of it, so the notice lies over the
  // cards.
  GameObject& notice = widget(world, "insufficientCoins", canvas, false);
  label(world, "insufficientCoinsLine", notice, "Not enough coins");
  // Closing goes through the controller here, whereas the shop's own close button simply hides its
  // panel.
  menuButton(world, "hideInCoins", notice, menu, &GuiManager::hideInCoins);
  menu.insufficientCoins = notice;
}

void buildVideoBonus(World& world, GameObject& main, GuiManager& menu) {
  GameObject& bonus = widget(world, "videoBonus", main);
  engine::Handle<GuiManager> target(menu);
  bonus.addComponent<engine::Button>().onPress([target] {
    if (GuiManager* m = target.get()) m->OnClickVedio();
  });
  // WatchVideo holds two children of the button, the countdown and the available sign.
  // MenuCaptions reads the same pair to word the button: the sign's active state decides between
  // offer and waiting time, and the countdown's text supplies the time.
  auto& watch = bonus.addComponent<hunt::WatchVideo>();
  GameObject& countdown = widget(world, "bonusCountdown", bonus, false);
  // Eight characters in hours, minutes and seconds, the form that MenuCaptions expects when it
  // drops empty hours.
  countdown.addComponent<engine::Text>("00:00:00");
  watch.timeObj = countdown;
  GameObject& available = widget(world, "bonusAvailable", bonus);
  label(world, "bonusAvailableLine", available, "+500");
  watch.rewardObj = available;
}
// Hands the captions that follow the game's state to one component.
void addMenuCaptions(World& world, GameObject& owner, GuiManager& menu) {
  // Needs all panels built beforehand, since it collects finished widgets. One that is not found
  // leaves its handle empty, and the refresh passes over it.
  auto& captions = owner.addComponent<MenuCaptions>();
  for (int level = 1; level <= 30; ++level) {
    // The level tiles sit in panels that start hidden, so the search has to include inactive
    // objects; the shop's cards and buttons need the same below.
    if (GameObject* tile = world.findIncludingInactive("level" + std::to_string(level))) {
      captions.levels[static_cast<std::size_t>(level - 1)] = tile->getComponent<engine::Button>();
    }
  }
  hunt::ModeItem* modes[] = {menu.Mode1.get(), menu.Mode2.get(), menu.Mode3.get()};
  for (std::size_t m = 0; m < 3; ++m) {
    if (modes[m]) captions.modes[m] = modes[m]->but;
  }
  for (std::size_t k = 0; k < 7; ++k) {
    if (GameObject* buy = world.findIncludingInactive("buyGun" + std::to_string(k)))
      captions.guns[k] = buy->getComponent<engine::Button>();
    if (GameObject* card = world.findIncludingInactive("gun" + std::to_string(k)))
      captions.gunCards[k] = card->getComponent<engine::CanvasGroup>();
    // Taken from the table that also priced the cards, so the greying compares the balance with
    // the amount the button asks for.
    captions.gunPrices[k] = kGunPrices[k];
  }
  if (GameObject* coins = world.findIncludingInactive("totalCoins"))
    captions.balance = coins->getComponent<engine::Text>();
  if (GameObject* bonus = world.findIncludingInactive("videoBonus"))
    captions.bonus = bonus->getComponent<engine::Button>();
  captions.bonusAvailable = world.findIncludingInactive("bonusAvailable");
  if (GameObject* countdown = world.findIncludingInactive("bonusCountdown"))
    captions.bonusCountdown = countdown->getComponent<engine::Text>();
}
}  // namespace

void buildMenuScene(World& world) {
  GameObject& menuObject = world.createObject("GuiManager");
  menuObject.addComponent<engine::SoundSource>();
  auto& menu = menuObject.addComponent<GuiManager>();
  menu.impact = soundClip(kClickSound);
  menu.purchaseSound = soundClip(kPurchaseCoinsSound);

  buildHuntingView(world);
  GameObject& canvas = world.createObject("MenuCanvas");
  canvas.addComponent<engine::RectPlacement>();
  addTitle(world, canvas);
  // The one panel that starts active, which makes it the first thing the player sees.
  GameObject& main = widget(world, "mainpanel", canvas);
  menu.mainpanel = main;
  menuButton(world, "play", main, menu, &GuiManager::play);
  menuButton(world, "shop", main, menu, &GuiManager::weaponsButton);
  menuButton(world, "rate", main, menu, &GuiManager::RateUs);
  menuButton(world, "more", main, menu, &GuiManager::More);
  menuButton(world, "exit", main, menu, &GuiManager::exit);
  // Each indicator is also the switch to the other state.
  GameObject& soundOn = menuButton(world, "soundon", main, menu, &GuiManager::soundOff).gameObject();
  label(world, "soundonLine", soundOn, captionFor("soundon"));
  menu.soundon = soundOn;
  GameObject& soundOff = menuButton(world, "soundoff", main, menu, &GuiManager::soundOn).gameObject();
  label(world, "soundoffLine", soundOff, captionFor("soundoff"));
  // Only one of the pair shows at the start, the sign that sound is on. Pressing it calls
  // soundOff, and pressing its hidden counterpart calls soundOn.
  soundOff.setActive(false);
  menu.soundoff = soundOff;
  buildVideoBonus(world, main, menu);

  buildModes(world, canvas, menu);
  buildLevelPanels(world, canvas, menu);
  buildShop(world, canvas, menu);
  // After the shop, so that the balance stays in sight over it.
  GameObject& coins = widget(world, "coinsBar", canvas);
  coins.addComponent<engine::Backdrop>().colour = engine::Vec4{0.05f, 0.08f, 0.06f, 0.8f};
  coins.addComponent<engine::CanvasGroup>().blocksRaycasts = false;  // a label: clicks go through
  widget(world, "coinIcon", coins).addComponent<engine::Picture>().image = kCoinPicture;
  // The zero is replaced with the saved balance by the first caption refresh, which finds this
  // text under the name "totalCoins".
  menu.totalCoins = label(world, "totalCoins", coins, "0");

  // This name doubles as the caption key that MenuCaptions uses on modes 2 and 3 while no sniper
  // rifle is owned.
  GameObject& cantPlay = widget(world, "popUpCantPlayMode2_3Panel", canvas, false);
  label(world, "cantPlayLine", cantPlay, "Buy a sniper rifle to play this mode");
  closeButton(world, "closeCantPlay", cantPlay);
  menu.popUpCantPlayMode2_3Panel = cantPlay;

  GameObject& exitPanel = widget(world, "ExitPanel", canvas, false);
  // Over the title's live scene, not a cover: the pale horizon runs behind it, so the question keeps
  // a band of its own, in the coins bar's colours.
  engine::Text& question = label(world, "exitQuestion", exitPanel, "Quit the game?");
  question.shadow = true;
  question.gameObject().addComponent<engine::Backdrop>().colour = engine::Vec4{0.05f, 0.08f, 0.06f, 0.8f};
  question.gameObject().addComponent<engine::CanvasGroup>().blocksRaycasts = false;  // a label
  menuButton(world, "yes", exitPanel, menu, &GuiManager::Yes);
  menuButton(world, "no", exitPanel, menu, &GuiManager::Back);
  menu.ExitPanel = exitPanel;

  // Made last on the canvas, so that it lies over every other panel when it is shown.
  GameObject& loading = widget(world, "LoadingPanel", canvas, false);
  label(world, "loadingLine", loading, "Loading...");
  menu.LoadingPanel = loading;
  // These steps wait until the tree is complete: captions and layout are handed only the world,
  // not the single widgets, and addMenuCaptions looks its widgets up by name.
  applyCaptions(world);
  addMenuCaptions(world, menuObject, menu);
  layOutMenu(world);
}

}  // namespace content
