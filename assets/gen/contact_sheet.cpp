// Contact sheet of the generated art: every picture at its own size (small
// ones also enlarged) on a dark backdrop, labelled with its name, size and
// depth, written as one PNG; and a listing of every sound with its rate,
// channels and length. Each picture the game turns to face a heading is also
// shown as the game draws it at heading 0, with a small arrow beside it for
// the way its marked nose then points: every arrow points right, and the
// picture beside it should visibly face the same way.
#include <png.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "headings.h"
#include "raster.h"

using namespace art;

namespace {

struct Picture {
  std::string name;
  int w = 0, h = 0, bits = 0;
  std::vector<uint8_t> rgb;  // top-down
};

bool readBmp(const std::string& path, Picture& p) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  std::vector<uint8_t> d;
  uint8_t buf[65536];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) d.insert(d.end(), buf, buf + n);
  std::fclose(f);
  if (d.size() < 54 || d[0] != 'B' || d[1] != 'M') return false;
  auto u32 = [&](std::size_t o) { return uint32_t(d[o] | d[o + 1] << 8 | d[o + 2] << 16 | uint32_t(d[o + 3]) << 24); };
  auto u16 = [&](std::size_t o) { return uint16_t(d[o] | d[o + 1] << 8); };
  uint32_t off = u32(10);
  p.w = int(u32(18));
  p.h = int(u32(22));
  p.bits = u16(28);
  uint32_t row = ((uint32_t(p.w) * p.bits + 31) / 32) * 4;
  p.rgb.assign(std::size_t(p.w) * p.h * 3, 0);
  for (int y = 0; y < p.h; y++) {
    const uint8_t* src = &d[off + std::size_t(p.h - 1 - y) * row];
    for (int x = 0; x < p.w; x++) {
      uint8_t* dst = &p.rgb[(std::size_t(y) * p.w + x) * 3];
      if (p.bits == 24) {
        dst[0] = src[x * 3 + 2], dst[1] = src[x * 3 + 1], dst[2] = src[x * 3];
      } else {
        const uint8_t* pal = &d[54 + src[x] * 4];
        dst[0] = pal[2], dst[1] = pal[1], dst[2] = pal[0];
      }
    }
  }
  return true;
}

void writePng(const std::string& path, const Canvas& c) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    std::fclose(f);
    return;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, c.width(), c.height(), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<uint8_t> px = c.bytes8();
  for (int y = 0; y < c.height(); y++) png_write_row(png, &px[std::size_t(y) * c.width() * 3]);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  std::fclose(f);
}

// The second label line: size, depth and, for a heading picture, the
// rotation the game draws it at.
std::string sizeLine(const Picture& p, const HeadingPicture* hp) {
  char text[160];
  if (hp && hp->turn != 0)
    std::snprintf(text, sizeof text, "%d x %d, %d-bit, at heading %+g", p.w, p.h, p.bits, double(hp->turn));
  else if (hp)
    std::snprintf(text, sizeof text, "%d x %d, %d-bit, at heading", p.w, p.h, p.bits);
  else
    std::snprintf(text, sizeof text, "%d x %d, %d-bit", p.w, p.h, p.bits);
  return text;
}

const Picture* find(const std::vector<Picture>& pics, const std::string& name) {
  for (const auto& p : pics)
    if (p.name == "graphics/" + name) return &p;
  return nullptr;
}

// Draw a picture the way the game does: centred, turned (degrees, clockwise),
// scaled, tinted, either over (black transparent) or as added light.
void sprite(Canvas& c, int ox, int oy, int vw, int vh, const Picture* p, float x, float y, float rot, float sx, float sy,
            bool additive, Rgb tint = rgb(255, 255, 255), float alpha = 1.f) {
  if (!p) return;
  float a = rot * float(M_PI) / 180.f, ca = std::cos(a), sa = std::sin(a);
  float ext = std::hypot(p->w * sx, p->h * sy) / 2 + 2;
  for (int py = int(y - ext); py <= int(y + ext); py++)
    for (int px = int(x - ext); px <= int(x + ext); px++) {
      if (px < 0 || py < 0 || px >= vw || py >= vh) continue;
      float dx = px + 0.5f - x, dy = py + 0.5f - y;
      float u = (dx * ca + dy * sa) / sx + p->w / 2.f, v = (-dx * sa + dy * ca) / sy + p->h / 2.f;
      if (u < 0 || v < 0 || u >= p->w || v >= p->h) continue;
      const uint8_t* s = &p->rgb[(std::size_t(v) * p->w + std::size_t(u)) * 3];
      if (!s[0] && !s[1] && !s[2]) continue;
      Rgb col{s[0] / 255.f * tint.r, s[1] / 255.f * tint.g, s[2] / 255.f * tint.b};
      Rgb& d = c.px(ox + px, oy + py);
      d = additive ? d + col * alpha : mix(d, col, alpha);
    }
}

// The screen heading in degrees from (x, y) toward (tx, ty): 0 right,
// clockwise, y down.
float headingTo(float x, float y, float tx, float ty) { return std::atan2(ty - y, tx - x) * 180 / float(M_PI); }

// A small arrow from `from` along the screen direction of `degrees`.
void arrow(Canvas& c, Vec from, float degrees, float length, Rgb col) {
  float a = degrees * float(M_PI) / 180.f;
  Vec d{std::cos(a), std::sin(a)}, n{-d.y, d.x};
  Vec tip = from + d * length, back = tip - d * 4.f;
  Mask m = coverage(c.width(), c.height(), unite(segment(from, back, 0.8f), polygon({tip, back + n * 3.f, back - n * 3.f})));
  c.fill(m, col);
}

// A mock frame of play at 640 x 480, to judge the art together; the sprites
// that face a heading are turned by the game's rule (heading + turn).
void scene(Canvas& c, int ox, int oy, const std::vector<Picture>& pics) {
  const int vw = 640, vh = 480;
  auto P = [&](const char* n) { return find(pics, n); };
  auto draw = [&](const char* n, float x, float y, float rot = 0, float s = 1, bool add = false, Rgb tint = rgb(255, 255, 255),
                  float alpha = 1) { sprite(c, ox, oy, vw, vh, P(n), x, y, rot, s, s, add, tint, alpha); };
  for (int y = 0; y < vh; y++)
    for (int x = 0; x < vw; x++) c.px(ox + x, oy + y) = Rgb{};
  draw("background4.bmp", 500, 240, 20, 16, false, rgb(90, 60, 255), 0.2f);
  for (int k = 0; k < 60; k++)
    draw("star.bmp", hash01(k, 0, 5) * vw, hash01(k, 1, 5) * vh, 0, 0.5f + hash01(k, 2, 5), true,
         mix(rgb(120, 160, 255), rgb(255, 255, 255), hash01(k, 3, 5)), 0.6f);
  draw("asteroid1.bmp", 560, 90, 30);
  draw("asteroid3.bmp", 600, 170, 80);
  draw("asteroid2.bmp", 520, 200, 140);
  const char* grunts[] = {"grunt2.bmp", "grunt5.bmp", "grunt9.bmp", "grunt11.bmp", "grunt4.bmp", "Threeway.bmp", "orbiter2.bmp",
                          "triplering.bmp", "invlauncher.bmp", "grunt3.bmp"};
  // The ship at the bottom, aiming at the cursor; the enemies close in on it.
  const float shipX = 320, shipY = 400, aimX = 250, aimY = 90;
  auto toShip = [&](float x, float y) { return headingTo(x, y, shipX, shipY) - 90; };
  for (int k = 0; k < 22; k++) {
    float x = 60 + hash01(k, 7, 1) * 420, y = 40 + hash01(k, 8, 1) * 230;
    draw(grunts[k % 10], x, y, toShip(x, y));
  }
  draw("grunt12.bmp", 90, 300, toShip(90, 300), 0.25f);
  draw("grunt14.bmp", 140, 330, toShip(140, 330), 0.5f);
  draw("blob.bmp", 210, 120, 0, 0.6f, true, rgb(255, 255, 255), 0.5f);
  draw("grunt8.bmp", 210, 120, toShip(210, 120), 0.5f);
  draw("blob.bmp", 420, 300, 0, 0.6f, true, rgb(255, 255, 255), 0.5f);
  draw("invincible.bmp", 420, 300);
  draw("fourway.bmp", 470, 60);
  draw("spinner.bmp", 300, 70, 33);
  draw("generator.bmp", 120, 60, 0, 1.1f);
  draw("electrode1.bmp", 380, 200, toShip(380, 200));
  draw("spikyBall.bmp", 250, 250, 10);
  draw("orbiter1.bmp", 540, 300, 0, 1.5f);
  draw("crawler1.bmp", 15, 200, 0);
  draw("lasercrawler2.bmp", 625, 400, 180);
  draw("shuriken.bmp", 170, 200, 20);
  draw("shuriken.bmp", 190, 230, 60);
  draw("spreader.bmp", 60, 420, 200, 1.5f);
  // bullets
  for (int k = 0; k < 14; k++) {
    float ang = 40 + k * 9.f;
    float d = 40 + k * 11.f;
    draw("baddiebullet.bmp", 300 + d * std::cos(ang * float(M_PI) / 180), 70 + d * std::sin(ang * float(M_PI) / 180), ang, 1, true,
         rgb(255, 255, 0), 0.9f);
  }
  for (int k = 0; k < 6; k++) draw("blob4.bmp", 540 - k * 18.f, 330 + k * 8.f, 0, 0.3f, true, rgb(255, 255, 255), 0.9f);
  for (int k = 0; k < 5; k++) draw("ringshot.bmp", 470 - k * 20.f, 90 + k * 22.f, 0, 0.35f, true, rgb(255, 255, 255), 0.9f);
  draw("rocket.bmp", 480, 130, 135 + 90, 1, false, rgb(255, 255, 255), 0.9f);
  draw("zap.bmp", 410, 215, 20, 1, true);
  draw("zap2.bmp", 350, 190, 200, 1, true);
  // rescuables, their halos tinted as the game pulses them (orange at one
  // end, pink at the other), and a power-up
  draw("rescuable2.bmp", 80, 380, 0, 0.6f, false, rgb(255, 125, 0), 0.5f);
  draw("rescuable.bmp", 80, 380, headingTo(80, 380, 40, 300) - 90, 0.5f);
  draw("rescuable2.bmp", 130, 440, 0, 0.6f, false, rgb(255, 125, 250), 0.5f);
  draw("rescuable.bmp", 130, 440, headingTo(130, 440, 200, 400) - 90, 0.5f);
  draw("yellowspark.bmp", 560, 420, 17, 0.35f, true);
  draw("blob.bmp", 560, 420, 0, 0.3f, true, rgb(255, 230, 60));
  draw("bluespark.bmp", 240, 420, 40, 0.35f, true);
  draw("blob.bmp", 240, 420, 0, 0.3f, true, rgb(80, 140, 255));
  // a kill burst
  draw("blob.bmp", 330, 160, 0, 1.6f, true, rgb(255, 120, 40), 0.8f);
  for (int k = 0; k < 24; k++) {
    float ang = k * 15.f;
    draw("shrap.bmp", 330 + 22 * std::cos(ang * float(M_PI) / 180), 160 + 22 * std::sin(ang * float(M_PI) / 180), ang, 1, true,
         rgb(255, 200, 80));
  }
  // the ship, its shots and the cursor
  float aim = headingTo(shipX, shipY, aimX, aimY), ac = std::cos(aim * float(M_PI) / 180), as = std::sin(aim * float(M_PI) / 180);
  draw("blueflat.bmp", shipX, shipY, aim - 90);
  for (int k = 1; k < 6; k++) draw("bullet.bmp", shipX + k * 48 * ac, shipY + k * 48 * as, aim, 1, true, rgb(200, 0, 255), 0.9f);
  draw("mouse.bmp", aimX, aimY, headingTo(0, 0, aimX, aimY), 1, true, rgb(255, 255, 255), 0.9f);
  // The bosses on their own strip at the right.
  (void)0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: make_contact_sheet OUTDIR FONT OUT.png NAMES...\n");
    return 2;
  }
  std::string dir = argv[1], font = argv[2], png = argv[3];
  std::vector<Picture> pics;
  std::vector<std::string> sounds;
  for (int i = 4; i < argc; i++) {
    std::string name = argv[i];
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".bmp") == 0) {
      Picture p;
      p.name = name;
      if (!readBmp(dir + "/" + name, p)) {
        std::fprintf(stderr, "cannot read %s\n", name.c_str());
        return 1;
      }
      pics.push_back(std::move(p));
    } else if (name.size() > 4 && name.compare(name.size() - 4, 4, ".ogg") == 0) {
      sounds.push_back(name);
    }
  }
  // Shelf layout: pictures under 60 px are shown at 3x as well.
  // A heading picture gets a third view, turned for heading 0, and room for
  // its arrow.
  const int sheetW = 1500, pad = 14, label = 30, arrowRoom = 18;
  struct Place {
    int x, y, zoom;
    const HeadingPicture* heading;
  };
  std::vector<Place> places;
  int x = pad, y = pad, shelf = 0;
  auto turnedSize = [](const Picture& p, const HeadingPicture* hp, int zoom, int& tw, int& th) {
    bool across = hp && hp->turn != 0;
    tw = (across ? p.h : p.w) * zoom;
    th = (across ? p.w : p.h) * zoom;
  };
  for (auto& p : pics) {
    int zoom = std::max(p.w, p.h) < 60 ? 3 : 1;
    const HeadingPicture* hp = findHeadingPicture(p.name.c_str());
    int cellW = p.w * (zoom + (zoom > 1 ? 1 : 0)) + (zoom > 1 ? 6 : 0);
    int cellH = p.h * zoom;
    if (hp) {
      int tw, th;
      turnedSize(p, hp, zoom, tw, th);
      cellW += 6 + tw + arrowRoom;
      cellH = std::max(cellH, th);
    }
    cellW = std::max(cellW, std::max(120, int(Canvas::textWidth(font, sizeLine(p, hp), 10)) + 4));
    cellH += label;
    if (x + cellW > sheetW - pad) x = pad, y += shelf + pad, shelf = 0;
    places.push_back({x, y, zoom, hp});
    x += cellW + pad;
    shelf = std::max(shelf, cellH);
  }
  int sceneY = y + shelf + pad;
  int sheetH = sceneY + 480 + 2 * pad;
  Canvas c(sheetW, sheetH);
  for (int yy = 0; yy < sheetH; yy++)
    for (int xx = 0; xx < sheetW; xx++) c.px(xx, yy) = ((xx / 8 + yy / 8) % 2) ? rgb(22, 22, 28) : rgb(28, 28, 34);
  for (std::size_t i = 0; i < pics.size(); i++) {
    const Picture& p = pics[i];
    const Place& pl = places[i];
    auto blit = [&](int ox, int oy, int zoom) {
      for (int yy = 0; yy < p.h * zoom; yy++)
        for (int xx = 0; xx < p.w * zoom; xx++) {
          const uint8_t* s = &p.rgb[(std::size_t(yy / zoom) * p.w + xx / zoom) * 3];
          if (!s[0] && !s[1] && !s[2]) continue;  // transparent
          c.px(ox + xx, oy + yy) = rgb(s[0], s[1], s[2]);
        }
    };
    blit(pl.x, pl.y, 1);
    if (pl.zoom > 1) blit(pl.x + p.w + 6, pl.y, pl.zoom);
    int below = p.h * pl.zoom;
    if (const HeadingPicture* hp = pl.heading) {
      // As the game draws it at heading 0 (rotation = turn), and the arrow
      // from its centre's side the way its marked nose then points.
      int tw, th;
      turnedSize(p, hp, pl.zoom, tw, th);
      int vx = pl.x + p.w * (pl.zoom + (pl.zoom > 1 ? 1 : 0)) + (pl.zoom > 1 ? 6 : 0) + 6;
      float cx = vx + tw / 2.f, cy = pl.y + th / 2.f;
      sprite(c, 0, 0, c.width(), c.height(), &p, cx, cy, hp->turn, float(pl.zoom), float(pl.zoom), false);
      float a = hp->turn * float(M_PI) / 180.f;
      float nx = hp->noseX - p.w / 2.f, ny = hp->noseY - p.h / 2.f;
      float facing = std::atan2(nx * std::sin(a) + ny * std::cos(a), nx * std::cos(a) - ny * std::sin(a)) * 180 / float(M_PI);
      float fa = facing * float(M_PI) / 180.f;
      float reach = std::fabs(std::cos(fa)) * tw / 2 + std::fabs(std::sin(fa)) * th / 2;
      arrow(c, Vec{cx, cy} + Vec{std::cos(fa), std::sin(fa)} * (reach + 3), facing, 12, rgb(255, 255, 90));
      below = std::max(below, th);
    }
    char text[160];
    std::snprintf(text, sizeof text, "%s", p.name.substr(9).c_str());
    c.fill(c.textMask(font, text, float(pl.x), float(pl.y + below + 2), 11), rgb(230, 230, 240));
    c.fill(c.textMask(font, sizeLine(p, pl.heading), float(pl.x), float(pl.y + below + 15), 10), rgb(150, 150, 170));
  }
  scene(c, pad, sceneY, pics);
  // the bosses as the game stacks them, beside the mock frame
  {
    int bx = pad + 640 + 40, by = sceneY;
    Canvas& cc = c;
    auto B = [&](const char* n) { return find(pics, n); };
    for (int yy = 0; yy < 480; yy++)
      for (int xx = 0; xx < 600; xx++) cc.px(bx + xx, by + yy) = Rgb{};
    sprite(cc, bx, by, 600, 480, B("bosslegs.bmp"), 160, 200 + 60, 0, 1, 1, true, rgb(255, 255, 255), 0.8f);
    sprite(cc, bx, by, 600, 480, B("bigboss.bmp"), 160, 200, 0, 1, 1, false);
    // The TwinBoss faces the bottom centre of the screen.
    sprite(cc, bx, by, 600, 480, B("49boss.bmp"), 420, 150, headingTo(420, 150, 300, 480) - 90, 1.6f, 1.6f, true,
           rgb(255, 255, 255), 0.8f);
    sprite(cc, bx, by, 600, 480, B("49boss.bmp"), 500, 330, headingTo(500, 330, 300, 480) - 90, 1.0f, 1.0f, true,
           rgb(255, 255, 255), 0.8f);
  }
  writePng(png, c);
  std::printf("contact sheet: %s (%zu pictures)\n", png.c_str(), pics.size());
  for (const auto& s : sounds) {
    OggVorbis_File vf;
    if (ov_fopen((dir + "/" + s).c_str(), &vf) != 0) {
      std::printf("%-24s UNREADABLE\n", s.c_str());
      continue;
    }
    vorbis_info* vi = ov_info(&vf, -1);
    double len = double(ov_pcm_total(&vf, -1)) / vi->rate;
    std::printf("%-24s %6ld Hz  %s  %7.3f s\n", s.c_str(), vi->rate, vi->channels == 2 ? "stereo" : "mono  ", len);
    ov_clear(&vf);
  }
  return 0;
}
