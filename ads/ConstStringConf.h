#pragma once

#include <memory>

#include "ads/EncryptBytes.h"

namespace hunt {

// A second holder of scrambled texts, made like AdConf; nothing in the game reads it yet.
class ConstStringConf {
 public:
  static constexpr std::size_t kSampleLength = 6;

  static ConstStringConf& Instance();

  EncryptBytes sample;

 private:
  ConstStringConf();
  static inline std::unique_ptr<ConstStringConf> _Instance;
};

}  // namespace hunt
