/*
 * Takes a session through start, play and finish; when start fails, neither later step runs and
 * the exit code is 2.
 */
#include "app/HeadlessApp.h"

#include <iostream>
#include <string>

#include "app/Session.h"

namespace app {

int runHeadless(const Options& options) {
  Session session;
  std::string problem;
  if (!session.start(options, Frontend::Headless, problem)) {
    std::cerr << "hunt: " << problem << "\n";
    return 2;
  }
  session.play();
  session.finish();
  return session.exitCode();
}

}  // namespace app
