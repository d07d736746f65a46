// The rescuable's glow on the play field, through the real renderer (SDL
// offscreen driver) with the game's own pictures, backdrop and drawing: the
// wave loop's frames (backdrop, rescuables, present, darkening) run until the
// screen settles, with the colour and scale pulses held still. The glow is
// drawn half see-through and tinted orange to pink, so it must lift the field
// beneath it in that colour; a dim picture would sink a dark disc into it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "assets/embedded_assets.h"
#include "enemies/rescuables.h"
#include "modes/backgrounds.h"
#include "platform/core/backend.h"
#include "platform/platform.h"
#include "startup/assets.h"
#include "startup/draw_helpers.h"
#include "startup/game_state.h"
#include "startup/pools.h"

namespace {

struct Rgb {
  double r = 0, g = 0, b = 0;
};

double Luma(const Rgb& c) { return 0.299 * c.r + 0.587 * c.g + 0.114 * c.b; }

Rgb PixelOf(uint32_t v) {
  return {static_cast<double>(v & 255), static_cast<double>((v >> 8) & 255), static_cast<double>((v >> 16) & 255)};
}

// The visible screen, top row first, one 0xAABBGGRR word a pixel.
std::vector<uint32_t> Screen() {
  const int p = grab_pixmap(0, 0, graphics_width(), graphics_height());
  std::vector<uint32_t> px = core::pixmap_get(p)->rgba;
  free_pixmap(p);
  return px;
}

// A play field as the wave script sets it: the backdrop's tint and alpha.
struct Field {
  const char* name;
  int r, g, b;
  float alpha;
};

const Field kFields[] = {
    {"tutorial", 255, 100, 255, 0.2f},  // the tutorial's rescue lesson, wave 1
    {"bonus", 255, 255, 255, 0.1f},     // wave 11, the first bonus wave
    {"blue", 0, 125, 255, 0.3f},        // wave 5: no red to show the tint against
};

struct Case {
  int width;
  int pulse;  // pulseColour while the glow is drawn: 0 orange, 250 pink
  const Field* field;
};

std::vector<Case> AllCases() {
  std::vector<Case> cases;
  for (int width : {640, 1024})
    for (int pulse : {0, 250})
      for (const Field& f : kFields) cases.push_back({width, pulse, &f});
  return cases;
}

void PrintTo(const Case& c, std::ostream* os) {
  *os << c.width << " x " << c.width * 3 / 4 << ", pulse " << c.pulse << ", " << c.field->name << " field";
}

std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
  return std::to_string(info.param.width) + "_pulse" + std::to_string(info.param.pulse) + "_" + info.param.field->name;
}

enum class Draw { FieldOnly, Figure, FigureAndGlow };

constexpr int kFrames = 60;         // the screen settles well within this
constexpr float kPulseScale = 0.2f;  // mid-way in its breathing

class RescuableGlow : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    const Case& c = GetParam();
    ASSERT_EQ(open_graphics(c.width, c.width * 3 / 4, 0, 60, 0), 1);
    static bool registered = false;
    if (!registered) RegisterEmbeddedAssets();
    registered = true;
    set_auto_mid_handle(1);
    rescuableImage = load_image("incbin::graphics/rescuable.bmp", -1);
    rescuable2Image = load_image("incbin::graphics/rescuable2.bmp", -1);
    LoadBackgroundImage();
    ASSERT_NE(rescuableImage, 0);
    ASSERT_NE(rescuable2Image, 0);
    ASSERT_NE(backgroundImage, 0);
    s = c.width / 640.0f;
    cx = 320 * s;
    cy = 240 * s;
  }
  void TearDown() override { close_main_graphics(); }

  // Holds the one rescuable where it stands (its target reached, so it takes
  // no step) and the pulses where the case wants them, for the next
  // UpdateRescuables.
  void Hold() const {
    rescuableAlive[0] = 1;
    rescuableX[0] = cx;
    rescuableY[0] = cy;
    rescuableTargetX[0] = static_cast<int>(cx);
    rescuableTargetY[0] = static_cast<int>(cy);
    // As UpdateRescuables turns it, so the figure alone is drawn alike.
    rescuableHeading[0] = static_cast<int>(AngleBetween(cx, cy, cx, cy));
    const int pulse = GetParam().pulse;
    pulseColour = pulse == 0 ? 2 : pulse - 2;
    pulseColourStep = pulse == 0 ? -2 : 2;
    pulseScale = kPulseScale - 0.01f;
    pulseScaleStep = 0.01f;
  }

  // The wave loop's frames from a cleared screen; the last one as shown.
  std::vector<uint32_t> Run(Draw what) {
    const Field& f = *GetParam().field;
    ResetDrawState();
    ClearScreen();
    backdropRed = f.r;
    backdropGreen = f.g;
    backdropBlue = f.b;
    backdropAlpha = f.alpha;
    rescuableCount = 1;
    float zoom = 15, turn = 0;
    std::vector<uint32_t> shown;
    for (int frame = 0; frame < kFrames; ++frame) {
      turn += 0.1f;
      zoom += 0.02f;
      DrawBackground(s, s, zoom, turn, backdropRed, backdropGreen, backdropBlue, 500.0f, 240.0f);
      Hold();
      if (what == Draw::FigureAndGlow) UpdateRescuables(s, s);
      if (what == Draw::Figure) DrawRescuablesFrozen(s, s);
      if (frame == kFrames - 1) shown = Screen();
      present_frame(0);
      DimScreen(s, s);
    }
    return shown;
  }

  float s = 1, cx = 320, cy = 240;
};

TEST_P(RescuableGlow, LiftsTheFieldInOrangeToPink) {
  const Case& c = GetParam();
  const std::vector<uint32_t> field = Run(Draw::FieldOnly);
  const std::vector<uint32_t> figure = Run(Draw::Figure);
  const std::vector<uint32_t> glow = Run(Draw::FigureAndGlow);
  ASSERT_NE(field, figure) << "the figure must show";

  // The glow's area: the disc its picture covers, less the figure drawn over
  // it (every pixel the figure alone changes).
  const double radius = image_width(rescuable2Image) / 2.0 * (s + kPulseScale) / 2 - 1;
  const int w = graphics_width(), h = graphics_height();
  Rgb glowMean, fieldMean;
  int area = 0, darker = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const size_t i = static_cast<size_t>(y) * w + x;
      if (std::hypot(x + 0.5 - cx, y + 0.5 - cy) >= radius || figure[i] != field[i]) continue;
      const Rgb g = PixelOf(glow[i]), f = PixelOf(field[i]);
      ++area;
      glowMean.r += g.r;
      glowMean.g += g.g;
      glowMean.b += g.b;
      fieldMean.r += f.r;
      fieldMean.g += f.g;
      fieldMean.b += f.b;
      // Two levels for the filtering's rounding at the glow's edge.
      if (Luma(g) < Luma(f) - 2) ++darker;
    }
  ASSERT_GT(area, radius * radius);
  for (Rgb* m : {&glowMean, &fieldMean}) {
    m->r /= area;
    m->g /= area;
    m->b /= area;
  }
  std::printf("%d x %d, pulse %d, %s field: glow %.0f, %.0f, %.0f (luma %.0f) over a field of %.0f, %.0f, %.0f "
              "(luma %.0f); %d of %d pixels darker\n",
              w, h, c.pulse, c.field->name, glowMean.r, glowMean.g, glowMean.b, Luma(glowMean), fieldMean.r,
              fieldMean.g, fieldMean.b, Luma(fieldMean), darker, area);

  // Brighter than the field, and not by a trace: a step the eye sees.
  EXPECT_GE(Luma(glowMean), Luma(fieldMean) + 20);
  // Hardly a pixel of it sinks below the field.
  EXPECT_LT(darker * 10, area);
  // Orange at one end of the pulse, pink at the other.
  if (c.pulse == 0) {
    EXPECT_GE(glowMean.r - glowMean.g, 30);
    EXPECT_GE(glowMean.g - glowMean.b, 15);
  } else {
    EXPECT_GE(glowMean.r - glowMean.g, 30);
    EXPECT_GE(glowMean.b - glowMean.g, 30);
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, RescuableGlow, ::testing::ValuesIn(AllCases()), CaseName);

}  // namespace
