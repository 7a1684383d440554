#pragma once

#include <string>
#include <string_view>

#include "adsdk/VexaAdsListener.h"

namespace engine {

// The second video-ad network: named placements that the network fills by itself once it is
// initialised, and one show-finished event per show. Main thread only.
class VexaAdsSdk {
 public:
  virtual ~VexaAdsSdk() = default;

  // Whether the network serves the platform this build runs on.
  virtual bool isSupported() const = 0;
  // A listener stays registered until removed; it must be removed before it is destroyed.
  virtual void addListener(VexaAdsListener& listener) = 0;
  virtual void removeListener(VexaAdsListener& listener) = 0;
  // liveAds false asks the network for test ads.
  virtual void initialize(const std::string& gameId, bool liveAds) = 0;
  // The default placement, and a named one.
  virtual bool isReady() const = 0;
  virtual bool isReady(std::string_view placementId) const = 0;
  virtual void show(std::string_view placementId) = 0;
};

}  // namespace engine
