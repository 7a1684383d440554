#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
struct SoundClip;
}

namespace content {

// The game's sound clips. Each is synthesised from its name when it first plays (the words in
// a name pick the sound), so a clip here is its name and the length the synthesiser gives it.
using Clip = std::shared_ptr<const engine::SoundClip>;
Clip soundClip(std::string_view name);

// What a weapon of the player's set sounds like, by slot: the pistol (1), the guns of the shop
// (2 to 5) and the scoped rifles (6 to 8, the last one silenced).
struct WeaponSoundNames {
  const char* shot;
  const char* empty;
  const char* reload;
};
WeaponSoundNames weaponSoundNames(int slot);

// The open ground's roaming dinosaurs sound as a kind of their own.
inline constexpr const char* kRoamerSoundKind = "Roamer";

// A creature kind's own cries, named after the kind so that each has its own voice.
std::string creatureSoundName(std::string_view kind, std::string_view what);

// Impacts of a shot, the player's cries and the coins.
inline constexpr const char* kImpactFleshSound = "ImpactFlesh";
inline constexpr const char* kImpactGroundSound = "ImpactGround";
inline constexpr const char* kImpactWoodSound = "ImpactWood";
inline constexpr const char* kPlayerHurtSound = "PlayerHurt";
inline constexpr const char* kPlayerDeathSound = "PlayerDeath";
inline constexpr const char* kWinCoinsSound = "CoinsWin";
inline constexpr const char* kPurchaseCoinsSound = "CoinsPurchase";
inline constexpr const char* kClickSound = "click";

// Every clip name the game plays, for the speakers to synthesise before a level needs them.
std::vector<std::string> allSoundClipNames();

}  // namespace content
