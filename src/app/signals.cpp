// SIGINT and SIGTERM (Ctrl+C in a Windows console) end the game the way closing the window does,
// through the quit event.
//
// Classic SDL 1.2 pushes that event from inside its own signal handler, which takes the event
// queue's lock; the event loop never sleeps and nearly always holds that lock, so the game could
// hang there. The game's handler only notes the signal, and the loop pushes the quit event itself,
// from the main thread.
#include <string.h>

#include "app/app.h"
#include "platform/os.h"
#include "platform/shared_byte.h"

namespace {

// Set by the handler on whichever thread took the signal; a whole-byte store is signal-safe.
SharedByte<Uint8> quitSignal = {0};

void NoteQuitSignal() {
  quitSignal = 1;
}

}  // namespace

void CatchQuitSignals() {
  CatchQuitRequests(NoteQuitSignal);
}

void PushQuitOnSignal() {
  if (quitSignal == 0) {
    return;
  }
  SDL_Event quit;
  memset(&quit, 0, sizeof quit);
  quit.type = SDL_QUIT;
  if (SDL_PushEvent(&quit) == 0) {
    quitSignal = 0;  // a full queue takes it on a later turn of the loop
  }
}
