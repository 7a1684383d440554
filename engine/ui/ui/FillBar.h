#pragma once

#include "core/Component.h"
#include "math/Math.h"

namespace engine {

// A bar filled from its left edge to a fraction of its width (a health bar), drawn under the
// widget's texts: its track, then the filled part, with a thin rim.
class FillBar : public Component {
 public:
  float fill = 1.0f;                      // of the width [Limit: 0..1, clamped; NaN fills nothing]
  Vec4 colour{0.3f, 0.8f, 0.3f, 1.0f};    // the filled part, rgb and opacity
  Vec4 track{0.05f, 0.05f, 0.05f, 0.7f};  // the empty part
  Vec4 rim{1.0f, 1.0f, 1.0f, 0.55f};      // the frame round it
  float rimUnits = 3.0f;                  // interface units, at least a pixel; 0 or less: no frame
};

}  // namespace engine
