// Rasterises a TrueType font at a pixel size into one glyph bitmap per
// Latin-1 character; the backend packs them into its atlas.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>
#include <memory>

#include "platform/core/backend.h"
#include "platform/platform.h"

namespace {
// Renders a font into 256 glyph coverage maps and keeps it in a process-wide store.
// load_image_font reads the resource, opens it with FreeType, renders the printable characters and
// moves the result into the store through font_add. The handle is the index plus 1, which leaves 0
// free to mean failure. text_width and text_height look up the current font by that handle and
// answer 0 when there is none.
std::vector<std::unique_ptr<core::FontData>>& fonts() {
  static std::vector<std::unique_ptr<core::FontData>> store;
  return store;
}

constexpr int kSmoothStyle = 4;

// FreeType measures in 64ths of a pixel; adding 32 rounds to the nearest: 95 gives 1 and 100 gives
// 2.
int round_26_6(FT_Pos v) { return static_cast<int>((v + 32) >> 6); }

void copy_bitmap(const FT_Bitmap& bm, core::Glyph& g) {
  g.width = static_cast<int>(bm.width);
  g.height = static_cast<int>(bm.rows);
  g.coverage.assign(static_cast<std::size_t>(g.width) * g.height, 0);
  for (int y = 0; y < g.height; ++y) {
    // Rows are pitch bytes apart, which can exceed the width through padding, so the source cannot
    // be walked as one packed block.
    const unsigned char* row = bm.buffer + static_cast<std::ptrdiff_t>(y) * bm.pitch;
    for (int x = 0; x < g.width; ++x) {
      uint8_t v;
      // Eight pixels share a byte, the leftmost in the top bit: x = 10 tests byte 1 with mask
      // 0x20.
      if (bm.pixel_mode == FT_PIXEL_MODE_MONO)
        v = (row[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
      else
        v = row[x];
      g.coverage[static_cast<std::size_t>(y) * g.width + x] = v;
    }
  }
}
}  // namespace

namespace core {
int font_add(FontData data) {
  fonts().push_back(std::make_unique<FontData>(std::move(data)));
  return static_cast<int>(fonts().size());
}

FontData* font_get(int handle) {
  if (handle <= 0 || handle > static_cast<int>(fonts().size())) return nullptr;
  return fonts()[static_cast<std::size_t>(handle - 1)].get();
}
}  // namespace core

int load_image_font(const Text& path, int pixelSize, int style) {
  if (pixelSize <= 0 || pixelSize > 1000) return 0;
  std::vector<unsigned char> bytes;
  if (!read_resource(path, bytes) || bytes.empty()) {
    std::fprintf(stderr, "load_image_font: cannot read \"%s\"\n", path.c_str());
    return 0;
  }
  FT_Library lib = nullptr;
  if (FT_Init_FreeType(&lib)) return 0;
  FT_Face face = nullptr;
  // FreeType reads from the buffer in place, so bytes must stay alive and unchanged until
  // FT_Done_Face.
  if (FT_New_Memory_Face(lib, bytes.data(), static_cast<FT_Long>(bytes.size()), 0, &face) ||
      FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize))) {
    std::fprintf(stderr, "load_image_font: \"%s\" is not a usable font\n", path.c_str());
    // The face is null if opening failed, but set if only the size was refused.
    if (face) FT_Done_Face(face);
    FT_Done_FreeType(lib);
    return 0;
  }
  const bool smooth = (style & kSmoothStyle) != 0;
  auto font = std::make_unique<core::FontData>();
  font->pixelSize = pixelSize;
  font->ascent = round_26_6(face->size->metrics.ascender);
  font->lineHeight = round_26_6(face->size->metrics.height);
  if (font->lineHeight <= 0) font->lineHeight = pixelSize;
  FT_Select_Charmap(face, FT_ENCODING_UNICODE);  // Latin-1 codes are the first 256 code points
  for (int code = 0; code < 256; ++code) {
    core::Glyph& g = font->glyphs[static_cast<std::size_t>(code)];
    if (code < 32 || (code >= 127 && code < 160)) continue;  // control characters draw nothing
    FT_UInt index = FT_Get_Char_Index(face, static_cast<FT_ULong>(code));
    // A character the font lacks keeps its default glyph, as does one that fails to load, and the
    // rest of the font still loads.
    if (index == 0) continue;
    FT_Int32 loadFlags = FT_LOAD_RENDER | (smooth ? FT_LOAD_TARGET_NORMAL : (FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME));
    if (FT_Load_Glyph(face, index, loadFlags)) continue;
    FT_GlyphSlot slot = face->glyph;
    g.advance = round_26_6(slot->advance.x);
    g.bearingX = slot->bitmap_left;
    g.bearingY = slot->bitmap_top;
    // The slot is reused by the next FT_Load_Glyph, so the bitmap is copied out now.
    copy_bitmap(slot->bitmap, g);
  }
  FT_Done_Face(face);
  FT_Done_FreeType(lib);
  return core::font_add(std::move(*font));
}

int text_width(const Text& text) {
  const core::FontData* f = core::font_get(core::current_font());
  if (!f) return 0;
  int w = 0;
  // The unsigned type keeps characters from 128 up as indices 128 to 255 instead of negative ones.
  for (unsigned char c : text) w += f->glyphs[c].advance;
  return w;
}

int text_height() {
  const core::FontData* f = core::font_get(core::current_font());
  return f ? f->lineHeight : 0;
}
