#pragma once

namespace hunt {

// The game's request for the player's consent to tracking: only the first call in the process
// reaches the platform, whichever object makes it and whether or not that object still lives.
// The answer is not read. Main-thread only.
class TrackingConsentRequest {
 public:
  static void Request();
  static bool Requested() { return s_requested; }

  // Forgets the request, so that one test process can try several first requests.
  static void ResetForTesting() { s_requested = false; }

 private:
  static inline bool s_requested = false;
};

}  // namespace hunt
