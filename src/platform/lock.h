// Holding one of SDL's mutexes for the rest of a scope. On Linux SDL's mutex is a pthread mutex
// beneath, so ThreadSanitizer sees it too.
#pragma once
#include <SDL_mutex.h>

class ScopedLock {
 public:
  explicit ScopedLock(SDL_mutex* mutex) : mutex_(mutex) { SDL_mutexP(mutex_); }
  ~ScopedLock() { SDL_mutexV(mutex_); }

 private:
  ScopedLock(const ScopedLock&);
  ScopedLock& operator=(const ScopedLock&);
  SDL_mutex* mutex_;
};
