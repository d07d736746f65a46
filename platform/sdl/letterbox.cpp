// Where the canvas's screen area lands in the window: the largest rectangle
// of the screen's aspect that fits the drawable, centred (black bars on the
// other sides).
#include "platform/sdl/sdl_backend.h"

namespace sdl {

Letterbox letterbox(int drawableW, int drawableH, int canvasW, int canvasH) {
  Letterbox b;
  if (drawableW <= 0 || drawableH <= 0 || canvasW <= 0 || canvasH <= 0) return b;
  if (static_cast<long long>(drawableW) * canvasH <= static_cast<long long>(drawableH) * canvasW) {
    b.w = drawableW;
    b.h = static_cast<int>(static_cast<long long>(drawableW) * canvasH / canvasW);
  } else {
    b.h = drawableH;
    b.w = static_cast<int>(static_cast<long long>(drawableH) * canvasW / canvasH);
  }
  b.x = (drawableW - b.w) / 2;
  b.y = (drawableH - b.h) / 2;
  return b;
}

}  // namespace sdl
