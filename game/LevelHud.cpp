/*
 * Polls the player and the held weapon every frame and carries changes into the widgets. refresh
 * compares fresh readings with the cached fields, which also answer the getters, and rewrites the
 * bar, a text or the cue on a difference; just the cue's opacity is set on each pass. While
 * written_ is false, as at first and after onDisable, everything is written whatever the cache
 * holds.
 */
#include "game/LevelHud.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "core/GameObject.h"
#include "core/World.h"
#include "fps/PlayerCore.h"
#include "fps/WeaponUnit.h"
#include "ui/FillBar.h"
#include "ui/Text.h"

namespace hunt {

namespace {
constexpr std::size_t kTextRoom = 32;        // characters reserved in each text
constexpr float kCuePulsesPerSecond = 1.5f;  // the reload cue breathes so the eye catches it
constexpr engine::Text::Colour kInk{1.0f, 1.0f, 1.0f, 1.0f};
constexpr engine::Text::Colour kLowInk{1.0f, 0.35f, 0.25f, 1.0f};

void write(engine::Text* text, std::string_view value) {
  // assign reuses the string's capacity, so a value that fits the reserved room needs no
  // allocation.
  if (text && text->text != value) text->text.assign(value.data(), value.size());
}
}  // namespace

std::string_view LevelHud::weapon() const {
  // slot_ is -1 before the first refresh and 0 for no weapon or an unknown slot; neither may index
  // the captions.
  return slot_ > 0 ? std::string_view(weaponCaptions[static_cast<std::size_t>(slot_)]) : std::string_view();
}

std::string_view LevelHud::cue() const {
  switch (cue_) {
    case Cue::Reload: return reloadCue;
    case Cue::Reloading: return reloadingCue;
    case Cue::NoAmmo: return noAmmoCue;
    case Cue::None: break;
  }
  return {};
}

void LevelHud::onStart() {
  for (const Ref<engine::Text>& t : {healthTxt, weaponTxt, ammoTxt, reloadTxt}) {
    if (engine::Text* text = t.get()) text->text.reserve(kTextRoom);
  }
  refresh();
}

void LevelHud::onUpdate() { refresh(); }

// The cue belongs to this display: it goes when the display goes (pause, the run's end).
void LevelHud::onDisable() {
  if (engine::Text* cue = reloadTxt.get()) cue->gameObject().setActive(false);
  // Without this, a cue unchanged since the display went would compare equal and stay hidden when
  // the display returns.
  written_ = false;
}

engine::WeaponUnit* LevelHud::heldWeapon() {
  if (!arsenal_) {
    const engine::PlayerCore* core = player.get();
    const engine::GameObject* weapons = core ? core->weaponObj.get() : nullptr;
    if (weapons) arsenal_ = weapons->getComponent<engine::PlayerArsenal>();
  }
  const engine::PlayerArsenal* arsenal = arsenal_.get();
  return arsenal ? arsenal->currentWeapon() : nullptr;
}

void LevelHud::refresh() {
  char line[kTextRoom];
  const engine::PlayerCore* core = player.get();
  const float hp = core ? core->hitPoints : 0.0f;
  const float max = core ? core->maxHitPoints : 0.0f;
  if (hp != health_ || max != maxHealth_ || !written_) {
    health_ = hp;
    maxHealth_ = max;
    // A maximum of 0, as with no player, gives an empty bar instead of a division by zero. 30 of
    // 120 gives 0.25, which already takes the critical colour.
    const float fraction = max > 0.0f ? std::clamp(hp / max, 0.0f, 1.0f) : 0.0f;
    if (engine::FillBar* bar = healthBar.get()) {
      bar->fill = fraction;
      bar->colour = fraction <= 0.25f ? criticalColour : fraction <= 0.5f ? woundedColour : healthyColour;
    }
    // Rounding up shows 0.4 hit points as 1, so a living player does not read 0.
    const int n = std::snprintf(line, sizeof line, "%d", static_cast<int>(std::ceil(std::max(0.0f, hp))));
    write(healthTxt.get(), {line, static_cast<std::size_t>(n)});
  }

  const engine::WeaponUnit* held = heldWeapon();
  const int slot = held ? held->slot : 0;
  const int ammo = held ? held->ammo : 0, magazine = held ? held->magazineSize : 0;
  const int reserve = held ? held->reserveAmmo : 0;
  const bool reloading = held && held->reloading();
  // With a magazine of 12 and a fraction of 0.25 the limit is 3: three rounds are low, four are
  // not.
  const bool low = held && static_cast<float>(ammo) <= lowAmmoFraction * static_cast<float>(magazine);
  // The order decides: a reload under way hides the other cues, and an empty weapon without
  // reserve says so. Two rounds left with no reserve gives no cue, since a reload could load
  // nothing.
  const Cue cue = !held                       ? Cue::None
                  : reloading                 ? Cue::Reloading
                  : ammo <= 0 && reserve <= 0 ? Cue::NoAmmo
                  : low && reserve > 0        ? Cue::Reload
                                              : Cue::None;
  if (slot != slot_ || !written_) {
    const bool known = slot > 0 && slot < static_cast<int>(weaponCaptions.size());
    slot_ = known ? slot : 0;
    write(weaponTxt.get(), weapon());
  }
  if (ammo != ammo_ || magazine != magazine_ || reserve != reserve_ || !written_) {
    ammo_ = ammo;
    magazine_ = magazine;
    reserve_ = reserve;
    // With nothing held the length is 0, which empties the text without reading the buffer.
    const int n = held ? std::snprintf(line, sizeof line, "%d / %d", ammo, reserve) : 0;
    write(ammoTxt.get(), {line, static_cast<std::size_t>(std::max(0, n))});
    if (engine::Text* text = ammoTxt.get()) text->colour = low ? kLowInk : kInk;
  }
  if (cue != cue_ || reloading != reloading_ || !written_) {
    cue_ = cue;
    reloading_ = reloading;
    if (engine::Text* text = reloadTxt.get()) {
      write(text, this->cue());
      text->gameObject().setActive(cue != Cue::None);
    }
  }
  // Set after the blocks above, because each of them tests it.
  written_ = true;
  if (engine::Text* text = reloadTxt.get(); text && cue_ == Cue::Reload) {
    // The cosine swings the opacity between 0.6 and 1.0, one and a half times a second.
    const float phase = world().time().realNow * kCuePulsesPerSecond * 2.0f * std::numbers::pi_v<float>;
    text->opacity() = 0.8f + 0.2f * std::cos(phase);
  } else if (text) {
    // Restores full opacity, so a cue that replaces the pulsing one is not left dim.
    text->opacity() = 1.0f;
  }
}

}  // namespace hunt
