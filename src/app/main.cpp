// bubblegrid: pop groups of same-coloured bubbles.
#include "app/app.h"

int main(int, char**) {
  return GameMain();
}
