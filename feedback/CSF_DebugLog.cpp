#include "feedback/CSF_DebugLog.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Gui.h"

namespace hunt {

namespace {
const engine::GuiColour kRed{1.0f, 0.0f, 0.0f, 1.0f};
}

void CSF_DebugLog::Log(const std::string& /*log*/) {}

void CSF_DebugLog::onCreate() {
  instance = this;
  world().dontDestroyOnLoad(gameObject());
}

void CSF_DebugLog::onGui() {
  if (!Open) return;
  engine::Gui& gui = world().service<engine::Gui>();
  gui.setColour(kRed);
  engine::GuiLabelStyle style;
  style.textColour = kRed;
  style.fontSize = kFontSize;
  for (const std::string& line : logList) gui.label(line, style);
}

}  // namespace hunt
