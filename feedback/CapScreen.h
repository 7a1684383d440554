#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>

#include "core/Component.h"
#include "core/Routine.h"
#include "os/LocalTime.h"

namespace engine {
class AppContext;
class AppPaths;
}  // namespace engine

namespace hunt {

// Saves the finished frame as a PNG file when the C key goes down: at most once per 0.2 s of
// real time and one capture at a time. The file goes to the folder "screenshots" beside the
// application data folder, named from the local time ("screencapture_yyyy-MM-dd
// HH-mm-ss-ffff.png"); a name already taken gets "_1", "_2"... so no picture is ever replaced.
//
// Every failure (a folder outside the game's data folder or that cannot be made, a frame that
// cannot be read, a failed encoding or write) is one warning with the path and the reason; the
// image is freed and capturing may start again. So may a capture whose routine was stopped
// (its object deactivated before the frame ended), once the object is active again.
class CapScreen : public engine::Component {
 public:
  static constexpr float kMinPressIntervalSeconds = 0.2f;  // real time
  static constexpr const char* kKey = "c";

  bool isCapturing = false;
  float lastPressTime = 0.0f;  // real clock of the last accepted press

  struct Report {
    std::filesystem::path path;
    bool ok = false;
    std::size_t bytes = 0;  // the PNG's size
    std::string error;
  };
  using CaptureListener = std::function<void(const Report&)>;
  // Told of every finished capture of this game, working or not; for tools (the console's event
  // stream). Empty for none.
  static CaptureListener& onCaptured(engine::AppContext& game);

  // "screencapture_" + the moment as "yyyy-MM-dd HH-mm-ss-ffff" + ".png".
  static std::string fileNameFor(const engine::LocalDateTime& at);
  // The screenshot folder for the current application data folder; empty, with a reason, when
  // it would leave the game's persistent data folder.
  static std::filesystem::path screenshotFolder(const engine::AppPaths& paths, std::string& error);

 protected:
  void onStart() override;
  void onEnable() override;
  void onUpdate() override;

 private:
  engine::Routine capture();
  engine::RoutineHandle capture_;
  void finish(Report report);
};

}  // namespace hunt
