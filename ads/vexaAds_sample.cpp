#include "ads/vexaAds_sample.h"

namespace hunt {

void vexaAds_sample::setText(const std::string& text) {
  if (engine::Text* label = m_Text.get()) label->text = text;
}

void vexaAds_sample::OnVideo() {
  QvVexaAds* ads = m_QvVexaAds.get();
  setText(ads && ads->ShowVideoAd(nullptr) ? kOk : kVideoNotReady);
}

void vexaAds_sample::OnRewardVideo() {
  QvVexaAds* ads = m_QvVexaAds.get();
  // The video may end after this screen is gone; the handle then reads empty.
  engine::Handle<vexaAds_sample> self(this);
  bool started = ads && ads->ShowRewardVideo([self](bool bSuccess, const std::string& msg) {
    if (vexaAds_sample* sample = self.get()) sample->setText(bSuccess ? kShowOk : "msg: " + msg);
  });
  setText(started ? kOk : kRewardNotReady);
}

}  // namespace hunt
