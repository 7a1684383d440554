#pragma once

#include <string>

#include "core/Component.h"

namespace hunt {

// The analytics service's product id, set on the scene object. Nothing reads it yet.
class TalkingDataScript : public engine::Component {
 public:
  std::string productId;
};

}  // namespace hunt
