// The title card, the splash lettering and the video-setup dialog with its
// choice marker. Lettering is set in the game's own font.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "raster.h"
#include "ship_shape.h"

using namespace art;

namespace {

std::string gFont;

// Neon lettering: a wide soft glow, a coloured tube and a white-hot core.
void neonText(Canvas& c, const std::string& text, float x, float y, float size, Rgb col, float glow = 1.f) {
  Mask m = c.textMask(gFont, text, x, y, size);
  c.add(scaled(blurred(m, size * 0.22f), 0.9f * glow), col);
  c.add(scaled(blurred(m, size * 0.06f), 0.7f * glow), col);
  c.fill(m, [&](float, float yy) {
    float t = std::clamp((yy - y) / (size * 1.1f), 0.f, 1.f);
    return mix(rgb(255, 255, 255), col, 0.25f + 0.6f * t);
  });
}

void centredText(Canvas& c, const std::string& text, float cx, float y, float size, Rgb col, float glow = 1.f) {
  float w = Canvas::textWidth(gFont, text, size);
  neonText(c, text, cx - w / 2, y, size, col, glow);
}

// Deep-space card behind the title (the splash draws it solid on white).
void spaceBackdrop(Canvas& c, int seed) {
  int w = c.width(), h = c.height();
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) {
      float n = fbm(x / 90.f, y / 90.f, seed);
      float t = float(y) / h;
      Rgb base = mix(rgb(14, 8, 40), rgb(40, 6, 50), t);
      c.px(x, y) = base + rgb(30, 10, 70) * std::max(0.f, n - 0.45f) * 2.f;
    }
  int stars = w * h / 1000;
  for (int k = 0; k < stars; k++) {
    float x = hash01(k, 0, seed) * w, y = hash01(k, 1, seed) * h;
    float b = hash01(k, 2, seed);
    c.glow(x, y, 1.2f + 2.2f * b * b, mix(rgb(160, 190, 255), rgb(255, 255, 255), b) * (0.4f + 0.6f * b), 1.5f);
  }
}

void logo(const std::string& out) {
  const int w = 493, h = 318;
  Canvas c(w, h);
  spaceBackdrop(c, 9);
  // a ringed planet low on the left, lit from the upper right; the far half
  // of its ring passes behind it
  Sdf ringBand = ring(ellipse(96, 250, 92, 16), 1.6f);
  Sdf farHalf = intersect(ringBand, [](float, float y) { return y - 250.f; });
  Sdf nearHalf = intersect(ringBand, [](float, float y) { return 250.f - y; });
  c.add(scaled(coverage(w, h, farHalf), 0.8f), rgb(255, 200, 120));
  c.glow(96, 250, 120, rgb(120, 40, 200) * 0.5f, 2.0f);
  c.neon(circle(96, 250, 52),
         [](float x, float y) {
           float l = std::clamp(1.2f - std::hypot(x - 130, y - 220) / 95.f, 0.f, 1.f);
           float band = 0.85f + 0.15f * std::sin(y * 0.35f + 0.02f * x);
           return mix(rgb(40, 10, 80), rgb(230, 120, 255), l * l) * band;
         },
         rgb(255, 170, 255), 1.5f, 8, 0.5f);
  c.add(blurred(coverage(w, h, nearHalf), 3), rgb(255, 170, 90) * 0.6f);
  c.fill(coverage(w, h, nearHalf), rgb(255, 215, 150));
  // the ship climbing to the upper right on its flame trail
  float sx = 380, sy = 236, heading = -45;
  for (int k = 0; k < 48; k++) {
    float t = k / 48.f;
    c.glow(sx - 88 * t - 10, sy + 88 * t + 10, 8 * (1 - t) + 2, mix(rgb(255, 220, 120), rgb(255, 60, 120), t) * (0.55f * (1 - t)), 1.6f);
  }
  c.neon(polygon(shipHullAt(sx, sy, 1.6f, heading)),
         [&](float x, float y) {
           float t = std::clamp(((x - sx) - (y - sy)) / 60.f + 0.5f, 0.f, 1.f);
           return mix(rgb(20, 70, 200), rgb(130, 215, 255), t);
         },
         rgb(200, 245, 255), 1.4f, 6, 0.7f);
  // the name
  float size = 104;
  float tw = Canvas::textWidth(gFont, "Fizzwick", size);
  if (tw > 430) size *= 430 / tw, tw = 430;  // leave room for the glow
  float tx = (w - tw) / 2, ty = 40;
  Mask m = c.textMask(gFont, "Fizzwick", tx, ty, size);
  c.add(scaled(blurred(m, 22), 1.1f), rgb(255, 40, 180));
  c.add(scaled(blurred(m, 7), 0.9f), rgb(255, 120, 220));
  c.fill(m, [&](float, float y) {
    float t = std::clamp((y - ty - 18) / 82.f, 0.f, 1.f);
    return mix(mix(rgb(255, 255, 220), rgb(255, 230, 90), std::min(1.f, t * 2)), rgb(255, 70, 160), std::max(0.f, t * 2 - 1));
  });
  // a thin white highlight on the upper part of the letters
  Mask hi = m;
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) {
      float inside = m.at(x, y), above = y > 2 ? m.at(x, y - 3) : 0;
      hi.at(x, y) = std::max(0.f, inside - above) * (y < ty + 70 ? 1.f : 0.f);
    }
  c.add(scaled(hi, 0.6f), rgb(255, 255, 255));
  centredText(c, "A  N E O N   A R C A D E   S H O O T E R", w / 2.f, 176, 16, rgb(90, 230, 255), 0.9f);
  // border line
  c.add(coverage(w, h, ring(box(w / 2.f, h / 2.f, w / 2.f - 5, h / 2.f - 5, 10), 0.9f)), rgb(120, 90, 255));
  save(c, out, "graphics/QVlogo2.bmp", false, Frame::Full);
}

// The splash draws this solid on a white screen: a small card in the title
// card's colours, so its edges are meant to be seen.
void loadingTitle(const std::string& out) {
  Canvas c(114, 42);
  spaceBackdrop(c, 12);
  c.add(coverage(114, 42, ring(box(57, 21, 55, 19, 5), 0.8f)), rgb(120, 90, 255));
  centredText(c, "LOADING", 57, 6, 20, rgb(90, 230, 255));
  for (int k = 0; k < 5; k++) c.glow(29 + k * 14.f, 33, 3.2f, mix(rgb(255, 80, 200), rgb(90, 230, 255), k / 4.f), 1.3f);
  save(c, out, "graphics/loadingtitle.bmp", false, Frame::Full);
}

// The dialog face. Window rows are picture rows - 20: the top 20 rows are
// never seen. Choices sit right of their marker; the two buttons cover their
// click boxes exactly.
void dialog(const std::string& out) {
  const int w = 320, h = 240, off = 20;
  Canvas c(w, h);
  for (int y = off; y < h; y++)
    for (int x = 0; x < w; x++) {
      float t = float(y - off) / (h - off);
      c.px(x, y) = mix(rgb(16, 14, 44), rgb(34, 10, 52), t) + rgb(20, 10, 50) * std::max(0.f, fbm(x / 60.f, y / 60.f, 4) - 0.5f);
    }
  c.add(coverage(w, h, ring(box(160, off + 110, 156, 106, 8), 0.8f)), rgb(110, 90, 255));
  Rgb head = rgb(255, 120, 220), label = rgb(120, 230, 255);
  centredText(c, "Resolution", 72.5f, off + 9, 13, head, 0.7f);
  centredText(c, "Display", 223.5f, off + 9, 13, head, 0.7f);
  // Empty radio rings at every marker place; the marker is drawn over one.
  for (float x : {32.f, 176.f})
    for (float y : {40.f, 78.f}) {
      c.add(blurred(coverage(w, h, ring(circle(x, y + off, 6.5f), 1.0f)), 2.f), rgb(60, 120, 255));
      c.fill(coverage(w, h, ring(circle(x, y + off, 6.5f), 0.9f)), rgb(150, 180, 255));
    }
  neonText(c, "640 x 480", 45, off + 40 - 8, 13, label, 0.6f);
  neonText(c, "1024 x 768", 45, off + 78 - 8, 13, label, 0.6f);
  neonText(c, "Full Screen", 189, off + 40 - 8, 13, label, 0.6f);
  neonText(c, "Window", 189, off + 78 - 8, 13, label, 0.6f);
  // Title in the open middle of the dialog.
  centredText(c, "Fizzwick", 160, off + 104, 34, rgb(255, 80, 190));
  centredText(c, "Video Setup", 160, off + 146, 12, rgb(170, 170, 255), 0.5f);
  // Buttons over their click boxes (x, y in window pixels, 85 x 20).
  struct Button {
    float x, y;
    const char* text;
    Rgb col;
  } buttons[] = {{115, 188, "Quit", rgb(255, 90, 120)}, {220, 188, "Start", rgb(90, 255, 150)}};
  for (const Button& b : buttons) {
    float bx = b.x + 42.5f, by = b.y + off + 10;
    Sdf face = box(bx, by, 42, 9.5f, 4);
    c.add(scaled(blurred(coverage(w, h, face), 3), 0.5f), b.col);
    c.fill(coverage(w, h, face), [&](float, float y) { return mix(b.col * 0.55f, b.col * 0.25f, (y - by + 10) / 20); });
    c.fill(coverage(w, h, ring(face, 0.7f)), mix(b.col, rgb(255, 255, 255), 0.4f));
    float tw = Canvas::textWidth(gFont, b.text, 13);
    Mask m = c.textMask(gFont, b.text, bx - tw / 2, by - 8, 13);
    c.fill(m, rgb(255, 255, 255));
  }
  save(c, out, "graphics/videodialogvemil.bmp", false, Frame::Full);
}

// The choice marker: a lit blue pearl in its ring.
void radioMarker(const std::string& out) {
  Canvas c(18, 21);
  c.glow(9, 10.5f, 9, rgb(40, 120, 255), 1.6f);
  c.fill(coverage(18, 21, ring(circle(9, 10.5f, 6.5f), 1.0f)), rgb(170, 210, 255));
  c.fill(coverage(18, 21, circle(9, 10.5f, 4)), [](float x, float y) {
    return mix(rgb(230, 245, 255), rgb(30, 110, 255), std::clamp(std::hypot(x - 8, y - 9.5f) / 4.5f, 0.f, 1.f));
  });
  save(c, out, "graphics/blueradbutton.bmp");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: draw_screens OUTDIR FONT.ttf\n");
    return 2;
  }
  std::string out = argv[1];
  gFont = argv[2];
  logo(out);
  loadingTitle(out);
  dialog(out);
  radioMarker(out);
  return 0;
}
