// Starts a program headless (SDL's dummy video and sound) with its standard output and error on
// pipes, reads them, and sees how it ends: fork and exec on POSIX systems (process_posix.cpp),
// CreateProcess on Windows (process_windows.cpp).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct Outcome {
  std::string out;
  std::string err;
  int status;  // exit status, -1 when it did not exit normally, -2 when it hung and was killed
};

// A running program. The numbers are the system's: a pid and file descriptors, or handles.
struct Child {
  std::intptr_t process;
  std::intptr_t out, err;  // -1 once closed
  Outcome seen;
};

// Starts a program with the given extra environment ("NAME=value", over the test's own). On
// POSIX systems it gets the default disposition of SIGINT and SIGTERM (a background job of a
// non-interactive shell starts with SIGINT ignored), unless ignoreSigint asks for an ignored
// SIGINT.
Child Spawn(const std::vector<std::string>& args, const std::vector<std::string>& env,
            bool ignoreSigint = false);
// Reads the child's output until its standard output holds `text`, or until both pipes close
// (text empty), or until waitMs have passed; whether the wait ended by that condition.
bool ReadUntil(Child& child, const std::string& text, int waitMs);
// Waits up to waitMs for the child to close its output and end; a child still running then is
// killed and counts as hung (status -2).
Outcome Finish(Child& child, int waitMs = 60000);
// Runs a program headless to its end.
inline Outcome Start(const std::vector<std::string>& args, const std::vector<std::string>& env) {
  Child child = Spawn(args, env);
  return Finish(child);
}
// Sends the child a POSIX signal (process_posix.cpp only: Windows has none).
void SendSignal(const Child& child, int number);
