#pragma once

#include "ads/EncryptBytes.h"
#include "core/AppContext.h"

namespace engine {
class World;
}

namespace hunt {

// The ad identifiers, kept scrambled until first read. One instance per running game, a service of
// its context made on first access and kept to the game's end; no lock, as only the main thread's
// components read it.
class AdConf : public engine::ContextService {
 public:
  static constexpr std::size_t kAdmobIdLength = 38;
  static constexpr std::size_t kGameIdLength = 7;

  explicit AdConf(engine::AppContext& context);
  static AdConf& Instance(engine::World& world);

  EncryptBytes appId;  // AdMob application id; stored, passed to nothing
  EncryptBytes adBarUnitId;
  EncryptBytes adInterstitialUnitId;
  EncryptBytes adRewardVideoUnitId;
  EncryptBytes gameId;  // the second video network's
};

}  // namespace hunt
