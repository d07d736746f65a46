// The drawing operations of the headless backend: each call is recorded with
// the drawing state in force, so tests can check what, where and how the game
// drew. Nothing is rasterised.
#include <cstring>

#include "platform/core/backend.h"
#include "platform/headless/headless_state.h"
#include "platform/platform.h"

using headless::DrawCall;
using headless::Op;
using headless::detail::state;

namespace {

DrawCall& record(Op op, float x = 0, float y = 0, float w = 0, float h = 0) {
  const core::DrawState& ds = core::draw_state();
  DrawCall& c = state().current.emplace_back();
  c.op = op;
  c.x = x;
  c.y = y;
  c.w = w;
  c.h = h;
  c.rotation = ds.rotation;
  c.scaleX = ds.scaleX;
  c.scaleY = ds.scaleY;
  c.r = ds.r;
  c.g = ds.g;
  c.b = ds.b;
  c.alpha = ds.alpha;
  c.blend = ds.blend;
  c.lineWidth = ds.lineWidth;
  return c;
}

// Larger than any canvas the game opens; guards the allocation below.
constexpr int kMaxPixmapSide = 16384;

}  // namespace

void clear_screen() { record(Op::Clear); }

void draw_image(int image, float x, float y, int frame) {
  DrawCall& c = record(Op::Image, x, y);
  c.image = image;
  c.frame = frame;
}

void draw_image_rect(int image, float x, float y, float width, float height, int frame) {
  DrawCall& c = record(Op::ImageRect, x, y, width, height);
  c.image = image;
  c.frame = frame;
}

void draw_text(const Text& text, float x, float y) { record(Op::Text, x, y).text = text; }

void draw_rect(float x, float y, float width, float height) { record(Op::Rect, x, y, width, height); }

void draw_oval(float x, float y, float width, float height) { record(Op::Oval, x, y, width, height); }

void draw_line(float x, float y, float x2, float y2, int /*drawLastPixel*/) { record(Op::Line, x, y, x2, y2); }

void plot_point(float x, float y) { record(Op::Point, x, y); }

void grab_image(int image, int x, int y, int frame) {
  DrawCall& c = record(Op::Grab, static_cast<float>(x), static_cast<float>(y));
  c.image = image;
  c.frame = frame;
}

// There is no canvas to read: a screenshot comes back opaque black.
int grab_pixmap(int /*x*/, int /*y*/, int width, int height) {
  if (width <= 0 || height <= 0 || width > kMaxPixmapSide || height > kMaxPixmapSide) return 0;
  const unsigned char black[4] = {0, 0, 0, 255};  // r, g, b, a in memory
  uint32_t pixel;
  std::memcpy(&pixel, black, sizeof pixel);
  core::Pixmap p;
  p.width = width;
  p.height = height;
  p.rgba.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), pixel);
  return core::pixmap_add(std::move(p));
}

// No textures exist here; an image's frame is usable as soon as the image is.
int create_gl_image_frame(int image, int /*pixmap*/, int /*flags*/) { return core::image_get(image) ? 1 : 0; }

unsigned image_gl_texture(int /*image*/, int /*frame*/) { return 0; }
