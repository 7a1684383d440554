#include "feedback/BubbleInfoUGUI.h"

#include "platform/core/Log.h"

namespace hunt {

void BubbleInfoUGUI::s_ShowText(const std::string& text) {
  if (BubbleInfoUGUI* toast = Instance()) toast->ShowText(text);
}

void BubbleInfoUGUI::ShowText(const std::string& text) {
  lastText_ = text;
  engine::logInfo("toast: %s", text.c_str());
}

void BubbleInfoUGUI::onCreate() {
  if (!s_instance) s_instance = this;
}

void BubbleInfoUGUI::onDestroy() {
  if (s_instance.get() == this) s_instance.reset();
}

}  // namespace hunt
