// Every enemy, the bosses, the generator, the rescuables and the asteroids.
// Each kind has its own silhouette and colour so a crowded screen still reads
// at a glance. The game draws the pictures that face a heading at that
// heading - 90 under a clockwise turn, so they point down the picture, with
// the white-hot light of headings.h at the nose; the crawlers, drawn at their
// facing itself, point right; the big boss faces down the screen unturned.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "raster.h"

using namespace art;

namespace {

using Shade = std::function<Rgb(float, float)>;

// Blends from top at y0 to bottom at y1 and holds the end colours outside that range; with y0 = 2
// and y1 = 20, row 11 is an even mix. The arguments are captured by value, so the shade can be
// kept after the call. y0 and y1 must differ.
Shade vertical(Rgb top, Rgb bottom, float y0, float y1) {
  return [=](float, float y) { return mix(top, bottom, std::clamp((y - y0) / (y1 - y0), 0.f, 1.f)); };
}
// Gives the full inner colour at the centre and the full outer colour from distance r outward.
// Some callers put the centre up and left of the shape to suggest a light from there.
Shade radial(float cx, float cy, float r, Rgb inner, Rgb outer) {
  return [=](float x, float y) { return mix(inner, outer, std::clamp(std::hypot(x - cx, y - cy) / r, 0.f, 1.f)); };
}
// A glossy eye or light.
void eye(Canvas& c, float x, float y, float r, Rgb col) {
  // The halo goes down first, then the disc, then a white highlight up and to the left; with the
  // halo last, its colour would tint the other two.
  c.glow(x, y, r * 2.6f, col * 0.8f, 1.6f);
  c.fill(coverage(c.width(), c.height(), circle(x, y, r)), col);
  c.fill(coverage(c.width(), c.height(), circle(x - r * 0.3f, y - r * 0.3f, r * 0.38f)), rgb(255, 255, 255));
}
float rad(float deg) { return deg * float(M_PI) / 180.f; }
// As y grows downward, angles run clockwise: 0 is right, 90 is down and -90 is up. polar(12.5,
// 12.5, 11.2, -90) gives the point (12.5, 1.3).
Vec polar(float cx, float cy, float r, float deg) { return {cx + r * std::cos(rad(deg)), cy + r * std::sin(rad(deg))}; }

// ---------------------------------------------------------------- grunts (kind 1 and friends)

// Small green drone with a single eye; also the aimed spawnlings.
void grunt2(const std::string& out) {
  // One name serves both the nose lookup and the saved file, so the light sits where the table
  // marks the nose of this very picture.
  const char* name = "graphics/grunt2.bmp";
  Canvas c(20, 22);
  // Only the right half is listed, from the nose at y 20.5 round to the notch at y 4; mirrored
  // completes it about x = 10, the middle of the 20-pixel canvas. A change of width has to move
  // that axis too.
  Sdf body = polygon(mirrored({{10, 20.5f}, {16, 13}, {18.5f, 5}, {14, 7}, {12, 1.5f}, {10, 4}}, 10));
  c.neon(body, vertical(rgb(20, 120, 40), rgb(140, 255, 120), 2, 20), rgb(180, 240, 160), 1.0f, 2, 0.5f);
  eye(c, 10, 12, 2.4f, rgb(255, 240, 60));
  noseLight(c, noseOf(name), 1.1f, rgb(200, 255, 120));
  save(c, out, name);
}

// Orange pinwheel bug.
void grunt5(const std::string& out) {
  Canvas c(25, 25);
  std::vector<Vec> pts;
  for (int k = 0; k < 6; k++) {
    // Twelve points alternate between radius 11.2 and 6. The tips start straight up at -90, so the
    // fourth one, k = 3, points straight down, toward the nose.
    pts.push_back(polar(12.5f, 12.5f, 11.2f, k * 60.f - 90));
    pts.push_back(polar(12.5f, 12.5f, 6.0f, k * 60.f - 60));
  }
  c.neon(polygon(pts), radial(12.5f, 12.5f, 11, rgb(255, 200, 80), rgb(220, 80, 10)), rgb(255, 230, 160), 1.0f, 2, 0.5f);
  c.neon(circle(12.5f, 12.5f, 4), rgb(120, 30, 10), rgb(255, 170, 60), 1.0f, 0, 0);
  eye(c, 12.5f, 14.5f, 1.8f, rgb(120, 255, 255));
  noseLight(c, noseOf("graphics/grunt5.bmp"), 1.1f, rgb(255, 200, 80));
  save(c, out, "graphics/grunt5.bmp");
}

// Violet crab with pincers reaching ahead.
void grunt9(const std::string& out) {
  const char* name = "graphics/grunt9.bmp";
  Canvas c(24, 23);
  Sdf shell = ellipse(12, 10, 7.5f, 6.5f);
  Sdf clawL = polygon({{4.5f, 12}, {1.5f, 18}, {3, 21.5f}, {5.5f, 17}, {7, 21}, {7.5f, 14}});
  // The right claw is the left one reflected by hand about x = 12, so each x becomes 24 - x, as
  // 4.5 becomes 19.5. An edit to one must be repeated in the other.
  Sdf clawR = polygon({{19.5f, 12}, {16.5f, 14}, {17, 21}, {18.5f, 17}, {21, 21.5f}, {22.5f, 18}});
  Sdf legs = unite(polyline({{6, 7}, {2, 4}, {1.5f, 1}}, 0.9f), polyline({{18, 7}, {22, 4}, {22.5f, 1}}, 0.9f));
  c.neon(legs, rgb(200, 110, 255), rgb(220, 160, 255), 0, 1.5f, 0.4f);
  c.neon(unite(shell, unite(clawL, clawR)), radial(12, 12, 9, rgb(230, 150, 255), rgb(110, 30, 190)), rgb(225, 180, 255), 1.0f, 2, 0.5f);
  eye(c, 9.5f, 12, 1.5f, rgb(255, 255, 120));
  eye(c, 14.5f, 12, 1.5f, rgb(255, 255, 120));
  noseLight(c, noseOf(name), 1.1f, rgb(240, 150, 255));
  save(c, out, name);
}

// Teal bat-wing.
void grunt11(const std::string& out) {
  const char* name = "graphics/grunt11.bmp";
  Canvas c(29, 26);
  Sdf wing = polygon(mirrored({{14.5f, 23}, {18, 19}, {27.5f, 22.5f}, {25, 13}, {27, 5}, {20, 8}, {17, 2}, {14.5f, 6}}, 14.5f));
  c.neon(wing, vertical(rgb(0, 110, 130), rgb(100, 255, 230), 2, 23), rgb(170, 245, 235), 1.0f, 2, 0.5f);
  c.neon(ellipse(14.5f, 14.5f, 3.5f, 5), rgb(0, 70, 90), rgb(120, 255, 240), 0.8f, 0, 0);
  eye(c, 14.5f, 16, 1.8f, rgb(255, 90, 90));
  noseLight(c, noseOf(name), 1.1f, rgb(100, 255, 230));
  save(c, out, name);
}

// Big detailed beetle (drawn at a quarter size).
void grunt12(const std::string& out) {
  const char* name = "graphics/grunt12.bmp";
  Canvas c(100, 94);
  for (int side = -1; side <= 1; side += 2) {
    for (int k = 0; k < 3; k++) {
      // k runs from the front leg at y 56 to the rear one at y 24. For side 1 and k = 0 the leg
      // goes from (70, 56) through (88, 64) to (96, 48); the thorax, painted later, hides the hip.
      float y = 56 - k * 16.f;
      Sdf leg = polyline({{50 + side * 20.f, y}, {50 + side * 38.f, y + 8 - k * 6.f}, {50 + side * 46.f, y - 8 - k * 4.f}}, 2.6f);
      c.neon(leg, rgb(200, 230, 40), rgb(230, 255, 120), 1, 3, 0.4f);
    }
    Sdf mandible = polyline({{50 + side * 8.f, 78}, {50 + side * 16.f, 86}, {50 + side * 10.f, 92}}, 2.6f);
    c.neon(mandible, rgb(255, 200, 40), rgb(255, 240, 150), 1, 3, 0.5f);
  }
  Sdf head = ellipse(50, 74, 14, 11);
  Sdf thorax = ellipse(50, 38, 26, 33);
  c.neon(thorax, radial(44, 48, 34, rgb(210, 255, 90), rgb(40, 120, 20)), rgb(230, 255, 160), 2.0f, 5, 0.5f);
  c.fill(coverage(100, 94, segment({50, 66}, {50, 6}, 1.4f)), rgb(30, 90, 15));
  for (int k = 0; k < 3; k++) {
    c.neon(circle(38, 48 - k * 14.f, 3.6f), rgb(255, 250, 140), rgb(255, 250, 175), 1, 3, 0.7f);
    c.neon(circle(62, 48 - k * 14.f, 3.6f), rgb(255, 250, 140), rgb(255, 250, 175), 1, 3, 0.7f);
  }
  c.neon(head, radial(50, 77, 14, rgb(255, 230, 90), rgb(160, 120, 10)), rgb(255, 245, 170), 1.6f, 4, 0.5f);
  eye(c, 43, 75, 4, rgb(255, 60, 60));
  eye(c, 57, 75, 4, rgb(255, 60, 60));
  // The size 3.2 is about three times that of the small grunts, since this picture is drawn at a
  // quarter size, which leaves 0.8 on screen.
  noseLight(c, noseOf(name), 3.2f, rgb(255, 220, 90));
  save(c, out, name);
}

// Crimson dart (drawn at half size).
void grunt14(const std::string& out) {
  const char* name = "graphics/grunt14.bmp";
  Canvas c(50, 55);
  Sdf dart = polygon(mirrored({{25, 53}, {33, 35}, {47, 13}, {46, 5}, {34, 11}, {29, 3}, {25, 9}}, 25));
  c.neon(dart, vertical(rgb(140, 0, 30), rgb(255, 120, 120), 3, 53), rgb(255, 190, 190), 1.6f, 4, 0.5f);
  c.fill(coverage(50, 55, polygon(mirrored({{25, 43}, {29, 25}, {25, 17}}, 25))), rgb(255, 220, 120));
  eye(c, 25, 29, 3, rgb(255, 200, 130));
  noseLight(c, noseOf(name), 2.0f, rgb(255, 150, 120));
  save(c, out, name);
}

// Pod-shaped grunt with side nozzles at the rear.
void launcherGrunt(const std::string& out) {
  const char* name = "graphics/launcher.bmp";
  Canvas c(33, 32);
  Sdf pod = unite(ellipse(16.5f, 16, 9, 13), unite(box(6, 12, 3.2f, 7, 2), box(27, 12, 3.2f, 7, 2)));
  c.neon(pod, vertical(rgb(120, 20, 160), rgb(255, 170, 255), 3, 29), rgb(240, 190, 240), 1.2f, 2.5f, 0.5f);
  c.glow(6, 4, 4, rgb(255, 120, 60), 1.5f);
  c.glow(27, 4, 4, rgb(255, 120, 60), 1.5f);
  eye(c, 16.5f, 21, 3, rgb(120, 255, 200));
  noseLight(c, noseOf(name), 1.3f, rgb(255, 170, 255));
  save(c, out, name);
}

// ---------------------------------------------------------------- the homing kinds

// Hunter: a magenta mantis with its claws raised ahead (drawn at half size).
void hunter(const std::string& out) {
  // The Hunter's file is grunt8.bmp, a name that gives no hint of its kind; it has to match both
  // the nose table and whatever loads the picture.
  const char* name = "graphics/grunt8.bmp";
  Canvas c(49, 67);
  for (int side = -1; side <= 1; side += 2) {
    // The claw reaches forward to y 64 and then curls back and inward to y 58. Multiplying the
    // offsets by side gives both claws from one list of points about x = 24.5.
    Sdf claw = polyline({{24.5f + side * 6.f, 41}, {24.5f + side * 17.f, 51}, {24.5f + side * 14.f, 64}, {24.5f + side * 8.f, 58}}, 2.4f);
    c.neon(claw, rgb(255, 90, 200), rgb(255, 190, 240), 1, 3, 0.5f);
    Sdf leg = polyline({{24.5f + side * 6.f, 25}, {24.5f + side * 19.f, 17}, {24.5f + side * 21.f, 3}}, 1.8f);
    c.neon(leg, rgb(200, 40, 150), rgb(255, 150, 220), 1, 2, 0.4f);
  }
  // The two ellipses overlap between y 36 and y 39, which keeps the body in one piece; painted
  // after the limbs, it covers their inner ends.
  Sdf body = unite(ellipse(24.5f, 45, 8, 9), ellipse(24.5f, 22, 9, 17));
  c.neon(body, vertical(rgb(140, 0, 100), rgb(255, 140, 230), 5, 55), rgb(255, 180, 235), 1.5f, 4, 0.5f);
  eye(c, 20.5f, 47, 3, rgb(255, 255, 80));
  eye(c, 28.5f, 47, 3, rgb(255, 255, 80));
  noseLight(c, noseOf(name), 1.8f, rgb(255, 140, 230));
  save(c, out, name);
}

// The Hunter's small body picture.
void hunterSmall(const std::string& out) {
  Canvas c(16, 25);
  Sdf body = unite(ellipse(8, 8, 4.5f, 5), ellipse(8, 17, 4.5f, 7));
  // The bright end of the shade is at the top here, the reverse of the large Hunter, matching the
  // eye at y 7; this picture has no nose light.
  c.neon(body, vertical(rgb(255, 140, 230), rgb(140, 0, 100), 3, 24), rgb(255, 210, 245), 1, 2, 0.5f);
  eye(c, 8, 7, 1.8f, rgb(255, 255, 80));
  save(c, out, "graphics/enemy.bmp");
}

// HeavyGunner: armoured steel tank with a glowing orange cannon ahead.
void heavyGunner(const std::string& out) {
  const char* name = "graphics/grunt3.bmp";
  Canvas c(41, 38);
  Sdf tracks = unite(box(7, 16, 5, 14, 3), box(34, 16, 5, 14, 3));
  c.neon(tracks, rgb(70, 90, 120), rgb(150, 190, 230), 1.2f, 2, 0.4f);
  for (int k = 0; k < 6; k++) {
    c.fill(coverage(41, 38, box(7, 27 - k * 4.4f, 4, 0.7f)), rgb(150, 180, 220));
    c.fill(coverage(41, 38, box(34, 27 - k * 4.4f, 4, 0.7f)), rgb(150, 180, 220));
  }
  Sdf hull = polygon(mirrored({{20.5f, 32}, {29, 28}, {30, 5}, {20.5f, 2}}, 20.5f));
  c.neon(hull, radial(20.5f, 20, 16, rgb(160, 200, 255), rgb(40, 70, 140)), rgb(180, 215, 250), 1.2f, 3, 0.5f);
  Sdf barrel = box(20.5f, 31, 2.2f, 6.5f, 1);
  c.neon(barrel, rgb(255, 150, 40), rgb(255, 230, 150), 1, 3, 0.8f);
  c.neon(circle(20.5f, 17, 6), rgb(40, 60, 120), rgb(255, 170, 60), 1.2f, 0, 0);
  c.glow(20.5f, 17, 4, rgb(255, 150, 40), 1.5f);
  noseLight(c, noseOf(name), 1.4f, rgb(255, 150, 40));
  save(c, out, name);
}

// Invincible: a chrome ball with a white-hot heart.
void invincible(const std::string& out) {
  Canvas c(15, 14);
  c.neon(circle(7.5f, 7, 6.2f),
         [](float x, float y) {
           // The bright spot lies up and left of the ball's centre. The far rim is about 9 pixels
           // from it, past the divisor 8, so the clamp holds the darkest colour there.
           float d = std::hypot(x - 5.5f, y - 5) / 8.f;
           return mix(rgb(255, 255, 255), rgb(90, 100, 130), std::clamp(d, 0.f, 1.f));
         },
         rgb(220, 230, 255), 0.8f, 0, 0);
  c.glow(7.5f, 7, 3.5f, rgb(255, 255, 255), 1.5f);
  save(c, out, "graphics/invincible.bmp");
}

// Gunner: a yellow turret craft with a long barrel ahead.
void gunner(const std::string& out) {
  const char* name = "graphics/grunt4.bmp";
  Canvas c(25, 23);
  Sdf wings = polygon(mirrored({{12.5f, 15}, {23.5f, 7}, {22, 2}, {12.5f, 5}}, 12.5f));
  c.neon(wings, vertical(rgb(170, 120, 0), rgb(255, 240, 90), 2, 15), rgb(255, 250, 170), 1, 2, 0.5f);
  c.neon(box(12.5f, 16.5f, 1.6f, 5, 0.8f), rgb(255, 240, 170), rgb(255, 250, 190), 0.6f, 2, 0.6f);
  c.neon(circle(12.5f, 9, 4.5f), rgb(150, 90, 0), rgb(255, 230, 120), 1, 0, 0);
  eye(c, 12.5f, 9, 2, rgb(255, 60, 40));
  noseLight(c, noseOf(name), 1.1f, rgb(255, 240, 120));
  save(c, out, name);
}

// FourWay: a blue cross with a nozzle at each end.
void fourWay(const std::string& out) {
  Canvas c(35, 35);
  Sdf cross = unite(box(17.5f, 17.5f, 15.5f, 4.5f, 2), box(17.5f, 17.5f, 4.5f, 15.5f, 2));
  c.neon(cross, radial(17.5f, 17.5f, 16, rgb(150, 170, 255), rgb(40, 40, 200)), rgb(200, 210, 255), 1.2f, 3, 0.6f);
  for (int k = 0; k < 4; k++) {
    // The glows at 0, 90, 180 and 270 degrees lie 13.5 from the centre, just inside arms that
    // reach 15.5. The cross looks the same after a quarter turn, and it carries no nose light.
    Vec p = polar(17.5f, 17.5f, 13.5f, k * 90.f);
    c.glow(p.x, p.y, 4.5f, rgb(255, 120, 255), 1.4f);
  }
  c.neon(circle(17.5f, 17.5f, 6.5f), rgb(60, 30, 160), rgb(170, 150, 255), 1.2f, 0, 0);
  eye(c, 17.5f, 17.5f, 3, rgb(255, 255, 255));
  save(c, out, "graphics/fourway.bmp");
}

// Spinner: a three-bladed lime saw disc.
void spinner(const std::string& out) {
  Canvas c(50, 50);
  // A circle of radius 0 covers nothing and only gives the loop a shape to unite the blades with.
  Sdf blades = circle(25, 25, 0);
  for (int k = 0; k < 3; k++) {
    float a = k * 120.f;
    // Each blade starts at radius 5, leans forward to its tip at radius 23.5 and returns at radius
    // 7, so all three slant the same way round. The hub of radius 6, painted later, covers most of
    // the roots.
    Sdf blade = polygon({polar(25, 25, 5, a - 30), polar(25, 25, 23.5f, a + 5), polar(25, 25, 20, a + 28), polar(25, 25, 7, a + 40)});
    blades = unite(blades, blade);
  }
  c.neon(blades, radial(25, 25, 24, rgb(230, 255, 150), rgb(60, 170, 20)), rgb(230, 255, 200), 1.4f, 4, 0.6f);
  c.neon(ring(circle(25, 25, 12), 1.2f), rgb(170, 255, 120), rgb(240, 255, 220), 0, 3, 0.5f);
  c.neon(circle(25, 25, 6), rgb(20, 90, 40), rgb(200, 255, 160), 1.2f, 0, 0);
  c.glow(25, 25, 5, rgb(255, 255, 200), 1.3f);
  save(c, out, "graphics/spinner.bmp");
}

// Launcher: narrow red-orange carrier with a missile in its bay.
void invLauncher(const std::string& out) {
  const char* name = "graphics/invlauncher.bmp";
  Canvas c(16, 25);
  Sdf hull = polygon(mirrored({{8, 23.5f}, {11, 18}, {14.5f, 8}, {14.5f, 2}, {10.5f, 5}, {8, 1.5f}}, 8));
  c.neon(hull, vertical(rgb(170, 40, 0), rgb(255, 160, 80), 2, 23), rgb(255, 210, 160), 1, 2, 0.5f);
  c.neon(box(8, 11.5f, 2, 5.5f, 1.5f), rgb(255, 225, 180), rgb(250, 225, 190), 0.5f, 2, 0.5f);
  c.glow(8, 3, 3.5f, rgb(255, 200, 60), 1.4f);
  noseLight(c, noseOf(name), 1.0f, rgb(255, 170, 80));
  save(c, out, name);
}

// ThreeWay: a cyan trident, its prongs ahead.
void threeWay(const std::string& out) {
  const char* name = "graphics/Threeway.bmp";
  Canvas c(32, 40);
  // The middle prong ends at y 38.5 and the outer two at y 35, so the middle one leads. The outer
  // pair is mirrored by hand: each x on one side is 32 minus its partner on the other.
  Sdf prongs = unite(polygon({{16, 38.5f}, {19, 28}, {13, 28}}),
                     unite(polygon({{4, 35}, {9, 24}, {4.5f, 21}}), polygon({{28, 35}, {27.5f, 21}, {23, 24}})));
  Sdf hull = polygon(mirrored({{16, 31}, {20, 28}, {28, 23}, {26, 13}, {20, 10}, {18, 2}, {16, 4}}, 16));
  c.neon(unite(prongs, hull), vertical(rgb(0, 110, 170), rgb(140, 255, 255), 2, 38), rgb(170, 245, 255), 1.2f, 3, 0.5f);
  c.neon(ellipse(16, 19, 4, 6), rgb(0, 60, 100), rgb(150, 255, 255), 1, 0, 0);
  eye(c, 16, 20, 2.3f, rgb(255, 120, 255));
  noseLight(c, noseOf(name), 1.2f, rgb(140, 255, 255));
  save(c, out, name);
}

// The generators: a violet hexagonal hive with a hot core.
void generator(const std::string& out) {
  Canvas c(50, 50);
  c.neon(polygon(starPoints(25, 25, 6, 22.5f, 22.5f, 30)), radial(25, 25, 24, rgb(200, 120, 255), rgb(60, 0, 120)), rgb(230, 190, 255), 1.5f, 3, 0.6f);
  c.neon(ring(polygon(starPoints(25, 25, 6, 15.5f, 15.5f, 30)), 1.0f), rgb(255, 150, 255), rgb(255, 200, 255), 0, 2, 0.6f);
  for (int k = 0; k < 6; k++) {
    Vec p = polar(25, 25, 19, k * 60.f);
    c.glow(p.x, p.y, 3.2f, rgb(255, 180, 255), 1.4f);
  }
  c.glow(25, 25, 13, rgb(255, 110, 210), 1.5f);
  c.neon(circle(25, 25, 6.5f), radial(25, 25, 7, rgb(255, 255, 255), rgb(255, 120, 230)), rgb(255, 230, 255), 0.8f, 0, 0);
  save(c, out, "graphics/generator.bmp");
}

// Spreader: a rose fan that sprays shots ahead, the middle nozzle hottest.
void spreader(const std::string& out) {
  const char* name = "graphics/spreader.bmp";
  Canvas c(19, 16);
  Sdf fan = polygon({polar(9.5f, 3, 12, 150), polar(9.5f, 3, 13.5f, 115), polar(9.5f, 3, 14, 90),
                     polar(9.5f, 3, 13.5f, 65), polar(9.5f, 3, 12, 30), {9.5f, 1}});
  c.neon(fan, radial(9.5f, 3, 13, rgb(255, 170, 210), rgb(255, 60, 130)), rgb(255, 190, 215), 1, 2, 0.5f);
  for (int k = 0; k < 5; k++) {
    // k = 2 would be the 90-degree nozzle, where the nose light goes instead; the loop fills 150,
    // 120, 60 and 30.
    if (k == 2) continue;
    Vec p = polar(9.5f, 3, 10.5f, 150 - k * 30.f);
    c.glow(p.x, p.y, 2, rgb(255, 170, 210), 1.2f);
  }
  noseLight(c, noseOf(name), 0.9f, rgb(255, 200, 230));
  save(c, out, name);
}

// Electrode: two charged poles with an arc between them, and a spark point
// below the arc's middle that faces the way it flies.
void electrode(const std::string& out, const char* name, int frame) {
  Canvas c(60, 21);
  const float cy = 9;
  std::vector<Vec> arc;
  for (int k = 0; k <= 10; k++) {
    float x = 11 + k * 3.8f;
    // Both ends stay on the axis so that the arc meets the poles, while the points between zigzag
    // by at least 1.6 pixels. A change of frame flips each sign and draws other amounts, so
    // showing the two pictures in turn makes the arc flicker.
    float off = (k == 0 || k == 10) ? 0.f : ((k + frame) % 2 ? 1.f : -1.f) * (1.6f + 2.f * hash01(k, frame, 7));
    arc.push_back({x, cy + off});
  }
  c.add(blurred(coverage(60, 21, polyline(arc, 1.5f)), 3), rgb(80, 200, 255));
  c.add(coverage(60, 21, polyline(arc, 0.7f)), rgb(120, 190, 240));
  for (float x : {8.f, 52.f}) {
    c.neon(circle(x, cy, 6.5f), radial(x - 2, cy - 2, 8, rgb(170, 215, 255), rgb(40, 90, 170)), rgb(150, 210, 250), 1.2f, 3, 0.7f);
    c.glow(x, cy, frame ? 5.f : 3.5f, rgb(30, 110, 200), 1.4f);
  }
  Vec nose = noseOf(name);
  // The prong is built from the marked nose: its base is 11 pixels wide on the pole axis, it
  // narrows to 3 at the nose and ends 2 pixels beyond. Moving the mark moves the prong with it.
  Sdf prong = polygon({{nose.x - 5.5f, cy}, {nose.x + 5.5f, cy}, {nose.x + 1.5f, nose.y}, {nose.x, nose.y + 2}, {nose.x - 1.5f, nose.y}});
  c.neon(prong, rgb(60, 130, 220), rgb(150, 210, 250), 0.8f, 2, 0.5f);
  noseLight(c, nose, frame ? 1.6f : 1.3f, rgb(120, 210, 255));
  save(c, out, name);
}

// Circler and Strafer: a golden ringed orb.
void orbiter1(const std::string& out) {
  Canvas c(19, 19);
  c.neon(circle(9.5f, 9.5f, 5.5f), radial(8, 8, 7, rgb(255, 250, 180), rgb(220, 140, 0)), rgb(255, 240, 170), 0.8f, 2, 0.5f);
  c.neon(ring(ellipse(9.5f, 9.5f, 8.5f, 3), 0.8f), rgb(255, 200, 90), rgb(255, 220, 120), 0, 1.5f, 0.5f);
  // The same ring is repainted in two halves split at y 9.5, one dark and one bright, so that it
  // seems to circle the orb. All three ring calls need the same measures, or the halves slip off
  // the first ring.
  c.fill(coverage(19, 19, intersect(ring(ellipse(9.5f, 9.5f, 8.5f, 3), 0.8f), [](float, float y) { return 9.5f - y; })),
         rgb(140, 80, 0));
  c.neon(intersect(ring(ellipse(9.5f, 9.5f, 8.5f, 3), 0.8f), [](float, float y) { return y - 9.5f; }), rgb(255, 230, 140), rgb(255, 240, 180), 0, 0, 0);
  save(c, out, "graphics/orbiter1.bmp");
}

// RingGunner: a teal capsule with glowing bands and a hot eye at its front.
void orbiter2(const std::string& out) {
  const char* name = "graphics/orbiter2.bmp";
  Canvas c(17, 28);
  c.neon(box(8.5f, 14, 5.5f, 12.5f, 5.5f), vertical(rgb(0, 130, 110), rgb(150, 255, 220), 2, 26), rgb(170, 245, 225), 1, 2, 0.5f);
  for (float y : {7.f, 12.5f, 18.f}) c.neon(ellipse(8.5f, y, 7.5f, 1.4f), rgb(170, 255, 225), rgb(120, 255, 220), 0, 1.5f, 0.7f);
  noseLight(c, noseOf(name), 1.3f, rgb(255, 80, 80));
  save(c, out, name);
}

// TripleRing: three stacked magenta rings on a spine, narrowing to the front.
void tripleRing(const std::string& out) {
  const char* name = "graphics/triplering.bmp";
  Canvas c(31, 39);
  c.neon(box(15.5f, 19, 2.2f, 17, 2), rgb(230, 160, 230), rgb(240, 180, 240), 0.6f, 2, 0.4f);
  // ys and rs are read together, front ring first: the radius grows from 6 at y 31 to 12 at y 8,
  // which gives the taper toward the nose.
  float ys[3] = {31, 19.5f, 8};
  float rs[3] = {6, 9, 12};
  for (int k = 0; k < 3; k++)
    c.neon(ring(ellipse(15.5f, ys[k], rs[k] + 1, 4.5f), 1.3f), rgb(255, 80, 230), rgb(255, 190, 250), 0.6f, 2.5f, 0.6f);
  eye(c, 15.5f, 19.5f, 2.2f, rgb(255, 255, 140));
  noseLight(c, noseOf(name), 1.3f, rgb(255, 120, 240));
  save(c, out, name);
}

// Crawlers face right, sliding along the left wall; the two frames move the
// legs. The laser crawler is red with an emitter, the plain one green.
void crawler(const std::string& out, const char* name, int frame, bool laser) {
  Canvas c(20, 30);
  Rgb hi = laser ? rgb(255, 130, 110) : rgb(160, 255, 120);
  Rgb lo = laser ? rgb(150, 0, 20) : rgb(20, 120, 30);
  // three legs a side, alternating between the two frames
  for (int k = 0; k < 3; k++) {
    float y = 8 + k * 7.f;
    // Neighbouring legs swing opposite ways and the frame flips them all. In frame 0 the first
    // left foot is at y 7 and the first right one at y 12; in frame 1 they trade places, which
    // reads as walking when the frames alternate.
    float swing = ((k + frame) % 2 ? 2.5f : -2.5f);
    c.neon(polyline({{8, y}, {3.5f, y + swing * 0.4f}, {1.8f, y + swing + 1.5f}}, 0.8f), hi, hi, 0, 1.0f, 0.4f);
    c.neon(polyline({{12, y}, {16.5f, y - swing * 0.4f}, {18.2f, y - swing + 1.5f}}, 0.8f), hi, hi, 0, 1.0f, 0.4f);
  }
  Sdf body = unite(ellipse(10, 15, 4.6f, 11.5f), circle(10, 15, 4.8f));
  // The shade runs across the body, from lo at x 5.5 to hi at x 14.5, so the side it faces is the
  // brighter. It captures the colours by reference and must not be used after this function
  // returns.
  c.neon(body, [&](float x, float) { return mix(lo, hi, std::clamp((x - 5.5f) / 9, 0.f, 1.f)); },
         mix(hi, rgb(255, 255, 255), 0.4f), 0.9f, 1.5f, 0.5f);
  c.fill(coverage(20, 30, box(10, 9.5f, 3.2f, 0.5f)), lo);
  c.fill(coverage(20, 30, box(10, 20.5f, 3.2f, 0.5f)), lo);
  if (laser) {
    c.neon(box(15, 15, 3, 1.6f, 0.8f), rgb(255, 210, 190), rgb(255, 225, 205), 0.6f, 1.5f, 0.6f);
  } else {
    c.neon(polygon({{13, 12}, {18.5f, 15}, {13, 18}}), rgb(230, 255, 150), rgb(240, 255, 190), 0.6f, 1.5f, 0.6f);
  }
  eye(c, 11.5f, 12, 1.4f, rgb(255, 255, 100));
  eye(c, 11.5f, 18, 1.4f, rgb(255, 255, 100));
  // Only the laser crawler changes its light between frames, so its nose blinks as the frames
  // alternate; the plain one keeps a constant colour.
  Rgb halo = laser ? (frame ? rgb(255, 200, 160) : rgb(255, 90, 60)) : rgb(230, 255, 150);
  noseLight(c, noseOf(name), 1.0f, halo);
  save(c, out, name);
}

// SpikyBall: an orange mine with twelve spikes (8-bit).
void spikyBall(const std::string& out) {
  Canvas c(30, 30);
  // The valleys between spikes lie at radius 8.5, outside the disc of radius 7 painted next, so
  // every spike stays visible.
  c.neon(polygon(starPoints(15, 15, 12, 14.2f, 8.5f)), radial(13, 13, 15, rgb(255, 230, 120), rgb(230, 60, 0)), rgb(255, 230, 170), 1, 1.5f, 0.4f);
  c.neon(circle(15, 15, 7), radial(13, 13, 8, rgb(255, 190, 90), rgb(170, 30, 0)), rgb(255, 200, 120), 0.8f, 0, 0);
  c.glow(15, 15, 4, rgb(255, 255, 170), 1.5f);
  save(c, out, "graphics/spikyBall.bmp", true);
}

// ---------------------------------------------------------------- rescuables

// A little stranded astronaut floating head first, arms stretched ahead,
// with a lamp on the helmet; the head is at the bottom of the picture.
void rescuable(const std::string& out) {
  const char* name = "graphics/rescuable.bmp";
  Canvas c(17, 31);
  Rgb suit = rgb(140, 255, 200);
  // The hands, at y 27, lie below the helmet centred at y 24.5, one on each side of it, while the
  // feet are at y 2.
  Sdf arms = polyline({{2, 27}, {4.5f, 20}, {8.5f, 18}, {12.5f, 20}, {15, 27}}, 1.3f);
  Sdf legs = polyline({{4.5f, 2}, {6.5f, 9}, {8.5f, 11}, {10.5f, 9}, {12.5f, 2}}, 1.4f);
  Sdf torso = box(8.5f, 15, 3.5f, 5.5f, 2);
  c.neon(unite(arms, unite(legs, torso)), vertical(rgb(40, 190, 120), rgb(200, 250, 225), 2, 27), suit, 0.8f, 1.8f, 0.5f);
  c.neon(circle(8.5f, 24.5f, 3.6f), rgb(225, 245, 240), rgb(150, 255, 220), 0.8f, 2, 0.6f);
  c.fill(coverage(17, 31, ellipse(8.5f, 24.2f, 2.2f, 1.4f)), rgb(40, 120, 255));
  noseLight(c, noseOf(name), 1.0f, rgb(200, 255, 230));
  save(c, out, name);
}

// The rescuable's halo. The game draws it half see-through and tints it
// orange to pink, so it is all light, white to pale: the tint alone gives its
// colour, and every pixel of it lifts the field it lies on. A bright ring
// around a paler disc, cut off hard at its edge: a fade through dim values
// would sink a dark fringe into the field (the renderer's filtering still
// softens the cut by a pixel).
void rescuable2(const std::string& out) {
  const int size = 40;
  const float centre = size / 2.f, ringRadius = 14, ringWidth = 2.5f, edge = 17.5f;
  Canvas c(size, size);
  for (int y = 0; y < size; y++)
    for (int x = 0; x < size; x++) {
      float d = std::hypot(x + 0.5f - centre, y + 0.5f - centre);
      if (d >= edge) continue;
      float ring = std::exp(-std::pow((d - ringRadius) / ringWidth, 2.f));
      c.px(x, y) = rgb(255, 255, 255) * (0.75f + 0.25f * ring);
    }
  save(c, out, "graphics/rescuable2.bmp", false, Frame::Sprite, 3);
}

// ---------------------------------------------------------------- asteroids

void asteroid(const std::string& out, const char* name, int w, int h, int seed, float rimHue) {
  Canvas c(w, h);
  float cx = w / 2.f, cy = h / 2.f, r = std::min(w, h) / 2.f - 2.5f;
  std::vector<Vec> pts;
  int n = 22;
  for (int k = 0; k < n; k++) {
    float a = k * 360.f / n;
    // For noise in 0..1 the outline stays between 0.78 r and r. The seed also picks the grain and
    // the craters, so a new seed gives a different rock throughout.
    float rr = r * (0.78f + 0.22f * valueNoise(k * 0.7f, 0, seed));
    pts.push_back(polar(cx, cy, rr, a));
  }
  Sdf rock = polygon(pts);
  Rgb rim = mix(rgb(255, 170, 90), rgb(140, 200, 255), rimHue);
  c.neon(rock,
         [&](float x, float y) {
           // Dividing by r ties the grain to the size of the rock, so small and large ones show
           // equally coarse detail.
           float n1 = fbm(x / r * 3, y / r * 3, seed);
           // The light is centred 0.35 r up and left of the middle: full near that point, and gone
           // at 1.76 r from it, as 1.1 x 1.6 = 1.76.
           float light = std::clamp(1.1f - std::hypot(x - cx + r * 0.35f, y - cy + r * 0.35f) / (r * 1.6f), 0.f, 1.f);
           Rgb base = mix(rgb(70, 60, 55), rgb(190, 170, 150), light);
           return base * (0.7f + 0.5f * n1);
         },
         rim, 1.2f, 2.5f, 0.35f);
  // craters
  for (int k = 0; k < 5; k++) {
    // A crater's centre lies within 0.55 r and its radius is at most 0.23 r, so its dark floor
    // reaches at most 0.78 r, the smallest radius of the outline's points.
    float a = hash01(k, 1, seed) * 360, d = hash01(k, 2, seed) * r * 0.55f;
    Vec p = polar(cx, cy, d, a);
    float cr = r * (0.1f + 0.13f * hash01(k, 3, seed));
    c.fill(scaled(coverage(w, h, circle(p.x, p.y, cr)), 0.55f), rgb(45, 38, 36));
    // The bright ring is shifted by a fifth of the crater's radius to the lower right, toward the
    // wall that faces the light.
    c.fill(scaled(coverage(w, h, ring(circle(p.x + cr * 0.2f, p.y + cr * 0.2f, cr), 0.5f)), 0.5f), rgb(210, 190, 170));
  }
  save(c, out, name);
}

// Never drawn by the game (its size only shapes a hit box), yet a proper
// picture: a small fuel tanker.
void tanker(const std::string& out) {
  Canvas c(25, 25);
  c.neon(box(12.5f, 12.5f, 6, 10.5f, 5), vertical(rgb(255, 255, 160), rgb(160, 140, 0), 2, 23), rgb(255, 255, 200), 1, 1.5f, 0.5f);
  c.fill(coverage(25, 25, box(12.5f, 12.5f, 6, 1.2f)), rgb(255, 90, 40));
  save(c, out, "graphics/tanker.bmp");
}

// ---------------------------------------------------------------- bosses

// TwinBoss: a bright twin-pronged warship pointing down the picture (the
// game turns it by its heading - 90, toward the bottom centre), drawn as
// light, its prongs ahead and its engines at the top.
void twinBoss(const std::string& out) {
  const char* name = "graphics/49boss.bmp";
  Canvas c(78, 100);
  float cx = 39;
  Sdf hull = polygon(mirrored({{cx, 96}, {46, 78}, {48, 60}, {60, 70}, {58, 92}, {66, 82}, {75, 48}, {68, 16}, {56, 22}, {50, 4}, {cx, 12}}, cx));
  c.neon(hull,
         [&](float x, float y) {
           // t is 0 at the bottom and 1 at the top, so the nose is orange and the engines red. e
           // grows from 0 on the axis to 1 at the sides, dimming the hull from 1.1 to 0.8.
           float t = std::clamp((100 - y) / 100.f, 0.f, 1.f);
           float e = std::fabs(x - cx) / 39.f;
           return mix(rgb(255, 150, 60), rgb(200, 20, 60), t) * (0.8f + 0.3f * (1 - e));
         },
         rgb(255, 230, 150), 1.8f, 5, 0.6f);
  c.neon(polygon(mirrored({{cx, 74}, {45, 52}, {42, 30}, {cx, 26}}, cx)), rgb(120, 10, 40), rgb(255, 140, 90), 1.2f, 0, 0);
  c.glow(cx, 48, 16, rgb(255, 220, 120), 1.6f);
  eye(c, cx, 50, 5.5f, rgb(255, 230, 170));
  for (int side = -1; side <= 1; side += 2) {
    eye(c, cx + side * 22.f, 62, 3, rgb(120, 255, 255));
    c.glow(cx + side * 12.f, 8, 7, rgb(255, 180, 60), 1.4f);
  }
  noseLight(c, noseOf(name), 2.6f, rgb(255, 200, 110));
  save(c, out, name, false, Frame::Sprite, 3);
}

// BigBoss: a huge mothership facing down the screen, guns below.
void bigBoss(const std::string& out) {
  Canvas c(182, 270);
  float cx = 91;
  Sdf wings = polygon(mirrored({{cx, 20}, {120, 30}, {176, 90}, {172, 150}, {150, 140}, {140, 190}, {120, 180}, {cx, 200}}, cx));
  c.neon(wings,
         [&](float x, float y) {
           float n = fbm(x / 18, y / 18, 3);
           Rgb base = mix(rgb(90, 110, 200), rgb(30, 30, 90), std::clamp(y / 220, 0.f, 1.f));
           return base * (0.75f + 0.45f * n);
         },
         rgb(150, 190, 255), 2.0f, 6, 0.5f);
  Sdf core = polygon(mirrored({{cx, 8}, {112, 24}, {122, 80}, {118, 170}, {106, 230}, {cx, 262}}, cx));
  c.neon(core,
         [&](float x, float y) {
           // 31 is the core's half width at its widest, 122 - 91, so sh falls from 1 on the axis
           // to 0 at the edge, which makes the hull look rounded.
           float sh = 1.f - std::fabs(x - cx) / 31.f;
           Rgb base = mix(rgb(60, 40, 140), rgb(180, 140, 255), std::clamp(sh, 0.f, 1.f));
           return base * (0.85f + 0.2f * std::sin(y * 0.25f));
         },
         rgb(220, 200, 255), 2.0f, 6, 0.6f);
  // panel lines and lights down the spine
  for (int k = 0; k < 7; k++) {
    // Seven bars run from y 40 to y 208 and shrink on the way down. The last lies behind the eye,
    // which is painted later.
    float y = 40 + k * 28.f;
    c.fill(coverage(182, 270, box(cx, y, 22 - k * 1.5f, 1)), rgb(120, 90, 220));
    c.glow(cx - 14 + k * 0.f, y + 10, 4, rgb(255, 120, 255), 1.5f);
    c.glow(cx + 14, y + 10, 4, rgb(255, 120, 255), 1.5f);
  }
  // wing guns pointing down
  for (int side = -1; side <= 1; side += 2) {
    for (int k = 0; k < 2; k++) {
      float x = cx + side * (48.f + k * 26), y = 160.f + k * 8 - (k ? 0 : 0);
      c.neon(box(x, y + 14, 4, 16, 2), rgb(200, 200, 230), rgb(255, 255, 255), 1, 3, 0.6f);
      c.glow(x, y + 32, 7, rgb(255, 90, 60), 1.4f);
    }
    c.glow(cx + side * 120.f, 100, 14, rgb(90, 200, 255), 1.8f);
  }
  // the great eye, low on the hull
  c.glow(cx, 205, 40, rgb(255, 60, 90), 1.8f);
  c.neon(ellipse(cx, 205, 20, 14), radial(cx, 205, 20, rgb(255, 250, 200), rgb(230, 30, 70)), rgb(255, 200, 200), 1.5f, 4, 0.7f);
  c.fill(coverage(182, 270, ellipse(cx, 205, 5, 11)), rgb(60, 0, 20));
  c.fill(coverage(182, 270, circle(cx - 6, 199, 3)), rgb(255, 255, 255));
  save(c, out, "graphics/bigboss.bmp");
}

// BigBoss legs: two armoured, jointed legs a side and a pair of pincers,
// drawn as light; their upper ends hide under the body.
void bossLegs(const std::string& out) {
  const int w = 138, h = 183;
  Canvas c(w, h);
  float cx = 69;
  // Draws one chain of joints as light. A list needs at least two joints, the last two apart,
  // because the claw's direction is their difference divided by its length.
  auto limb = [&](const std::vector<Vec>& joints, float thick, Rgb col) {
    for (std::size_t j = 0; j + 1 < joints.size(); j++) {
      // Each segment is thinner than the one before by 22 percent of the first thickness: 4.2
      // gives 4.2, 3.28 and 2.35. It would fall below 0 at the sixth segment.
      float t = thick * (1.f - 0.22f * j);
      Sdf seg = segment(joints[j], joints[j + 1], t);
      // Four layers add up to a glowing tube: halo, dim fill, bright rim and a thin core line.
      // Where limbs cross, the light sums and brightens.
      c.add(scaled(blurred(coverage(w, h, seg), 4), 0.6f), col);
      c.add(coverage(w, h, seg), col * 0.45f);
      c.add(coverage(w, h, ring(seg, 0.7f)), mix(col, rgb(255, 255, 255), 0.5f));
      c.add(coverage(w, h, segment(joints[j], joints[j + 1], 0.6f)), rgb(230, 240, 255) * 0.7f);
    }
    // Starts at 1 because the first joint is the hip hidden under the body; every later joint, the
    // foot included, gets a light.
    for (std::size_t j = 1; j < joints.size(); j++) {
      c.glow(joints[j].x, joints[j].y, 6, rgb(255, 255, 255) * 0.8f, 1.6f);
      c.add(coverage(w, h, ring(circle(joints[j].x, joints[j].y, 3.2f), 0.8f)), rgb(255, 160, 255));
    }
    // a claw at the foot
    Vec foot = joints.back(), knee = joints[joints.size() - 2];
    Vec d = foot - knee;
    float len = std::hypot(d.x, d.y);
    // u points along the last segment and n at right angles to it. For a limb ending straight
    // down, the talons end 7 pixels lower and 5 to either side.
    Vec u = d * (1.f / len), n{-u.y, u.x};
    for (float side : {-1.f, 1.f}) {
      Sdf talon = segment(foot, foot + u * 7.f + n * (side * 5.f), 1.3f);
      c.add(coverage(w, h, talon), rgb(255, 200, 255));
      c.add(scaled(blurred(coverage(w, h, talon), 2), 0.6f), col);
    }
  };
  for (int side = -1; side <= 1; side += 2) {
    float sx = float(side);
    // For side 1 the outer leg ends at (129, 168), 9 pixels from the right edge of the canvas,
    // room that the halo and the claw need.
    limb({{cx + sx * 12, 20}, {cx + sx * 52, 62}, {cx + sx * 46, 118}, {cx + sx * 60, 168}}, 4.2f, rgb(90, 150, 255));
    limb({{cx + sx * 8, 40}, {cx + sx * 30, 92}, {cx + sx * 22, 140}, {cx + sx * 30, 172}}, 3.6f, rgb(150, 110, 255));
  }
  // pincers reaching down the middle
  for (int side = -1; side <= 1; side += 2) {
    float sx = float(side);
    Sdf pincer = polyline({{cx + sx * 5, 60}, {cx + sx * 13, 118}, {cx + sx * 9, 150}, {cx + sx * 2, 158}}, 2.2f);
    c.add(scaled(blurred(coverage(w, h, pincer), 4), 0.7f), rgb(255, 90, 160));
    c.add(coverage(w, h, pincer), rgb(255, 150, 200));
  }
  c.glow(cx, 22, 26, rgb(140, 120, 255) * 0.8f, 1.6f);
  save(c, out, "graphics/bosslegs.bmp", false, Frame::Sprite, 3);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: draw_enemies OUTDIR\n");
    return 2;
  }
  std::string out = argv[1];
  // Each call paints its own canvas and writes its own file, so the order is free. The names carry
  // the graphics/ prefix, which places the pictures below OUTDIR.
  grunt2(out);
  grunt5(out);
  grunt9(out);
  grunt11(out);
  grunt12(out);
  grunt14(out);
  launcherGrunt(out);
  hunter(out);
  hunterSmall(out);
  heavyGunner(out);
  invincible(out);
  gunner(out);
  fourWay(out);
  spinner(out);
  invLauncher(out);
  threeWay(out);
  generator(out);
  spreader(out);
  electrode(out, "graphics/electrode1.bmp", 0);
  electrode(out, "graphics/electrode2.bmp", 1);
  orbiter1(out);
  orbiter2(out);
  tripleRing(out);
  crawler(out, "graphics/crawler1.bmp", 0, false);
  crawler(out, "graphics/crawler2.bmp", 1, false);
  crawler(out, "graphics/lasercrawler1.bmp", 0, true);
  crawler(out, "graphics/lasercrawler2.bmp", 1, true);
  spikyBall(out);
  rescuable(out);
  rescuable2(out);
  // The arguments after the size are the seed and the rim colour, where 0 is orange, 1 is blue and
  // 0.5 an even mix.
  asteroid(out, "graphics/asteroid1.bmp", 67, 69, 11, 0.f);
  asteroid(out, "graphics/asteroid2.bmp", 30, 30, 23, 1.f);
  asteroid(out, "graphics/asteroid3.bmp", 40, 40, 37, 0.5f);
  tanker(out);
  twinBoss(out);
  bigBoss(out);
  bossLegs(out);
  return 0;
}
