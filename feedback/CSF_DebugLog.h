#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace hunt {

// An on-screen list of text lines, drawn in red at 26 px over the game while Open is set. Its
// object survives scene loads (it must be a root). Log records nothing, and nothing else adds
// lines, so the list stays empty unless it is filled directly.
class CSF_DebugLog : public engine::Component {
 public:
  static constexpr float kFontSize = 26.0f;  // pixels

  std::vector<std::string> logList;  // drawn top to bottom, in order
  bool Open = false;

  // The newest overlay; reads empty once it is destroyed.
  static inline engine::Handle<CSF_DebugLog> instance;

  // Discards its argument: callers must not rely on anything being shown.
  void Log(const std::string& log);

 protected:
  void onCreate() override;
  void onGui() override;
};

}  // namespace hunt
