// Buttons: flags, the direction mappers, and the desktop keys standing in for the pad.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/app.h"
#include "board/board.h"
#include "harness.h"
#include "input/buttons.h"
#include "platform/platform.h"

namespace {

struct Press {
  bool down;
  std::uint8_t button;
};

// The mode goes into _wayIs, the presses are played in order, and moveX and moveY are the steps
// expected after the last of them.
struct StepCase {
  const char* name;
  std::int8_t mode;
  std::vector<Press> presses;
  std::int8_t moveX, moveY;
};

// Joystick button numbers. The eight directions run anticlockwise from up, 0 to 7, and 13 is the
// button behind isBkey.
const std::uint8_t U = 0, UL = 1, L = 2, DL = 3, D = 4, DR = 5, R = 6, UR = 7, B = 13;

class Buttons : public ::testing::Test {
 protected:
  void SetUp() override { ResetGame(); }
  // The flags are shared by the whole process, so buttons still held at the end of a test are let
  // go here as well.
  void TearDown() override { ResetGame(); }
};

TEST_F(Buttons, HeldDirectionsGiveSteps) {
  // Steps come from the buttons held, not from the order of presses. In mode 0 left beats right
  // and down beats up; in mode 1 right beats left and a diagonal overrides a cardinal. With DR and
  // UL both held, DR decides although it was pressed first.
  const std::vector<StepCase> cases = {
      {"four-way right", 0, {{true, R}}, 1, 0},
      {"four-way left beats right", 0, {{true, R}, {true, L}}, -1, 0},
      {"four-way left released, right held again", 0, {{true, R}, {true, L}, {false, L}}, 1, 0},
      {"four-way down beats up", 0, {{true, D}, {true, U}}, 0, 1},
      {"four-way right and down", 0, {{true, R}, {true, D}}, 1, 1},
      {"four-way diagonal ignored", 0, {{true, DR}}, 0, 0},
      {"four-way diagonal kept steps", 0, {{true, U}, {true, DR}}, 0, -1},
      {"four-way diagonal release restores", 0, {{true, U}, {true, DR}, {false, DR}}, 0, -1},
      {"four-way left release keeps up", 0, {{true, U}, {true, L}, {false, L}}, 0, -1},
      {"four-way up released", 0, {{true, U}, {false, U}}, 0, 0},
      {"eight-way right beats left", 1, {{true, R}, {true, L}}, 1, 0},
      {"eight-way right beats left either order", 1, {{true, L}, {true, R}}, 1, 0},
      {"eight-way diagonal", 1, {{true, UL}}, -1, -1},
      {"eight-way diagonal overrides cardinal", 1, {{true, R}, {true, DL}}, -1, 1},
      {"eight-way last diagonal wins", 1, {{true, DR}, {true, UL}}, 1, 1},
      {"eight-way up-right", 1, {{true, UR}}, 1, -1},
      {"eight-way diagonal release clears both", 1, {{true, UR}, {false, UR}}, 0, 0},
      {"no mapping", 2, {{true, R}, {true, D}}, 0, 0},
      {"unknown mode", 7, {{true, R}, {true, D}}, 0, 0},
  };
  for (const StepCase& c : cases) {
    ResetGame();
    // Set after ResetGame, which puts the mode back to 0.
    _wayIs = c.mode;
    for (const Press& p : c.presses) {
      const SDL_Event e = JoyButton(p.down ? SDL_JOYBUTTONDOWN : SDL_JOYBUTTONUP, p.button);
      p.down ? KeyDown(e) : KeyUp(e);
    }
    EXPECT_EQ(moveX, c.moveX) << c.name;
    EXPECT_EQ(moveY, c.moveY) << c.name;
  }
}

TEST_F(Buttons, EveryFlagFollowsItsButton) {
  // The position in this list is the button number, so the order of the flags is part of what is
  // tested.
  ButtonFlag* flags[] = {&isUPkey, &isUPLEFTkey, &isLEFTkey, &isDOWNLEFTkey, &isDOWNkey,
                         &isDOWNRIGHTkey, &isRIGHTkey, &isUPRIGHTkey, &isStartKey, &isSelectKey,
                         &isLkey, &isRkey, &isAkey, &isBkey, &isXkey, &isYkey, &isVolUPkey,
                         &isVolDOWNkey, &isENTERkey};
  for (std::uint8_t b = 0; b < 19; ++b) {
    KeyDown(JoyButton(SDL_JOYBUTTONDOWN, b));
    // Looks at all 19 flags after each press, so a button that also sets a neighbour's flag is
    // caught.
    for (std::uint8_t other = 0; other < 19; ++other) {
      EXPECT_EQ(*flags[other], other == b ? 1 : 0) << "button " << int(b) << " flag " << int(other);
    }
    KeyUp(JoyButton(SDL_JOYBUTTONUP, b));
    EXPECT_EQ(*flags[b], 0) << "button " << int(b);
  }
}

// A number without a flag still makes the mapper run, and it works out the steps again from the
// held directions. That is how moveX becomes 1 without a new press of right.
TEST_F(Buttons, ButtonsAbove18SetNothingButStillMap) {
  isRIGHTkey = 1;  // held, but its step was consumed
  KeyDown(JoyButton(SDL_JOYBUTTONDOWN, 19));
  EXPECT_EQ(moveX, 1);
  moveX = 0;
  KeyUp(JoyButton(SDL_JOYBUTTONUP, 200));
  EXPECT_EQ(moveX, 1);
  EXPECT_EQ(isBkey, 0);
}

// Setting moveY to 0 does not release the button. The flag for up stays set, so the next event of
// an unrelated button, down or up, brings the step of -1 back.
TEST_F(Buttons, ConsumedStepComesBackWithAnyButtonEvent) {
  KeyDown(JoyButton(SDL_JOYBUTTONDOWN, U));
  moveY = 0;  // as a menu step leaves it
  KeyDown(JoyButton(SDL_JOYBUTTONDOWN, B));
  EXPECT_EQ(moveY, -1);
  moveY = 0;
  KeyUp(JoyButton(SDL_JOYBUTTONUP, B));
  EXPECT_EQ(moveY, -1);
}

TEST_F(Buttons, AllKeyClearKeepsDirectionsAndEnter) {
  for (std::uint8_t b = 0; b < 19; ++b) {
    KeyDown(JoyButton(SDL_JOYBUTTONDOWN, b));
  }
  // With all directions held in mode 0, left and down win, so these are -1 and 1. AllKeyClear must
  // not work them out anew or clear them.
  const std::int8_t stepX = moveX, stepY = moveY;
  AllKeyClear();
  for (ButtonFlag* cleared : {&isAkey, &isBkey, &isXkey, &isYkey, &isLkey, &isRkey, &isStartKey,
                              &isSelectKey, &isVolUPkey, &isVolDOWNkey}) {
    EXPECT_EQ(*cleared, 0);
  }
  // These nine and the ten cleared above make up all 19 flags, so none goes unchecked.
  for (ButtonFlag* kept : {&isUPkey, &isUPLEFTkey, &isLEFTkey, &isDOWNLEFTkey, &isDOWNkey,
                           &isDOWNRIGHTkey, &isRIGHTkey, &isUPRIGHTkey, &isENTERkey}) {
    EXPECT_EQ(*kept, 1);
  }
  EXPECT_EQ(moveX, stepX);
  EXPECT_EQ(moveY, stepY);
}

TEST_F(Buttons, WaitKeyTakesOnePressAndRelease) {
  // WaitKey reads the event queue itself, so an event left over from an earlier test could pass
  // for the press it waits for.
  DrainEvents();
  isRIGHTkey = 1;
  isDOWNkey = 1;
  SDL_Event e = JoyButton(SDL_JOYBUTTONUP, D);  // dropped: no press yet
  SDL_PushEvent(&e);
  e = JoyButton(SDL_JOYBUTTONDOWN, B);  // the press sets no flag
  SDL_PushEvent(&e);
  e = JoyButton(SDL_JOYBUTTONUP, R);  // the release clears its button
  SDL_PushEvent(&e);
  SDL_Event after = JoyButton(SDL_JOYBUTTONDOWN, 12);  // stays queued for the game
  SDL_PushEvent(&after);
  isAkey = 1;
  // The press and the release are already queued, because WaitKey runs on this thread and nothing
  // here could push them once it waits.
  WaitKey();
  EXPECT_EQ(isRIGHTkey, 0);
  EXPECT_EQ(moveX, 0);
  EXPECT_EQ(isDOWNkey, 1) << "the release before the press was dropped";
  EXPECT_EQ(isBkey, 0);
  EXPECT_EQ(isAkey, 0) << "AllKeyClear ran";
  SDL_Event next{};
  // The first event left must be the press of button 12, which shows that WaitKey took nothing
  // after the release.
  ASSERT_EQ(SDL_PollEvent(&next), 1);
  EXPECT_EQ(next.type, SDL_JOYBUTTONDOWN);
  EXPECT_EQ(next.jbutton.button, 12);
}

TEST_F(Buttons, KeysActAsTheirButtonsInEachLayout) {
  struct KeyCase {
    SDLKey key;
    std::int16_t button;
  };
  // Several keys may share a button, such as z and space for 13, and -1 means that the key stands
  // for no button.
  const KeyCase desktop[] = {
      {SDLK_UP, 0},      {SDLK_KP8, 0},        {SDLK_KP7, 1},       {SDLK_LEFT, 2},
      {SDLK_KP4, 2},     {SDLK_KP1, 3},        {SDLK_DOWN, 4},      {SDLK_KP2, 4},
      {SDLK_KP3, 5},     {SDLK_RIGHT, 6},      {SDLK_KP6, 6},       {SDLK_KP9, 7},
      {SDLK_RETURN, 8},  {SDLK_ESCAPE, 8},     {SDLK_TAB, 9},       {SDLK_q, 10},
      {SDLK_e, 11},      {SDLK_a, 12},         {SDLK_z, 13},        {SDLK_SPACE, 13},
      {SDLK_x, 14},      {SDLK_BACKSPACE, 14}, {SDLK_s, 15},        {SDLK_KP_PLUS, 16},
      {SDLK_EQUALS, 16}, {SDLK_KP_MINUS, 17},  {SDLK_MINUS, 17},    {SDLK_KP5, 18},
      {SDLK_w, -1},      {SDLK_F1, -1},        {SDLK_LSHIFT, -1},   {SDLK_KP0, -1},
      {SDLK_F11, -1},    {SDLK_LCTRL, -1},     {SDLK_LALT, -1},
  };
  // OpenDingux and RetroFW: each device button's key is the console button of its name.
  const KeyCase firmware[] = {
      {SDLK_UP, 0},       {SDLK_LEFT, 2},   {SDLK_DOWN, 4},  {SDLK_RIGHT, 6},
      {SDLK_RETURN, 8},   {SDLK_ESCAPE, 9}, {SDLK_TAB, 10},  {SDLK_BACKSPACE, 11},
      {SDLK_LCTRL, 12},   {SDLK_LALT, 13},  {SDLK_SPACE, 14}, {SDLK_LSHIFT, 15},
      {SDLK_z, -1},       {SDLK_x, -1},     {SDLK_KP8, -1},  {SDLK_EQUALS, -1},
      {SDLK_MINUS, -1},   {SDLK_RCTRL, -1}, {SDLK_F11, -1},
  };
  // Both tables are tested whatever the platform, by passing the layout in. KeyButton, further
  // down, uses the layout of the platform the test was built for.
  for (const KeyCase& k : desktop) {
    EXPECT_EQ(KeyButtonIn(kDesktopKeys, k.key), k.button) << "desktop key " << int(k.key);
  }
  for (const KeyCase& k : firmware) {
    EXPECT_EQ(KeyButtonIn(kFirmwareKeys, k.key), k.button) << "firmware key " << int(k.key);
  }
  // Left Alt is the firmwares' B and nothing on a desktop keyboard or the console's.
  const bool opk = kPlatform.keyLayout == kFirmwareKeys;
  EXPECT_EQ(KeyButton(SDLK_LALT), opk ? 13 : -1) << kPlatform.name;
  EXPECT_EQ(KeyButton(SDLK_z), opk ? -1 : 13) << kPlatform.name;
  // Space is B on a desktop but button 14 in the firmware layout, so the key pressed below has to
  // follow the layout.
  const SDLKey bKey = opk ? SDLK_LALT : SDLK_SPACE;

  // Through the loop's handling: a key down and up behave as the pad button.
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = bKey;
  HandleEvent(key);
  EXPECT_EQ(isBkey, 1);
  key.type = SDL_KEYUP;
  HandleEvent(key);
  EXPECT_EQ(isBkey, 0);
  key.type = SDL_KEYDOWN;
  // The right arrow is button 6 in both layouts, so this part needs no choice of key.
  key.key.keysym.sym = SDLK_RIGHT;
  HandleEvent(key);
  EXPECT_EQ(moveX, 1);
  key.type = SDL_KEYUP;
  HandleEvent(key);
  EXPECT_EQ(moveX, 0);
}

TEST_F(Buttons, OtherEventsAreDropped) {
  // Starts zeroed, so type and button are the only fields that can make a difference.
  SDL_Event mouse{};
  mouse.type = SDL_MOUSEBUTTONDOWN;
  mouse.button.button = 13;  // would be B if it were read as a joystick button
  EXPECT_FALSE(HandleEvent(mouse));
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  // A key that the desktop table above maps to -1.
  key.key.keysym.sym = SDLK_w;
  EXPECT_FALSE(HandleEvent(key));
  EXPECT_EQ(isBkey, 0);
  EXPECT_EQ(done, 0);
}

}  // namespace
