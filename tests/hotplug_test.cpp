// Pads that come and go while the game runs: found when they appear, let go of when they leave,
// and a button held across a new listing of the joysticks is not pressed again. On classic SDL
// the pad is a FIFO named by SDL_JOYSTICK_DEVICE, written with the Linux joystick API's records;
// on sdl12-compat it is an SDL 2 virtual joystick. The loop's passes are run here as the event
// loop runs them: every pending event handled, then WatchPads.
#include <gtest/gtest.h>

#include <SDL_mixer.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>

#if defined(__linux__)
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "app/app.h"
#include "board/board.h"
#include "harness.h"
#include "input/buttons.h"
#include "platform/devices.h"
#include "platform/platform.h"

namespace {

bool CompatLibrary() {
  return SDL_Linked_Version()->patch >= 50;
}

// One pass of the event loop, less its nap.
void Pass() {
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    EXPECT_FALSE(HandleEvent(event));
  }
  WatchPads();
}

// Passes, 10 ms apart, until `ready` holds or ms have gone by; whether it held.
bool PassUntil(const std::function<bool()>& ready, std::uint32_t ms = 6000) {
  const std::uint32_t end = SDL_GetTicks() + ms;
  for (;;) {
    Pass();
    if (ready()) {
      return true;
    }
    if (SDL_GetTicks() > end) {
      return false;
    }
    SDL_Delay(10);
  }
}

void Passes(std::uint32_t ms) {
  PassUntil([] { return false; }, ms);
}

// A press of another joystick's volume-up button: it keeps the console's numbering, and while it
// is held every button-down steps the volume again, so a press that was never made shows.
void HoldVolumeUp() {
  SDL_Event up = JoyButton(SDL_JOYBUTTONDOWN, 16);
  up.jbutton.which = 9;
  EXPECT_FALSE(HandleEvent(up));
}

class Hotplug : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGame();
    DrainEvents();
    if (SDL_NumJoysticks() != 0) {
      GTEST_SKIP() << "a joystick is plugged in here";
    }
  }
  void TearDown() override {
    RescanPads();
    FindPad();
    DrainEvents();
    ResetGame();
  }
};

TEST_F(Hotplug, ARescanWithNoPadChangesNothing) {
  // Left held by the keyboard, through a pad-less rescan after another.
  SDL_Event left = JoyButton(SDL_JOYBUTTONDOWN, 2);
  left.jbutton.which = 9;
  EXPECT_FALSE(HandleEvent(left));
  _VOLUME = 60;
  for (int i = 0; i < 20; ++i) {
    RescanPads();
  }
  EXPECT_FALSE(PadOpen());
  EXPECT_EQ(padIndex, -1);
  EXPECT_EQ(SDL_NumJoysticks(), 0);
  SDL_Event event;
  EXPECT_EQ(SDL_PollEvent(&event), 0) << "a rescan queued event type " << int(event.type);
  EXPECT_EQ(isLEFTkey, 1);
  EXPECT_EQ(moveX, -1);
  EXPECT_EQ(_VOLUME, 60);
  EXPECT_EQ(isMenu, 0);
  // Passes that look now and then, where the system tells nothing, find nothing either.
  Passes(2500);
  EXPECT_FALSE(PadOpen());
  EXPECT_EQ(isLEFTkey, 1);
  EXPECT_EQ(moveX, -1);
}

#if defined(__linux__)

// The folder the FIFO pad lives in, named to SDL before it starts.
std::string PadFolder() {
  static const std::string folder = [] {
    char name[] = "/tmp/bubblegrid-pads-XXXXXX";
    const char* made = mkdtemp(name);
    return std::string(made != nullptr ? made : "/tmp");
  }();
  return folder;
}
const std::string kPadPath = PadFolder() + "/pad";
struct RemoveFolder {
  ~RemoveFolder() {
    unlink(kPadPath.c_str());
    rmdir(PadFolder().c_str());
  }
} removeFolder;
// Before the harness's main starts SDL: classic SDL's scan reads the variable, and an SDL 2
// beneath sdl12-compat ignores a headless window's lack of focus.
const bool kNamed = [] {
  setenv("SDL_JOYSTICK_DEVICE", kPadPath.c_str(), 1);
  setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1);
  return true;
}();

// The Linux joystick API's record, as joydev writes it; `init` marks the state a new reader is
// told on opening.
void WriteRecord(int fd, std::uint8_t type, std::uint8_t number, std::int16_t value,
                 bool init = false) {
  struct {
    std::uint32_t time;
    std::int16_t value;
    std::uint8_t type;
    std::uint8_t number;
  } record = {SDL_GetTicks(), value, static_cast<std::uint8_t>(type | (init ? 0x80 : 0)), number};
  ASSERT_EQ(write(fd, &record, sizeof record), static_cast<ssize_t>(sizeof record));
}
const std::uint8_t kButton = 1, kAxis = 2;

// A FIFO pad at the named path, held open for writing by the test so that SDL's read end
// neither blocks nor ends.
int PlugFifoPad() {
  EXPECT_EQ(mkfifo(kPadPath.c_str(), 0600), 0);
  return open(kPadPath.c_str(), O_RDWR | O_NONBLOCK);
}

TEST(PadWatch, TellsOfANamedDeviceThatComesAndGoesOnce) {
#if !defined(DEVICES_INOTIFY)
  GTEST_SKIP() << "this build's watch is not inotify's";
#else
  WatchDevices();
  while (DevicesChanged()) {
  }
  const std::string other = PadFolder() + "/other";
  close(open(other.c_str(), O_CREAT | O_WRONLY, 0600));
  unlink(other.c_str());
  EXPECT_FALSE(DevicesChanged()) << "a file the variable does not name";
  ASSERT_EQ(mkfifo(kPadPath.c_str(), 0600), 0);
  EXPECT_TRUE(DevicesChanged()) << "the named device appeared";
  EXPECT_FALSE(DevicesChanged()) << "told once";
  chmod(kPadPath.c_str(), 0644);
  EXPECT_TRUE(DevicesChanged()) << "its permissions changed, as udev gives them";
  unlink(kPadPath.c_str());
  EXPECT_TRUE(DevicesChanged()) << "the named device went";
  EXPECT_FALSE(DevicesChanged());
#endif
}

TEST_F(Hotplug, FifoPadComesGoesAndComesBack) {
  if (CompatLibrary() || kPlatform.desktopPads == 0) {
    GTEST_SKIP() << "classic SDL's named joystick device, on a build that reads pads";
  }
  Passes(300);
  ASSERT_FALSE(PadOpen()) << "no pad at the start";

  int fd = PlugFifoPad();
  ASSERT_GE(fd, 0);
  ASSERT_TRUE(PassUntil(PadOpen)) << "the pad plugged in after the start was found";
  WriteRecord(fd, kButton, 0, 1);  // south: B
  WriteRecord(fd, kAxis, 0, 32767);  // stick right
  ASSERT_TRUE(PassUntil([] { return isBkey == 1 && isRIGHTkey == 1; }, 2000));
  EXPECT_EQ(moveX, 1);

  // The joysticks listed afresh with B and right still held: joydev tells a new reader the state
  // first. Nothing is pressed again, so the held volume-up button steps nothing.
  _VOLUME = 50;
  HoldVolumeUp();
  const std::int8_t volume = _VOLUME;
  EXPECT_EQ(volume, 60);
  WriteRecord(fd, kButton, 0, 1, true);
  WriteRecord(fd, kButton, 1, 0, true);
  WriteRecord(fd, kAxis, 0, 32767, true);
  WriteRecord(fd, kAxis, 1, 0, true);
  RescanPads();
  Passes(200);
  EXPECT_TRUE(PadOpen());
  EXPECT_EQ(isBkey, 1) << "held across the change";
  EXPECT_EQ(isRIGHTkey, 1);
  EXPECT_EQ(_VOLUME, volume) << "a held button was pressed again";
  WriteRecord(fd, kButton, 0, 0);
  ASSERT_TRUE(PassUntil([] { return isBkey == 0; }, 2000)) << "its release still lets go";

  // Pulled out with right held: classic SDL says nothing, the watch or the next look does.
  close(fd);
  unlink(kPadPath.c_str());
  ASSERT_TRUE(PassUntil([] { return !PadOpen(); })) << "the pad that left was noticed";
  EXPECT_EQ(isRIGHTkey, 0) << "nothing is left held";
  EXPECT_EQ(moveX, 0);
  EXPECT_EQ(isVolUPkey, 1) << "what the other joystick holds stays";

  fd = PlugFifoPad();
  ASSERT_GE(fd, 0);
  ASSERT_TRUE(PassUntil(PadOpen)) << "the pad came back";
  WriteRecord(fd, kButton, 1, 1);  // east: X
  EXPECT_TRUE(PassUntil([] { return isXkey == 1; }, 2000)) << "and plays";
  WriteRecord(fd, kButton, 1, 0);
  EXPECT_TRUE(PassUntil([] { return isXkey == 0; }, 2000));
  close(fd);
  unlink(kPadPath.c_str());
  EXPECT_TRUE(PassUntil([] { return !PadOpen(); }));
}

// SDL 2's virtual joystick, reached in the SDL 2 that sdl12-compat loaded.
struct Sdl2 {
  void* lib = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_NOLOAD);
  template <typename F>
  F Get(const char* name) {
    return lib != nullptr ? reinterpret_cast<F>(dlsym(lib, name)) : nullptr;
  }
  int (*initSubSystem)(std::uint32_t) = Get<int (*)(std::uint32_t)>("SDL_InitSubSystem");
  int (*attach)(int, int, int, int) = Get<int (*)(int, int, int, int)>("SDL_JoystickAttachVirtual");
  int (*detach)(int) = Get<int (*)(int)>("SDL_JoystickDetachVirtual");
  std::int32_t (*instanceOf)(int) = Get<std::int32_t (*)(int)>("SDL_JoystickGetDeviceInstanceID");
  void* (*fromInstance)(std::int32_t) = Get<void* (*)(std::int32_t)>("SDL_JoystickFromInstanceID");
  int (*setButton)(void*, int, std::uint8_t) =
      Get<int (*)(void*, int, std::uint8_t)>("SDL_JoystickSetVirtualButton");
  int (*setHat)(void*, int, std::uint8_t) =
      Get<int (*)(void*, int, std::uint8_t)>("SDL_JoystickSetVirtualHat");
  bool Ready() const {
    return initSubSystem && attach && detach && instanceOf && fromInstance && setButton && setHat;
  }
  // The virtual pad's state, set on the joystick that sdl12-compat opened: the test opens none
  // of its own, so that a rescan closes SDL 2's joystick and opens a new one, with a state it
  // learns afresh, as it does a real pad's.
  void Button(std::int32_t pad, int button, std::uint8_t value) {
    ASSERT_EQ(setButton(fromInstance(pad), button, value), 0) << "button " << button;
  }
  void Hat(std::int32_t pad, std::uint8_t value) {
    ASSERT_EQ(setHat(fromInstance(pad), 0, value), 0);
  }
};
// Passes until the pad is found, as the looks now and then find it where the system tells
// nothing (no /dev/input); where it watches /dev/input, a virtual joystick makes no node there,
// and the test stands in for the watch's word.
void FindWithoutANode() {
  if (!PassUntil(PadOpen, 4000) && WatchDevices()) {
    RescanPads();
  }
}
const int kGamepadType = 1;         // SDL_JOYSTICK_TYPE_GAMECONTROLLER
const std::uint32_t kJoystick2 = 0x200;  // SDL 2's SDL_INIT_JOYSTICK

TEST_F(Hotplug, VirtualPadAttachedAfterTheStartPlays) {
  if (!CompatLibrary() || kPlatform.desktopPads == 0) {
    GTEST_SKIP() << "SDL 2's virtual joystick beneath sdl12-compat, on a build that reads pads";
  }
#if defined(__SANITIZE_THREAD__)
  // SDL 2 takes two locks of its own in one order in SDL_Init and in the other when the event
  // pump updates the virtual joystick after its state changed; ThreadSanitizer reports that
  // order inside SDL 2, on the main thread alone, as a possible deadlock.
  GTEST_SKIP() << "SDL 2's own lock order, reported by ThreadSanitizer";
#endif
  Sdl2 sdl2;
  ASSERT_TRUE(sdl2.Ready()) << "sdl12-compat's SDL 2 has no virtual joystick";
  // The test's own hold on SDL 2's joysticks: without it the game's rescan would close SDL 2's
  // joystick subsystem, and a virtual joystick with it.
  ASSERT_EQ(sdl2.initSubSystem(kJoystick2), 0);
  Passes(300);
  ASSERT_FALSE(PadOpen()) << "no pad at the start";

  const int index = sdl2.attach(kGamepadType, 2, 8, 1);
  ASSERT_GE(index, 0);
  const std::int32_t pad = sdl2.instanceOf(index);
  FindWithoutANode();
  ASSERT_TRUE(PadOpen()) << "the pad attached after the start was found";

  // Start opens the menu and the right shoulder steps the volume; while it is held, each other
  // button-down steps it again.
  _VOLUME = 50;
  sdl2.Button(pad, 7, 1);
  sdl2.Button(pad, 5, 1);
  sdl2.Hat(pad, SDL_HAT_LEFT);
  ASSERT_TRUE(PassUntil([] { return isMenu == 1 && isVolUPkey == 1 && isLEFTkey == 1; }, 2000));
  Passes(100);
  const std::int8_t volume = _VOLUME;
  EXPECT_EQ(volume, 80) << "shoulder, Start and left: three button-downs";

  // Listed afresh with all three held: no menu toggled, no second step, left still held.
  RescanPads();
  Passes(300);
  EXPECT_TRUE(PadOpen());
  EXPECT_EQ(isMenu, 1) << "the held Start toggled the menu again";
  EXPECT_EQ(_VOLUME, volume) << "a held button was pressed again";
  EXPECT_EQ(isLEFTkey, 1);
  EXPECT_EQ(moveX, -1);
  sdl2.Button(pad, 7, 0);
  sdl2.Button(pad, 5, 0);
  ASSERT_TRUE(PassUntil([] { return isVolUPkey == 0; }, 2000)) << "the releases still let go";

  // Detached with left held, and the joysticks listed afresh as the watch has them listed.
  sdl2.detach(index);
  Passes(100);
  RescanPads();
  Passes(100);
  EXPECT_FALSE(PadOpen());
  EXPECT_EQ(isLEFTkey, 0) << "nothing is left held";
  EXPECT_EQ(moveX, 0);

  // Another pad, attached while none is open, plays.
  const int again = sdl2.attach(kGamepadType, 2, 8, 1);
  ASSERT_GE(again, 0);
  const std::int32_t next = sdl2.instanceOf(again);
  FindWithoutANode();
  ASSERT_TRUE(PadOpen()) << "the next pad was found";
  sdl2.Button(next, 0, 1);
  EXPECT_TRUE(PassUntil([] { return isBkey == 1; }, 2000)) << "and plays";
  sdl2.Button(next, 0, 0);
  EXPECT_TRUE(PassUntil([] { return isBkey == 0; }, 2000));
  sdl2.detach(again);
}

#endif

}  // namespace
