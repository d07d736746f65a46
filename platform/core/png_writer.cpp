// Writes a pixmap as an 8-bit RGBA PNG (the screenshot).
#include <png.h>

#include <algorithm>
#include <cstdio>

#include "platform/core/atomic_file.h"
#include "platform/core/backend.h"
#include "platform/platform.h"

namespace {
// libpng reports errors by longjmp; nothing with a destructor may live in
// the frame that calls setjmp, so the pixel rows are prepared by the caller.
bool write_png(std::FILE* f, const core::Pixmap& p, int level, png_bytep* rows) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, f);
  png_set_compression_level(png, level);
  png_set_IHDR(png, info, static_cast<png_uint_32>(p.width), static_cast<png_uint_32>(p.height), 8,
               PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  png_write_image(png, rows);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}
}  // namespace

int save_pixmap_png(int pixmap, const Text& path, int level) {
  const core::Pixmap* p = core::pixmap_get(pixmap);
  if (!p || p->width <= 0 || p->height <= 0 ||
      p->rgba.size() < static_cast<std::size_t>(p->width) * p->height)
    return 0;
  // Pixels hold bytes r, g, b, a in memory order: rows point straight at them.
  std::vector<png_bytep> rows(static_cast<std::size_t>(p->height));
  for (int y = 0; y < p->height; ++y)
    rows[static_cast<std::size_t>(y)] =
        reinterpret_cast<png_bytep>(const_cast<uint32_t*>(p->rgba.data() + static_cast<std::size_t>(y) * p->width));
  // Written whole or not at all, like the settings: a second copy of the
  // game taking a screenshot under the same name never mixes its bytes in.
  core::AtomicFile out;
  if (!out.open(path)) return 0;
  if (!write_png(out.file(), *p, std::clamp(level, 0, 9), rows.data())) {
    out.abandon();
    return 0;
  }
  return out.commit() ? 1 : 0;
}
