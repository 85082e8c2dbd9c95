// The X screen of the real-window tests: Xvfb, a window manager, xdotool and import.
#include "xwindow.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <thread>

#include "app/app.h"
#include "board/board.h"
#include "input/buttons.h"
#include "platform/wait.h"
#include "view/view.h"
#include "pairs.h"

// Runs the game against a private X server and judges it by what reaches the screen.
// WindowTestMain brings up the server, the window manager and then the game, and StopX ends the
// two child processes once the tests are over. Within a test, Play keeps the event loop on the
// calling thread while the player acts from a second one, so comparisons with the game's surface
// hold tickLock. Input goes out through xdotool, and its effects are found by polling with
// WaitFor.
std::string shotDir = ".";

namespace {
std::string leftOut;  // why every test of this run is left out, or nothing
pid_t xServer = -1, windowManager = -1;
pid_t compositor = -1;       // mutter's session: a process group of its own
std::string compositorDir;   // its runtime folder, which holds its log and XWayland's cookie
pid_t kiosk = -1;            // cage: a process group of its own, run as an unprivileged user
std::string kioskDir;        // its runtime folder: its log, its Wayland socket, the display
std::string kioskWayland;    // that socket's name
pid_t tiler = -1;            // sway: a process group of its own, run as an unprivileged user
std::string tilerDir;        // its runtime folder: its log, its Wayland and IPC sockets
std::string tilerWayland;    // that Wayland socket's name

// Gives mutter's one monitor this scale through its display configuration on the session bus,
// as GNOME's settings do; false where mutter refuses it.
bool ScaleMutter(const std::string& scale) {
  const std::string bus = "DBUS_SESSION_BUS_ADDRESS=\"$(cat '" + compositorDir + "/bus')\" ";
  const std::string call = bus + "gdbus call --session --dest org.gnome.Mutter.DisplayConfig "
                                 "--object-path /org/gnome/Mutter/DisplayConfig --method "
                                 "org.gnome.Mutter.DisplayConfig.";
  // (uint32 SERIAL, [(('CONNECTOR', …), [('MODE', …
  const std::string state = Output(call + "GetCurrentState 2>/dev/null");
  unsigned serial = 0;
  const std::size_t connector = state.find("(('");
  const std::size_t mode = state.find("[('", connector);
  if (std::sscanf(state.c_str(), "(uint32 %u,", &serial) != 1 || connector == std::string::npos ||
      mode == std::string::npos) {
    return false;
  }
  const std::string name = state.substr(connector + 3, state.find('\'', connector + 3) - connector - 3);
  const std::string id = state.substr(mode + 3, state.find('\'', mode + 3) - mode - 3);
  // Method 1: for this session, not written to monitors.xml.
  if (std::system((call + "ApplyMonitorsConfig " + std::to_string(serial) + " 1 \"[(0, 0, " +
                   scale + ", 0, true, [('" + name + "', '" + id +
                   "', @a{sv} {})])]\" '@a{sv} {}' >/dev/null 2>&1")
                      .c_str()) != 0) {
    return false;
  }
  // The logical monitor, first of the state's second list, at that scale now.
  const std::string wanted = "[(0, 0, " + std::to_string(std::atof(scale.c_str())).substr(0, 3);
  return WaitFor([&] {
    return Output(call + "GetCurrentState 2>/dev/null").find(wanted) != std::string::npos;
  }, 5000);
}

// GNOME's compositor, headless with one virtual monitor of this size ("1280x800") at this scale,
// and its XWayland: sets DISPLAY and XAUTHORITY for this process and every tool it starts; ""
// on failure.
std::string StartMutter(const std::string& monitor, const std::string& scale) {
  char dir[] = "/tmp/bubblegrid-mutter-XXXXXX";
  if (mkdtemp(dir) == nullptr) {
    return "";
  }
  compositorDir = dir;
  const std::string log = compositorDir + "/mutter.log";
  compositor = fork();
  if (compositor == 0) {
    setsid();  // a group of its own, so that the session bus and XWayland end with it
    setenv("XDG_RUNTIME_DIR", dir, 1);
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    std::freopen(log.c_str(), "w", stdout);
    std::freopen(log.c_str(), "a", stderr);
    // The session bus's address, for the display configuration.
    const std::string run =
        "echo \"$DBUS_SESSION_BUS_ADDRESS\" > bus && exec mutter --wayland --headless "
        "--virtual-monitor " + monitor;
    if (chdir(dir) != 0) {
      _exit(126);
    }
    execlp("dbus-run-session", "dbus-run-session", "--", "sh", "-c", run.c_str(),
           static_cast<char*>(nullptr));
    _exit(127);
  }
  // "Using public X11 display :1, (using :2 for managed services)"
  std::string display;
  WaitFor([&] {
    const std::string text = Output("cat '" + log + "' 2>/dev/null");
    const std::size_t at = text.find("Using public X11 display ");
    if (at == std::string::npos) {
      return false;
    }
    const std::size_t from = at + std::strlen("Using public X11 display ");
    display = text.substr(from, text.find_first_of(", \n", from) - from);
    return true;
  }, 20000);
  const std::string cookie =
      Output("ls " + compositorDir + "/.mutter-Xwaylandauth.* 2>/dev/null | head -n 1");
  if (display.empty() || cookie.empty()) {
    return "";
  }
  setenv("XAUTHORITY", cookie.substr(0, cookie.find('\n')).c_str(), 1);
  setenv("DISPLAY", display.c_str(), 1);
  if (scale != "1" && !ScaleMutter(scale)) {
    std::printf("mutter did not take the scale %s\n", scale.c_str());
    return "";
  }
  return display;
}

// Who runs cage: it refuses root. The user itself where that is not root; else `nobody`.
bool KioskUser(uid_t& uid, gid_t& gid, std::string& why) {
  if (geteuid() != 0) {
    uid = geteuid();
    gid = getegid();
    return true;
  }
  const passwd* nobody = getpwnam("nobody");
  if (nobody == nullptr || nobody->pw_uid == 0) {
    why = "no unprivileged user to run cage as (it refuses root)";
    return false;
  }
  uid = nobody->pw_uid;
  gid = nobody->pw_gid;
  return true;
}

// Who runs a wlroots compositor (KioskUser), a runtime folder of its own for it, and the name
// of this process's user, whom it lets onto its XWayland; false with the reason in `why`.
bool HeadlessUser(const std::string& name, uid_t& uid, gid_t& gid, std::string& dir,
                  std::string& client, std::string& why) {
  if (!KioskUser(uid, gid, why)) {
    return false;
  }
  std::string folder = "/tmp/bubblegrid-" + name + "-XXXXXX";
  if (mkdtemp(folder.data()) == nullptr || chown(folder.c_str(), uid, gid) != 0) {
    why = "no runtime folder for " + name;
    return false;
  }
  dir = folder;
  const passwd* me = getpwuid(geteuid());
  client = me != nullptr ? me->pw_name : "root";
  return true;
}

// Starts a wlroots compositor headless, as this user and group, in a process group of its own
// (so that its XWayland ends with it), with `dir` as its runtime folder and working folder, its
// output in `log`, no X or Wayland display of this process's, and these settings besides; its
// process id.
pid_t StartHeadless(const std::string& dir, uid_t uid, gid_t gid, const std::string& log,
                    const std::vector<std::pair<const char*, const char*>>& settings,
                    const std::vector<std::string>& args) {
  const pid_t pid = fork();
  if (pid == 0) {
    setsid();
    const rlimit noCore = {0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    if (chdir(dir.c_str()) != 0 ||
        (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(gid) != 0 || setuid(uid) != 0))) {
      _exit(126);
    }
    setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
    setenv("WLR_BACKENDS", "headless", 1);
    setenv("WLR_LIBINPUT_NO_DEVICES", "1", 1);
    for (const auto& [name, value] : settings) {
      setenv(name, value, 1);
    }
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("XAUTHORITY");
    std::freopen(log.c_str(), "w", stdout);
    std::freopen(log.c_str(), "a", stderr);
    std::vector<char*> argv;
    for (const std::string& a : args) {
      argv.push_back(const_cast<char*>(a.c_str()));
    }
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  return pid;
}

// wlroots' kiosk compositor, headless, with its one output of 1280 x 720 turned upright (720 x
// 1280, as a kiosk's screen on its side), and its XWayland. An output as it is would show the
// window that cage fits to it by handing the window's own buffer to the output; a capture
// (grim's) then gets a frame that cage draws from a buffer of its own, where it paints only what
// changed lately: black, or the picture from before the window was fitted. A turned output
// needs the window drawn turned, so cage composites every frame and grim reads what it drew.
// Sets DISPLAY for this process; "" on failure, with the reason in `why`.
std::string StartCage(std::string& why) {
  uid_t uid = 0;
  gid_t gid = 0;
  std::string client;
  if (!HeadlessUser("cage", uid, gid, kioskDir, client, why)) {
    return "";
  }
  const std::string log = kioskDir + "/cage.log";
  const pid_t tester = getpid();
  // cage's one application: it lets this process's user onto XWayland, which admits only the
  // compositor's own, says where both servers are, and waits as long as this process lives, so
  // that not even a crash leaves cage behind. Its end ends cage.
  const std::string application =
      "xhost +si:localuser:" + client + " && echo $$ \"$DISPLAY\" \"$WAYLAND_DISPLAY\" > "
      "started.new && mv started.new started && while [ -d /proc/" + std::to_string(tester) +
      " ]; do sleep 1; done";
  kiosk = StartHeadless(kioskDir, uid, gid, log, {}, {"cage", "-r", "--", "sh", "-c", application});
  std::string display;
  WaitFor([&] {
    std::istringstream started(Output("cat '" + kioskDir + "/started' 2>/dev/null"));
    int application = 0;
    return static_cast<bool>(started >> application >> display >> kioskWayland);
  }, 20000);
  if (display.empty()) {
    why = "cage did not start: " + Output("tail -n 3 '" + log + "'");
    return "";
  }
  unsetenv("XAUTHORITY");
  setenv("DISPLAY", display.c_str(), 1);
  return display;
}

// wlroots' tiling compositor, headless, drawing with pixman (no GPU), with one output of this
// size at this scale, and its XWayland, which the tests' user is let onto. As cage, it is run
// as an unprivileged user where the tests run as root. Sets WAYLAND_DISPLAY, XDG_RUNTIME_DIR
// and DISPLAY for this process; "" on failure, with the reason in `why`.
std::string StartSway(const std::string& size, const std::string& scale, bool floating,
                      std::string& why) {
  uid_t uid = 0;
  gid_t gid = 0;
  std::string client;
  if (!HeadlessUser("sway", uid, gid, tilerDir, client, why)) {
    return "";
  }
  const char* const dir = tilerDir.c_str();
  const std::string log = tilerDir + "/sway.log";
  const pid_t tester = getpid();
  {
    // Its built-in defaults but for the output, a frame of two pixels, and no bar: the tests'
    // own settings, not those of whoever runs them.
    FILE* config = std::fopen((tilerDir + "/config").c_str(), "w");
    if (config == nullptr) {
      why = "no configuration for sway";
      return "";
    }
    std::fprintf(config,
                 "output * mode --custom %s scale %s\n"
                 "default_border pixel 2\n"
                 "xwayland enable\n"
                 "%s"
                 "exec xhost +si:localuser:%s && echo \"$WAYLAND_DISPLAY\" \"$DISPLAY\" > "
                 "%s/started.new && mv %s/started.new %s/started\n"
                 // As long as this process lives: not even a crash leaves sway behind.
                 "exec while [ -d /proc/%d ]; do sleep 1; done; swaymsg exit\n",
                 size.c_str(), scale.c_str(),
                 floating ? "for_window [app_id=\"io.github.bubblegrid\"] floating enable\n"
                            "for_window [class=\"bubblegrid\"] floating enable\n"
                          : "",
                 client.c_str(), dir, dir, dir,
                 static_cast<int>(tester));
    std::fclose(config);
  }
  if (chown((tilerDir + "/config").c_str(), uid, gid) != 0) {
    why = "no configuration for sway";
    return "";
  }
  tiler = StartHeadless(tilerDir, uid, gid, log, {{"HOME", dir}, {"WLR_RENDERER", "pixman"}},
                        {"sway", "-c", tilerDir + "/config"});
  std::string display;
  WaitFor([&] {
    std::istringstream started(Output("cat '" + tilerDir + "/started' 2>/dev/null"));
    return static_cast<bool>(started >> tilerWayland >> display);
  }, 20000);
  if (display.empty()) {
    why = "sway did not start: " + Output("tail -n 3 '" + log + "'");
    return "";
  }
  unsetenv("XAUTHORITY");
  setenv("DISPLAY", display.c_str(), 1);
  setenv("XDG_RUNTIME_DIR", dir, 1);
  setenv("WAYLAND_DISPLAY", tilerWayland.c_str(), 1);
  return display;
}

void StopSway() {
  kill(-tiler, SIGTERM);
  if (!WaitFor([] { return waitpid(tiler, nullptr, WNOHANG) == tiler; }, 5000)) {
    kill(-tiler, SIGKILL);
    waitpid(tiler, nullptr, 0);
  }
  std::system(("rm -rf '" + tilerDir + "'").c_str());
  unsetenv("WAYLAND_DISPLAY");
}

void StopCage() {
  int application = 0;
  std::istringstream started(Output("cat '" + kioskDir + "/started' 2>/dev/null"));
  if (started >> application && application > 1) {
    kill(application, SIGTERM);  // cage ends with its application
  }
  if (!WaitFor([] { return waitpid(kiosk, nullptr, WNOHANG) == kiosk; }, 5000)) {
    kill(-kiosk, SIGKILL);
    waitpid(kiosk, nullptr, 0);
  }
  std::system(("rm -rf '" + kioskDir + "'").c_str());
}

// The game's largest viewable top-level window: its id and where its inside lies.
bool GameWindowPlace(std::string& id, int& x, int& y, int& w, int& h) {
  std::istringstream ids(Output("xdotool search --onlyvisible --class bubblegrid 2>/dev/null"));
  bool found = false;
  for (std::string each; std::getline(ids, each);) {
    const std::string info = Output("xwininfo -id " + each + " 2>/dev/null");
    int values[4] = {0, 0, 0, 0};
    const char* keys[] = {"Absolute upper-left X:", "Absolute upper-left Y:", "Width:", "Height:"};
    bool all = info.find("IsViewable") != std::string::npos;
    for (int i = 0; i < 4 && all; ++i) {
      const std::size_t at = info.find(keys[i]);
      all = at != std::string::npos &&
            std::sscanf(info.c_str() + at + std::strlen(keys[i]), "%d", &values[i]) == 1;
    }
    if (all && (!found || values[2] * values[3] > w * h)) {
      found = true;
      id = each;
      x = values[0];
      y = values[1];
      w = values[2];
      h = values[3];
    }
  }
  return found;
}

bool ReadPpm(const std::string& ppm, Shot& shot) {
  int max = 0, used = 0;
  if (std::sscanf(ppm.c_str(), "P6 %d %d %d%n", &shot.w, &shot.h, &max, &used) != 3 || max != 255) {
    return false;
  }
  const std::size_t size = 3 * static_cast<std::size_t>(shot.w) * shot.h;
  if (ppm.size() < used + 1 + size) {
    return false;
  }
  shot.rgb.assign(ppm.begin() + used + 1, ppm.begin() + used + 1 + size);
  return true;
}

// A rootless XWayland has no picture of its root window: the screen as black, with the game's
// window where it lies. What the compositor draws around it (a title bar) is not in it.
std::optional<Shot> ShotOfTheGameWindow() {
  Shot shot;
  if (std::sscanf(Output("xwininfo -root 2>/dev/null | grep -E 'Width|Height' | tr -dc '0-9\n' | "
                         "tr '\n' ' '").c_str(),
                  "%d %d", &shot.w, &shot.h) != 2) {
    return std::nullopt;
  }
  shot.rgb.assign(3 * static_cast<std::size_t>(shot.w) * shot.h, 0);
  std::string id;
  int x = 0, y = 0, w = 0, h = 0;
  Shot window;
  if (!GameWindowPlace(id, x, y, w, h) ||
      !ReadPpm(Output("import -window " + id + " -depth 8 ppm:- 2>/dev/null"), window)) {
    return shot;
  }
  for (int row = 0; row < window.h; ++row) {
    for (int column = 0; column < window.w; ++column) {
      const int sx = x + column, sy = y + row;
      if (sx >= 0 && sy >= 0 && sx < shot.w && sy < shot.h) {
        std::memcpy(&shot.rgb[3 * (static_cast<std::size_t>(sy) * shot.w + sx)],
                    window.At(column, row), 3);
      }
    }
  }
  return shot;
}

// What the compositor shows on its outputs, in their own pixels, read with grim.
bool ShotOfTheOutputs(Shot& shot) {
  const std::string& dir = tiler > 0 ? tilerDir : kioskDir;
  const std::string& socket = tiler > 0 ? tilerWayland : kioskWayland;
  return ReadPpm(Output("XDG_RUNTIME_DIR='" + dir + "' WAYLAND_DISPLAY='" + socket +
                        "' grim -t ppm - 2>/dev/null"),
                 shot);
}
}  // namespace

pid_t Spawn(const std::vector<std::string>& args) {
  const pid_t pid = fork();
  if (pid == 0) {
    std::vector<char*> argv;
    for (const std::string& a : args) {
      argv.push_back(const_cast<char*>(a.c_str()));
    }
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    // Reached only when execvp fails. _exit skips the exit handlers and stdio buffers copied from
    // the parent; Spawn's caller still gets a process id.
    _exit(127);
  }
  return pid;
}

std::string StartX(const std::string& size, const std::string& manager) {
  if (manager.rfind("mutter", 0) == 0) {
    // "mutter" or "mutter@SCALE"
    const std::size_t at = manager.find('@');
    return StartMutter(size.substr(0, size.rfind('x')),
                       at != std::string::npos ? manager.substr(at + 1) : std::string("1"));
  }
  if (manager == "cage" || manager.rfind("sway", 0) == 0) {
    // "sway", "sway@SCALE" or "sway-floating@SCALE"
    std::string why;
    const std::size_t at = manager.find('@');
    const std::string display =
        manager == "cage"
            ? StartCage(why)
            : StartSway(size.substr(0, size.rfind('x')),
                        at != std::string::npos ? manager.substr(at + 1) : std::string("1"),
                        manager.rfind("sway-floating", 0) == 0, why);
    if (display.empty()) {
      std::printf("%s\n", why.c_str());
    }
    return display;
  }
  int fds[2];
  if (pipe(fds) != 0) {
    return "";
  }
  xServer = Spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", size,
                   "-nolisten", "tcp", "-noreset"});
  close(fds[1]);
  std::string number;
  char c = 0;
  while (read(fds[0], &c, 1) == 1 && c != '\n') {
    number += c;
  }
  close(fds[0]);
  if (number.empty()) {
    return "";
  }
  const std::string display = ":" + number;
  setenv("DISPLAY", display.c_str(), 1);
  if (manager == "openbox") {
    // Openbox's built-in defaults, not the configuration of whoever runs the tests.
    windowManager = Spawn({"openbox", "--sm-disable", "--config-file", "/dev/null"});
  } else {
    // No title bar, and no keyboard shortcuts of its own that could take the game's keys.
    windowManager =
        Spawn({"matchbox-window-manager", "-use_titlebar", "no", "-kbdconfig", "/dev/null"});
  }
  return display;
}

void StopX() {
  for (pid_t pid : {windowManager, xServer}) {
    if (pid > 0) {
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
    }
  }
  if (compositor > 0) {
    kill(-compositor, SIGTERM);  // the group it leads: the session bus, mutter and XWayland
    waitpid(compositor, nullptr, 0);
    std::system(("rm -rf '" + compositorDir + "'").c_str());
  }
  if (kiosk > 0) {
    StopCage();
  }
  if (tiler > 0) {
    StopSway();
  }
}

std::string Output(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[65536];
    std::size_t n = 0;
    // Appending by byte count keeps zero bytes, which the binary picture TakeShot reads may hold.
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
      out.append(buffer, n);
    }
    pclose(pipe);
  }
  return out;
}

bool Xdo(const std::string& args) {
  return std::system(("xdotool " + args + " >/dev/null 2>&1").c_str()) == 0;
}

std::optional<Shot> TakeShot() {
  Shot shot;
  if (kiosk > 0 || tiler > 0) {
    return ShotOfTheOutputs(shot) ? std::optional<Shot>(shot) : std::nullopt;
  }
  if (ReadPpm(Output("import -window root -depth 8 ppm:- 2>/dev/null"), shot)) {
    return shot;
  }
  if (compositor > 0) {
    return ShotOfTheGameWindow();
  }
  return std::nullopt;
}

void SaveShot(const std::string& name) {
  const std::string path = shotDir + "/" + name;
  if (compositor <= 0 && kiosk <= 0 && tiler <= 0) {
    std::system(("import -window root '" + path + "' 2>/dev/null").c_str());
    return;
  }
  const std::optional<Shot> shot = TakeShot();
  if (!shot) {
    return;
  }
  if (FILE* out = popen(("convert ppm:- '" + path + "' 2>/dev/null").c_str(), "w")) {
    std::fprintf(out, "P6 %d %d 255\n", shot->w, shot->h);
    std::fwrite(shot->rgb.data(), 1, shot->rgb.size(), out);
    pclose(out);
  }
}

// The caller holds the tick's lock and the screen's.
static bool Matches(const Shot& shot, const Placement& at) {
  // Shot::At checks no bounds, so a placement reaching past the shot is refused here.
  if (at.x < 0 || at.y < 0 || at.x + 320 * at.scale > shot.w || at.y + 240 * at.scale > shot.h) {
    return false;
  }
  // Samples 34 rows by 36 columns, 1224 points, instead of all 76800 pixels.
  for (int gy = 3; gy < 240; gy += 7) {
    for (int gx = 2; gx < 320; gx += 9) {
      // The pitch is in bytes and a pixel takes two, so this relies on a 16-bit surface.
      const Uint16 pixel = static_cast<const Uint16*>(screen->pixels)[gy * screen->pitch / 2 + gx];
      Uint8 r = 0, g = 0, b = 0;
      SDL_GetRGB(pixel, screen->format, &r, &g, &b);
      const unsigned char* seen = shot.At(at.x + at.scale * gx, at.y + at.scale * gy);
      // Widening a 16-bit pixel's channels to eight bits can round differently: a full 5-bit
      // channel, 31, may become 248 or 255.
      if (std::abs(seen[0] - r) > 12 || std::abs(seen[1] - g) > 12 || std::abs(seen[2] - b) > 12) {
        return false;
      }
    }
  }
  return true;
}

bool PictureShownIn(const Shot& shot, const Placement& at, int clipX, int clipY, int clipW,
                    int clipH) {
  ScopedLock hold(tickLock);
  SDL_LockSurface(screen);
  int compared = 0;
  bool same = true;
  for (int gy = 3; gy < 240 && same; gy += 7) {
    for (int gx = 2; gx < 320 && same; gx += 9) {
      const int sx = at.x + at.scale * gx, sy = at.y + at.scale * gy;
      if (sx < clipX || sy < clipY || sx >= clipX + clipW || sy >= clipY + clipH || sx < 0 ||
          sy < 0 || sx >= shot.w || sy >= shot.h) {
        continue;
      }
      const Uint16 pixel = static_cast<const Uint16*>(screen->pixels)[gy * screen->pitch / 2 + gx];
      Uint8 r = 0, g = 0, b = 0;
      SDL_GetRGB(pixel, screen->format, &r, &g, &b);
      const unsigned char* seen = shot.At(sx, sy);
      same = std::abs(seen[0] - r) <= 12 && std::abs(seen[1] - g) <= 12 &&
             std::abs(seen[2] - b) <= 12;
      ++compared;
    }
  }
  SDL_UnlockSurface(screen);
  return same && compared >= 100;
}

bool WholeBlocks(const Shot& shot, const Placement& at, std::string& why) {
  for (int gy = 0; gy < 240; ++gy) {
    for (int gx = 0; gx < 320; ++gx) {
      const unsigned char* first = shot.At(at.x + at.scale * gx, at.y + at.scale * gy);
      for (int dy = 0; dy < at.scale; ++dy) {
        for (int dx = 0; dx < at.scale; ++dx) {
          if (std::memcmp(shot.At(at.x + at.scale * gx + dx, at.y + at.scale * gy + dy), first,
                          3) != 0) {
            why = "the block of game pixel (" + std::to_string(gx) + ", " + std::to_string(gy) +
                  ") is not one colour";
            return false;
          }
        }
      }
    }
  }
  return true;
}

bool GameWindowGeometry(std::string& id, int& x, int& y, int& w, int& h) {
  return GameWindowPlace(id, x, y, w, h);
}

bool PictureAt(const Shot& shot, const Placement& at) {
  ScopedLock hold(tickLock);
  SDL_LockSurface(screen);
  const bool matches = Matches(shot, at);
  SDL_UnlockSurface(screen);
  return matches;
}

std::optional<Placement> FindPicture(int maxScale) {
  const std::optional<Shot> shot = TakeShot();
  if (!shot) {
    return std::nullopt;
  }
  ScopedLock hold(tickLock);  // the picture does not change while it is compared
  SDL_LockSurface(screen);
  for (int scale = 1; scale <= maxScale; ++scale) {
    const int w = 320 * scale, h = 240 * scale;
    if (w > shot->w || h > shot->h) {
      break;
    }
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{(shot->w - w) / 2, (shot->h - h) / 2}}) {
      const Placement at{scale, x, y};
      if (Matches(*shot, at)) {
        SDL_UnlockSurface(screen);
        return at;
      }
    }
  }
  SDL_UnlockSurface(screen);
  // A window that the manager neither maximised nor centred: the picture centred in it.
  std::string id;
  int x = 0, y = 0, w = 0, h = 0;
  if (!GameWindowPlace(id, x, y, w, h)) {
    return std::nullopt;
  }
  SDL_LockSurface(screen);
  for (int scale = 1; scale <= maxScale && 320 * scale <= w && 240 * scale <= h; ++scale) {
    for (const auto& [atX, atY] :
         {std::pair{x + (w - 320 * scale) / 2, y + (h - 240 * scale) / 2}, std::pair{x, y}}) {
      const Placement at{scale, atX, atY};
      if (Matches(*shot, at)) {
        SDL_UnlockSurface(screen);
        return at;
      }
    }
  }
  SDL_UnlockSurface(screen);
  return std::nullopt;
}

bool WaitFor(const std::function<bool()>& holds, int timeoutMs) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  // The condition is tried before the clock, so it runs at least once, and a slow check can
  // overrun the timeout.
  while (!holds()) {
    if (std::chrono::steady_clock::now() > until) {
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return true;
}

bool FullScreen() {
  ScopedLock hold(tickLock);
  return (screen->flags & SDL_FULLSCREEN) != 0;
}

std::optional<Placement> Showing(int maxScale) {
  std::optional<Placement> at;
  WaitFor([&] { return (at = FindPicture(maxScale)).has_value(); });
  return at;
}

std::optional<Placement> Settled(int maxScale) {
  std::optional<Placement> at;
  WaitFor([&] {
    const std::optional<Placement> before = FindPicture(maxScale);
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    at = FindPicture(maxScale);
    return before && at && before->scale == at->scale && before->x == at->x && before->y == at->y;
  });
  return at;
}

void Play(const std::function<void()>& player) {
  StartTick();
  std::thread side([&] {
    player();
    // A failed ASSERT only returns from player, so the loop is still told to end.
    done = 1;
    WakeLoop();  // a loop asleep on the window wakes now, not a tick later
  });
  EventLoop();
  // Quit game can end the loop while the player is still checking, so the tick runs on until the
  // player has returned.
  side.join();
  StopTick();
}

bool Click(const Placement& at, int gameX, int gameY) {
  return Xdo("mousemove " + std::to_string(at.ScreenX(gameX)) + " " +
             std::to_string(at.ScreenY(gameY)) + " click 1");
}

int CellWithAMove() {
  ScopedLock hold(tickLock);
  return FirstPairCell();
}

void NewGameInPlay() {
  if (!leftOut.empty()) {
    GTEST_SKIP() << leftOut;
  }
  ScopedLock hold(tickLock);
  GAME = 1;
  isMenu = 0;
  done = 0;
  _currMenu = 0;
  Start(1);
}

int WindowTestMain(int argc, char** argv, void (*started)(), const std::string& screen,
                   const std::string& manager, void (*beforeGame)()) {
  ::testing::InitGoogleTest(&argc, argv);
  if (::testing::GTEST_FLAG(list_tests)) {
    return RUN_ALL_TESTS();
  }
  if (const char* dir = std::getenv("WINDOW_TEST_SHOTS")) {
    shotDir = dir;
  }
  signal(SIGPIPE, SIG_IGN);
  // Any of the programs runs on another screen or under another manager when asked.
  std::string size = screen, wm = manager;
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--screen=", 9) == 0) {
      size = std::string(argv[i] + 9) + "x24";
    } else if (std::strncmp(argv[i], "--wm=", 5) == 0) {
      wm = argv[i] + 5;
    }
  }
  if (wm.rfind("mutter", 0) == 0 && SDL_Linked_Version()->patch < 50) {
    // Classic SDL's full screen there is a 320 x 240 window that XWayland asks the compositor to
    // stretch over the monitor: what the player sees is in no X window's picture.
    leftOut = "classic SDL under XWayland: its full-screen picture is scaled by the compositor, "
              "which no X screenshot shows";
    return RUN_ALL_TESTS();
  }
  if (wm == "cage" && SDL_Linked_Version()->patch < 50) {
    // Its picture shows there, but cage's window manager gives the X input focus to none of its
    // windows, so xdotool's keys (F11 among them) never reach it.
    leftOut = "classic SDL under cage: no window of its has the X input focus, so no key "
              "reaches the game";
    return RUN_ALL_TESTS();
  }
  const bool sway = wm.rfind("sway", 0) == 0;
  // The game picks its driver itself, as on a player's Wayland session, rather than X11; with
  // --fallback, where WAYLAND_DISPLAY names no compositor.
  bool native = false, fallback = false;
  for (int i = 1; i < argc; ++i) {
    native = native || std::strcmp(argv[i], "--native") == 0;
    fallback = fallback || std::strcmp(argv[i], "--fallback") == 0;
  }
  native = native || fallback;
  if (sway && SDL_Linked_Version()->patch < 50) {
    leftOut = native ? "classic SDL has no Wayland"
                     : "classic SDL under XWayland: its full-screen picture is scaled by the "
                       "compositor from a 320 x 240 window";
    return RUN_ALL_TESTS();
  }
  if (wm == "cage" || sway) {
    uid_t uid = 0;
    gid_t gid = 0;
    std::vector<std::string> tools = {"grim", "Xwayland", "xhost"};
    tools.push_back(sway ? "sway" : "cage");
    if (sway) {
      tools.push_back("swaymsg");
      tools.push_back("wtype");
    }
    for (const std::string& tool : tools) {
      if (leftOut.empty() &&
          std::system(("command -v " + std::string(tool) + " >/dev/null").c_str()) != 0) {
        leftOut = tool + " is missing: no run under " + (sway ? "sway" : "cage");
      }
    }
    if (leftOut.empty()) {
      KioskUser(uid, gid, leftOut);
    }
    if (!leftOut.empty()) {
      return RUN_ALL_TESTS();
    }
  }
  if (StartX(size, wm).empty()) {
    std::printf("Xvfb did not start\n");
    return 1;
  }
  // The window manager has to be there before the game's first window.
  WaitFor([] { return Output("xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null").find("window id") != std::string::npos; }, 10000);
  if (beforeGame != nullptr) {
    beforeGame();
  }
  if (native) {
    unsetenv("SDL_VIDEODRIVER");  // the game's own choice on a Wayland session
    if (fallback) {
      setenv("WAYLAND_DISPLAY", "bubblegrid-no-such-compositor", 1);
    }
  } else {
    setenv("SDL_VIDEODRIVER", "x11", 1);
  }
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  int result = 1;
  if (Init() != 0) {
    if (started != nullptr) {
      started();
    }
    SDL_ShowCursor(SDL_ENABLE);
    InitStick(0);
    result = RUN_ALL_TESTS();
    WaitTickIdle();
    SleepWhenSilent(false);
    SDL_QuitSubSystem(SDL_INIT_TIMER);  // as the game's exit does: before GL goes
    SDL_Quit();
  } else {
    std::printf("the game could not start on %s\n", std::getenv("DISPLAY"));
  }
  StopX();
  return result;
}
