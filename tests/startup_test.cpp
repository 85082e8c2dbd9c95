// The executable as a whole: start-up failures, and the hand-over to the menu program at exit.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

struct Outcome {
  std::string out;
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

// Runs a program headless with the given extra environment, collecting its standard output.
Outcome Start(const std::vector<std::string>& args, const std::vector<std::string>& env) {
  int pipeFds[2];
  EXPECT_EQ(pipe(pipeFds), 0);
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(pipeFds[1], 1);
    close(pipeFds[0]);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    for (const std::string& e : env) {
      putenv(const_cast<char*>(e.c_str()));
    }
    Exec(args);
    _exit(127);
  }
  close(pipeFds[1]);
  Outcome run{"", -1};
  char buffer[512];
  for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;) {
    run.out.append(buffer, static_cast<std::size_t>(n));
  }
  close(pipeFds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

const std::string kStubSays = std::string("menu stub: argc=1 argv0=") + MENU_STUB + " cwd=" + MENU_HOME + "\n";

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
      {"fail-mixer", ""},
      {"fail-wav:2", "Unable to decode embedded asset sPung: damaged sound\n"},
      {"fail-bmp:1", "Unable to decode embedded asset iImage: damaged picture\n"},
      {"fail-bmp:2", "Unable to decode embedded asset iBubble: damaged picture\n"},
      {"fail-bmp:3", "Unable to decode embedded asset iMenu: damaged picture\n"},
      {"fail-bmp:4", "Unable to decode embedded asset iDigit: damaged picture\n"},
      {"fail-bmp:5", "Unable to decode embedded asset iKelm: damaged picture\n"},
  };
  for (const Case& c : cases) {
    const Outcome run = Start({VARIANT_EXE, c.mode}, {});
    EXPECT_EQ(run.status, 1) << c.mode;
    EXPECT_EQ(run.out, c.out) << c.mode << ": the menu program must not start";
  }
}

TEST(Startup, QuitEventHandsOverToTheMenuProgram) {
  const Outcome run = Start({VARIANT_EXE, "quit"}, {});
  EXPECT_EQ(run.out, kStubSays);
  EXPECT_EQ(run.status, 42) << "the process was replaced by the stub";
}

TEST(Startup, QuitGameHandsOverToTheMenuProgram) {
  const Outcome run = Start({VARIANT_EXE, "menu-quit"}, {});
  EXPECT_EQ(run.out, kStubSays);
  EXPECT_EQ(run.status, 42);
}

TEST(Startup, GameWithoutItsMenuProgramEndsWithZero) {
  // As on a desktop, where /usr/gp2x/gp2xmenu is not there: the hand-over fails, the process
  // ends normally.
  const Outcome run = Start({NO_MENU_EXE, "quit"}, {});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "");
}

TEST(Startup, RandomPlayThenQuitHandsOverToTheMenuProgram) {
  const Outcome run = Start({VARIANT_EXE, "soak", "7"}, {});
  EXPECT_EQ(run.out, "soak: seed 7, state held over 500 runs\n" + kStubSays);
  EXPECT_EQ(run.status, 42);
}

}  // namespace
