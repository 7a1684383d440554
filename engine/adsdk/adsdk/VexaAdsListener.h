#pragma once

#include <string_view>

namespace engine {

// How a show of the second video network ended.
enum class VexaShowResult : int { Failed = 0, Skipped = 1, Finished = 2 };

// "Failed", "Skipped" or "Finished".
const char* toString(VexaShowResult result);

// Receives the second network's events, on the main thread at the start of a later frame.
class VexaAdsListener {
 public:
  virtual ~VexaAdsListener() = default;

  virtual void onVexaAdsReady(std::string_view placementId) = 0;
  virtual void onVexaAdsError(std::string_view message) = 0;
  virtual void onVexaAdsStart(std::string_view placementId) = 0;
  // Exactly one for every show, whatever became of it.
  virtual void onVexaAdsFinish(std::string_view placementId, VexaShowResult result) = 0;
};

}  // namespace engine
