// Word from the system of input devices that come and go, where it gives any: a watch on the
// device folders on Linux, the joystick driver's list on Windows, the page's gamepad events in a
// browser. Where it gives none, the game looks for a pad now and then while it has none.
#pragma once

// Starts watching, once; false where nothing watches the places a pad would appear. After
// SDL_Init.
bool WatchDevices();
// Whether a device may have come or gone since the last call; each change is told once. Cheap
// enough to ask on every pass of the event loop.
bool DevicesChanged();
