// The system menu program that gets the console back at exit, set by the build (the console's
// own paths unless it says otherwise).
#include "app/app.h"

#ifndef BUBBLEGRID_MENU_DIR
#define BUBBLEGRID_MENU_DIR "/usr/gp2x"
#endif
#ifndef BUBBLEGRID_MENU_PROGRAM
#define BUBBLEGRID_MENU_PROGRAM "/usr/gp2x/gp2xmenu"
#endif

const char* const kMenuDir = BUBBLEGRID_MENU_DIR;
const char* const kMenuProgram = BUBBLEGRID_MENU_PROGRAM;
