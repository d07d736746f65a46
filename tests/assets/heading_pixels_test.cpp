// Every picture the game turns to face a heading, drawn from the program's
// embedded copy through the real renderer on SDL's offscreen driver at the
// rotation the game gives it (heading + turn, clockwise on screen, y down),
// for a table of headings: its white-hot nose, as the generator marks it,
// lands on the heading's side of the centre.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "assets/embedded_assets.h"
#include "assets/gen/headings.h"
#include "platform/core/backend.h"
#include "platform/platform.h"

namespace {

constexpr int kWidth = 640, kHeight = 480;
constexpr float kCentreX = 320, kCentreY = 240;
// Pictures are enlarged to about this many pixels along their longer side, so
// that small sprites still cover enough pixels to measure.
constexpr float kDrawnSize = 160;
// A pixel counts as white-hot when even its weakest channel reaches this
// share of the hottest pixel's.
constexpr double kHot = 0.85;

double Radians(double degrees) { return degrees * M_PI / 180; }

// The canvas as whiteness (the weakest of the three channels) per pixel.
struct Whiteness {
  std::vector<int> w;
  int peak = 0;
  int at(int x, int y) const {
    if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) return 0;
    return w[static_cast<size_t>(y) * kWidth + x];
  }
};

Whiteness ReadCanvas() {
  Whiteness out;
  out.w.resize(static_cast<size_t>(kWidth) * kHeight);
  const int p = grab_pixmap(0, 0, kWidth, kHeight);
  const core::Pixmap* pm = core::pixmap_get(p);
  for (size_t i = 0; i < out.w.size(); ++i) {
    const uint32_t v = pm->rgba[i];
    const int r = static_cast<int>(v & 255), g = static_cast<int>((v >> 8) & 255), b = static_cast<int>((v >> 16) & 255);
    out.w[i] = std::min({r, g, b});
    out.peak = std::max(out.peak, out.w[i]);
  }
  free_pixmap(p);
  return out;
}

struct Case {
  const art::HeadingPicture* picture;
  float heading;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.picture->name << " at heading " << c.heading; }

std::vector<Case> AllCases() {
  std::vector<Case> cases;
  for (const art::HeadingPicture& p : art::kHeadingPictures)
    for (float heading : {0.f, 45.f, 90.f, 180.f, 270.f}) cases.push_back({&p, heading});
  return cases;
}

std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
  std::string name = info.param.picture->name;
  name = name.substr(name.find('/') + 1);
  name = name.substr(0, name.find('.'));
  return name + "_" + std::to_string(static_cast<int>(info.param.heading));
}

class HeadingPixels : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    static bool registered = false;
    if (!registered) RegisterEmbeddedAssets();
    registered = true;
    ASSERT_EQ(open_graphics(kWidth, kHeight, 0, 60, 0), 1);
    set_auto_mid_handle(1);
  }
  void TearDown() override { close_main_graphics(); }
};

TEST_P(HeadingPixels, TheNoseLandsOnTheHeadingsSide) {
  const art::HeadingPicture& pic = *GetParam().picture;
  const double heading = GetParam().heading;
  const int image = load_image(std::string("incbin::") + pic.name, -1);
  ASSERT_NE(image, 0) << pic.name;
  ASSERT_EQ(image_width(image), pic.width);
  ASSERT_EQ(image_height(image), pic.height);

  const float k = kDrawnSize / static_cast<float>(std::max(pic.width, pic.height));
  const double rotation = heading + pic.turn;
  clear_screen();
  set_blend_mode(BLEND_ALPHA);
  set_draw_color(255, 255, 255);
  set_draw_alpha(1);
  set_draw_scale(k, k);
  set_draw_rotation(static_cast<float>(rotation));
  draw_image(image, kCentreX, kCentreY, 0);
  const Whiteness canvas = ReadCanvas();
  ASSERT_GE(canvas.peak, 240) << "no white-hot light drawn";

  // The heading on screen, y down.
  const double dx = std::cos(Radians(heading)), dy = std::sin(Radians(heading));

  // The white-hot pixels sit ahead of the centre, along the heading.
  double sx = 0, sy = 0;
  int hot = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      if (canvas.at(x, y) >= kHot * canvas.peak) {
        sx += x + 0.5;
        sy += y + 0.5;
        ++hot;
      }
  ASSERT_GT(hot, 0);
  const double ox = sx / hot - kCentreX, oy = sy / hot - kCentreY;
  const double along = ox * dx + oy * dy, across = -ox * dy + oy * dx;
  // Half the picture's length along its own nose axis, as drawn.
  const double reach = k * (pic.turn == 0 ? pic.width : pic.height) / 2.0;
  EXPECT_GT(along, 0.2 * reach) << "white-hot centre at (" << ox << ", " << oy << ") from the middle";
  EXPECT_LT(std::fabs(across), 0.36 * std::max(along, 0.0)) << "white-hot centre off the heading's line";

  // The marked nose, turned as the game turns the picture, points along the
  // heading and is drawn white-hot there.
  const double nx = k * (pic.noseX - pic.width / 2.0), ny = k * (pic.noseY - pic.height / 2.0);
  const double c = std::cos(Radians(rotation)), s = std::sin(Radians(rotation));
  const double px = nx * c - ny * s, py = nx * s + ny * c;
  const double length = std::hypot(px, py);
  ASSERT_GT(length, 0.25 * reach) << "the nose is too near the middle to show a direction";
  EXPECT_GT((px * dx + py * dy) / length, std::cos(Radians(10))) << "the marked nose points elsewhere";
  int hottest = 0;
  const int sx0 = static_cast<int>(std::floor(kCentreX + px)), sy0 = static_cast<int>(std::floor(kCentreY + py));
  const int r = static_cast<int>(std::ceil(k));
  for (int y = sy0 - r; y <= sy0 + r; ++y)
    for (int x = sx0 - r; x <= sx0 + r; ++x) hottest = std::max(hottest, canvas.at(x, y));
  EXPECT_GE(hottest, kHot * canvas.peak) << "the marked nose is not where the white-hot light is drawn";
}

INSTANTIATE_TEST_SUITE_P(Pictures, HeadingPixels, ::testing::ValuesIn(AllCases()), CaseName);

}  // namespace
