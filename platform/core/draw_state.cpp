// The drawing state every later draw uses until it is changed.
#include <algorithm>

#include "platform/core/backend.h"
#include "platform/platform.h"

namespace core {
// Holds one process-wide DrawState, created on first use; the setters here write it and other code
// reads it through draw_state(). Colour parts are limited to 0..255 and alpha to 0..1, while
// rotation, scale and font are stored as given.
DrawState& draw_state() {
  static DrawState state;
  return state;
}
int current_font() { return draw_state().font; }
}  // namespace core

namespace {
int clamp_byte(int v) { return std::clamp(v, 0, 255); }
}  // namespace

void set_blend_mode(int mode) {
  // A mode outside this range is ignored and the previous one stays in force.
  if (mode >= BLEND_MASK && mode <= BLEND_SHADE) core::draw_state().blend = mode;
}
int get_blend_mode() { return core::draw_state().blend; }

void set_draw_color(int r, int g, int b) {
  auto& s = core::draw_state();
  s.r = clamp_byte(r);
  s.g = clamp_byte(g);
  s.b = clamp_byte(b);
}

void set_draw_alpha(float alpha) {
  // NaN must not slip through std::clamp.
  core::draw_state().alpha = alpha >= 0.0f ? std::min(alpha, 1.0f) : 0.0f;
}

void set_draw_rotation(float degrees) { core::draw_state().rotation = degrees; }

void set_draw_scale(float sx, float sy) {
  core::draw_state().scaleX = sx;
  core::draw_state().scaleY = sy;
}

// Zero, negative values and NaN all fail the comparison and give a width of 1.
void set_line_width(float pixels) { core::draw_state().lineWidth = pixels > 0 ? pixels : 1.0f; }

void set_mask_color(int r, int g, int b) {
  auto& s = core::draw_state();
  s.maskR = clamp_byte(r);
  s.maskG = clamp_byte(g);
  s.maskB = clamp_byte(b);
}

void set_image_font(int font) { core::draw_state().font = font; }

void set_auto_mid_handle(int on) { core::draw_state().autoMidHandle = on != 0; }
