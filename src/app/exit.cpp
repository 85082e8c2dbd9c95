// The exit handler: hand the console back to its menu program, where the platform has one.
#include "app/app.h"
#include "platform/os.h"
#include "platform/platform.h"
#include "view/view.h"

void Quit() {
  WaitTickIdle();  // after Quit game the last run may still be drawing
  SleepWhenSilent(false);  // closing the device waits for its thread
  SDL_Quit();
  if (kPlatform.handOver == 0) {
    return;  // the launcher takes over again once the process has ended, with status 0
  }
  HandOver(kMenuDir, kMenuProgram);
  // Still here: the menu program is missing and the process ends with status 0.
}
