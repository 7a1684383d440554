#include "ads/ConstStringConf.h"

#include "ads/ScrambledLiteral.h"

namespace hunt {

namespace {
constexpr auto kSample = ScrambledLiteral(HUNT_AD_SAMPLE_TEXT, HUNT_AD_KEY_BYTE);
static_assert(kSample.size() == ConstStringConf::kSampleLength);
}  // namespace

ConstStringConf& ConstStringConf::Instance() {
  if (!_Instance) _Instance.reset(new ConstStringConf());
  return *_Instance;
}

ConstStringConf::ConstStringConf() : sample(ToVector(kSample), std::nullopt) {}

}  // namespace hunt
