/*
 * Turns weapon slots and creature kinds into clip names, and names into clips whose length comes
 * from the synthesiser. The full list is built through the same two naming functions that callers
 * use, so both spell a name alike.
 */
#include "content/SoundClips.h"

#include <algorithm>

#include "audio/SoundClip.h"
#include "audio/Synth.h"
#include "content/Dinosaurs.h"
#include "fps/PlayerArsenal.h"

namespace content {

namespace {
constexpr WeaponSoundNames kPistol{"PistolShot", "PistolEmpty", "PistolReload"};
constexpr WeaponSoundNames kGun{"GunShot", "GunEmpty", "GunReload"};
constexpr WeaponSoundNames kRifle{"RifleShot", "RifleEmpty", "RifleReload"};
constexpr WeaponSoundNames kSilencedRifle{"SilencedRifleShot", "RifleEmpty", "RifleReload"};

// The cries every dinosaur kind has, by the suffix of its clip's name.
constexpr const char* kCreatureSounds[] = {"Step1",  "Step2", "Roar",  "Growl1",
                                           "Growl2", "Hurt",  "Death", "Bite"};
}  // namespace

Clip soundClip(std::string_view name) {
  return std::make_shared<const engine::SoundClip>(
      engine::SoundClip{std::string(name), engine::synthesizedSeconds(name)});
}

WeaponSoundNames weaponSoundNames(int slot) {
  // Tested before the sniper check because the last slot is a scoped rifle too and would otherwise
  // get the plain rifle shot.
  if (slot == engine::PlayerArsenal::kSlots) return kSilencedRifle;
  if (engine::PlayerArsenal::isSniperSlot(slot)) return kRifle;
  return slot <= 1 ? kPistol : kGun;
}

std::string creatureSoundName(std::string_view kind, std::string_view what) {
  std::string name(kind);
  name += what;
  return name;
}

std::vector<std::string> allSoundClipNames() {
  std::vector<std::string> names;
  for (int slot = 1; slot <= engine::PlayerArsenal::kSlots; ++slot) {
    const WeaponSoundNames w = weaponSoundNames(slot);
    for (const char* n : {w.shot, w.empty, w.reload}) {
      // Slots share sets, so repeats are dropped by text: slots 2 to 5 add the gun's three names
      // once, and the silenced rifle adds only its shot.
      if (std::find(names.begin(), names.end(), n) == names.end()) names.emplace_back(n);
    }
  }
  for (const char* n : {kImpactFleshSound, kImpactGroundSound, kImpactWoodSound, kPlayerHurtSound,
                        kPlayerDeathSound, kWinCoinsSound, kPurchaseCoinsSound, kClickSound}) {
    names.emplace_back(n);
  }
  for (const char* kind : kDinosaurKinds) {
    for (const char* what : kCreatureSounds) names.push_back(creatureSoundName(kind, what));
  }
  // Roamers get three of the eight cries; another one played for them must be added here to be
  // synthesised ahead.
  for (const char* what : {"Hurt", "Death", "Bite"})
    names.push_back(creatureSoundName(kRoamerSoundKind, what));
  return names;
}

}  // namespace content
