#pragma once

#include "core/World.h"
#include "os/Screen.h"
#include "render/FrameSource.h"
#include "render/SoftwareFrame.h"

namespace engine {

// The world's frame source: the one a window installs, else the headless software frame.
// Created on first use: world.service<Frames>().
class Frames : public WorldService {
 public:
  explicit Frames(World& world) : software_(screen(world)) {}

  FrameSource& source() { return installed_ ? *installed_ : software_; }
  // The window installs its back buffer; null goes back to the software frame. The source
  // must outlive its installation.
  void install(FrameSource* source) { installed_ = source; }

 private:
  SoftwareFrame software_;
  FrameSource* installed_ = nullptr;
};

}  // namespace engine
