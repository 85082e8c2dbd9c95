// The pointer record.
//
// Places are latest values: a burst of motion overwrites one byte, and the tick acts on the value
// it finds when that differs from the one it took last. Clicks go through two slots that both
// sides use in turn; each slot's own byte says whose it is (0: the main thread may fill it,
// otherwise the tick may empty it), so no store has to be ordered against another.
#include "input/pointer.h"

SharedByte<Uint8> pointerCell = {0};
SharedByte<Uint8> pointerItem = {0};

namespace {

SharedByte<Uint8> clicks[2] = {{0}, {0}};
Uint8 pushAt = 0;    // the main thread's next slot
Uint8 takeAt = 0;    // the tick's next slot
Uint8 cellSeen = 0;  // the tick's last take of pointerCell
Uint8 itemSeen = 0;  // and of pointerItem

Uint8 TakeChange(const SharedByte<Uint8>& latest, Uint8& seen) {
  const Uint8 now = latest;
  if (now == seen) {
    return 0;
  }
  seen = now;
  return now;
}

}  // namespace

Uint8 TakeCellAim() { return TakeChange(pointerCell, cellSeen); }

Uint8 TakeItemAim() { return TakeChange(pointerItem, itemSeen); }

bool PushClick(Uint8 click) {
  if (click == 0 || clicks[pushAt] != 0) {
    return false;
  }
  clicks[pushAt] = click;
  pushAt = static_cast<Uint8>(pushAt ^ 1);
  return true;
}

Uint8 TakeClick() {
  const Uint8 click = clicks[takeAt];
  if (click != 0) {
    clicks[takeAt] = 0;
    takeAt = static_cast<Uint8>(takeAt ^ 1);
  }
  return click;
}

void DropClicks() {
  while (TakeClick() != 0) {
  }
}

void ForgetPointer() {
  DropClicks();
  pointerCell = 0;
  pointerItem = 0;
  cellSeen = 0;
  itemSeen = 0;
}
