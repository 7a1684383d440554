#include "ads/AdUtil.h"

#include "ads/ZarnelAdmob.h"
#include "core/World.h"
#include "prefs/PrefsStore.h"

namespace hunt {

void AdUtil::ShowAdWhenSwitch(engine::World& world, float delay, const std::string& key, int maxCount) {
  engine::PrefsStore& prefs = engine::prefs(world);
  // A stored count at the top of the range (or below 0) must not wrap and never ask again.
  int stored = prefs.getInt(key, 0);
  int n = stored < 0 || stored >= maxCount ? maxCount : stored + 1;
  prefs.setInt(key, n < maxCount ? n : 0);
  if (n >= maxCount) ZarnelAdmob::s_ShowInterstitial(world, delay, nullptr, false);
}

}  // namespace hunt
