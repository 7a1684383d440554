/*
 * Scrambles five build-time identifiers while compiling and hands their bytes to the one AdConf of
 * a game's context. Instance() fetches that object through the world, and each member turns back
 * into clear text only when its RawValue() is called.
 */
#include "ads/AdConf.h"

#include "ads/ScrambledLiteral.h"
#include "core/World.h"

namespace hunt {

namespace {
// The identifiers are build settings (ads/CMakeLists.txt); only their scrambled bytes are kept.
constexpr auto kAppId = ScrambledLiteral(HUNT_ADMOB_APP_ID, HUNT_AD_KEY_BYTE);
constexpr auto kBarUnitId = ScrambledLiteral(HUNT_ADMOB_BANNER_ID, HUNT_AD_KEY_BYTE);
constexpr auto kInterstitialUnitId = ScrambledLiteral(HUNT_ADMOB_INTERSTITIAL_ID, HUNT_AD_KEY_BYTE);
constexpr auto kRewardVideoUnitId = ScrambledLiteral(HUNT_ADMOB_REWARDED_ID, HUNT_AD_KEY_BYTE);
constexpr auto kGameId = ScrambledLiteral(HUNT_VEXA_GAME_ID, HUNT_AD_KEY_BYTE);
// size() leaves out the literal's terminating null, so an identifier set with one character too
// many or too few stops the build here.
static_assert(kAppId.size() == AdConf::kAdmobIdLength && kBarUnitId.size() == AdConf::kAdmobIdLength &&
              kInterstitialUnitId.size() == AdConf::kAdmobIdLength &&
              kRewardVideoUnitId.size() == AdConf::kAdmobIdLength);
static_assert(kGameId.size() == AdConf::kGameIdLength);
}  // namespace

AdConf& AdConf::Instance(engine::World& world) { return world.context().service<AdConf>(); }

// std::nullopt marks a text as not yet decoded, so the first RawValue() does the work.
AdConf::AdConf(engine::AppContext& /*context*/)
    : appId(ToVector(kAppId), std::nullopt),
      adBarUnitId(ToVector(kBarUnitId), std::nullopt),
      adInterstitialUnitId(ToVector(kInterstitialUnitId), std::nullopt),
      adRewardVideoUnitId(ToVector(kRewardVideoUnitId), std::nullopt),
      gameId(ToVector(kGameId), std::nullopt) {}

}  // namespace hunt
