// The record of the platform this build is for. Built on its own, without the configured
// header, it describes the desktop.
#include "platform/platform.h"

#ifdef BUBBLEGRID_CONFIGURED
#include "platform/config.h"
#endif

#if defined(BUBBLEGRID_PLATFORM_GP2X)
// The console's loop never sleeps, and at the end the console goes back to its menu program.
const Platform kPlatform = {"gp2x", 0, kDesktopKeys, 0, 1, 0, 0};
#elif defined(BUBBLEGRID_PLATFORM_OPK)
// Battery devices whose launcher takes over again when the game ends.
const Platform kPlatform = {"opk", 10, kFirmwareKeys, 0, 0, 0, 0};
#else
const Platform kPlatform = {"desktop", 10, kDesktopKeys, 1, 1, 1, 0};
#endif
