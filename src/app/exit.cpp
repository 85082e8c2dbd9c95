// The exit handler: hand the console back to its menu program, where the platform has one.
#include "app/app.h"
#include "platform/os.h"
#include "platform/platform.h"
#include "view/view.h"

void Quit() {
  WaitTickIdle();  // after Quit game the last run may still be drawing
  SleepWhenSilent(false);  // closing the device waits for its thread
  if (kPlatform.desktop != 0) {
    // A window of Wayland's own is drawn through GL, current on the timer's thread once the
    // tick has presented. SDL 2 unloads GL before it ends that thread, whose thread-local
    // cleanup would then call code no longer mapped: the timer ends first.
    SDL_QuitSubSystem(SDL_INIT_TIMER);
  }
  SDL_Quit();
  if (kPlatform.handOver == 0) {
    return;  // the launcher takes over again once the process has ended, with status 0
  }
  HandOver(kMenuDir, kMenuProgram);
  // Still here: the menu program is missing and the process ends with status 0.
}
