// SIGINT and SIGTERM end the game the way closing the window does, through the quit event.
//
// Classic SDL 1.2 pushes that event from inside its own signal handler, which takes the event
// queue's lock; the event loop never sleeps and nearly always holds that lock, so the game could
// hang there. The game's handler only notes the signal, and the loop pushes the quit event itself,
// from the main thread.
#include <signal.h>
#include <string.h>

#include "app/app.h"
#include "platform/shared_byte.h"
#include "platform/wait.h"

namespace {

// Set by the handler on whichever thread took the signal; a whole-byte store is signal-safe.
SharedByte<Uint8> quitSignal = {0};

void NoteQuitSignal(int) {
  quitSignal = 1;
  WakeLoop();  // a pipe write, safe here
}

void Catch(int number) {
  struct sigaction now;
  if (sigaction(number, NULL, &now) != 0 || now.sa_handler == SIG_IGN) {
    return;  // started with it ignored (nohup, a background job): it stays ignored
  }
  struct sigaction note;
  memset(&note, 0, sizeof note);
  note.sa_handler = NoteQuitSignal;
  sigemptyset(&note.sa_mask);
  note.sa_flags = SA_RESTART;
  sigaction(number, &note, NULL);
}

}  // namespace

void CatchQuitSignals() {
  Catch(SIGINT);
  Catch(SIGTERM);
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
