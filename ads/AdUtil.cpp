#include "ads/AdUtil.h"

#include "ads/ZarnelAdmob.h"
#include "platform/prefs/PrefsStore.h"

namespace hunt {

void AdUtil::ShowAdWhenSwitch(engine::PrefsStore& prefs, float delay, const std::string& key, int maxCount) {
  int n = prefs.getInt(key, 0) + 1;
  prefs.setInt(key, n < maxCount ? n : 0);
  if (n >= maxCount) ZarnelAdmob::s_ShowInterstitial(delay, nullptr, false);
}

}  // namespace hunt
