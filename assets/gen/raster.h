// Shared drawing kit of the art generators: coverage masks built from signed
// distance functions, neon-style painting (fill, rim, glow) onto a float RGB
// canvas, text through FreeType, and Windows BMP output (24-bit or 8-bit with
// a palette). Black is the transparent colour of every picture, so painting
// never leaves pure black where something is meant to be seen, and glows fade
// out to black at their edges.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace art {

struct Rgb {
  float r = 0, g = 0, b = 0;
};
inline Rgb rgb(float r, float g, float b) { return {r / 255.f, g / 255.f, b / 255.f}; }
inline Rgb operator*(Rgb c, float k) { return {c.r * k, c.g * k, c.b * k}; }
inline Rgb operator+(Rgb a, Rgb b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }
Rgb mix(Rgb a, Rgb b, float t);

struct Vec {
  float x = 0, y = 0;
};
inline Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y}; }
inline Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y}; }
inline Vec operator*(Vec a, float k) { return {a.x * k, a.y * k}; }

// A signed distance in pixels: negative inside the shape.
using Sdf = std::function<float(float x, float y)>;

Sdf circle(float cx, float cy, float r);
Sdf ellipse(float cx, float cy, float rx, float ry);
Sdf polygon(std::vector<Vec> pts);
Sdf segment(Vec a, Vec b, float halfWidth);      // a capsule
Sdf polyline(std::vector<Vec> pts, float halfWidth);
Sdf box(float cx, float cy, float hw, float hh, float radius = 0);
Sdf unite(Sdf a, Sdf b);
Sdf subtract(Sdf a, Sdf b);
Sdf intersect(Sdf a, Sdf b);
Sdf ring(Sdf s, float halfWidth);                  // the outline band of s
// A regular star or polygon: n points alternating between rOuter and rInner
// (rInner == rOuter gives a regular n-gon); rotation in degrees, 0 = first
// point straight up.
std::vector<Vec> starPoints(float cx, float cy, int points, float rOuter, float rInner,
                            float rotationDeg = 0);
// Mirror a half outline drawn on the right of x = cx into a symmetric polygon.
std::vector<Vec> mirrored(const std::vector<Vec>& rightHalf, float cx);

// Coverage 0..1 per pixel.
struct Mask {
  int w = 0, h = 0;
  std::vector<float> a;
  Mask() = default;
  Mask(int w_, int h_) : w(w_), h(h_), a(std::size_t(w_) * h_, 0.f) {}
  float at(int x, int y) const { return a[std::size_t(y) * w + x]; }
  float& at(int x, int y) { return a[std::size_t(y) * w + x]; }
};
Mask coverage(int w, int h, const Sdf& s);       // anti-aliased area of s
Mask blurred(const Mask& m, float radius);       // soft copy (three box passes)
Mask scaled(const Mask& m, float k);

// Float canvas; values above 1 clip when written.
class Canvas {
 public:
  Canvas(int w, int h);
  int width() const { return w_; }
  int height() const { return h_; }
  Rgb& px(int x, int y) { return p_[std::size_t(y) * w_ + x]; }
  const Rgb& px(int x, int y) const { return p_[std::size_t(y) * w_ + x]; }

  // Paint over (coverage as opacity) or add light.
  void fill(const Mask& m, Rgb c);
  void fill(const Mask& m, const std::function<Rgb(float x, float y)>& shade);
  void add(const Mask& m, Rgb c);
  void add(const Mask& m, const std::function<Rgb(float x, float y)>& shade);
  // A round light falling off smoothly to nothing at radius r.
  void glow(float cx, float cy, float r, Rgb c, float power = 2.f);

  // Neon look: soft outer glow of the shape, a body fill, a bright rim.
  void neon(const Sdf& s, Rgb body, Rgb rim, float rimWidth = 1.2f, float glowRadius = 3.f,
            float glowStrength = 0.6f);
  // Same with a shaded body.
  void neon(const Sdf& s, const std::function<Rgb(float x, float y)>& body, Rgb rim,
            float rimWidth = 1.2f, float glowRadius = 3.f, float glowStrength = 0.6f);

  // Text through FreeType: the pen's top-left at (x, y); returns the mask of
  // the glyphs on a canvas-sized mask for any further painting.
  Mask textMask(const std::string& fontPath, const std::string& text, float x, float y,
                float pixelSize) const;
  static float textWidth(const std::string& fontPath, const std::string& text, float pixelSize);

  // Pixels darker than the threshold become pure black (transparent), so
  // glows end cleanly instead of leaving a dark fringe.
  void cleanFringe(int threshold = 4);

  // Windows BMP, bottom-up, uncompressed.
  void writeBmp24(const std::string& path) const;
  // 8-bit palette image: palette entry 0 is black; no visible pixel maps to it.
  void writeBmp8(const std::string& path) const;

  std::vector<uint8_t> bytes8() const;  // RGB rows top-down, 0..255

 private:
  int w_, h_;
  std::vector<Rgb> p_;
};

// Clean the fringe and write dir + "/" + name as 24-bit or 8-bit BMP.
// Sprites fade out over their outermost pixels so no glow ends in a hard
// edge; full-frame pictures (title card, dialog, backdrop) keep theirs.
// Sprites drawn with alpha blending show every non-black pixel opaque, so
// the faintest glow is cut (fringe threshold) rather than left as a dark
// halo; pure light images keep a lower threshold for a smooth falloff.
enum class Frame { Sprite, Full };
void save(Canvas& c, const std::string& dir, const std::string& name, bool eightBit = false,
          Frame frame = Frame::Sprite, int fringe = 10);

// The nose of a picture the game turns to face a heading (headings.h); a
// picture missing from that table is a mistake in the generator, which stops.
Vec noseOf(const std::string& name);
// The white-hot light that marks a nose: a halo of the given colour and a
// white core of radius r, the whitest spot of the picture.
void noseLight(Canvas& c, Vec at, float r, Rgb halo);

// Deterministic noise for textures (value noise in 0..1).
float hash01(int x, int y, int seed);
float valueNoise(float x, float y, int seed);
float fbm(float x, float y, int seed, int octaves = 4);

}  // namespace art
