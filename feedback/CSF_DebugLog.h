#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/AppContext.h"
#include "core/Component.h"
#include "core/Object.h"

namespace hunt {

// An on-screen list of text lines, drawn in red at 26 px over the game while Open is set. Its
// object survives scene loads (it must be a root). Log records nothing, and nothing else adds
// lines, so the list stays empty unless it is filled directly.
//
// With showEngine set, the overlay also shows the engine's state: first the frame time and frames
// per second (real time, averaged over recent frames), then logList, then the engine log's recent
// lines, newest last, as many as still fit on the screen. A pass reads the log's ring in place and
// formats into a buffer of its own, so an open overlay allocates nothing in steady play.
class CSF_DebugLog : public engine::Component {
 public:
  static constexpr float kFontSize = 26.0f;       // pixels
  static constexpr float kFrameAveraging = 0.1f;  // weight of the newest frame in the average

  std::vector<std::string> logList;  // drawn top to bottom, in order
  bool Open = false;
  bool showEngine = false;  // off: logList alone; the game's overlay has it on

  // The newest overlay of the world's game; null once it is destroyed.
  static CSF_DebugLog* Instance(engine::World& world);

  // Discards its argument: callers must not rely on anything being shown.
  void Log(const std::string& log);

 protected:
  void onCreate() override;
  void onGui() override;

 private:
  void drawEngineState(float screenHeight);

  // The game's slot, a service of its context.
  struct Slot : engine::ContextService {
    explicit Slot(engine::AppContext& /*context*/) {}
    engine::Handle<CSF_DebugLog> instance;
  };

  float averageFrameSeconds_ = 0.0f;  // real seconds; 0 while closed
  std::array<char, 48> frameLine_{};
};

}  // namespace hunt
