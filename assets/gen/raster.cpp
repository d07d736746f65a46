/*
 * Draws pictures in floating-point colour and writes them as BMP files. Shapes are functions
 * giving a signed distance, negative inside; coverage turns them into anti-aliased masks, and text
 * is rendered into the same kind of mask through a shared font cache. The canvas then blends a
 * mask over its pixels or adds it as light, so drawing order matters, and values may pass 1 until
 * they are cut to bytes on output. save comes last: it can fade the border, turns near-black into
 * exact black and picks the 8-bit or 24-bit writer. The noise functions at the end depend only on
 * their arguments.
 */
#include "raster.h"

#include "headings.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <stdexcept>

namespace art {

// t = 0 gives a and t = 1 gives b; t is not clamped, so callers keep it in range.
Rgb mix(Rgb a, Rgb b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

static float dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y; }
static float len(Vec a) { return std::sqrt(dot(a, a)); }

// The distance is in pixels, which coverage relies on for its one-pixel soft edge.
Sdf circle(float cx, float cy, float r) {
  return [=](float x, float y) { return std::hypot(x - cx, y - cy) - r; };
}

Sdf ellipse(float cx, float cy, float rx, float ry) {
  // Scaled-circle approximation: exact enough for anti-aliasing at these sizes.
  return [=](float x, float y) {
    float nx = (x - cx) / rx, ny = (y - cy) / ry;
    float k = std::sqrt(nx * nx + ny * ny);
    float gx = nx / rx, gy = ny / ry;
    float g = std::sqrt(gx * gx + gy * gy);
    // At the centre the gradient vanishes and the division below would fail, so the depth to the
    // nearest edge is returned directly.
    if (g < 1e-6f) return -std::min(rx, ry);
    // Divides the scaled distance by its gradient to get back to pixels. With rx = 10 and ry = 5,
    // the point 20 to the right has k = 2 and g = 0.2, giving (2 - 1) * 2 / 0.2 = 10, the true
    // distance.
    return (k - 1.f) * k / g;
  };
}

// Takes the nearest edge for the distance and counts edge crossings for the sign, so the points
// may run in either direction. The outline closes itself from last point to first, and at least
// one point is required.
Sdf polygon(std::vector<Vec> v) {
  return [v = std::move(v)](float x, float y) {
    Vec p{x, y};
    float d = dot(p - v[0], p - v[0]);
    float s = 1.f;
    for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i, i++) {
      Vec e = v[j] - v[i];
      Vec w = p - v[i];
      // The floor under the divisor keeps a zero-length edge, made by two equal points, from
      // dividing by zero.
      float t = std::clamp(dot(w, e) / std::max(dot(e, e), 1e-9f), 0.f, 1.f);
      Vec b = w - e * t;
      d = std::min(d, dot(b, b));
      // One end of the edge is tested with >= and the other with <, so a vertex level with the
      // point is not counted twice. Each crossing flips the sign.
      bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
      if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
  };
}

// A line with round ends, hw to each side. Equal end points give a disc of radius hw.
Sdf segment(Vec a, Vec b, float hw) {
  return [=](float x, float y) {
    Vec p{x, y};
    Vec pa = p - a, ba = b - a;
    float h = std::clamp(dot(pa, ba) / std::max(dot(ba, ba), 1e-9f), 0.f, 1.f);
    return len(pa - ba * h) - hw;
  };
}

// Taking the nearest segment rounds the joints. Fewer than two points leave the distance huge, so
// nothing is drawn.
Sdf polyline(std::vector<Vec> pts, float hw) {
  return [pts = std::move(pts), hw](float x, float y) {
    float d = 1e9f;
    Vec p{x, y};
    for (std::size_t i = 0; i + 1 < pts.size(); i++) {
      Vec pa = p - pts[i], ba = pts[i + 1] - pts[i];
      float h = std::clamp(dot(pa, ba) / std::max(dot(ba, ba), 1e-9f), 0.f, 1.f);
      d = std::min(d, len(pa - ba * h));
    }
    return d - hw;
  };
}

// hw and hh are the outer half sizes, corners included; r rounds inwards. With hw = 10, hh = 5 and
// r = 2, the point 10 right of the centre gives qx = 2 and qy = -3, so 2 + 0 - 2 = 0, right on the
// edge.
Sdf box(float cx, float cy, float hw, float hh, float r) {
  return [=](float x, float y) {
    float qx = std::fabs(x - cx) - hw + r, qy = std::fabs(y - cy) - hh + r;
    float ox = std::max(qx, 0.f), oy = std::max(qy, 0.f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.f) - r;
  };
}

// For these combinations min and max keep the sign right, but away from the edges the value may
// differ from the true distance.
Sdf unite(Sdf a, Sdf b) {
  return [=](float x, float y) { return std::min(a(x, y), b(x, y)); };
}
Sdf subtract(Sdf a, Sdf b) {
  return [=](float x, float y) { return std::max(a(x, y), -b(x, y)); };
}
Sdf intersect(Sdf a, Sdf b) {
  return [=](float x, float y) { return std::max(a(x, y), b(x, y)); };
}
// Keeps a band of hw on both sides of the outline, 2 * hw wide in total.
Sdf ring(Sdf s, float hw) {
  return [=](float x, float y) { return std::fabs(s(x, y)) - hw; };
}

// Equal radii give a plain n-sided polygon; different ones alternate outer and inner points, so n
// = 5 yields ten points 36 degrees apart. The -90 puts the first point at the top, as y grows
// downwards.
std::vector<Vec> starPoints(float cx, float cy, int n, float ro, float ri, float rot) {
  std::vector<Vec> v;
  bool alternate = ri != ro;
  int count = alternate ? n * 2 : n;
  for (int i = 0; i < count; i++) {
    float a = (rot - 90.f + 360.f * i / count) * float(M_PI) / 180.f;
    float r = (alternate && (i % 2)) ? ri : ro;
    v.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
  }
  return v;
}

// The half is walked backwards for the second side, so the outline stays one continuous loop.
std::vector<Vec> mirrored(const std::vector<Vec>& half, float cx) {
  std::vector<Vec> v = half;
  for (auto it = half.rbegin(); it != half.rend(); ++it) {
    if (std::fabs(it->x - cx) < 1e-4f) continue;  // points on the axis once only
    v.push_back({2 * cx - it->x, it->y});
  }
  return v;
}

// Samples at pixel centres: an edge through the centre gives 0.5, and half a pixel further in or
// out gives 1 or 0.
Mask coverage(int w, int h, const Sdf& s) {
  Mask m(w, h);
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) m.at(x, y) = std::clamp(0.5f - s(x + 0.5f, y + 0.5f), 0.f, 1.f);
  return m;
}

// Averages over 2r + 1 values along each of count lines; stride separates values in a line and
// step separates lines, so the same code serves rows and columns. Outside the image counts as 0,
// which makes the blur fade at the borders.
static void boxPass(std::vector<float>& v, int n, int stride, int count, int step, int r) {
  std::vector<float> line(n);
  for (int c = 0; c < count; c++) {
    float* base = v.data() + std::size_t(c) * step;
    // The line is copied first because results overwrite values the running sum still has to
    // subtract.
    for (int i = 0; i < n; i++) line[i] = base[std::size_t(i) * stride];
    float acc = 0;
    for (int i = -r; i <= r; i++) acc += (i >= 0 && i < n) ? line[i] : 0.f;
    for (int i = 0; i < n; i++) {
      base[std::size_t(i) * stride] = acc / float(2 * r + 1);
      int out = i - r, in = i + r + 1;
      if (out >= 0) acc -= line[out];
      if (in < n) acc += line[in];
    }
  }
}

// Three box blurs in a row come close to a Gaussian. A radius of 17 gives r = 10, a box 21 wide;
// small radii still blur by at least one pixel.
Mask blurred(const Mask& m, float radius) {
  Mask o = m;
  int r = std::max(1, int(std::lround(radius / 1.7f)));
  for (int pass = 0; pass < 3; pass++) {
    boxPass(o.a, o.w, 1, o.h, o.w, r);
    boxPass(o.a, o.h, o.w, o.w, 1, r);
  }
  return o;
}

Mask scaled(const Mask& m, float k) {
  Mask o = m;
  for (float& v : o.a) v *= k;
  return o;
}

Canvas::Canvas(int w, int h) : w_(w), h_(h), p_(std::size_t(w) * h) {}

void Canvas::fill(const Mask& m, Rgb c) {
  fill(m, [c](float, float) { return c; });
}

// The mask must cover the canvas size. shade gets pixel centres and is called just for pixels with
// some coverage.
void Canvas::fill(const Mask& m, const std::function<Rgb(float, float)>& shade) {
  for (int y = 0; y < h_; y++)
    for (int x = 0; x < w_; x++) {
      float a = std::clamp(m.at(x, y), 0.f, 1.f);
      if (a <= 0) continue;
      Rgb c = shade(x + 0.5f, y + 0.5f);
      px(x, y) = mix(px(x, y), c, a);
    }
}

void Canvas::add(const Mask& m, Rgb c) {
  add(m, [c](float, float) { return c; });
}

// Unlike fill, the mask is not clamped here, so a strengthened one can add more than the full
// colour.
void Canvas::add(const Mask& m, const std::function<Rgb(float, float)>& shade) {
  for (int y = 0; y < h_; y++)
    for (int x = 0; x < w_; x++) {
      float a = m.at(x, y);
      if (a <= 0) continue;
      px(x, y) = px(x, y) + shade(x + 0.5f, y + 0.5f) * a;
    }
}

void Canvas::glow(float cx, float cy, float r, Rgb c, float power) {
  for (int y = 0; y < h_; y++)
    for (int x = 0; x < w_; x++) {
      float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy) / r;
      if (d >= 1) continue;
      float k = std::pow(1.f - d, power);
      // smooth start at the rim so the falloff never shows an edge
      k *= 1.f - std::pow(d, 8.f);
      px(x, y) = px(x, y) + c * k;
    }
}

void Canvas::neon(const Sdf& s, Rgb body, Rgb rim, float rimWidth, float glowRadius,
                  float glowStrength) {
  neon(s, [body](float, float) { return body; }, rim, rimWidth, glowRadius, glowStrength);
}

void Canvas::neon(const Sdf& s, const std::function<Rgb(float, float)>& body, Rgb rim,
                  float rimWidth, float glowRadius, float glowStrength) {
  // The glow goes down first, so the opaque body covers the part inside the shape and the light
  // shows around it; the rim is painted last.
  Mask shape = coverage(w_, h_, s);
  if (glowRadius > 0 && glowStrength > 0) add(scaled(blurred(shape, glowRadius), glowStrength), rim);
  fill(shape, body);
  if (rimWidth > 0) {
    Sdf band = [s, rimWidth](float x, float y) {
      float d = s(x, y);
      // Inside only for depths from 0 to rimWidth, so the rim eats into the body and does not
      // widen the shape. With rimWidth 2, d = -1 gives -1 (in) and d = -3 gives 1 (out).
      return std::max(d, -d - rimWidth);
    };
    fill(coverage(w_, h_, band), rim);
  }
}

namespace {
// Keeps each opened font face for later calls, keyed by path.
struct FontCache {
  FT_Library lib = nullptr;
  std::map<std::string, FT_Face> faces;
  FontCache() {
    if (FT_Init_FreeType(&lib)) throw std::runtime_error("freetype init failed");
  }
  FT_Face face(const std::string& path, float size) {
    auto it = faces.find(path);
    FT_Face f;
    if (it == faces.end()) {
      if (FT_New_Face(lib, path.c_str(), 0, &f)) throw std::runtime_error("cannot open font " + path);
      faces[path] = f;
    } else {
      f = it->second;
    }
    // Set on every call since one face serves all sizes; a returned face holds its size only until
    // the next request for that path. FreeType counts in 64ths, so size 12.5 becomes 800, and at
    // 72 dpi a point is a pixel.
    FT_Set_Char_Size(f, 0, FT_F26Dot6(std::lround(size * 64)), 72, 72);
    return f;
  }
};
FontCache& fonts() {
  static FontCache c;
  return c;
}
}  // namespace

float Canvas::textWidth(const std::string& fontPath, const std::string& text, float size) {
  FT_Face f = fonts().face(fontPath, size);
  float pen = 0;
  FT_UInt prev = 0;
  for (unsigned char ch : text) {
    FT_UInt gi = FT_Get_Char_Index(f, ch);
    // Index 0 means the font lacks the glyph, so no kerning is looked up next to it.
    if (prev && gi) {
      FT_Vector k;
      FT_Get_Kerning(f, prev, gi, FT_KERNING_DEFAULT, &k);
      pen += k.x / 64.f;
    }
    FT_Load_Glyph(f, gi, FT_LOAD_DEFAULT);
    pen += f->glyph->advance.x / 64.f;
    prev = gi;
  }
  return pen;
}

// y is the top of the line; the font's ascender leads down to the baseline.
Mask Canvas::textMask(const std::string& fontPath, const std::string& text, float x, float y,
                      float size) const {
  Mask m(w_, h_);
  FT_Face f = fonts().face(fontPath, size);
  float baseline = y + f->size->metrics.ascender / 64.f;
  float pen = x;
  FT_UInt prev = 0;
  for (unsigned char ch : text) {
    FT_UInt gi = FT_Get_Char_Index(f, ch);
    if (prev && gi) {
      FT_Vector k;
      FT_Get_Kerning(f, prev, gi, FT_KERNING_DEFAULT, &k);
      pen += k.x / 64.f;
    }
    // Place each glyph at its sub-pixel pen position.
    FT_Vector shift{FT_Pos(std::lround((pen - std::floor(pen)) * 64)), 0};
    FT_Set_Transform(f, nullptr, &shift);
    FT_Load_Glyph(f, gi, FT_LOAD_RENDER | FT_LOAD_NO_HINTING);
    // The face is shared, so the shift must not linger for its next user.
    FT_Set_Transform(f, nullptr, nullptr);
    const FT_Bitmap& bm = f->glyph->bitmap;
    int ox = int(std::floor(pen)) + f->glyph->bitmap_left;
    int oy = int(std::lround(baseline)) - f->glyph->bitmap_top;
    for (unsigned r = 0; r < bm.rows; r++)
      for (unsigned c = 0; c < bm.width; c++) {
        int px = ox + int(c), py = oy + int(r);
        if (px < 0 || py < 0 || px >= w_ || py >= h_) continue;
        float v = bm.buffer[r * bm.pitch + c] / 255.f;
        // Keeps the stronger coverage where neighbouring glyphs overlap, so one cannot erase the
        // other's edge.
        m.at(px, py) = std::max(m.at(px, py), v);
      }
    pen += f->glyph->advance.x / 64.f;
    prev = gi;
  }
  return m;
}

// The threshold is in 8-bit units and is compared with the brightest channel. Pixels below it
// become exact black, the value writeBmp8 reserves for the background.
void Canvas::cleanFringe(int threshold) {
  float t = threshold / 255.f;
  for (Rgb& c : p_) {
    c.r = std::max(c.r, 0.f);
    c.g = std::max(c.g, 0.f);
    c.b = std::max(c.b, 0.f);
    if (std::max({c.r, c.g, c.b}) < t) c = {};
  }
}

// Clamped before narrowing, since light sums can pass 1: 1.2 gives 306, which would otherwise
// wrap.
static uint8_t to8(float v) { return uint8_t(std::clamp(std::lround(v * 255.f), 0l, 255l)); }

std::vector<uint8_t> Canvas::bytes8() const {
  std::vector<uint8_t> out;
  out.reserve(p_.size() * 3);
  for (const Rgb& c : p_) {
    uint8_t r = to8(c.r), g = to8(c.g), b = to8(c.b);
    out.push_back(r);
    out.push_back(g);
    out.push_back(b);
  }
  return out;
}

// BMP numbers are little-endian, so the low byte goes first.
static void put16(std::vector<uint8_t>& v, uint32_t x) {
  v.push_back(x & 255);
  v.push_back((x >> 8) & 255);
}
static void put32(std::vector<uint8_t>& v, uint32_t x) {
  put16(v, x & 0xffff);
  put16(v, x >> 16);
}

static void writeFile(const std::string& path, const std::vector<uint8_t>& data) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) throw std::runtime_error("cannot write " + path);
  std::fwrite(data.data(), 1, data.size(), f);
  std::fclose(f);
}

static std::vector<uint8_t> bmpHeader(int w, int h, int bits, uint32_t paletteEntries) {
  // Rows are padded to four bytes: five pixels at 24 bits are 15 bytes, stored as 16.
  uint32_t rowBytes = ((uint32_t(w) * bits + 31) / 32) * 4;
  uint32_t offset = 14 + 40 + paletteEntries * 4;
  uint32_t size = offset + rowBytes * uint32_t(h);
  std::vector<uint8_t> v;
  v.push_back('B');
  v.push_back('M');
  put32(v, size);
  put32(v, 0);
  put32(v, offset);
  put32(v, 40);
  put32(v, uint32_t(w));
  // A positive height means the rows are stored bottom first, which is why both writers loop y
  // downwards.
  put32(v, uint32_t(h));
  put16(v, 1);
  put16(v, uint16_t(bits));
  put32(v, 0);  // no compression
  put32(v, rowBytes * uint32_t(h));
  put32(v, 2835);  // 72 dpi
  put32(v, 2835);
  put32(v, paletteEntries);
  put32(v, 0);
  return v;
}

void Canvas::writeBmp24(const std::string& path) const {
  std::vector<uint8_t> v = bmpHeader(w_, h_, 24, 0);
  std::vector<uint8_t> px8 = bytes8();
  // The outer % 4 turns a padding of 4 into 0 when the row already fits.
  uint32_t pad = (4 - (w_ * 3) % 4) % 4;
  for (int y = h_ - 1; y >= 0; y--) {
    for (int x = 0; x < w_; x++) {
      const uint8_t* c = &px8[(std::size_t(y) * w_ + x) * 3];
      v.push_back(c[2]);
      v.push_back(c[1]);
      v.push_back(c[0]);
    }
    for (uint32_t i = 0; i < pad; i++) v.push_back(0);
  }
  writeFile(path, v);
}

namespace {
using Col = std::array<int, 3>;
struct Bucket {
  std::vector<std::pair<Col, int>> colours;  // colour, pixel count
};
}  // namespace

void Canvas::writeBmp8(const std::string& path) const {
  std::vector<uint8_t> px8 = bytes8();
  std::map<Col, int> counts;
  for (std::size_t i = 0; i < p_.size(); i++) {
    Col c{px8[i * 3], px8[i * 3 + 1], px8[i * 3 + 2]};
    if (c[0] || c[1] || c[2]) counts[c]++;
  }
  // Median cut over the visible colours into at most 255 entries; entry 0
  // stays black for the transparent background.
  std::vector<Bucket> buckets(1);
  for (auto& [c, n] : counts) buckets[0].colours.push_back({c, n});
  if (buckets[0].colours.empty()) buckets.clear();
  // Repeatedly splits the bucket with the widest spread in one channel. It ends early once the
  // buckets hold single colours, so a picture with up to 255 visible colours keeps them exactly.
  while (buckets.size() < 255) {
    int best = -1, bestRange = 0, bestAxis = 0;
    for (std::size_t b = 0; b < buckets.size(); b++) {
      if (buckets[b].colours.size() < 2) continue;
      for (int axis = 0; axis < 3; axis++) {
        int lo = 255, hi = 0;
        for (auto& [c, n] : buckets[b].colours) lo = std::min(lo, c[axis]), hi = std::max(hi, c[axis]);
        if (hi - lo > bestRange) bestRange = hi - lo, best = int(b), bestAxis = axis;
      }
    }
    if (best < 0) break;
    auto& cs = buckets[best].colours;
    // Ties fall back to the whole colour, so the order, and with it the palette, is the same on
    // each run.
    std::sort(cs.begin(), cs.end(), [&](auto& a, auto& b) {
      return a.first[bestAxis] != b.first[bestAxis] ? a.first[bestAxis] < b.first[bestAxis] : a.first < b.first;
    });
    Bucket upper;
    // The cut halves the number of distinct colours, not pixels; with at least two colours neither
    // half is empty.
    upper.colours.assign(cs.begin() + cs.size() / 2, cs.end());
    cs.resize(cs.size() / 2);
    buckets.push_back(std::move(upper));
  }
  std::vector<Col> palette{{0, 0, 0}};
  for (auto& b : buckets) {
    // The palette entry is the average weighted by pixel count, so common colours shift least.
    double s[3] = {0, 0, 0}, total = 0;
    for (auto& [c, n] : b.colours)
      for (int k = 0; k < 3; k++) s[k] += double(c[k]) * n;
    for (auto& [c, n] : b.colours) total += n;
    Col avg{int(std::lround(s[0] / total)), int(std::lround(s[1] / total)), int(std::lround(s[2] / total))};
    // Very dark colours can average to black, such as (1,0,0), (0,1,0) and (0,0,1) in equal
    // numbers; the nudge keeps the entry distinct from the background.
    if (!avg[0] && !avg[1] && !avg[2]) avg = {1, 1, 1};
    palette.push_back(avg);
  }
  std::vector<uint8_t> v = bmpHeader(w_, h_, 8, 256);
  for (int i = 0; i < 256; i++) {
    Col c = i < int(palette.size()) ? palette[i] : Col{0, 0, 0};
    v.push_back(uint8_t(c[2]));
    v.push_back(uint8_t(c[1]));
    v.push_back(uint8_t(c[0]));
    v.push_back(0);
  }
  std::map<Col, uint8_t> lookup;
  // Finds the nearest palette entry by squared distance and remembers it for each colour. The
  // search starts at 1, so a visible pixel cannot turn into background.
  auto index = [&](Col c) -> uint8_t {
    if (!c[0] && !c[1] && !c[2]) return 0;
    auto it = lookup.find(c);
    if (it != lookup.end()) return it->second;
    int best = 1, bestD = 1 << 30;
    for (std::size_t i = 1; i < palette.size(); i++) {
      int d = 0;
      for (int k = 0; k < 3; k++) d += (c[k] - palette[i][k]) * (c[k] - palette[i][k]);
      if (d < bestD) bestD = d, best = int(i);
    }
    lookup[c] = uint8_t(best);
    return uint8_t(best);
  };
  uint32_t pad = (4 - w_ % 4) % 4;
  for (int y = h_ - 1; y >= 0; y--) {
    for (int x = 0; x < w_; x++) {
      const uint8_t* c = &px8[(std::size_t(y) * w_ + x) * 3];
      v.push_back(index({c[0], c[1], c[2]}));
    }
    for (uint32_t i = 0; i < pad; i++) v.push_back(0);
  }
  writeFile(path, v);
}

// Changes the canvas itself. The sprite fade multiplies the outermost pixels by 0 and the next
// ring by 0.5, and runs before cleanFringe so that what it dims below the threshold also becomes
// black.
void save(Canvas& c, const std::string& dir, const std::string& name, bool eightBit, Frame frame, int fringe) {
  if (frame == Frame::Sprite) {
    for (int y = 0; y < c.height(); y++)
      for (int x = 0; x < c.width(); x++) {
        float d = float(std::min({x, y, c.width() - 1 - x, c.height() - 1 - y}));
        if (d < 2) c.px(x, y) = c.px(x, y) * (d * 0.5f);
      }
  }
  c.cleanFringe(fringe);
  if (eightBit)
    c.writeBmp8(dir + "/" + name);
  else
    c.writeBmp24(dir + "/" + name);
}

// An unlisted name ends the program with status 1 rather than returning a default position.
Vec noseOf(const std::string& name) {
  const HeadingPicture* p = findHeadingPicture(name.c_str());
  if (!p) {
    std::fprintf(stderr, "no nose is listed for %s\n", name.c_str());
    std::exit(1);
  }
  return {p->noseX, p->noseY};
}

// Layers from wide to narrow: with r = 5 a coloured halo of 16, a white glow of 10 and the solid
// disc on top.
void noseLight(Canvas& c, Vec at, float r, Rgb halo) {
  c.glow(at.x, at.y, r * 3.2f, halo, 1.5f);
  c.glow(at.x, at.y, r * 2.f, rgb(255, 255, 255) * 0.6f, 1.3f);
  c.fill(coverage(c.width(), c.height(), circle(at.x, at.y, r)), rgb(255, 255, 255));
}

// Unsigned arithmetic lets the products wrap and accepts negative coordinates. The low 24 bits fit
// a float exactly, so the result is at least 0 and below 1.
float hash01(int x, int y, int seed) {
  uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + uint32_t(seed) * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  return (h & 0xffffff) / float(0x1000000);
}

float valueNoise(float x, float y, int seed) {
  // floor, not a plain cast, keeps the cells even across zero: -0.5 belongs to cell -1.
  int xi = int(std::floor(x)), yi = int(std::floor(y));
  float fx = x - xi, fy = y - yi;
  // Eases the weights so the slope is zero at cell borders and the grid does not show as creases.
  fx = fx * fx * (3 - 2 * fx);
  fy = fy * fy * (3 - 2 * fy);
  float a = hash01(xi, yi, seed), b = hash01(xi + 1, yi, seed);
  float c = hash01(xi, yi + 1, seed), d = hash01(xi + 1, yi + 1, seed);
  return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
}

// Dividing by the sum of the weights keeps the range of valueNoise for any octave count from 1 up;
// three octaves divide by 0.875. Each octave has its own seed, so the layers do not repeat one
// pattern.
float fbm(float x, float y, int seed, int octaves) {
  float sum = 0, amp = 0.5f, norm = 0;
  for (int i = 0; i < octaves; i++) {
    sum += valueNoise(x, y, seed + i * 17) * amp;
    norm += amp;
    x *= 2.03f;
    y *= 2.03f;
    amp *= 0.5f;
  }
  return sum / norm;
}

}  // namespace art
