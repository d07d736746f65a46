/*
 * Draws the shared screen elements by setting the platform's drawing state and then issuing draw
 * calls that use it. Most helpers finish with ResetDrawState, but DrawSprite and UpdateStarfield
 * leave their settings in force for whatever is drawn next. Positions are laid out for a 640 x 480
 * screen and multiplied by the scale arguments. DrawCursor moves the joystick aim point that
 * MenuButton later tests, and InitStarfield must fill the star arrays before UpdateStarfield moves
 * them.
 */
#include "startup/draw_helpers.h"

#include "startup/assets.h"
#include "startup/game_state.h"
#include "startup/pools.h"

int ResetDrawState() {
  set_blend_mode(BLEND_ALPHA);
  set_draw_alpha(1.0f);
  set_draw_rotation(0.0f);
  set_draw_scale(1.0f, 1.0f);
  set_draw_color(255, 255, 255);
  return 0;
}

Text TextThatFits(const Text& text, float x, float scale) {
  const int width = graphics_width() > 0 ? graphics_width() : kWidestScreenWidth;
  const double room = static_cast<double>(width) - x;
  // Written as !(scale > 0) so that a NaN scale is turned away too, before the division below.
  if (room <= 0 || !(scale > 0)) return {};
  // With room 1000 and scale 0.5 this is 2001, which ends the loop even if no glyph has any width.
  const double maxChars = room / scale + 1;
  double pen = 0;  // screen pixels from x to the next glyph
  std::size_t kept = 0;
  // pen is tested before the glyph is added, so the last one kept may cross the edge. With room 12
  // and glyphs 5 pixels wide after scaling, pen runs 0, 5, 10 and three are kept.
  while (kept < text.size() && pen < room && static_cast<double>(kept) < maxChars) {
    pen += text_width(text.substr(kept, 1)) * static_cast<double>(scale);
    ++kept;
  }
  return kept == text.size() ? text : text.substr(0, kept);
}

int ClearScreen() {
  ResetDrawState();
  clear_screen();
  return 0;
}

int DimScreen(float scaleX, float scaleY) {
  ResetDrawState();
  // Alpha and colour must follow the reset, which would put them back to opaque white.
  set_draw_alpha(0.4f);
  set_draw_color(0, 0, 0);
  draw_rect(0, 0, 640 * scaleX, 480 * scaleY);
  ResetDrawState();
  return 0;
}

int DrawSprite(float scaleX, float scaleY, int image, float x, float y, float rotation, int blend,
               float alpha, int r, int g, int b) {
  set_draw_scale(scaleX, scaleY);
  set_draw_rotation(rotation);
  set_blend_mode(blend);
  set_draw_alpha(alpha);
  set_draw_color(r, g, b);
  draw_image(image, x, y, 0);
  return 0;
}

int RectsOverlap(int x1, int y1, int w1, int h1, int x2, int y2, int w2, int h2) {
  // Wide arithmetic so boxes near the int limits cannot overflow.
  long long ax = x1, ay = y1, bx = x2, by = y2;
  // The boxes are apart only if one lies strictly beyond the other. A 1 x 1 box against x 20,
  // width 30 therefore overlaps from x 19 to x 50.
  if (ax > bx + w2 || ax + w1 < bx || ay > by + h2 || ay + h1 < by) return 0;
  return 1;
}

float AngleBetween(float x1, float y1, float x2, float y2) {
  // The x difference goes first, so atan2 measures from the vertical and the -90 turns that into a
  // heading. From (0, 0) to (10, 0) it gives -90, and 90 - 90 = 0, which is right.
  return static_cast<float>(-atan2_degrees(x1 - x2, y1 - y2) - 90.0);
}

int DrawCursor(float scaleX, float scaleY, int pivotX, int pivotY) {
  count_joysticks();  // lets the platform look for a newly attached device
  set_draw_scale(scaleX, scaleY);
  set_draw_rotation(0);
  set_draw_alpha(0.9f);
  set_blend_mode(BLEND_LIGHT);
  float cx, cy;
  if (joystickOn == 0) {
    cx = static_cast<float>(mouse_x());
    cy = static_cast<float>(mouse_y());
    // The heading needs cx and cy, so it replaces the rotation of 0 set above; the joystick branch
    // keeps that 0.
    set_draw_rotation(AngleBetween(static_cast<float>(pivotX), static_cast<float>(pivotY), cx, cy));
    set_draw_color(255, 255, 255);
    draw_image(mouseImage, cx, cy, 0);
  } else {
    const float divisor = JoyAxisDivisor();
    const float ax = joystick_axis_x(joystickPort) / divisor;
    // The threshold is a fixed 0.5, not joyDeadZone. A reading of 1 moves the cursor 5 pixels per
    // call, so its speed follows the frame rate.
    if (ax > 0.5f || ax < -0.5f) aimCursorX += ax * 5;
    const float ay = joystick_axis_y(joystickPort) / divisor;
    if (ay > 0.5f || ay < -0.5f) aimCursorY += ay * 5;
    // The cursor wraps to the opposite edge: at scaleX 1.6 the limit is 1024, and going past it
    // restarts at 0.
    if (aimCursorX > 640 * scaleX) aimCursorX = 0;
    if (aimCursorX < 0) aimCursorX = 640 * scaleX;
    if (aimCursorY > 480 * scaleY) aimCursorY = 0;
    if (aimCursorY < 0) aimCursorY = 480 * scaleY;
    set_draw_color(255, 255, 255);
    draw_image(mouseImage, aimCursorX, aimCursorY, 0);
    cx = aimCursorX;
    cy = aimCursorY;
  }
  if (hideCursorLines != 1) {
    set_draw_rotation(0);
    set_draw_color(255, 255, 255);
    draw_line(cx, cy, cx - 640 * scaleX, cy, 1);
    draw_line(cx, cy, cx + 640 * scaleX, cy, 1);
    draw_line(cx, cy, cx, cy - 640 * scaleY, 1);
    draw_line(cx, cy, cx, cy + 640 * scaleY, 1);
  }
  ResetDrawState();
  return 0;
}

int DrawFps(float scale) {
  ++fpsFrameCount;
  // fpsTimer restarts from the current time, so each count covers slightly more than a second, and
  // fpsValue stays on show until the next latch.
  if (uptime_ms() - fpsTimer > 1000) {
    fpsValue = fpsFrameCount;
    fpsFrameCount = 0;
    fpsTimer = uptime_ms();
  }
  ResetDrawState();
  const float textScale = scale == 1.0f ? 0.5f : 0.75f;
  set_draw_scale(textScale, textScale);
  draw_text("Fps " + string_from_int(fpsValue), 10, 445 * scale);
  ResetDrawState();
  return 0;
}

int MenuButton(const Text& text, float x, float y, float w, float h, float scale) {
  const int bx = static_cast<int>(x), by = static_cast<int>(y);
  const int bw = static_cast<int>(w), bh = static_cast<int>(h);
  const float textScale = scale == 1.0f ? 0.5f : 0.75f;

  // The mouse is tested first. While it is over the button the function returns from this branch,
  // and the aim cursor is not consulted.
  if (RectsOverlap(mouse_x(), mouse_y(), 1, 1, bx, by, bw, bh) == 1) {
    set_draw_color(255, 0, 0);
    set_draw_scale(textScale, textScale);
    draw_text(text, x, y);
    ResetDrawState();
    if (mouse_hit(1) || mouse_down(1)) {
      flush_keys();
      flush_mouse();
      return 1;
    }
    return 0;
  }
  if (RectsOverlap(static_cast<int>(aimCursorX), static_cast<int>(aimCursorY), 1, 1, bx, by, bw, bh) == 1 &&
      joystickOn == 1) {
    set_draw_color(255, 0, 0);
    set_draw_scale(textScale, textScale);
    draw_text(text, x, y);
    ResetDrawState();
    if (mouse_hit(1) || mouse_down(1) || joystick_button_down(0, 0) || joystick_button_down(1, 0) ||
        joystick_button_down(2, 0) || joystick_button_down(3, 0)) {
      flush_keys();
      flush_mouse();
      aimCursorX = 420 * scale;
      return 1;
    }
    return 0;
  }
  set_draw_scale(textScale, textScale);
  draw_text(text, x, y);
  ResetDrawState();
  set_draw_color(255, 255, 255);
  return 0;
}

int InitStarfield(float scaleX, float scaleY) {
  for (int i = 0; i < starsUsed; ++i) {
    starX[i] = 320 * scaleX;
    starY[i] = 240 * scaleY;
    // A negative distance delays the star's first appearance: from -500 at speed 2.5 it takes 200
    // updates to reach 0 and be plotted.
    starDistance[i] = static_cast<float>(rand_int_range(static_cast<int>(330 * scaleX), -500));
    starAngle[i] = static_cast<float>(rand_int_range(0, 360));
    // The centre is stored unscaled, since UpdateStarfield multiplies it by the scale every time.
    starCentreX[i] = 320;
    starCentreY[i] = 240;
    starAlpha[i] = static_cast<float>(rand_real_range(0.5, 0.9));
    starSpeed[i] = static_cast<float>(rand_real_range(0.3, 2.5));
  }
  return 0;
}

int UpdateStarfield(float scaleX, float scaleY) {
  for (int i = 0; i < starsUsed; ++i) {
    starDistance[i] += starSpeed[i];
    starX[i] = static_cast<float>(starDistance[i] * cos_degrees(starAngle[i]) + starCentreX[i] * scaleX);
    starY[i] = static_cast<float>(starDistance[i] * sin_degrees(starAngle[i]) + starCentreY[i] * scaleY);
    // A star past the limit (528 at scaleX 1.6) returns to the centre but keeps its angle, speed
    // and alpha, so it repeats the same path.
    if (starDistance[i] > 330 * scaleX) {
      starDistance[i] = 0;
      starX[i] = 320 * scaleX;
      starY[i] = 240 * scaleY;
    }
    if (starDistance[i] >= 0) {
      set_draw_alpha(starAlpha[i]);
      plot_point(starX[i], starY[i]);
    }
  }
  return 0;
}

namespace {
// Pads to at least three digits: 7 gives screen007.png, while 1000 is left as it is.
void BuildScreenshotName() {
  screenshotNumberText = string_from_int(screenshotCounter);
  while (screenshotNumberText.size() < 3) screenshotNumberText = "0" + screenshotNumberText;
  screenshotName = "screen" + screenshotNumberText + ".png";
}
}  // namespace

int SaveScreenshot() {
  play_sound(rescueSound, 0);  // whatever the sound option
  BuildScreenshotName();
  // screenshotCounter keeps its value between calls, so the search resumes at the last number used
  // instead of at 0.
  while (file_type(screenshotName) != 0) {
    ++screenshotCounter;
    BuildScreenshotName();
  }
  const int pixmap = grab_pixmap(0, 0, graphics_width(), graphics_height());
  const int written = pixmap != 0 && save_pixmap_png(pixmap, screenshotName, 5) == 1;
  // The pixmap is freed whether or not the save worked, but not when the grab returned 0.
  if (pixmap != 0) free_pixmap(pixmap);
  // Only a file that really reached the disc is announced.
  if (written) print_line("Screenshot saved as " + screenshotName);
  return 0;
}
