// The real renderer drawing into its canvas on SDL's offscreen driver; every
// check reads the canvas back with grab_pixmap.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/core/backend.h"
#include "platform/platform.h"

namespace {

// Channels are ints so that differences can go negative and -1 can mark a failed read.
struct Rgb {
  int r, g, b;
};

// A 24-bit BMP of w x h pixels; pixel(x, y) gives the colour, y from the top.
template <class F>
std::vector<unsigned char> make_bmp(int w, int h, F pixel) {
  // BMP rows are padded to a multiple of four bytes: 10 pixels take 30 bytes and are stored in 32.
  int rowBytes = (w * 3 + 3) & ~3;
  int dataSize = rowBytes * h;
  // The file header takes 14 bytes and the info header 40, so pixels start at 54. Zero filling
  // supplies the row padding and the fields not set below, among them compression, where 0 means
  // none.
  std::vector<unsigned char> b(54 + dataSize, 0);
  auto put32 = [&](int at, uint32_t v) {
    // BMP numbers are little-endian; writing them byte by byte gives the same file on any host.
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<unsigned char>(v >> (8 * i));
  };
  b[0] = 'B';
  b[1] = 'M';
  put32(2, 54 + dataSize);
  put32(10, 54);
  put32(14, 40);
  put32(18, w);
  // A positive height declares the rows bottom-up, which the row computation below has to match.
  put32(22, h);
  b[26] = 1;
  b[28] = 24;
  put32(34, dataSize);
  for (int y = 0; y < h; ++y) {
    unsigned char* row = &b[54 + (h - 1 - y) * rowBytes];  // rows are stored bottom-up
    for (int x = 0; x < w; ++x) {
      Rgb c = pixel(x, y);
      // A 24-bit BMP stores blue first.
      row[x * 3] = static_cast<unsigned char>(c.b);
      row[x * 3 + 1] = static_cast<unsigned char>(c.g);
      row[x * 3 + 2] = static_cast<unsigned char>(c.r);
    }
  }
  return b;
}

// Registered data must live for the run.
std::vector<std::vector<unsigned char>>& kept_data() {
  // Growing the outer vector moves the inner ones, and a moved vector keeps its heap buffer, so
  // pointers registered earlier stay valid.
  static std::vector<std::vector<unsigned char>> data;
  return data;
}

// Builds a BMP in memory, registers it under the given name and loads it back through the incbin
// path. The bytes are stored before they are registered, so the pointer handed over is the lasting
// copy and not a temporary.
template <class F>
int load_test_image(const std::string& name, int w, int h, F pixel, int flags = -1) {
  kept_data().push_back(make_bmp(w, h, pixel));
  incbin_register(name, kept_data().back().data(), kept_data().back().size());
  return load_image("incbin::" + name, flags);
}

// Reads one canvas pixel through a 1 x 1 grab. Red sits in the lowest byte, so 0xFF0000FF is
// opaque red. The value is copied out before the pixmap is freed, and a failed read returns -1s,
// which no expected colour comes near.
Rgb pixel_at(int x, int y) {
  int p = grab_pixmap(x, y, 1, 1);
  core::Pixmap* pm = core::pixmap_get(p);
  if (!pm || pm->rgba.empty()) {
    ADD_FAILURE() << "no pixmap";
    return {-1, -1, -1};
  }
  uint32_t v = pm->rgba[0];
  free_pixmap(p);
  return {static_cast<int>(v & 255), static_cast<int>((v >> 8) & 255), static_cast<int>((v >> 16) & 255)};
}

::testing::AssertionResult near(Rgb got, Rgb want, int tolerance = 2) {
  // The limit is inclusive and applies to each channel separately: with tolerance 2, 151 matches
  // 153 but 150 does not. The slack covers rounding in 8-bit blending.
  if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
      std::abs(got.b - want.b) <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got (" << got.r << "," << got.g << "," << got.b << ") want (" << want.r
                                       << "," << want.g << "," << want.b << ")";
}

// Bounding box of the pixels brighter than black in a canvas area.
struct Box {
  // The box starts inside out, so the first lit pixel sets all four sides. The corners are
  // inclusive, which makes the width x1 - x0 + 1.
  int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
  bool empty() const { return x1 < 0; }
};
Box lit_box(int x, int y, int w, int h) {
  Box b;
  int p = grab_pixmap(x, y, w, h);
  core::Pixmap* pm = core::pixmap_get(p);
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) {
      // Rows are packed w pixels apart. The result is in canvas coordinates, not relative to the
      // area searched.
      uint32_t v = pm->rgba[static_cast<size_t>(j) * w + i];
      // The top byte is alpha and is masked off, so opaque black counts as unlit.
      if ((v & 0xFFFFFF) == 0) continue;
      b.x0 = std::min(b.x0, x + i);
      b.y0 = std::min(b.y0, y + j);
      b.x1 = std::max(b.x1, x + i);
      b.y1 = std::max(b.y1, y + j);
    }
  free_pixmap(p);
  return b;
}

// Puts the drawing settings at known values so that a test does not depend on what the one before
// it left set.
void reset_state() {
  set_blend_mode(BLEND_ALPHA);
  set_draw_color(255, 255, 255);
  set_draw_alpha(1);
  set_draw_rotation(0);
  set_draw_scale(1, 1);
  set_line_width(1);
}

// Gives each test a cleared 640 x 480 canvas. The reset and the clear come after opening because
// clearing needs a canvas to work on.
class PixelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(open_graphics(640, 480, 0, 60, 0), 1);
    reset_state();
    clear_screen();
  }
  void TearDown() override { close_main_graphics(); }
};

TEST_F(PixelTest, OpensAtTheRequestedSize) {
  EXPECT_EQ(graphics_width(), 640);
  EXPECT_EQ(graphics_height(), 480);
  EXPECT_GT(graphics_sequence(), 0);
}

TEST_F(PixelTest, BlackIsTransparentInMaskedImages) {
  // A red square with a black frame two pixels wide.
  int img = load_test_image("frame.bmp", 10, 10, [](int x, int y) {
    // On 10 x 10 pixels this leaves red at 2 to 7 in both directions.
    bool edge = x < 2 || y < 2 || x > 7 || y > 7;
    return edge ? Rgb{0, 0, 0} : Rgb{255, 0, 0};
  });
  ASSERT_NE(img, 0);
  // With the handle at (0, 0), the draw position is the image's top-left corner, so canvas (29,
  // 25) shows image pixel (9, 5), on the right-hand frame.
  set_image_handle(img, 0, 0);
  set_draw_color(0, 0, 255);
  draw_rect(0, 0, 100, 100);
  set_draw_color(255, 255, 255);
  for (int blend : {BLEND_ALPHA, BLEND_MASK}) {
    set_blend_mode(blend);
    draw_image(img, 20, 20);
    EXPECT_TRUE(near(pixel_at(20, 20), {0, 0, 255})) << "blend " << blend;  // black frame: background shows
    EXPECT_TRUE(near(pixel_at(29, 25), {0, 0, 255})) << "blend " << blend;
    EXPECT_TRUE(near(pixel_at(25, 25), {255, 0, 0})) << "blend " << blend;
  }
  // Solid drawing ignores the mask.
  set_blend_mode(BLEND_SOLID);
  // This spot still lies on the blue rectangle, so reading black proves that the frame itself was
  // drawn.
  draw_image(img, 50, 50);
  EXPECT_TRUE(near(pixel_at(50, 50), {0, 0, 0}));
}

TEST_F(PixelTest, ImageIsCentredOnItsHandle) {
  // The setting takes effect when an image is loaded: it is switched off again before drawing, yet
  // this image stays centred. Switching it off keeps it from affecting images loaded later.
  set_auto_mid_handle(1);
  int img = load_test_image("white10.bmp", 10, 10, [](int, int) { return Rgb{255, 255, 255}; }, 0);
  set_auto_mid_handle(0);
  ASSERT_NE(img, 0);
  draw_image(img, 100, 100);
  Box b = lit_box(80, 80, 40, 40);
  // A handle at (5, 5) puts the left edge at 100 - 5 = 95 and the last of ten columns at 104.
  EXPECT_EQ(b.x0, 95);
  EXPECT_EQ(b.y0, 95);
  EXPECT_EQ(b.x1, 104);
  EXPECT_EQ(b.y1, 104);
  // A handle at the bottom-right corner puts the image up and to the left.
  clear_screen();
  set_image_handle(img, 10, 10);
  draw_image(img, 100, 100);
  b = lit_box(80, 80, 40, 40);
  // With the handle at (10, 10) the image ends just before the draw position: 90 to 99.
  EXPECT_EQ(b.x0, 90);
  EXPECT_EQ(b.y0, 90);
  EXPECT_EQ(b.x1, 99);
  EXPECT_EQ(b.y1, 99);
}

TEST_F(PixelTest, ImageRectStretchesAndScaleEnlarges) {
  int img = load_test_image("white4.bmp", 4, 4, [](int, int) { return Rgb{255, 255, 255}; }, 0);
  set_image_handle(img, 0, 0);
  // The last two arguments are a size, not a corner: 30 x 12 from (10, 10) ends at (39, 21).
  draw_image_rect(img, 10, 10, 30, 12);
  Box b = lit_box(0, 0, 80, 80);
  EXPECT_EQ(b.x0, 10);
  EXPECT_EQ(b.y0, 10);
  EXPECT_EQ(b.x1, 39);
  EXPECT_EQ(b.y1, 21);
  clear_screen();
  // Four pixels scaled by 3 across and 2 down give 12 x 8.
  set_draw_scale(3, 2);
  draw_image(img, 10, 10);
  b = lit_box(0, 0, 80, 80);
  EXPECT_EQ(b.x1 - b.x0 + 1, 12);
  EXPECT_EQ(b.y1 - b.y0 + 1, 8);
}

TEST_F(PixelTest, BlendModesMixColours) {
  struct Case {
    int blend;
    Rgb below, colour;
    float alpha;
    Rgb want;
  };
  // Alpha mixes by weight: 255 * 0.5 rounds to 128. Light adds the colour times alpha to what is
  // below, so red 100 at half alpha adds 50, and 200 + 200 stops at 255. Shade multiplies: 200 *
  // 128 / 255 is about 100.
  const Case cases[] = {
      {BLEND_ALPHA, {0, 0, 255}, {255, 0, 0}, 0.5f, {128, 0, 128}},
      {BLEND_ALPHA, {0, 0, 255}, {255, 0, 0}, 1.0f, {255, 0, 0}},
      {BLEND_ALPHA, {0, 0, 255}, {255, 0, 0}, 0.0f, {0, 0, 255}},
      {BLEND_LIGHT, {0, 0, 100}, {100, 0, 0}, 1.0f, {100, 0, 100}},
      {BLEND_LIGHT, {0, 0, 100}, {100, 0, 0}, 0.5f, {50, 0, 100}},
      {BLEND_LIGHT, {200, 0, 0}, {200, 0, 0}, 1.0f, {255, 0, 0}},  // saturates
      {BLEND_SOLID, {0, 0, 255}, {255, 0, 0}, 0.5f, {255, 0, 0}},  // no blending
      {BLEND_SHADE, {200, 100, 50}, {128, 255, 0}, 1.0f, {100, 100, 0}},  // multiply
  };
  int x = 0;
  for (const Case& c : cases) {
    // The lower colour goes down solid and opaque, so the previous case's blend and alpha cannot
    // affect it.
    set_blend_mode(BLEND_SOLID);
    set_draw_alpha(1);
    set_draw_color(c.below.r, c.below.g, c.below.b);
    draw_rect(x, 0, 10, 10);
    set_blend_mode(c.blend);
    set_draw_alpha(c.alpha);
    set_draw_color(c.colour.r, c.colour.g, c.colour.b);
    draw_rect(x, 0, 10, 10);
    EXPECT_TRUE(near(pixel_at(x + 5, 5), c.want)) << "blend " << c.blend << " alpha " << c.alpha;
    // Squares 10 wide at steps of 12 keep the cases from overlapping.
    x += 12;
  }
}

// Thousands of shapes of one kind share a batch that reaches GL in several
// parts: every shape must land, in its own colour, and later shapes must blend
// over earlier ones wherever the parts split.
TEST_F(PixelTest, LongBatchesKeepEveryShapeInOrder) {
  // 80 x 8 by 60 x 8 covers the 640 x 480 canvas exactly.
  const int cols = 80, rows = 60, side = 8;  // 4,800 cells of 8 x 8
  // The channels stay within a byte: red up to 250, green up to 19 * 12 = 228, blue from 159 to
  // 255. Red and green together are unique to a cell.
  auto colour = [](int i) { return Rgb{i % 251, (i / 251) * 12, 255 - i % 97}; };
  set_blend_mode(BLEND_SOLID);
  for (int i = 0; i < cols * rows; ++i) {
    Rgb c = colour(i);
    set_draw_color(c.r, c.g, c.b);
    draw_rect((i % cols) * side, (i / cols) * side, side, side);
  }
  // A second pass over the same cells: half-transparent black halves each one.
  set_blend_mode(BLEND_ALPHA);
  set_draw_color(0, 0, 0);
  set_draw_alpha(0.5f);
  // Order matters here: black landing before its cell's colour would be covered by it and leave
  // the cell at full brightness instead of half.
  for (int i = 0; i < cols * rows; ++i) draw_rect((i % cols) * side, (i / cols) * side, side, side);
  int p = grab_pixmap(0, 0, cols * side, rows * side);
  core::Pixmap* pm = core::pixmap_get(p);
  ASSERT_NE(pm, nullptr);
  int wrong = 0;
  for (int i = 0; i < cols * rows; ++i) {
    // Samples the middle of the cell, such as (4, 4) for cell 0, away from its edges.
    int x = (i % cols) * side + side / 2, y = (i / cols) * side + side / 2;
    uint32_t v = pm->rgba[static_cast<size_t>(y) * cols * side + x];
    Rgb got{static_cast<int>(v & 255), static_cast<int>((v >> 8) & 255), static_cast<int>((v >> 16) & 255)};
    Rgb c = colour(i);
    if (!near(got, {c.r / 2, c.g / 2, c.b / 2})) {
      // The first five failures are described and the rest are only counted, so a broken batch
      // does not flood the log with thousands of lines.
      if (++wrong <= 5) ADD_FAILURE() << "cell " << i << ": " << near(got, {c.r / 2, c.g / 2, c.b / 2}).message();
    }
  }
  free_pixmap(p);
  EXPECT_EQ(wrong, 0);
}

TEST_F(PixelTest, DarkeningKeepsSixtyPercent) {
  set_draw_color(255, 255, 255);
  draw_rect(0, 0, 640, 480);
  set_draw_color(0, 0, 0);
  // Black at alpha 0.4 leaves 0.6 of what is below: 255 becomes 153, and a second pass makes that
  // 91.8, read as 92.
  set_draw_alpha(0.4f);
  draw_rect(0, 0, 640, 480);
  EXPECT_TRUE(near(pixel_at(320, 240), {153, 153, 153}));
  draw_rect(0, 0, 640, 480);  // twice: 36 %
  EXPECT_TRUE(near(pixel_at(10, 470), {92, 92, 92}));
}

TEST_F(PixelTest, RotationTurnsClockwiseAboutThePosition) {
  // A 40 x 4 bar pointing right, turned 90 degrees, points down.
  set_draw_rotation(90);
  // The turn maps an offset (dx, dy) to (-dy, dx). The bar's length of 40 becomes y 100 to 139,
  // and its thickness of 4 falls left of the position, x 96 to 99. One pixel of slack covers
  // rounding at turned edges.
  draw_rect(100, 100, 40, 4);
  Box b = lit_box(50, 50, 150, 150);
  EXPECT_NEAR(b.x0, 96, 1);
  EXPECT_NEAR(b.x1, 99, 1);
  EXPECT_NEAR(b.y0, 100, 1);
  EXPECT_NEAR(b.y1, 139, 1);
  // An image turned 180 degrees about its top-left handle lands up-left.
  clear_screen();
  int img = load_test_image("white8.bmp", 8, 6, [](int, int) { return Rgb{255, 255, 255}; }, 0);
  set_image_handle(img, 0, 0);
  set_draw_rotation(180);
  // Half a turn negates both offsets, so 8 x 6 pixels end just before the position: x 92 to 99, y
  // 94 to 99.
  draw_image(img, 100, 100);
  b = lit_box(50, 50, 150, 150);
  EXPECT_NEAR(b.x0, 92, 1);
  EXPECT_NEAR(b.x1, 99, 1);
  EXPECT_NEAR(b.y0, 94, 1);
  EXPECT_NEAR(b.y1, 99, 1);
}

TEST_F(PixelTest, ShapesCoverTheirBoxes) {
  draw_oval(200, 100, 40, 20);
  Box b = lit_box(150, 50, 150, 150);
  EXPECT_NEAR(b.x0, 200, 1);
  EXPECT_NEAR(b.x1, 239, 1);
  EXPECT_NEAR(b.y0, 100, 1);
  EXPECT_NEAR(b.y1, 119, 1);
  EXPECT_TRUE(near(pixel_at(220, 110), {255, 255, 255}));
  EXPECT_TRUE(near(pixel_at(201, 101), {0, 0, 0}));  // the corner is outside the oval

  clear_screen();
  // Both end points are drawn, so this line covers 51 pixels, 10 to 60.
  draw_line(10, 300, 60, 300);
  b = lit_box(0, 250, 100, 100);
  EXPECT_EQ(b.x0, 10);
  EXPECT_EQ(b.x1, 60);
  EXPECT_EQ(b.y0, 300);
  EXPECT_EQ(b.y1, 300);
  clear_screen();
  draw_line(10, 300, 60, 300, 0);  // without its last pixel
  b = lit_box(0, 250, 100, 100);
  EXPECT_EQ(b.x1, 59);
  clear_screen();
  set_line_width(5);
  // Width spreads a line sideways but does not lengthen it: y 300 to 340 stays 41 pixels.
  draw_line(10, 300, 10, 340);
  b = lit_box(0, 250, 100, 100);
  EXPECT_NEAR(b.x1 - b.x0 + 1, 5, 1);
  EXPECT_EQ(b.y1 - b.y0 + 1, 41);

  clear_screen();
  set_draw_color(0, 255, 0);
  plot_point(33, 44);
  b = lit_box(0, 0, 100, 100);
  EXPECT_EQ(b.x0, 33);
  EXPECT_EQ(b.x1, 33);
  EXPECT_EQ(b.y0, 44);
  EXPECT_EQ(b.y1, 44);
}

// The font comes from the system, and the text test fails rather than skips when it is absent.
const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

TEST_F(PixelTest, TextIsDrawnFromItsTopLeftAndScales) {
  int font = load_image_font(kFontPath, 20, 4);
  ASSERT_NE(font, 0) << "the DejaVu font is needed";
  set_image_font(font);
  draw_text("Hello", 100, 100);
  Box b = lit_box(50, 50, 300, 150);
  ASSERT_FALSE(b.empty());
  // A glyph may begin a little right of the pen position, hence the range of a few pixels. The
  // checks on the right edge bound it by the measured width and make sure more than half of the
  // word appeared.
  EXPECT_GE(b.x0, 100);
  EXPECT_LE(b.x0, 104);
  EXPECT_GE(b.y0, 100);
  EXPECT_LE(b.y0, 100 + text_height());
  EXPECT_LE(b.x1, 100 + text_width("Hello"));
  EXPECT_GT(b.x1, 100 + text_width("Hello") / 2);
  // These are differences between inclusive corners, one less than the pixel counts. The later
  // comparisons allow 3 pixels for that and for smoothed edges.
  int w1 = b.x1 - b.x0, h1 = b.y1 - b.y0;

  clear_screen();
  set_draw_scale(2, 2);
  draw_text("Hello", 100, 100);
  Box b2 = lit_box(50, 50, 400, 200);
  EXPECT_NEAR(b2.x1 - b2.x0, 2 * w1, 3);
  EXPECT_NEAR(b2.y1 - b2.y0, 2 * h1, 3);

  // Turned 90 degrees the text runs downwards from (100, 100), to the left of it.
  clear_screen();
  set_draw_scale(1, 1);
  set_draw_rotation(90);
  draw_text("Hello", 300, 100);
  Box b3 = lit_box(200, 50, 200, 300);
  EXPECT_LE(b3.x1, 300);
  EXPECT_GE(b3.y0, 100);
  // The length of the word now runs along y, so the turned height is compared with the upright
  // width.
  EXPECT_NEAR(b3.y1 - b3.y0, w1, 3);

  // Coverage becomes alpha: tinted red, smoothed edges in between.
  clear_screen();
  set_draw_rotation(0);
  set_draw_color(255, 0, 0);
  draw_text("O", 10, 10);
  int p = grab_pixmap(0, 0, 60, 60);
  core::Pixmap* pm = core::pixmap_get(p);
  // Counts the solid inside of the strokes and the softened edges separately. Having both shows
  // that coverage was neither cut to on and off nor lost.
  int full = 0, partial = 0;
  for (uint32_t v : pm->rgba) {
    int r = v & 255, g = (v >> 8) & 255;
    EXPECT_EQ(g, 0);
    if (r >= 250) ++full;
    else if (r > 0) ++partial;
  }
  EXPECT_GT(full, 10);
  EXPECT_GT(partial, 4);
  free_pixmap(p);
}

TEST_F(PixelTest, GrabbedImageDrawsBackTheSameWayUp) {
  // Quadrants red, green / blue, white.
  auto quad = [](int x, int y, Rgb tl, Rgb tr, Rgb bl, Rgb br) {
    set_draw_color(tl.r, tl.g, tl.b); draw_rect(x, y, 10, 8);
    set_draw_color(tr.r, tr.g, tr.b); draw_rect(x + 10, y, 10, 8);
    set_draw_color(bl.r, bl.g, bl.b); draw_rect(x, y + 8, 10, 8);
    set_draw_color(br.r, br.g, br.b); draw_rect(x + 10, y + 8, 10, 8);
  };
  quad(200, 300, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255});
  int img = create_image(20, 16, 1, 0);
  ASSERT_NE(img, 0);
  set_image_handle(img, 0, 0);
  grab_image(img, 200, 300);
  clear_screen();
  // Drawing colour tints images, so white is needed to see the grabbed colours unchanged.
  set_draw_color(255, 255, 255);
  draw_image(img, 40, 50);
  // Offset (5, 4) is the middle of the top-left block; the other three points are the middles of
  // theirs.
  EXPECT_TRUE(near(pixel_at(45, 54), {255, 0, 0}));
  EXPECT_TRUE(near(pixel_at(55, 54), {0, 255, 0}));
  EXPECT_TRUE(near(pixel_at(45, 62), {0, 0, 255}));
  EXPECT_TRUE(near(pixel_at(55, 62), {255, 255, 255}));
  // The grab lives on the GPU: drawing again does not bring back the blank
  // pixels core holds.
  clear_screen();
  draw_image(img, 40, 50);
  EXPECT_TRUE(near(pixel_at(45, 54), {255, 0, 0}));
}

TEST_F(PixelTest, RenderTargetCopyThroughPlatformGl) {
  const GlCalls& gl = platform_gl();
  const int gw = graphics_width(), gh = graphics_height();
  int target = create_image(1024, 1024, 1, 2);
  ASSERT_NE(target, 0);
  set_image_handle(target, 0, 0);
  int pix = lock_image(target, 0);
  // The texture is requested after the frame has been created, and a nonzero name confirms that it
  // exists on the GL side.
  ASSERT_EQ(create_gl_image_frame(target, pix, 2), 1);
  unsigned tex = image_gl_texture(target, 0);
  ASSERT_NE(tex, 0u);

  // Draw into the target: the screen mapping stretched over 1024 x 1024 and
  // turned upside down.
  gl.Viewport(0, 0, 1024, 1024);
  gl.MatrixModeProjection();
  gl.LoadIdentity();
  gl.Ortho2D(0, gw, gh, 0);
  // The latest GL matrix call acts on a point first, so y is moved and then negated: 0 becomes
  // -480, then 480. The picture's top thus lands at the bottom of the viewport, the row GL copies
  // first, and the texture's first row holds the picture's top.
  gl.Scalef(1, -1, 1);
  gl.Translatef(0, static_cast<float>(-gh), 0);
  gl.MatrixModeModelView();
  set_draw_color(255, 0, 0);
  draw_rect(0, 0, gw / 2.0f, gh / 2.0f);        // top-left quarter
  set_draw_color(0, 0, 255);
  draw_rect(gw / 2.0f, gh / 2.0f, gw / 2.0f, gh / 2.0f);  // bottom-right quarter
  // The copy goes into whichever texture is bound, so binding has to come first.
  gl.BindTexture2D(tex);
  gl.CopyTexImage2D(0, 0, 1024, 1024);
  gl.Viewport(0, 0, gw, gh);
  gl.MatrixModeProjection();
  // Ortho multiplies the current matrix, so without this reset the flip above would carry over
  // into ordinary drawing.
  gl.LoadIdentity();
  gl.Ortho(0, gw, gh, 0, -1, 1);
  gl.MatrixModeModelView();
  gl.LoadIdentity();

  clear_screen();
  set_draw_color(255, 255, 255);
  // Stretching the square target back over the canvas undoes its distortion, so the quarters
  // return to their places. The checks allow 4 for the resampling.
  draw_image_rect(target, 0, 0, static_cast<float>(gw), static_cast<float>(gh));
  EXPECT_TRUE(near(pixel_at(100, 100), {255, 0, 0}, 4));
  EXPECT_TRUE(near(pixel_at(500, 400), {0, 0, 255}, 4));
  EXPECT_TRUE(near(pixel_at(500, 100), {0, 0, 0}, 4));
  EXPECT_TRUE(near(pixel_at(100, 400), {0, 0, 0}, 4));

  // Clearing through the wrappers clears the bound canvas.
  gl.ClearColor(0, 1, 0, 1);
  gl.ClearColorBuffer();
  EXPECT_TRUE(near(pixel_at(320, 240), {0, 255, 0}));
  clear_screen();  // still black, whatever the clear colour was
  EXPECT_TRUE(near(pixel_at(320, 240), {0, 0, 0}));
}

TEST_F(PixelTest, DrawingQueuedBeforeAGlCallLandsBeforeIt) {
  set_draw_color(255, 0, 0);
  draw_rect(0, 0, 50, 50);
  // The clear must come after the queued rectangle, not before it.
  platform_gl().ClearColor(0, 0, 1, 1);
  platform_gl().ClearColorBuffer();
  // If the red rectangle were still waiting in the batch when the clear ran, it would be drawn
  // afterwards and show here.
  EXPECT_TRUE(near(pixel_at(10, 10), {0, 0, 255}));
}

TEST_F(PixelTest, CanvasKeepsItsPixelsAfterPresent) {
  set_draw_color(10, 200, 30);
  draw_rect(300, 200, 20, 20);
  // Swapping may leave a window's back buffer undefined. Presenting twice goes through both
  // buffers of a double-buffered window, and the canvas must hold its pixels regardless.
  present_frame(0);
  present_frame(0);
  EXPECT_TRUE(near(pixel_at(310, 210), {10, 200, 30}));
  // And drawing goes on with the normal screen mapping after the present.
  set_draw_color(255, 255, 0);
  // The bottom-left corner would miss its place if a flipped or scaled mapping from the present
  // were left active.
  draw_rect(0, 470, 5, 10);
  EXPECT_TRUE(near(pixel_at(2, 475), {255, 255, 0}));
}

TEST_F(PixelTest, ImagesSurviveNewGraphicsAndFollowCoreChanges) {
  int img = load_test_image("green.bmp", 6, 6, [](int, int) { return Rgb{0, 255, 0}; }, 0);
  set_image_handle(img, 0, 0);
  draw_image(img, 10, 10);
  int before = graphics_sequence();
  // Textures belong to the GL context, but the image handle is used again after reopening, so the
  // renderer has to supply the pixels to the new context.
  close_main_graphics();
  ASSERT_EQ(open_graphics(1024, 768, 0, 60, 0), 1);
  EXPECT_GT(graphics_sequence(), before);
  EXPECT_EQ(graphics_width(), 1024);
  clear_screen();
  // This position lies outside the old 640 x 480 canvas, so the check also shows that the new size
  // is in use.
  draw_image(img, 700, 600);
  EXPECT_TRUE(near(pixel_at(702, 602), {0, 255, 0}));

  // New pixels from core (lock, change, unlock) reach the texture.
  int pix = lock_image(img, 0);
  core::Pixmap* pm = core::pixmap_get(pix);
  ASSERT_NE(pm, nullptr);
  for (auto& v : pm->rgba) v = 0xFF0000FFu;  // opaque red
  // Unlocking marks the end of the change; the draw that follows must use the new pixels and not
  // the texture made earlier.
  unlock_image(img, 0);
  draw_image(img, 700, 600);
  EXPECT_TRUE(near(pixel_at(702, 602), {255, 0, 0}));
}

TEST_F(PixelTest, GrabPixmapReadsTheScreenTopRowFirst) {
  set_draw_color(255, 0, 0);
  draw_rect(0, 0, 640, 1);
  set_draw_color(0, 0, 255);
  draw_rect(0, 479, 640, 1);
  int p = grab_pixmap(0, 0, 640, 480);
  core::Pixmap* pm = core::pixmap_get(p);
  ASSERT_NE(pm, nullptr);
  ASSERT_EQ(pm->width, 640);
  ASSERT_EQ(pm->height, 480);
  EXPECT_EQ(pm->rgba[0], 0xFF0000FFu);
  // Index 479 * 640 + 639 = 307199 is the last pixel. Blue occupies the third byte, which gives
  // 0xFFFF0000 with full alpha.
  EXPECT_EQ(pm->rgba[639 * 1 + 479 * 640], 0xFFFF0000u);
  // Untouched canvas reads as opaque black: the alpha byte is 255, not 0.
  EXPECT_EQ(pm->rgba[240 * 640 + 320], 0xFF000000u);
  free_pixmap(p);
}

TEST(PixelGraphics, FullScreenKeepsTheRequestedCanvasSize) {
  // The third argument is 32 here, where the windowed tests pass 0. The canvas must stay 640 x 480
  // whatever size the screen has.
  ASSERT_EQ(open_graphics(640, 480, 32, 60, 0), 1);
  EXPECT_EQ(graphics_width(), 640);
  EXPECT_EQ(graphics_height(), 480);
  clear_screen();
  // The fixture's reset does not run for these tests, so the settings that drawing depends on are
  // set by hand.
  set_blend_mode(BLEND_SOLID);
  set_draw_color(255, 255, 255);
  set_draw_alpha(1);
  set_draw_rotation(0);
  set_draw_scale(1, 1);
  draw_rect(630, 470, 10, 10);  // the screen's bottom-right corner
  present_frame(0);
  EXPECT_TRUE(near(pixel_at(639, 479), {255, 255, 255}));
  // One pixel outside the square in both directions, so a shifted or enlarged mapping would show
  // up as white.
  EXPECT_TRUE(near(pixel_at(629, 469), {0, 0, 0}));
  close_main_graphics();
}

TEST(PixelGraphics, ImpossibleSizeFailsWithoutCrashing) {
  EXPECT_EQ(open_graphics(100000, 100000, 0, 60, 0), 0);
  // A failed opening leaves the width at 0, and drawing or presenting in that state does nothing.
  EXPECT_EQ(graphics_width(), 0);
  draw_rect(0, 0, 10, 10);  // nothing open: nothing happens
  present_frame(0);
  // The failure must not linger: a sensible size opens normally afterwards.
  EXPECT_EQ(open_graphics(320, 220, 0, 60, 0), 1);
  EXPECT_EQ(graphics_width(), 320);
  close_main_graphics();
}

}  // namespace
