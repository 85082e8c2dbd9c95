// The pointer (a mouse, or a handheld's touchscreen) as the tick takes it: where it last was, and
// up to two clicks the tick has not seen yet. The main thread records, the tick takes, each
// through single shared bytes, so a motion costs one store and takes no lock. What a place or a
// click byte stands for is up to the code that records it (src/app/mouse.cpp).
#pragma once
#include <SDL_stdinc.h>

#include "platform/shared_byte.h"

extern SharedByte<Uint8> pointerCell;  // latest place on the board, 0 for none; the main thread's
extern SharedByte<Uint8> pointerItem;  // latest place on the menu's items, 0 for none; the same

// The tick's side of pointerCell: its value when it changed since the last take, otherwise 0.
Uint8 TakeCellAim();
// The same for pointerItem.
Uint8 TakeItemAim();
// Queues a non-zero click for the tick; false, and the click is dropped, when two are waiting.
bool PushClick(Uint8 click);
// The oldest click waiting, 0 for none; the tick's side.
Uint8 TakeClick();
// Drops every click waiting: on the tick, or on the main thread under the tick's lock.
void DropClicks();
// Forgets places and clicks, as at start-up; only where no other thread uses the record.
void ForgetPointer();
