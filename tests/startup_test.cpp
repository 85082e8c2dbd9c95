// The executable as a whole: start-up failures, and the hand-over to the menu program at exit.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Outcome {
  std::string out;
  std::string err;
  int status;  // exit status, or -1 when it did not exit normally
};

// Replaces the process with the program args[0]. In a cross build it goes through the emulator
// that runs the tests, since this machine's kernel cannot start a program built for the target.
void Exec(const std::vector<std::string>& args) {
  const char* const emulator[] = {EMULATOR_ARGS nullptr};
  std::vector<char*> argv;
  for (const char* const* word = emulator; *word != nullptr; ++word) {
    argv.push_back(const_cast<char*>(*word));
  }
  for (const std::string& a : args) {
    argv.push_back(const_cast<char*>(a.c_str()));
  }
  argv.push_back(nullptr);
  execvp(argv[0], argv.data());
}

// A program started headless, with its standard output and error on pipes.
struct Child {
  pid_t pid;
  int outFd, errFd;
  Outcome seen;
};

// Starts a program with the given extra environment. It gets the default disposition of SIGINT
// and SIGTERM (a background job of a non-interactive shell starts with SIGINT ignored), unless
// ignoreSigint asks for an ignored SIGINT.
Child Spawn(const std::vector<std::string>& args, const std::vector<std::string>& env,
            bool ignoreSigint = false) {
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
    for (const std::string& e : env) {
      putenv(const_cast<char*>(e.c_str()));
    }
    signal(SIGINT, ignoreSigint ? SIG_IGN : SIG_DFL);
    signal(SIGTERM, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    Exec(args);
    _exit(127);
  }
  close(outFds[1]);
  close(errFds[1]);
  return Child{pid, outFds[0], errFds[0], Outcome{"", "", -1}};
}

// Reads the child's output until its standard output holds `text`, or until both pipes close
// (text empty), or until waitMs have passed; whether the wait ended by that condition.
bool ReadUntil(Child& child, const std::string& text, int waitMs) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
  for (;;) {
    if (!text.empty() && child.seen.out.find(text) != std::string::npos) {
      return true;
    }
    pollfd fds[2] = {{child.outFd, POLLIN, 0}, {child.errFd, POLLIN, 0}};
    const int open = (child.outFd >= 0 ? 1 : 0) + (child.errFd >= 0 ? 1 : 0);
    if (open == 0) {
      return text.empty();
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        until - std::chrono::steady_clock::now());
    if (left.count() <= 0 || poll(fds, 2, static_cast<int>(left.count())) <= 0) {
      return false;
    }
    int* const fdOf[2] = {&child.outFd, &child.errFd};
    std::string* const into[2] = {&child.seen.out, &child.seen.err};
    for (int i = 0; i < 2; ++i) {
      if (fds[i].revents == 0) {
        continue;
      }
      char buffer[512];
      const ssize_t n = read(*fdOf[i], buffer, sizeof buffer);
      if (n > 0) {
        into[i]->append(buffer, static_cast<std::size_t>(n));
      } else {
        close(*fdOf[i]);
        *fdOf[i] = -1;
      }
    }
  }
}

// Waits up to waitMs for the child to close its output and end; a child still running then is
// killed and counts as hung (status -2).
Outcome Finish(Child& child, int waitMs = 60000) {
  const bool ended = ReadUntil(child, "", waitMs);
  if (!ended) {
    kill(child.pid, SIGKILL);
  }
  int status = 0;
  waitpid(child.pid, &status, 0);
  for (int fd : {child.outFd, child.errFd}) {
    if (fd >= 0) {
      close(fd);
    }
  }
  child.seen.status = !ended ? -2 : WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return child.seen;
}

// Runs a program headless to its end.
Outcome Start(const std::vector<std::string>& args, const std::vector<std::string>& env) {
  Child child = Spawn(args, env);
  return Finish(child);
}

const std::string kStubSays = std::string("menu stub: argc=1 argv0=") + MENU_STUB + " cwd=" + MENU_HOME + "\n";
// How a game that was played ends: the console hands over to its menu program (the stub says
// so and ends with 42); the OpenDingux and RetroFW builds end with status 0 and start nothing,
// since their launcher takes over again.
const std::string kEnding = HANDS_OVER ? kStubSays : "";
const int kEndStatus = HANDS_OVER ? 42 : 0;
// The desktop build decodes its window icon before the sheets.
const int kFirstSheet = WINDOW_ICON ? 2 : 1;

TEST(Startup, SdlFailurePrintsWhyAndExitsWithOne) {
  const Outcome run = Start({GAME_EXE}, {"SDL_VIDEODRIVER=no-such-driver"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out.rfind("Unable to init SDL: ", 0), 0u) << run.out;
  EXPECT_GT(run.out.size(), std::string("Unable to init SDL: \n").size()) << "SDL's reason";
  EXPECT_EQ(run.out.back(), '\n');
}

TEST(Startup, FailuresEndWithOneAndNeverHandOver) {
  struct Case {
    const char* mode;
    std::string out;
  };
  const Case cases[] = {
      {"fail-video", "Unable to set 320x240 video: no such mode here\n"},
      {"fail-mixer", ""},  // its word goes to standard error, below
      {"fail-wav:2", "Unable to decode embedded asset sPung: damaged sound\n"},
      {"fail-bmp:0", "Unable to decode embedded asset iImage: damaged picture\n"},
      {"fail-bmp:1", "Unable to decode embedded asset iBubble: damaged picture\n"},
      {"fail-bmp:2", "Unable to decode embedded asset iMenu: damaged picture\n"},
      {"fail-bmp:3", "Unable to decode embedded asset iDigit: damaged picture\n"},
      {"fail-bmp:4", "Unable to decode embedded asset iKelm: damaged picture\n"},
  };
  for (const Case& c : cases) {
    std::string mode = c.mode;
    if (mode.rfind("fail-bmp:", 0) == 0) {  // counted from the first sheet
      mode = "fail-bmp:" + std::to_string(kFirstSheet + std::stoi(mode.substr(9)));
    }
    const Outcome run = Start({VARIANT_EXE, mode}, {});
    EXPECT_EQ(run.status, 1) << c.mode;
    EXPECT_EQ(run.out, c.out) << c.mode << ": the menu program must not start";
  }
}

TEST(Startup, NoSoundDeviceSaysWhyOnStandardErrorOnly) {
  const Outcome run = Start({VARIANT_EXE, "fail-mixer"}, {});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err,
            "Unable to open the sound device: no sound card here; to play without sound, set "
            "SDL_AUDIODRIVER=dummy\n");
}

// The game says "playing" at its first present, when its signal handlers are in place.
const std::string kPlaying = "playing\n";

TEST(Startup, SignalsEndTheGameThroughTheQuitEventEveryTime) {
  // Classic SDL's own handler could hang the game in about one run in four.
  for (const int number : {SIGINT, SIGTERM}) {
    for (int i = 0; i < 10; ++i) {
      Child child = Spawn({VARIANT_EXE, "play"}, {});
      ASSERT_TRUE(ReadUntil(child, kPlaying, 30000)) << "the game did not start";
      kill(child.pid, number);
      const Outcome run = Finish(child, 10000);
      ASSERT_EQ(run.status, kEndStatus) << strsignal(number) << ", run " << i << ": " << run.out;
      EXPECT_EQ(run.out, kPlaying + kEnding) << "stop, free and hand over as on a quit event";
    }
  }
}

TEST(Startup, SigintIgnoredFromTheStartStaysIgnored) {
  Child child = Spawn({VARIANT_EXE, "play"}, {}, true);
  ASSERT_TRUE(ReadUntil(child, kPlaying, 30000));
  kill(child.pid, SIGINT);
  EXPECT_FALSE(ReadUntil(child, "", 1000)) << "SIGINT ended the game";
  kill(child.pid, SIGTERM);
  const Outcome run = Finish(child, 10000);
  EXPECT_EQ(run.status, kEndStatus);
  EXPECT_EQ(run.out, kPlaying + kEnding);
}

TEST(Startup, QuitEventEndsThePlatformsWay) {
  const Outcome run = Start({VARIANT_EXE, "quit"}, {});
  EXPECT_EQ(run.out, kEnding);
  EXPECT_EQ(run.status, kEndStatus) << "replaced by the stub on the console, else status 0";
}

TEST(Startup, QuitGameEndsThePlatformsWay) {
  const Outcome run = Start({VARIANT_EXE, "menu-quit"}, {});
  EXPECT_EQ(run.out, kEnding);
  EXPECT_EQ(run.status, kEndStatus);
}

TEST(Startup, GameWithoutItsMenuProgramEndsWithZero) {
  // As on a desktop, where /usr/gp2x/gp2xmenu is not there: the hand-over fails, the process
  // ends normally.
  const Outcome run = Start({NO_MENU_EXE, "quit"}, {});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "");
}

TEST(Startup, RandomPlayThenQuitEndsThePlatformsWay) {
  const Outcome run = Start({VARIANT_EXE, "soak", "7"}, {});
  EXPECT_EQ(run.out, "soak: seed 7, state held over 500 runs\n" + kEnding);
  EXPECT_EQ(run.status, kEndStatus);
}

}  // namespace
