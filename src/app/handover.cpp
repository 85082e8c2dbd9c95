// The system menu program that gets the console back at exit, set by the build.
#include "app/app.h"

const char* const kMenuDir = BUBBLEGRID_MENU_DIR;
const char* const kMenuProgram = BUBBLEGRID_MENU_PROGRAM;
