// What the start-up tests expect of the executables and their ending, and the process runner.
#pragma once
#include <string>

#include "process.h"

inline const std::string kStubSays =
    std::string("menu stub: argc=1 argv0=") + MENU_STUB + " cwd=" + MENU_HOME + "\n";
// How a game that was played ends: the console hands over to its menu program (the stub says
// so and ends with 42); the OpenDingux, RetroFW and Windows builds end with status 0 and start
// nothing, since their launcher or the desktop takes over again.
inline const std::string kEnding = HANDS_OVER ? kStubSays : "";
inline const int kEndStatus = HANDS_OVER ? 42 : 0;
// The desktop builds (Linux and Windows) decode their window icon before the sheets.
inline const int kFirstSheet = WINDOW_ICON ? 2 : 1;

// What standard error gets for a start-up failure's line besides the line itself: on Windows the
// message box's text, sent there by BUBBLEGRID_NO_MESSAGE_BOX=1, which the runner sets.
inline std::string Boxed(const std::string& line) {
  return MESSAGE_BOX ? "message box: " + line + "\n" : "";
}

// The game says "playing" at its first present, when its signal handlers are in place.
inline const std::string kPlaying = "playing\n";
