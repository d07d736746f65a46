// The player's ship, every bullet and shot, the aim cursor and the small
// particle pictures. Pictures that the game tints when drawing (shots,
// bullets, sparks, stars) are drawn in white and greys so the tint decides
// their colour.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "raster.h"
#include "ship_shape.h"

using namespace art;

namespace {

const Rgb kWhite = rgb(255, 255, 255);

// The ship points down the picture (the game draws it at its heading - 90):
// a swept arrowhead with a cockpit, twin engines at the top and a white-hot
// light at the nose.
void ship(const std::string& out) {
  const char* name = "graphics/blueflat.bmp";
  Canvas c(20, 35);
  float cx = 10;
  // Engine flames above the hull, orange so the nose stays the hottest part.
  c.glow(6.5f, 3.5f, 4.5f, rgb(255, 150, 40), 1.6f);
  c.glow(13.5f, 3.5f, 4.5f, rgb(255, 150, 40), 1.6f);
  c.glow(6.5f, 4.5f, 2.2f, rgb(255, 190, 110), 1.2f);
  c.glow(13.5f, 4.5f, 2.2f, rgb(255, 190, 110), 1.2f);
  Sdf hull = polygon(shipHull());
  c.neon(hull,
         [&](float x, float y) {
           float t = std::clamp((35 - y) / 32.f, 0.f, 1.f);
           Rgb nose = rgb(120, 210, 255), tail = rgb(20, 70, 200);
           Rgb base = mix(nose, tail, t);
           // a light ridge down the middle
           float ridge = std::max(0.f, 1.f - std::fabs(x - cx) / 2.5f);
           return base + rgb(90, 90, 60) * (ridge * 0.6f);
         },
         rgb(170, 225, 255), 1.0f, 2.2f, 0.45f);
  c.neon(ellipse(cx, 21.5f, 2.1f, 3.6f), rgb(215, 245, 255), rgb(120, 255, 255), 0.8f, 0, 0);
  c.fill(coverage(20, 35, ellipse(cx, 22.5f, 0.9f, 1.6f)), rgb(60, 140, 255));
  noseLight(c, noseOf(name), 1.4f, rgb(120, 220, 255));
  save(c, out, name);
}

// The player's shot, pointing right (drawn along its flight angle; the
// laser stretches it): a hot head with a fading tail.
void playerShot(const std::string& out) {
  const char* name = "graphics/bullet.bmp";
  Canvas c(38, 10);
  c.add(blurred(coverage(38, 10, segment({6, 5}, {33, 5}, 2.6f)), 2.f), rgb(150, 150, 150));
  Mask core = coverage(38, 10, segment({10, 5}, {34, 5}, 1.4f));
  c.add(core, [](float x, float) {
    float t = std::clamp((x - 6) / 28.f, 0.f, 1.f);
    return rgb(255, 255, 255) * (0.25f + 0.75f * t * t);
  });
  Vec nose = noseOf(name);
  c.glow(nose.x, nose.y, 4.5f, rgb(255, 255, 255), 1.5f);
  save(c, out, name, false, Frame::Sprite, 3);
}

// Enemy bullet, pointing right (drawn along its flight angle): a spindle of
// light growing hotter toward its head.
void enemyBullet(const std::string& out) {
  const char* name = "graphics/baddiebullet.bmp";
  Canvas c(26, 7);
  std::vector<Vec> spindle{{1.5f, 3.5f}, {15, 1.0f}, {24.5f, 3.5f}, {15, 6.0f}};
  c.add(blurred(coverage(26, 7, polygon(spindle)), 1.5f), rgb(150, 150, 150));
  c.add(coverage(26, 7, polygon({{5, 3.5f}, {16, 2.2f}, {23, 3.5f}, {16, 4.8f}})), [](float x, float) {
    float t = std::clamp((x - 5) / 18.f, 0.f, 1.f);
    return rgb(255, 255, 255) * (0.3f + 0.45f * t);
  });
  Vec nose = noseOf(name);
  c.glow(nose.x, nose.y, 4, rgb(255, 255, 255), 1.5f);
  c.fill(coverage(26, 7, ellipse(nose.x, nose.y, 1.6f, 1.0f)), kWhite);
  save(c, out, name, false, Frame::Sprite, 3);
}

// A homing rocket drawn nose up (the game turns it by its heading + 90), the
// warhead's tip white-hot and the exhaust flame below.
void rocket(const std::string& out) {
  const char* name = "graphics/rocket.bmp";
  Canvas c(15, 28);
  float cx = 7.5f;
  c.glow(cx, 23.5f, 5.5f, rgb(255, 120, 20), 1.4f);
  c.glow(cx, 24.5f, 2.8f, rgb(255, 190, 90), 1.2f);
  Sdf fins = polygon(mirrored({{cx, 20}, {13.5f, 21}, {13.5f, 17}, {cx, 13}}, cx));
  c.neon(fins, rgb(180, 30, 40), rgb(255, 90, 90), 0.8f, 1.5f, 0.4f);
  Sdf body = polygon(mirrored({{cx, 1.5f}, {9.4f, 6}, {10, 11}, {10, 20.5f}, {cx, 20.5f}}, cx));
  c.neon(body,
         [&](float x, float) {
           float sh = 1.f - std::fabs(x - 7) / 3.5f;
           return mix(rgb(95, 95, 115), rgb(185, 185, 200), std::clamp(sh, 0.f, 1.f));
         },
         rgb(190, 195, 215), 0.7f, 1.5f, 0.3f);
  c.fill(coverage(15, 28, polygon(mirrored({{cx, 1.5f}, {9.4f, 6}, {cx, 6}}, cx))), rgb(255, 60, 60));
  noseLight(c, noseOf(name), 1.1f, rgb(255, 90, 60));
  save(c, out, name);
}

// Electrode bolts, pointing right (drawn along their flight angle): two
// different jagged arcs, brightening to a hot head.
void bolt(const std::string& out, const char* name, const std::vector<Vec>& path) {
  Canvas c(20, 13);
  c.add(blurred(coverage(20, 13, polyline(path, 1.6f)), 2.f), rgb(90, 200, 255));
  c.add(coverage(20, 13, polyline(path, 0.75f)), [](float x, float) {
    float t = std::clamp(x / 18.f, 0.f, 1.f);
    return rgb(150, 220, 255) * (0.45f + 0.55f * t);
  });
  noseLight(c, noseOf(name), 1.0f, rgb(120, 210, 255));
  save(c, out, name, false, Frame::Sprite, 3);
}

// The aim cursor faces right (the game turns it by the heading from its
// pivot to the pointer): a ring with ticks and a chevron with a hot tip.
void cursor(const std::string& out) {
  const char* name = "graphics/mouse.bmp";
  Canvas c(64, 64);
  Rgb col = rgb(90, 255, 140);
  Sdf ringS = ring(circle(32, 32, 13), 1.1f);
  c.add(scaled(blurred(coverage(64, 64, ringS), 3.f), 0.9f), col);
  c.fill(coverage(64, 64, ringS), rgb(200, 255, 215));
  for (int k = 0; k < 4; k++) {
    float a = k * float(M_PI) / 2;
    Vec d{std::cos(a), std::sin(a)};
    Sdf tick = segment(Vec{32, 32} + d * 17.f, Vec{32, 32} + d * 23.f, 1.0f);
    c.add(scaled(blurred(coverage(64, 64, tick), 2.f), 0.8f), col);
    c.fill(coverage(64, 64, tick), rgb(200, 255, 215));
  }
  Sdf chevron = polygon({{48, 32}, {41, 26}, {42.5f, 32}, {41, 38}});
  c.neon(chevron, rgb(255, 255, 140), rgb(255, 255, 190), 0.8f, 2.5f, 0.8f);
  c.glow(32, 32, 3, rgb(200, 255, 215), 1.2f);
  noseLight(c, noseOf(name), 1.2f, rgb(255, 255, 140));
  save(c, out, name);
}

void shrapnel(const std::string& out) {
  Canvas c(10, 2);
  for (int x = 0; x < 10; x++) {
    float t = 1.f - std::fabs(x - 5.5f) / 5.5f;
    c.px(x, 0) = kWhite * (0.35f + 0.65f * t);
    c.px(x, 1) = kWhite * (0.35f + 0.65f * t);
  }
  save(c, out, "graphics/shrap.bmp", true, Frame::Full);
}

// A four-pointed twinkle.
void star(const std::string& out) {
  Canvas c(11, 11);
  c.add(coverage(11, 11, polygon(starPoints(5.5f, 5.5f, 4, 5.4f, 1.2f))), rgb(200, 200, 200));
  c.glow(5.5f, 5.5f, 3.5f, kWhite, 1.3f);
  save(c, out, "graphics/star.bmp", false, Frame::Sprite, 3);
}

// Drift spawnling: a four-bladed throwing star, hot pink.
void shuriken(const std::string& out) {
  Canvas c(30, 28);
  std::vector<Vec> pts;
  for (int k = 0; k < 4; k++) {
    float a = (k * 90.f - 90.f) * float(M_PI) / 180.f;
    float b = a + 0.9f;
    pts.push_back({15 + 12.5f * std::cos(a), 14 + 12.5f * std::sin(a)});
    pts.push_back({15 + 4.2f * std::cos(b), 14 + 4.2f * std::sin(b)});
  }
  Sdf s = subtract(polygon(pts), circle(15, 14, 2.2f));
  c.neon(s,
         [](float x, float y) {
           float d = std::hypot(x - 15, y - 14) / 12.f;
           return mix(rgb(255, 120, 230), rgb(170, 20, 140), d);
         },
         rgb(255, 200, 250), 1.0f, 2.5f, 0.6f);
  save(c, out, "graphics/shuriken.bmp");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: draw_ships OUTDIR\n");
    return 2;
  }
  std::string out = argv[1];
  ship(out);
  playerShot(out);
  enemyBullet(out);
  rocket(out);
  bolt(out, "graphics/zap.bmp", {{1, 6.5f}, {5, 3}, {8, 9}, {12, 4}, {15, 8}, {17.5f, 6.5f}});
  bolt(out, "graphics/zap2.bmp", {{1, 6.5f}, {4, 10}, {8, 3.5f}, {11, 9.5f}, {15, 3}, {17.5f, 6.5f}});
  cursor(out);
  shrapnel(out);
  star(out);
  shuriken(out);
  return 0;
}
