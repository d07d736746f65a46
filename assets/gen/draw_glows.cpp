// Soft light: the round glows the game tints and scales (blobs, bullets),
// the star-bursts around power-up orbs and in the menu's feedback layer, and
// the backdrop texture that the play screens blow up behind everything.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "raster.h"

using namespace art;

namespace {

float rad(float d) { return d * float(M_PI) / 180.f; }

// A plain round glow in white, so the game's tint picks the colour.
void roundGlow(const std::string& out, const char* name, int w, int h, float core) {
  Canvas c(w, h);
  float cx = w / 2.f, cy = h / 2.f, r = std::min(w, h) / 2.f - 0.5f;
  c.glow(cx, cy, r, rgb(255, 255, 255) * 0.85f, 2.2f);
  c.glow(cx, cy, r * core, rgb(255, 255, 255) * 0.6f, 1.5f);
  save(c, out, name, false, Frame::Sprite, 3);
}

// A burst of light: a hot centre, a halo and thin rays of varied length.
void starburst(const std::string& out, const char* name, int size, Rgb centre, Rgb halo, int rays, int seed,
               bool eightBit) {
  Canvas c(size, size);
  float cx = size / 2.f, cy = size / 2.f, r = size / 2.f - 1;
  c.glow(cx, cy, r, halo * 0.55f, 2.6f);
  for (int k = 0; k < rays; k++) {
    float a = rad(360.f * k / rays + 8 * hash01(k, 0, seed));
    float len = r * (0.55f + 0.45f * hash01(k, 1, seed));
    float wide = 1.0f + 1.6f * hash01(k, 2, seed);
    Mask ray(size, size);
    for (int y = 0; y < size; y++)
      for (int x = 0; x < size; x++) {
        float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
        float along = dx * std::cos(a) + dy * std::sin(a);
        float across = std::fabs(-dx * std::sin(a) + dy * std::cos(a));
        if (along <= 0 || along >= len) continue;
        float t = along / len;
        float widthHere = wide * (1.f - t) + 0.3f;
        float v = std::clamp(1.f - across / widthHere, 0.f, 1.f);
        ray.at(x, y) = v * std::pow(1.f - t, 1.6f);
      }
    c.add(ray, mix(centre, halo, 0.4f));
  }
  c.glow(cx, cy, r * 0.32f, centre, 1.8f);
  c.glow(cx, cy, r * 0.1f, rgb(255, 255, 255), 1.2f);
  save(c, out, name, eightBit, Frame::Sprite, 3);
}

// Enemy orb bullet: a white-hot pearl with a rose halo.
void blob4(const std::string& out) {
  Canvas c(50, 48);
  c.glow(25, 24, 23.5f, rgb(255, 60, 200) * 0.9f, 2.0f);
  c.glow(25, 24, 13, rgb(255, 170, 240), 1.6f);
  c.glow(25, 24, 6, rgb(255, 255, 255), 1.2f);
  save(c, out, "graphics/blob4.bmp", false, Frame::Sprite, 3);
}

// Ring bullet: a cyan hoop with a bright heart.
void ringShot(const std::string& out) {
  Canvas c(50, 50);
  Sdf hoop = ring(circle(25, 25, 15), 2.6f);
  c.add(blurred(coverage(50, 50, hoop), 5), rgb(40, 220, 255));
  c.add(coverage(50, 50, hoop), rgb(150, 245, 255));
  c.add(coverage(50, 50, ring(circle(25, 25, 15), 1.0f)), rgb(120, 120, 120));
  c.glow(25, 25, 9, rgb(200, 255, 255), 1.6f);
  c.glow(25, 25, 24, rgb(0, 120, 200) * 0.4f, 2);
  save(c, out, "graphics/ringshot.bmp", false, Frame::Sprite, 3);
}

// The playfield backdrop: soft swirling nebula in greys (tinted by the game),
// drawn hugely enlarged and faint, so only its broad shapes matter.
void backdrop(const std::string& out) {
  const int w = 115, h = 121;
  Canvas c(w, h);
  float cx = w / 2.f, cy = h / 2.f;
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) {
      float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
      float r = std::hypot(dx, dy);
      float a = std::atan2(dy, dx);
      float swirl = 0.5f + 0.5f * std::sin(a * 3 + r * 0.12f);
      float n = fbm(x / 14.f + swirl * 0.8f, y / 14.f, 5);
      float v = 0.18f + 0.55f * n * (0.6f + 0.4f * swirl);
      float edge = std::clamp(1.f - r / (std::min(w, h) * 0.62f), 0.f, 1.f);
      v *= 0.35f + 0.65f * edge;
      c.px(x, y) = mix(rgb(150, 170, 255), rgb(255, 255, 255), n) * v;
    }
  save(c, out, "graphics/background4.bmp", false, Frame::Full);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: draw_glows OUTDIR\n");
    return 2;
  }
  std::string out = argv[1];
  roundGlow(out, "graphics/blob.bmp", 50, 48, 0.45f);
  roundGlow(out, "graphics/blob3.bmp", 100, 106, 0.35f);
  blob4(out);
  ringShot(out);
  starburst(out, "graphics/aredspark.bmp", 173, rgb(255, 220, 200), rgb(255, 40, 30), 14, 1, false);
  starburst(out, "graphics/yellowspark.bmp", 256, rgb(255, 255, 220), rgb(255, 210, 40), 18, 2, true);
  starburst(out, "graphics/bluespark.bmp", 256, rgb(220, 240, 255), rgb(40, 120, 255), 18, 3, false);
  starburst(out, "graphics/redspark.bmp", 173, rgb(255, 230, 220), rgb(255, 40, 60), 16, 4, false);
  backdrop(out);
  return 0;
}
