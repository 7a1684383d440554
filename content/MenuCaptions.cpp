/*
 * Keeps the menu's buttons in step with the game's state by polling: a single refresh pass, run at
 * start and again on each frame, reads the saved progress and the widgets' own flags and writes
 * captions, marks and greying. Nothing has to notify it of a change, so a purchase or an opened
 * level shows on the next pass. The handles and prices are filled in from outside, and refresh
 * skips a widget whose handle yields nothing.
 */
#include "content/MenuCaptions.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "content/Captions.h"
#include "core/GameObject.h"
#include "core/World.h"
#include "game/Progress.h"
#include "prefs/PrefsStore.h"
#include "ui/Button.h"
#include "ui/CanvasGroup.h"
#include "ui/Text.h"

namespace content {

namespace {
// The same number sizes the buffer in which refresh formats its lines, so the two change together.
constexpr std::size_t kCaptionRoom = 64;  // characters reserved per dynamic caption
constexpr float kShortCard = 0.55f;       // a card's opacity while its gun costs more than the balance

// The lengths are compared first, so memcmp reads no further than both texts reach.
void setCaption(engine::Button& button, const char* text, std::size_t length) {
  if (button.caption.size() == length && std::memcmp(button.caption.data(), text, length) == 0) return;
  button.caption.assign(text, length);
}
void setCaption(engine::Button& button, const char* text) { setCaption(button, text, std::strlen(text)); }
}  // namespace

void MenuCaptions::onStart() {
  // Level tiles are left out here because refresh sets only their mark, not their caption.
  for (auto& b : guns) {
    if (engine::Button* button = b.get()) button->caption.reserve(kCaptionRoom);
  }
  for (auto& b : modes) {
    if (engine::Button* button = b.get()) button->caption.reserve(kCaptionRoom);
  }
  if (engine::Button* button = bonus.get()) button->caption.reserve(kCaptionRoom);
  if (engine::Text* text = balance.get()) text->text.reserve(kCaptionRoom);
  // Fills the captions at once instead of leaving them blank until the first update.
  refresh();
}

void MenuCaptions::onUpdate() { refresh(); }

void MenuCaptions::refresh() {
  using Mark = engine::Button::Mark;
  const engine::PrefsStore& prefs = engine::prefs(world());
  char line[kCaptionRoom];

  for (engine::Handle<engine::Button>& handle : levels) {
    if (engine::Button* tile = handle.get()) tile->mark = tile->interactable ? Mark::None : Mark::Lock;
  }

  // Modes 2 and 3 are entered with a sniper rifle (guns 4 to 6), as the menu checks on a press.
  const bool sniper =
      prefs.getInt("gun4", 0) != 0 || prefs.getInt("gun5", 0) != 0 || prefs.getInt("gun6", 0) != 0;
  for (int m = 1; m <= 3; ++m) {
    engine::Button* mode = modes[static_cast<std::size_t>(m - 1)].get();
    if (!mode) continue;
    static constexpr const char* kModes[] = {"mode1", "mode2", "mode3"};
    static constexpr const char* kLocks[] = {"mode1Lock", "mode2Lock", "mode3Lock"};
    const char* name = captionFor(kModes[m - 1]);
    // A closed mode names its own lock first; the missing rifle is mentioned only once the mode is
    // open. Mode 1 does not ask for a rifle.
    const char* opens = !mode->interactable ? captionFor(kLocks[m - 1])
                        : m > 1 && !sniper  ? captionFor("popUpCantPlayMode2_3Panel")
                                            : nullptr;
    int n = 0;
    if (opens) {
      n = std::snprintf(line, sizeof line, "%s - %s", name, opens);
    } else {
      n = std::snprintf(line, sizeof line, "%s", name);
    }
    setCaption(*mode, line, static_cast<std::size_t>(n));
    // The same two conditions as for the caption, so text and lock agree. An open mode that lacks
    // only the rifle stays interactable, and a press still reaches the menu.
    mode->mark = !mode->interactable || (m > 1 && !sniper) ? Mark::Lock : Mark::None;
  }

  const int coins = hunt::progress::coins(prefs);
  if (engine::Text* shown = balance.get()) {
    int n = std::snprintf(line, sizeof line, "%d", coins);
    if (shown->text.size() != static_cast<std::size_t>(n) ||
        shown->text.compare(0, shown->text.size(), line) != 0)
      shown->text.assign(line, static_cast<std::size_t>(n));
  }
  for (std::size_t k = 0; k < guns.size(); ++k) {
    engine::Button* buy = guns[k].get();
    if (!buy) continue;
    int n = std::snprintf(line, sizeof line, "%d", gunPrices[k]);
    setCaption(*buy, line, static_cast<std::size_t>(n));
    buy->mark = Mark::Coin;
    // A balance equal to the price is enough: with 800 coins the gun at 800 is not greyed, the one
    // at 1500 is.
    buy->greyed = coins < gunPrices[k];
    // An owned gun's card hides its buy button and shows bright whatever the balance.
    if (engine::CanvasGroup* card = gunCards[k].get())
      card->alpha = buy->greyed && buy->gameObject().activeSelf() ? kShortCard : 1.0f;
  }

  if (engine::Button* video = bonus.get()) {
    const engine::GameObject* available = bonusAvailable.get();
    const engine::Text* countdown = bonusCountdown.get();
    // Without a countdown to read, the button falls back to the video caption, which keeps the
    // else branch free of a null text.
    if ((available && available->activeSelf()) || !countdown) {
      setCaption(*video, captionFor("videoBonus"));
      video->mark = Mark::Video;
    } else {
      // Hours only while there are some: "NEXT BONUS IN 04:58".
      const std::string& left = countdown->text;
      // "00:04:58" has eight characters and starts with "00:", so three are skipped and "04:58" is
      // left; "01:04:58" is shown whole.
      std::size_t skip = left.size() == 8 && left.compare(0, 3, "00:") == 0 ? 3 : 0;
      int n = std::snprintf(line, sizeof line, "%s %s", captionFor("bonusCountdown"), left.c_str() + skip);
      setCaption(*video, line, static_cast<std::size_t>(n));
      video->mark = Mark::None;
    }
  }
}

}  // namespace content
