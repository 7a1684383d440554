/*
 * Scrambles one sample text while compiling and gives its bytes to a single holder per game
 * context, which decodes the text when it is first read.
 */
#include "ads/ConstStringConf.h"

#include "ads/ScrambledLiteral.h"
#include "core/World.h"

namespace hunt {

namespace {
constexpr auto kSample = ScrambledLiteral(HUNT_AD_SAMPLE_TEXT, HUNT_AD_KEY_BYTE);
static_assert(kSample.size() == ConstStringConf::kSampleLength);
}  // namespace

ConstStringConf& ConstStringConf::Instance(engine::World& world) {
  return world.context().service<ConstStringConf>();
}

ConstStringConf::ConstStringConf(engine::AppContext& /*context*/) : sample(ToVector(kSample), std::nullopt) {}

}  // namespace hunt
