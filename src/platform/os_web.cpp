// The operating system's part in a browser: no signals reach a page, the environment is the
// runtime's own, nothing takes the page over and its timers have no slack to set.
#include <stdlib.h>

#include "platform/os.h"

void CatchQuitRequests(void (*)()) {}

void SetEnvDefault(const char* name, const char* value) {
  if (getenv(name) == NULL) {
    setenv(name, value, 1);
  }
}

void HandOver(const char*, const char*) {}

void SlackThisThread(Uint8) {}
