/*
 * Loads fonts from registered memory and examines the rasterised glyphs, the font's metrics and
 * the text measuring calls. The tests that need a real font are compiled only when FIZZ_TEST_FONT
 * names one. The failure test at the end needs none and is built either way.
 */
#include <gtest/gtest.h>

#include "platform/core/backend.h"
#include "platform/platform.h"

namespace {
#ifdef FIZZ_TEST_FONT
// Registers the font's bytes under a new name on each call and loads it from there. Returns 0 when
// the file cannot be read, which the callers assert against.
int load_test_font(int size, int style) {
  std::vector<unsigned char> bytes;
  if (!read_resource(FIZZ_TEST_FONT, bytes)) return 0;
  // The bytes must outlive the registration: keep one copy per size.
  static std::vector<std::vector<unsigned char>> keep;
  // When the outer vector grows it moves the inner ones, whose buffers stay where they are, so
  // pointers registered earlier remain valid.
  keep.push_back(std::move(bytes));
  const std::string name = "test-font-" + std::to_string(keep.size());
  incbin_register(name, keep.back().data(), keep.back().size());
  return load_image_font("incbin::" + name, size, style);
}

TEST(Font, RasterisesLatin1AtThePixelSize) {
  int font = load_test_font(20, 4);
  ASSERT_NE(font, 0);
  const core::FontData* f = core::font_get(font);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->pixelSize, 20);
  EXPECT_GT(f->ascent, 10);
  EXPECT_LE(f->ascent, 24);
  EXPECT_GE(f->lineHeight, 20);
  EXPECT_LE(f->lineHeight, 30);
  const core::Glyph& a = f->glyphs['A'];
  EXPECT_GT(a.width, 5);
  EXPECT_GT(a.height, 10);
  EXPECT_LE(a.height, 20);
  // Coverage holds one byte per pixel of the glyph's box.
  EXPECT_EQ(a.coverage.size(), static_cast<std::size_t>(a.width) * a.height);
  EXPECT_GT(a.advance, 5);
  // Smoothed: some coverage values lie between empty and full.
  int partial = 0;
  for (uint8_t c : a.coverage) partial += c > 0 && c < 255;
  EXPECT_GT(partial, 0);
  EXPECT_GT(f->glyphs[0xE9].width, 0);  // e acute from Latin-1
  // A blank glyph may have a zero width or a zero height, so the product is tested.
  EXPECT_EQ(f->glyphs[' '].width * f->glyphs[' '].height, 0);
  EXPECT_GT(f->glyphs[' '].advance, 0);
  EXPECT_EQ(f->glyphs[10].advance, 0);  // control characters take no room
}

TEST(Font, UnsmoothedGlyphsAreTwoLevel) {
  int font = load_test_font(16, 0);
  ASSERT_NE(font, 0);
  const core::Glyph& g = core::font_get(font)->glyphs['W'];
  ASSERT_GT(g.coverage.size(), 0u);
  for (uint8_t c : g.coverage) ASSERT_TRUE(c == 0 || c == 255);
}

TEST(Font, TextMetricsUseTheCurrentFont) {
  int small = load_test_font(12, 4), big = load_test_font(36, 4);
  ASSERT_NE(small, 0);
  ASSERT_NE(big, 0);
  set_image_font(small);
  const int ws = text_width("Score 100");
  const int hs = text_height();
  const core::FontData* f = core::font_get(small);
  int sum = 0;
  // Without the cast, a char above 127 would be a negative index where char is signed.
  for (char c : std::string("Score 100")) sum += f->glyphs[static_cast<unsigned char>(c)].advance;
  EXPECT_EQ(ws, sum);
  EXPECT_EQ(hs, f->lineHeight);
  set_image_font(big);
  // The size ratio is 36 / 12 = 3, so asking for more than double leaves room for rounding.
  EXPECT_GT(text_width("Score 100"), 2 * ws);
  EXPECT_GT(text_height(), 2 * hs);
  EXPECT_EQ(text_width(""), 0);
  // With no font selected any text measures 0, and no font stays selected for later tests.
  set_image_font(0);
  EXPECT_EQ(text_width("abc"), 0);
}
#endif

TEST(Font, MissingOrBadFontGivesZero) {
  EXPECT_EQ(load_image_font("incbin::no-such-font", 20, 4), 0);
  static const unsigned char junk[] = "not a font at all";
  incbin_register("junk-font", junk, sizeof junk);
  EXPECT_EQ(load_image_font("incbin::junk-font", 20, 4), 0);
}
}  // namespace
