#include "content/Captions.h"

#include <array>
#include <charconv>
#include <vector>

#include "core/GameObject.h"
#include "core/Log.h"
#include "core/World.h"
#include "ui/Button.h"
#include "ui/UiLookup.h"

namespace content {

namespace {
struct Caption {
  std::string_view name;
  const char* text;
  bool video = false;  // the press plays a video first
};

// clang-format off
constexpr Caption kCaptions[] = {
    // The main screen.
    {"play", "PLAY"}, {"shop", "SHOP"}, {"rate", "RATE US"}, {"more", "MORE GAMES"}, {"exit", "QUIT"},
    {"soundon", "SOUND ON"}, {"soundoff", "SOUND OFF"},
    {"videoBonus", "FREE 500 COINS", true}, {"bonusCountdown", "NEXT BONUS IN"},
    {"yes", "YES, QUIT"}, {"no", "NO"},
    // Modes and levels.
    {"mode1", "EASY HUNT"}, {"mode2", "HARD HUNT"}, {"mode3", "SNIPER HUNT"}, {"modeBack", "BACK"},
    {"mode1Lock", "LOCKED"}, {"mode2Lock", "FINISH LEVEL 10"}, {"mode3Lock", "FINISH LEVEL 20"},
    {"popUpCantPlayMode2_3Panel", "NEEDS A SNIPER RIFLE"},
    {"levelBack1", "BACK"}, {"levelBack2", "BACK"}, {"levelBack3", "BACK"},
    // The shop and its notices.
    {"closeShop", "BACK"}, {"hideInCoins", "OK"}, {"closeCantPlay", "OK"},
    {"gun0OwnedLabel", "OWNED"}, {"gun1OwnedLabel", "OWNED"}, {"gun2OwnedLabel", "OWNED"}, {"gun3OwnedLabel", "OWNED"},
    {"gun4OwnedLabel", "OWNED"}, {"gun5OwnedLabel", "OWNED"}, {"gun6OwnedLabel", "OWNED"},
    {"gun4Sniper", "SNIPER"}, {"gun5Sniper", "SNIPER"}, {"gun6Sniper", "SNIPER"},
    // In a level.
    {"pause", "PAUSE"}, {"close", "GOT IT"},
    {"resume", "RESUME"}, {"home", "MENU"}, {"restart", "RESTART"},
    {"next", "NEXT LEVEL"}, {"replay", "REPLAY"}, {"vedioBut", "DOUBLE COINS", true},
    {"failReplay", "REPLAY"}, {"failHome", "MENU"},
    {"completeCoinsLabel", "COINS EARNED"}, {"failCoinsLabel", "COINS EARNED"},
    // The in-play display: the free weapon (the shop's guns read their shop names), and the
    // reload cue's words while the magazine runs low, while reloading and with nothing left.
    {"StartingWeapon", "REVOLVER"},
    {"reloadTxt", "RELOAD"}, {"reloadTxtBusy", "RELOADING"}, {"reloadTxtEmpty", "NO AMMO"},
};
// clang-format on

// Named for what each does (content/PlayerRig's figures): a fast carbine, a heavy lever-action, a
// shotgun's spread, an assault rifle, then the three scoped rifles.
constexpr std::array<const char*, 7> kGunNames = {
    "CARBINE", "LEVER RIFLE", "SHOTGUN", "ASSAULT RIFLE", "HUNTING SNIPER", "HEAVY SNIPER", "SILENT SNIPER"};

// "level1" to "level30": the tile's number as the player reads it.
constexpr std::array<const char*, 30> kLevelNumbers = {
    "1",  "2",  "3",  "4",  "5",  "6",  "7",  "8",  "9",  "10", "11", "12", "13", "14", "15",
    "16", "17", "18", "19", "20", "21", "22", "23", "24", "25", "26", "27", "28", "29", "30"};

const Caption* find(std::string_view name) {
  for (const Caption& c : kCaptions) {
    if (c.name == name) return &c;
  }
  return nullptr;
}
}  // namespace

const char* captionFor(std::string_view objectName) {
  if (const Caption* c = find(objectName)) return c->text;
  constexpr std::string_view kLevel = "level";
  if (objectName.starts_with(kLevel)) {
    std::string_view digits = objectName.substr(kLevel.size());
    int n = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    if (error == std::errc{} && end == digits.data() + digits.size() && n >= 1 && n <= 30 &&
        digits[0] != '0') {
      return kLevelNumbers[static_cast<std::size_t>(n - 1)];
    }
  }
  constexpr std::string_view kBuy = "buyGun";
  if (objectName.size() == kBuy.size() + 1 && objectName.starts_with(kBuy))
    return gunName(objectName.back() - '0');
  // A carried gun of the shop ("Gun3") reads its shop name.
  constexpr std::string_view kGun = "Gun";
  if (objectName.size() == kGun.size() + 1 && objectName.starts_with(kGun) && objectName.back() >= '0' &&
      objectName.back() <= '6')
    return gunName(objectName.back() - '0');
  return nullptr;
}

const char* gunName(int k) { return k >= 0 && k < 7 ? kGunNames[static_cast<std::size_t>(k)] : "GUN"; }

void applyCaptions(engine::World& world) {
  std::vector<engine::Button*> buttons;
  engine::collectButtons(world, buttons);
  for (engine::Button* button : buttons) {
    const std::string& name = button->gameObject().name();
    const char* text = captionFor(name);
    if (!text) {
      engine::logWarning("no caption for button '%s'", name.c_str());
      continue;
    }
    button->caption = text;
    const Caption* c = find(name);
    button->mark = c && c->video ? engine::Button::Mark::Video : engine::Button::Mark::None;
  }
}

}  // namespace content
