#include "app/ScreenCommands.h"

#include <filesystem>
#include <vector>

#include "app/EventStream.h"
#include "app/HeadlessRunner.h"
#include "core/World.h"
#include "os/AppPaths.h"
#include "os/FileWrite.h"
#include "os/PathInside.h"
#include "render/Frames.h"
#include "render/Png.h"

namespace app {

namespace {
// The game's screenshot in waiting, kept with the game: another game's window must not take it.
struct Capture final : engine::ContextService {
  explicit Capture(engine::AppContext& /*context*/) {}
  bool wanted = false;
  bool taken = false;
  bool ok = false;
  std::string error;
  engine::RgbImage image;
};

Capture& capture(engine::World& world) { return world.context().service<Capture>(); }

void take(engine::World& world) {
  Capture& c = capture(world);
  c.ok = world.service<engine::Frames>().source().read(c.image, c.error);
  c.taken = true;
  c.wanted = false;
}
}  // namespace

void takeWantedScreenshot(engine::World& world) {
  if (capture(world).wanted) take(world);
}

void screenshotCommand(engine::World& world, EventStream& events, HeadlessRunner& runner,
                       std::string_view path) {
  if (path.empty()) return events.error("screenshot", "usage: screenshot PATH");
  // Only inside the data folder, checked before the frame runs: a refused path changes nothing.
  engine::PathInsideResult place =
      engine::resolveInside(engine::appPaths(world).persistentDataPath(), std::filesystem::path(path));
  if (!place.ok) return events.error("screenshot", "refused: " + place.error);
  Capture& c = capture(world);
  c.wanted = true;
  c.taken = false;
  runner.runFrames(1);
  if (!c.taken) take(world);  // headless: no window took it
  c.wanted = false;
  if (!c.ok) return events.error("screenshot", "no frame to read: " + c.error);
  std::vector<std::uint8_t> png;
  if (!engine::encodePng(c.image, png)) return events.error("screenshot", "the frame could not be encoded");
  // Never replaces a file nor writes through a link: a taken name gets a numbered sibling.
  engine::FileWriteResult written = engine::writeNewFile(place.folder, place.name, png);
  if (!written.ok)
    return events.error("screenshot", "cannot write '" + written.path.string() + "': " + written.error);
  std::string file = written.path.string();
  events.answer("screenshot", {{"path", file}, {"width", c.image.width}, {"height", c.image.height}});
}

}  // namespace app
