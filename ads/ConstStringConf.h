#pragma once

#include "ads/EncryptBytes.h"
#include "core/AppContext.h"

namespace engine {
class World;
}

namespace hunt {

// A second holder of scrambled texts, made like AdConf; nothing in the game reads it yet.
class ConstStringConf : public engine::ContextService {
 public:
  static constexpr std::size_t kSampleLength = 6;

  explicit ConstStringConf(engine::AppContext& context);
  static ConstStringConf& Instance(engine::World& world);

  EncryptBytes sample;
};

}  // namespace hunt
