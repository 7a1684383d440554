#pragma once

#include <string>

#include "core/AppContext.h"
#include "core/Component.h"
#include "core/Object.h"

namespace hunt {

// Holds the place of the tracking-consent answer on the scene; the request itself is
// TrackingConsentRequest, and nothing reads the answer.
class iOSTracking : public engine::Component {
 protected:
  void onCreate() override;

 private:
  std::string m_result;

 public:
  // The game's slot, a service of its context: the latest created, as a handle, so that it reads
  // as null once that one is destroyed.
  struct Slot : engine::ContextService {
    explicit Slot(engine::AppContext& /*context*/) {}
    engine::Handle<iOSTracking> instance;
  };
};

}  // namespace hunt
