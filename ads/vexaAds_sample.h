#pragma once

#include "ads/QvVexaAds.h"
#include "core/Component.h"
#include "core/Object.h"
#include "ui/Text.h"

namespace hunt {

// A small test screen for the second network: two buttons and a line of text saying what came of
// the last press.
class vexaAds_sample : public engine::Component {
 public:
  static constexpr const char* kOk = "OK";
  static constexpr const char* kVideoNotReady = "VIDEO NOT READY!";
  static constexpr const char* kRewardNotReady = "REWARD VIDEO NOT READY!";
  static constexpr const char* kShowOk = "Show video ok";

  // ---- Settings, set by the scene ----
  engine::Handle<QvVexaAds> m_QvVexaAds;
  engine::Handle<engine::Text> m_Text;

  void OnVideo();
  void OnRewardVideo();

 private:
  void setText(const std::string& text);
};

}  // namespace hunt
