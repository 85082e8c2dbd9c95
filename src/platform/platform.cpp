// The record of the platform this build is for. Built on its own, without the configured
// header, it describes the desktop.
#include "platform/platform.h"

#ifdef BUBBLEGRID_CONFIGURED
#include "platform/config.h"
#endif

#if defined(BUBBLEGRID_PLATFORM_GP2X)
// The console's loop never sleeps, every run presents, the sound device always mixes, and at the
// end the console goes back to its menu program.
const Platform kPlatform = {"gp2x", 0, kDesktopKeys, 0, 1, 0, 0, 0, 0, 1, 0, 0, 1,
                            kF11Key | kAltEnterKey, kLinuxPads, 0};
#elif defined(BUBBLEGRID_PLATFORM_OPK)
// Battery devices whose launcher takes over again when the game ends. Those with a larger
// screen than 320 x 240 get the picture at a whole multiple of it: their firmware's scaler
// would stretch it unevenly.
const Platform kPlatform = {"opk", 10, kFirmwareKeys, 0, 0, 0, 1, 1, 0, 1, 0, 39, 1,
                            kF11Key | kAltEnterKey, kLinuxPads, 1};
#elif defined(BUBBLEGRID_PLATFORM_PORTMASTER)
// PortMaster's handhelds: the launch script's gptokeyb turns the buttons into the firmware keys.
// The same pad also reaches SDL as joystick 0, numbered differently on each device, so reading
// it as well would double or garble every press: no joystick is opened, so SDL sends none of
// its events. Their screens are 480 x 320 to 1920 x 1152, which sdl12-compat would fill at
// 1.33 or 2.25 times: the picture is shown at a whole multiple instead.
const Platform kPlatform = {"portmaster", 10, kFirmwareKeys, 0, 0, 0, 1, 1, 0, 0, 0, 39, 1,
                            kF11Key | kAltEnterKey, kLinuxPads, 1};
#elif defined(BUBBLEGRID_PLATFORM_WINDOWS)
// A desktop with nothing to hand the process over to: Windows takes over again when it ends.
// Its screen is shown scaled, since classic SDL on Windows does not scale and no display
// has a 320 x 240 mode. No X connection to wait on: the loop naps.
const Platform kPlatform = {"windows", 10, kDesktopKeys, 1, 0, 1, 1, 1, 0, 1, 1, 0, 1,
                            kF11Key | kAltEnterKey, kLinuxPads, 0};
#elif defined(BUBBLEGRID_PLATFORM_WEB)
// A page in a browser. The page runs the loop's passes itself, between its own tasks, where the
// tick's timer and the input events run too (the nap serves only the test programs, which run
// the loop of their own under node). The mixer's callback runs on that same thread, so it may
// never rest in it: the page's audio node is stopped instead while no sound plays. The screen
// is a window, the page's canvas, which the page scales; its full screen is the page's, asked
// for with Alt+Enter (F11 is the browser's own). A pad comes through the Gamepad API. Nothing
// takes the page over at the end: the page offers another game.
const Platform kPlatform = {"web", 10, kDesktopKeys, 1, 0, 1, 1, 1, 0, 1, 0, 0, 0,
                            kAltEnterKey, kStandardPads, 0};
#else
const Platform kPlatform = {"desktop", 10, kDesktopKeys, 1, 1, 1, 1, 1, 1, 1, 0, 39, 1,
                            kF11Key | kAltEnterKey, kLinuxPads, 0};
#endif
