#include "fps/HomingShot.h"

namespace engine {

void HomingShot::raiseReached() {
  HomingShot* outer = raising_;
  raising_ = this;
  onReached.raise();
  raising_ = outer;
}

}  // namespace engine
