#pragma once

#include <memory>

#include "ads/EncryptBytes.h"

namespace hunt {

// The ad identifiers, kept scrambled until first read. One instance, made on first access and
// kept to the end of the process; no lock, as only the main thread's components read it.
class AdConf {
 public:
  static constexpr std::size_t kAdmobIdLength = 38;
  static constexpr std::size_t kGameIdLength = 7;

  static AdConf& Instance();

  EncryptBytes appId;  // AdMob application id; stored, passed to nothing
  EncryptBytes adBarUnitId;
  EncryptBytes adInterstitialUnitId;
  EncryptBytes adRewardVideoUnitId;
  EncryptBytes gameId;  // the second video network's

 private:
  AdConf();
  static inline std::unique_ptr<AdConf> _Instance;
};

}  // namespace hunt
