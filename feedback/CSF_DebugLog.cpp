/*
 * Draws red debug text in the GUI pass, taking its lines from the public list and, in engine mode,
 * also from a smoothed frame time and the tail of the engine log. Creation puts the component in a
 * slot of the game's context, and Instance only looks that slot up. The smoothed time is carried
 * from one GUI pass to the next, and a pass that finds the overlay closed zeroes it.
 */
#include "feedback/CSF_DebugLog.h"

#include <algorithm>
#include <cstdio>

#include "core/GameObject.h"
#include "core/Log.h"
#include "core/World.h"
#include "os/Screen.h"
#include "ui/Gui.h"

namespace hunt {

namespace {
const engine::GuiColour kRed{1.0f, 0.0f, 0.0f, 1.0f};

engine::GuiLabelStyle labelStyle() {
  engine::GuiLabelStyle style;
  style.textColour = kRed;
  style.fontSize = CSF_DebugLog::kFontSize;
  return style;
}
}  // namespace

void CSF_DebugLog::Log(const std::string& /*log*/) {}

CSF_DebugLog* CSF_DebugLog::Instance(engine::World& world) {
  const Slot* slot = world.context().findService<Slot>();
  return slot ? slot->instance.get() : nullptr;
}

void CSF_DebugLog::onCreate() {
  world().context().service<Slot>().instance = this;
  world().dontDestroyOnLoad(gameObject());
}

void CSF_DebugLog::onGui() {
  if (!Open) {
    averageFrameSeconds_ = 0.0f;
    return;
  }
  if (showEngine) return drawEngineState(static_cast<float>(engine::screen(world()).height()));
  engine::Gui& gui = world().service<engine::Gui>();
  gui.setColour(kRed);
  for (const std::string& line : logList) gui.label(line, labelStyle());
}

void CSF_DebugLog::drawEngineState(float screenHeight) {
  const float step = world().time().realDeltaSeconds;
  // Zero means no history, so the first pass after opening takes the step whole instead of
  // climbing from zero. After that, an average of 0.020 s and a step of 0.030 s give 0.021 s.
  averageFrameSeconds_ = averageFrameSeconds_ > 0.0f
                             ? averageFrameSeconds_ + (step - averageFrameSeconds_) * kFrameAveraging
                             : step;
  const float fps = averageFrameSeconds_ > 0.0f ? 1.0f / averageFrameSeconds_ : 0.0f;
  const int n = std::snprintf(frameLine_.data(), frameLine_.size(), "%.1f ms, %.0f fps",
                              averageFrameSeconds_ * 1000.0f, fps);

  engine::Gui& gui = world().service<engine::Gui>();
  gui.setColour(kRed);
  const engine::GuiLabelStyle style = labelStyle();
  // A negative count is a formatting error and gives an empty label.
  gui.label(std::string_view(frameLine_.data(), static_cast<std::size_t>(std::max(n, 0))), style);
  for (const std::string& line : logList) gui.label(line, style);

  // Rows left below what is drawn: each label takes its text's height and the spacing after it.
  const float row = gui.textSize("0", kFontSize).y + engine::Gui::kLabelSpacing;
  const float used = static_cast<float>(1 + logList.size()) * row;
  // The last label needs no spacing below it, so one spacing is given back. With rows of 30, a
  // spacing of 4, two list lines and a height of 720, used is 90, room is 634 and 21 log lines
  // fit.
  const float room = screenHeight - used + engine::Gui::kLabelSpacing;
  const std::size_t rows = room > 0.0f ? static_cast<std::size_t>(room / row) : 0;
  const engine::LogRing& recent = engine::log(world()).recent();
  const std::size_t shown = std::min(rows, recent.size());
  for (std::size_t i = recent.size() - shown; i < recent.size(); ++i) gui.label(recent[i].text, style);
}

}  // namespace hunt
