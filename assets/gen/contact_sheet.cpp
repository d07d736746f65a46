// Contact sheet of the generated art: every picture at its own size (small
// ones also enlarged) on a dark backdrop, labelled with its name, size and
// depth, written as one PNG; and a listing of every sound with its rate,
// channels and length.
#include <png.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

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
  const int sheetW = 1500, pad = 14, label = 30;
  struct Place {
    int x, y, zoom;
  };
  std::vector<Place> places;
  int x = pad, y = pad, shelf = 0;
  for (auto& p : pics) {
    int zoom = std::max(p.w, p.h) < 60 ? 3 : 1;
    int cellW = std::max(p.w * (zoom + (zoom > 1 ? 1 : 0)) + (zoom > 1 ? 6 : 0), 120);
    int cellH = p.h * zoom + label;
    if (x + cellW > sheetW - pad) x = pad, y += shelf + pad, shelf = 0;
    places.push_back({x, y, zoom});
    x += cellW + pad;
    shelf = std::max(shelf, cellH);
  }
  int sheetH = y + shelf + pad;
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
    char text[160];
    std::snprintf(text, sizeof text, "%s", p.name.substr(9).c_str());
    c.fill(c.textMask(font, text, float(pl.x), float(pl.y + p.h * pl.zoom + 2), 11), rgb(230, 230, 240));
    std::snprintf(text, sizeof text, "%d x %d, %d-bit", p.w, p.h, p.bits);
    c.fill(c.textMask(font, text, float(pl.x), float(pl.y + p.h * pl.zoom + 15), 10), rgb(150, 150, 170));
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
