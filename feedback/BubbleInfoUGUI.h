#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace hunt {

// Short toast messages. The first instance claims the static slot; the static entry reaches it
// and does nothing while none exists.
class BubbleInfoUGUI : public engine::Component {
 public:
  static void s_ShowText(const std::string& text);
  static BubbleInfoUGUI* Instance() { return s_instance.get(); }

  void ShowText(const std::string& text);
  const std::string& lastText() const { return lastText_; }

 protected:
  void onCreate() override;
  void onDestroy() override;

 private:
  static inline engine::Handle<BubbleInfoUGUI> s_instance;
  std::string lastText_;
};

}  // namespace hunt
