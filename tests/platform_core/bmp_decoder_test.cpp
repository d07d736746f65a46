/*
 * Feeds the BMP decoder files made in memory and compares the decoded pixels, or the reported
 * error, with what the bytes call for. Well-formed files cover 24 and 32 bits in both row orders
 * and 8 bits with a palette. Malformed ones start from a valid file with single fields overwritten
 * or bytes cut off, followed by a run of random damage. The last tests go through load_image()
 * with registered data, where the mask flag and the automatic middle handle come into play.
 */
#include <gtest/gtest.h>

#include <random>

#include "platform/core/backend.h"
#include "platform/platform.h"
#include "tests/platform_core/bmp_builder.h"

namespace {
using test::Rgb;
using test::rgba;

// Includes (1, 0, 0), which is nearly black and must stay opaque: masking applies to exact black
// alone.
const std::vector<Rgb> kSix = {{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {1, 0, 0}, {10, 20, 30}};
// The same six pixels decoded with black masked.
const std::vector<uint32_t> kSixMasked = {rgba(0, 0, 0, 0),   rgba(255, 0, 0, 255), rgba(0, 255, 0, 255),
                                          rgba(0, 0, 255, 255), rgba(1, 0, 0, 255),  rgba(10, 20, 30, 255)};

struct LayoutCase {
  const char* name;
  int bpp;
  bool topDown;
};
class BmpLayouts : public ::testing::TestWithParam<LayoutCase> {};
// The builder takes the pixels top row first whatever order it stores them in, so one expected
// result serves all four layouts.
TEST_P(BmpLayouts, DecodesTopRowFirstAndMasksBlack) {
  // 3 x 2: rows of 3 pixels need padding at 24 bits.
  auto bytes = test::make_bmp(3, 2, GetParam().bpp, kSix, GetParam().topDown);
  core::ImageData img;
  std::string error;
  ASSERT_TRUE(core::decode_bmp(bytes, true, img, error)) << error;
  EXPECT_EQ(img.width, 3);
  EXPECT_EQ(img.height, 2);
  ASSERT_EQ(img.pixels.size(), 1u);
  EXPECT_EQ(img.pixels[0], kSixMasked);
}
// The generator's result becomes part of the test name, so the names must be unique and consist of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, BmpLayouts,
                         ::testing::Values(LayoutCase{"Rgb24", 24, false}, LayoutCase{"Rgb24TopDown", 24, true},
                                           LayoutCase{"Rgb32", 32, false}, LayoutCase{"Rgb32TopDown", 32, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Bmp, PaletteImage) {
  const std::vector<Rgb> palette = {{0, 0, 0}, {200, 100, 50}, {9, 9, 9}};
  // Two rows of 5 indices, each padded to 8 bytes in the file. The index past the palette must
  // decode as masked black instead of reading beyond the table.
  const std::vector<uint8_t> indices = {1, 0, 2, 2, 1, 0, 1, 1, 200, 0};  // 200: past the palette
  auto bytes = test::make_bmp(5, 2, 8, {}, false, palette, indices);
  core::ImageData img;
  std::string error;
  ASSERT_TRUE(core::decode_bmp(bytes, true, img, error)) << error;
  const uint32_t o = rgba(200, 100, 50, 255), k = rgba(0, 0, 0, 0), g = rgba(9, 9, 9, 255);
  EXPECT_EQ(img.pixels[0], (std::vector<uint32_t>{o, k, g, g, o, k, o, o, k, k}));
}

TEST(Bmp, UnmaskedKeepsBlackOpaque) {
  auto bytes = test::make_bmp(3, 2, 24, kSix);
  core::ImageData img;
  std::string error;
  ASSERT_TRUE(core::decode_bmp(bytes, false, img, error));
  // Black keeps alpha 255 when the mask argument is false.
  EXPECT_EQ(img.pixels[0][0], rgba(0, 0, 0, 255));
  EXPECT_EQ(img.pixels[0][5], rgba(10, 20, 30, 255));
}

// Returns a new 78-byte file on each call: 54 header bytes and two rows of 12.
std::vector<unsigned char> valid() { return test::make_bmp(3, 2, 24, kSix); }

struct BadCase {
  const char* name;
  std::vector<unsigned char> bytes;
};
// Builds the damaged files. The offsets written are 10 for the start of the pixels, 14 for the
// info header's size, 18 and 22 for width and height, 26 for planes, 28 for bits per pixel and 30
// for compression.
std::vector<BadCase> bad_cases() {
  std::vector<BadCase> c;
  c.push_back({"Empty", {}});
  c.push_back({"SignatureOnly", {'B', 'M'}});
  auto v = valid();
  c.push_back({"TruncatedHeader", std::vector<unsigned char>(v.begin(), v.begin() + 30)});
  // The byte cut off is padding of the last row, and even so the file counts as too short.
  c.push_back({"TruncatedPixels", std::vector<unsigned char>(v.begin(), v.end() - 1)});
  v = valid(); v[0] = 'X'; c.push_back({"WrongSignature", v});
  v = valid(); test::put32(v, 18, 100000); c.push_back({"AbsurdWidth", v});
  v = valid(); test::put32(v, 22, 0x7FFFFFFF); c.push_back({"AbsurdHeight", v});
  // As a signed number this is the lowest int, whose negation does not fit an int, so it cannot be
  // handled like other top-down heights.
  v = valid(); test::put32(v, 22, 0x80000000u); c.push_back({"MinimumHeight", v});
  // The sides alone look plausible, but at 24 bits they call for 49152 * 16384 = 805306368 bytes
  // of pixels that the file does not have.
  v = valid(); test::put32(v, 18, 16384); test::put32(v, 22, 16384); c.push_back({"LargeButNoData", v});
  v = valid(); test::put32(v, 18, 0); c.push_back({"ZeroWidth", v});
  v = valid(); test::put32(v, 18, static_cast<uint32_t>(-3)); c.push_back({"NegativeWidth", v});
  v = valid(); test::put32(v, 10, 0xFFFFFFF0u); c.push_back({"OffsetPastEnd", v});
  v = valid(); test::put32(v, 10, 4); c.push_back({"OffsetInsideHeader", v});
  v = valid(); test::put32(v, 14, 0xFFFFFFFFu); c.push_back({"HugeInfoHeader", v});
  v = valid(); test::put32(v, 14, 20); c.push_back({"ShortInfoHeader", v});
  v = valid(); test::put16(v, 28, 16); c.push_back({"SixteenBits", v});
  v = valid(); test::put16(v, 28, 0); c.push_back({"ZeroBits", v});
  v = valid(); test::put32(v, 30, 1); c.push_back({"RleCompressed", v});
  v = valid(); test::put16(v, 26, 3); c.push_back({"ThreePlanes", v});
  v = test::make_bmp(2, 2, 32, {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}});
  // Compression 3 announces three colour masks of 4 bytes each after the info header, but the file
  // ends 4 bytes after it.
  test::put32(v, 30, 3); v.resize(14 + 40 + 4); c.push_back({"BitfieldsMasksMissing", v});
  v = test::make_bmp(2, 1, 8, {}, false, {{5, 5, 5}}, {0, 0});
  // The pixel data is moved up to directly behind the headers, which leaves no room for the
  // palette that an 8-bit image needs.
  test::put32(v, 10, 54); test::put32(v, 46, 0); c.push_back({"PaletteMissing", v});
  return c;
}

class BmpMalformed : public ::testing::TestWithParam<BadCase> {};
TEST_P(BmpMalformed, IsAnErrorWithAMessage) {
  core::ImageData img;
  std::string error;
  EXPECT_FALSE(core::decode_bmp(GetParam().bytes, true, img, error));
  // A caller must be able to report the reason, so a failure without text counts as a fault as
  // well.
  EXPECT_FALSE(error.empty());
}
INSTANTIATE_TEST_SUITE_P(Cases, BmpMalformed, ::testing::ValuesIn(bad_cases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Bmp, DamagedBytesNeverCrash) {
  // Random damage to every header field and to the length: each result is a
  // clean error or an image whose pixel count matches its size.
  std::mt19937 rng(99);
  // 106 bytes: 54 of headers, 12 of palette and five rows of 8. The fixed seed repeats the same
  // damage on each run.
  const auto base = test::make_bmp(7, 5, 8, {}, false, {{0, 0, 0}, {1, 2, 3}, {4, 5, 6}},
                                   std::vector<uint8_t>(35, 1));
  for (int i = 0; i < 3000; ++i) {
    auto v = base;
    const int hits = 1 + static_cast<int>(rng() % 4);
    // Positions 0 to 63 cover both headers and most of the palette. This comes before the cut
    // below, because a shortened buffer might not have 64 bytes.
    for (int h = 0; h < hits; ++h) v[rng() % 64] = static_cast<unsigned char>(rng());
    // About one file in three is cut to a random length between nothing and its full size.
    if (rng() % 3 == 0) v.resize(rng() % (v.size() + 1));
    core::ImageData img;
    std::string error;
    if (core::decode_bmp(v, true, img, error)) {
      ASSERT_EQ(img.pixels.size(), 1u);
      // The multiplication is done in size_t, so large sides cannot overflow an int here.
      ASSERT_EQ(img.pixels[0].size(), static_cast<std::size_t>(img.width) * img.height);
    } else {
      ASSERT_FALSE(error.empty());
    }
  }
}

TEST(LoadImage, FromEmbeddedDataWithMidHandle) {
  // Static, so that the registered bytes stay in place after the test has ended.
  static const auto bytes = test::make_bmp(4, 2, 24, std::vector<Rgb>(8, Rgb{0, 0, 0}));
  incbin_register("graphics/test4x2.bmp", bytes.data(), bytes.size());
  set_auto_mid_handle(1);
  int img = load_image("incbin::graphics/test4x2.bmp");
  ASSERT_NE(img, 0);
  EXPECT_EQ(image_width(img), 4);
  EXPECT_EQ(image_height(img), 2);
  const core::ImageData* data = core::image_get(img);
  ASSERT_NE(data, nullptr);
  // The middle of a 4 x 2 image is (2, 1).
  EXPECT_FLOAT_EQ(data->handleX, 2.0f);
  EXPECT_FLOAT_EQ(data->handleY, 1.0f);
  EXPECT_EQ(data->pixels[0][0] >> 24, 0u);  // black is transparent with flags -1
  // The switch is global, so it is turned off again; the second load then shows that the handle
  // stays at the corner.
  set_auto_mid_handle(0);
  int img2 = load_image("incbin::graphics/test4x2.bmp", 0);
  ASSERT_NE(img2, 0);
  EXPECT_FLOAT_EQ(core::image_get(img2)->handleX, 0.0f);
  EXPECT_EQ(core::image_get(img2)->pixels[0][0] >> 24, 255u);  // unmasked
}

TEST(LoadImage, MissingOrBadDataGivesZero) {
  EXPECT_EQ(load_image("incbin::graphics/nothing.bmp"), 0);
  // Has the right signature but ends inside the file header, so the load gets as far as the
  // decoder and fails there.
  static const unsigned char junk[] = {'B', 'M', 1, 2, 3};
  incbin_register("graphics/junk.bmp", junk, sizeof junk);
  EXPECT_EQ(load_image("incbin::graphics/junk.bmp"), 0);
}
}  // namespace
