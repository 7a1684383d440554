#include "services/iOSTracking.h"

namespace hunt {

void iOSTracking::onCreate() { instance = this; }

}  // namespace hunt
