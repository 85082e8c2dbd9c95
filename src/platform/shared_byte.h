// A byte that the main thread and the tick share outside the tick's lock: the button flags, the
// cursor steps, done. Each access loads or stores the whole byte and orders nothing else; where
// order matters, a lock does it.
//
// gcc 4.7 and later, and clang, have the __atomic builtins: relaxed, they are a plain ldrb/strb
// on the handheld's ARMv4T, and ThreadSanitizer still sees an atomic access. The handheld's own
// gcc 4.0/4.1 have none; a volatile byte does the same there, on its single ARM920T core.
// std::atomic is no use: on ARMv4T it calls __sync_synchronize, a kernel helper Linux 2.4 lacks.
#pragma once
#include <SDL_stdinc.h>

#if defined(__clang__) || __GNUC__ > 4 || (__GNUC__ == 4 && __GNUC_MINOR__ >= 7)
#define BUBBLEGRID_ATOMIC_BUILTINS 1
#endif

// An aggregate, initialised `= {0}`, so that the globals need no constructor to run. It reads
// and writes as a T: `isBkey = 0`, `if (isRIGHTkey)`.
template <typename T>
struct SharedByte {
#ifdef BUBBLEGRID_ATOMIC_BUILTINS
  T byte;  // public only for the initialiser; go through the conversions

  operator T() const { return __atomic_load_n(&byte, __ATOMIC_RELAXED); }
  T operator=(T value) {
    __atomic_store_n(&byte, value, __ATOMIC_RELAXED);
    return value;
  }
#else
  volatile T byte;  // public only for the initialiser; go through the conversions

  operator T() const { return byte; }
  T operator=(T value) {
    byte = value;
    return value;
  }
#endif

#if __cplusplus >= 201103L && __cplusplus < 202002L
  // A copy would read the byte as a plain one. C++98 cannot refuse it and keep the aggregate;
  // C++11 to C++17, the tests' language, can.
  SharedByte(const SharedByte&) = delete;
#endif

 private:
  // `isBkey = isXkey` would copy the byte outside the conversions; say `isBkey = Uint8(isXkey)`.
  SharedByte& operator=(const SharedByte&);
  // One byte only: a wider value would not load or store whole on every target.
  typedef Uint8 OneByte[sizeof(T) == 1 ? 1 : -1];
};
