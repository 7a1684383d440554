/*
 * Turns a key press into a PNG of the frame. The update step starts one routine, which waits for
 * the end of the frame, checks and makes the folder, reads and encodes the pixels and writes the
 * file. Each exit after that wait hands a report to finish, which clears the busy flag and calls
 * the game's listener. Until then the flag turns new presses away.
 */
#include "feedback/CapScreen.h"

#include <cstdio>
#include <system_error>
#include <vector>

#include "core/Log.h"
#include "core/World.h"
#include "input/Input.h"
#include "os/AppPaths.h"
#include "os/FileWrite.h"
#include "os/UtcClock.h"
#include "render/Frames.h"
#include "render/Png.h"

namespace hunt {

namespace fs = std::filesystem;

namespace {

// Whether `inner` is `outer` or below it, by whole path components.
bool isWithin(const fs::path& inner, const fs::path& outer) {
  auto o = outer.begin();
  auto i = inner.begin();
  for (; o != outer.end(); ++o, ++i) {
    // A path such as "/data/game/" ends in an empty component. Without this break,
    // "/data/game/shots" would be compared with it and count as outside.
    if (o->empty() && std::next(o) == outer.end()) break;  // a trailing separator
    if (i == inner.end() || *i != *o) return false;
  }
  return true;
}

// Resolves links in the part of the path that exists and keeps the rest, so it also works before
// the folder is made. If that fails, only the dots are folded and links stay as they are.
fs::path resolved(const fs::path& path) {
  std::error_code ec;
  fs::path out = fs::weakly_canonical(path, ec);
  return ec ? path.lexically_normal() : out;
}

}  // namespace

std::string CapScreen::fileNameFor(const engine::LocalDateTime& at) {
  char text[64];
  // The remainders bound the width of each field, so the name fits the buffer; non-negative fields
  // give 42 characters.
  std::snprintf(text, sizeof text, "screencapture_%04d-%02d-%02d %02d-%02d-%02d-%04d.png", at.year % 10000,
                at.month % 100, at.day % 100, at.hour % 100, at.minute % 100, at.second % 100,
                at.tenThousandths % 10000);
  return text;
}

fs::path CapScreen::screenshotFolder(const engine::AppPaths& paths, std::string& error) {
  // The dots are folded as text: "/data/game/files" gives "/data/game/screenshots".
  fs::path folder = (paths.applicationDataPath() / "./../screenshots").lexically_normal();
  // Through symbolic links too: the folder must stay inside the game's own data folder.
  if (!isWithin(resolved(folder), resolved(paths.persistentDataPath()))) {
    error = "the folder " + folder.string() + " is outside the data folder " +
            paths.persistentDataPath().string();
    return {};
  }
  return folder;
}

void CapScreen::onStart() {
  isCapturing = false;
  // The interval also counts from here, so a press within 0.2 s of the start is ignored.
  lastPressTime = world().time().realNow;
}

// Deactivating the object stops the capture routine before it can clear the flag.
void CapScreen::onEnable() {
  if (isCapturing && !isRoutineRunning(capture_)) isCapturing = false;
}

void CapScreen::onUpdate() {
  if (isCapturing || !world().service<engine::Input>().getKeyDown(kKey)) return;
  const float now = world().time().realNow;
  // A press dropped here leaves lastPressTime alone, so rapid tapping cannot put off the next
  // capture for ever.
  if (now - lastPressTime <= kMinPressIntervalSeconds) return;
  lastPressTime = now;
  isCapturing = true;
  capture_ = startRoutine(capture());
  if (capture_.empty()) isCapturing = false;  // refused: stay ready
}

engine::Routine CapScreen::capture() {
  isCapturing = true;
  // A routine stopped during this wait never reaches finish: the listener hears nothing, and
  // onEnable has to clear the flag.
  co_await engine::endOfFrame();

  Report report;
  fs::path folder = screenshotFolder(engine::appPaths(world()), report.error);
  if (folder.empty()) {
    finish(std::move(report));
    co_return;
  }
  std::error_code ec;
  fs::create_directories(folder, ec);
  // An existing folder is no error for create_directories. The second call reuses ec, so the
  // message below belongs to whichever call failed, or says that the path is something other than
  // a folder.
  if (ec || !fs::is_directory(folder, ec)) {
    report.path = folder;
    report.error = "cannot make the folder " + folder.string() + ": " + (ec ? ec.message() : "not a folder");
    finish(std::move(report));
    co_return;
  }
  const std::string name = fileNameFor(engine::toLocalTime(engine::utcClock(world()).now()));
  report.path = folder / name;
  engine::logInfo("picPath:%s", report.path.c_str());

  engine::RgbImage image;
  if (!world().service<engine::Frames>().source().read(image, report.error)) {
    report.error = "cannot read the screen: " + report.error;
    finish(std::move(report));
    co_return;
  }
  std::vector<std::uint8_t> png;
  const bool encoded = engine::encodePng(image, png);
  // Frees the raw pixels before the write, so only the PNG is held while the file is saved.
  image.release();
  if (!encoded) {
    report.error = "cannot encode the screen as PNG";
    finish(std::move(report));
    co_return;
  }
  engine::logInfo("imagebytes:std::vector<std::uint8_t>");
  engine::FileWriteResult written = engine::writeNewFile(folder, name, png);
  // Replaces the path asked for, because a taken name is saved with a suffix.
  report.path = written.path;
  report.ok = written.ok;
  report.bytes = written.ok ? png.size() : 0;
  report.error = written.error;
  finish(std::move(report));
}

namespace {
// The game's capture listener, kept with the game so that another game's tools do not hear it.
struct CaptureListeners final : engine::ContextService {
  explicit CaptureListeners(engine::AppContext& /*context*/) {}
  CapScreen::CaptureListener listener;
};
}  // namespace

// Returns the stored listener by reference so that a tool can assign it. There is one per game, so
// a new assignment replaces the last.
CapScreen::CaptureListener& CapScreen::onCaptured(engine::AppContext& game) {
  return game.service<CaptureListeners>().listener;
}

void CapScreen::finish(Report report) {
  if (!report.ok) {
    engine::logWarning("screenshot not saved (%s): %s", report.path.empty() ? "no path" : report.path.c_str(),
                       report.error.c_str());
  }
  // Cleared before the call, so the listener already finds the component ready for another
  // capture.
  isCapturing = false;
  if (const CaptureListener& listener = onCaptured(world().context())) listener(report);
}

}  // namespace hunt
