// Setting and clearing environment variables in a test, on POSIX systems and on Windows (whose C
// runtime has _putenv_s, where an empty value clears).
#pragma once
#include <cstdlib>

inline void SetEnv(const char* name, const char* value) {
#ifdef _WIN32
  _putenv_s(name, value);
#else
  setenv(name, value, 1);
#endif
}

inline void UnsetEnv(const char* name) {
#ifdef _WIN32
  _putenv_s(name, "");
#else
  unsetenv(name);
#endif
}
