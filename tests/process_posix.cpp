// The test's process runner on POSIX systems: fork, exec, pipes and poll.
#include "process.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>

namespace {

// Replaces the process with the program args[0]. In a cross build it goes through the emulator
// that runs the tests, since this machine's kernel cannot start a program built for the target.
void Exec(const std::vector<std::string>& args) {
  // EMULATOR_ARGS has to expand to nothing or to words that each end in a comma; the nullptr keeps
  // the array non-empty and stops the loop below.
  const char* const emulator[] = {EMULATOR_ARGS nullptr};
  std::vector<char*> argv;
  for (const char* const* word = emulator; *word != nullptr; ++word) {
    argv.push_back(const_cast<char*>(*word));
  }
  for (const std::string& a : args) {
    argv.push_back(const_cast<char*>(a.c_str()));
  }
  argv.push_back(nullptr);
  // Returns only on failure, so whatever follows the call in the child is the error path.
  execvp(argv[0], argv.data());
}

}  // namespace

Child Spawn(const std::vector<std::string>& args, const std::vector<std::string>& env,
            bool ignoreSigint) {
  int outFds[2], errFds[2];
  EXPECT_EQ(pipe(outFds), 0);
  EXPECT_EQ(pipe(errFds), 0);
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(outFds[1], 1);
    dup2(errFds[1], 2);
    close(outFds[0]);
    close(errFds[0]);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // Set after the dummy drivers, so an entry here can replace them. putenv keeps the pointer
    // itself, and the strings last until the exec.
    for (const std::string& e : env) {
      putenv(const_cast<char*>(e.c_str()));
    }
    // An ignored signal and the signal mask both survive exec, so each is set here explicitly.
    signal(SIGINT, ignoreSigint ? SIG_IGN : SIG_DFL);
    signal(SIGTERM, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    Exec(args);
    // _exit skips the exit handlers and the buffered output copied from the test process.
    _exit(127);
  }
  // While the parent held a write end, its reads would never see end of file.
  close(outFds[1]);
  close(errFds[1]);
  return Child{pid, outFds[0], errFds[0], Outcome{"", "", -1}};
}

bool ReadUntil(Child& child, const std::string& text, int waitMs) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
  for (;;) {
    // Checked before polling, so text that an earlier call already read counts at once.
    if (!text.empty() && child.seen.out.find(text) != std::string::npos) {
      return true;
    }
    // poll skips a negative descriptor and leaves its revents 0, so a closed pipe needs no special
    // case.
    pollfd fds[2] = {{static_cast<int>(child.out), POLLIN, 0},
                     {static_cast<int>(child.err), POLLIN, 0}};
    const int open = (child.out >= 0 ? 1 : 0) + (child.err >= 0 ? 1 : 0);
    if (open == 0) {
      return text.empty();
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        until - std::chrono::steady_clock::now());
    if (left.count() <= 0 || poll(fds, 2, static_cast<int>(left.count())) <= 0) {
      return false;
    }
    std::intptr_t* const fdOf[2] = {&child.out, &child.err};
    std::string* const into[2] = {&child.seen.out, &child.seen.err};
    for (int i = 0; i < 2; ++i) {
      // A hang-up without data also gets through; read then returns 0 and the pipe is closed.
      if (fds[i].revents == 0) {
        continue;
      }
      char buffer[512];
      const ssize_t n = read(static_cast<int>(*fdOf[i]), buffer, sizeof buffer);
      if (n > 0) {
        into[i]->append(buffer, static_cast<std::size_t>(n));
      } else {
        close(static_cast<int>(*fdOf[i]));
        *fdOf[i] = -1;
      }
    }
  }
}

Outcome Finish(Child& child, int waitMs) {
  const bool ended = ReadUntil(child, "", waitMs);
  const pid_t pid = static_cast<pid_t>(child.process);
  // The kill has to precede waitpid, which would otherwise block on a hung child.
  if (!ended) {
    kill(pid, SIGKILL);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  for (std::intptr_t fd : {child.out, child.err}) {
    if (fd >= 0) {
      close(static_cast<int>(fd));
    }
  }
  // Exit code 3 gives 3, death by a signal -1, a timeout -2.
  child.seen.status = !ended ? -2 : WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return child.seen;
}

void SendSignal(const Child& child, int number) {
  // Call it before Finish, which reaps the child and frees its pid for reuse.
  kill(static_cast<pid_t>(child.process), number);
}
