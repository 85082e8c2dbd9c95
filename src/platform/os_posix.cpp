// The operating system's part on Linux and the handhelds: POSIX signals, setenv, exec.
#include <signal.h>
#include <stdlib.h>
#include <string.h>
#include <sys/prctl.h>
#include <unistd.h>

#include "platform/os.h"

namespace {

void (*noteQuit)() = NULL;

void OnSignal(int) {
  noteQuit();
}

void Catch(int number) {
  struct sigaction now;
  if (sigaction(number, NULL, &now) != 0 || now.sa_handler == SIG_IGN) {
    return;  // started with it ignored (nohup, a background job): it stays ignored
  }
  struct sigaction note;
  memset(&note, 0, sizeof note);
  note.sa_handler = OnSignal;
  sigemptyset(&note.sa_mask);
  note.sa_flags = SA_RESTART;
  sigaction(number, &note, NULL);
}

}  // namespace

void CatchQuitRequests(void (*note)()) {
  noteQuit = note;
  Catch(SIGINT);
  Catch(SIGTERM);
}

void SetEnvDefault(const char* name, const char* value) {
  if (getenv(name) == NULL) {
    setenv(name, value, 1);
  }
}

void HandOver(const char* dir, const char* program) {
  if (chdir(dir) != 0) {
    // Nothing to do about it: the hand-over is tried all the same.
  }
  execl(program, program, static_cast<char*>(NULL));
}

void SlackThisThread(Uint8 ms) {
#ifdef PR_SET_TIMERSLACK
  // 0 gives the thread the system's default again.
  prctl(PR_SET_TIMERSLACK, static_cast<unsigned long>(ms) * 1000000UL, 0UL, 0UL, 0UL);
#else
  (void)ms;  // headers older than Linux 2.6.28: no such setting
#endif
}
