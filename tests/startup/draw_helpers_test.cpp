#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "platform/core/core_controls.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "startup/assets.h"
#include "startup/draw_helpers.h"
#include "startup/game_state.h"
#include "startup/pools.h"
#include "temp_settings_home.h"

#include "assets/embedded_assets.h"

namespace {

using headless::DrawCall;
using headless::Op;

class DrawHelpers : public ::testing::Test {
 protected:
  void SetUp() override {
    headless::reset();
    seed_random(7);
    ASSERT_EQ(open_graphics(640, 480, 0, 60, 0), 1);
  }
  std::vector<DrawCall> Calls(Op op) {
    std::vector<DrawCall> out;
    for (const auto& c : headless::current_frame())
      if (c.op == op) out.push_back(c);
    return out;
  }
};

TEST(RectsOverlapTable, EdgesTouchingOverlap) {
  struct Case { int x1, y1, w1, h1, x2, y2, w2, h2, expected; };
  const Case cases[] = {
      {0, 0, 10, 10, 10, 10, 5, 5, 1},   // corners touch
      {0, 0, 10, 10, 11, 0, 5, 5, 0},    // one pixel apart on the right
      {0, 0, 10, 10, 10, 0, 5, 5, 1},    // right edge touches
      {20, 0, 5, 5, 10, 0, 10, 5, 1},    // left edge touches
      {21, 0, 5, 5, 10, 0, 10, 5, 0},
      {0, 0, 10, 10, 0, 11, 5, 5, 0},    // below
      {0, 16, 10, 10, 0, 0, 5, 5, 0},    // above
      {0, 5, 10, 10, 0, 0, 5, 5, 1},     // top edge touches
      {0, 6, 10, 10, 0, 0, 5, 5, 0},
      {2, 2, 1, 1, 0, 0, 10, 10, 1},     // inside
      {0, 0, 100, 100, 40, 40, 2, 2, 1}, // contains
      {5, 5, 0, 0, 5, 5, 0, 0, 1},       // two equal points
      {-10, -10, 5, 5, -4, -4, 2, 2, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(RectsOverlap(c.x1, c.y1, c.w1, c.h1, c.x2, c.y2, c.w2, c.h2), c.expected)
        << c.x1 << "," << c.y1 << "," << c.w1 << "," << c.h1 << " vs " << c.x2 << "," << c.y2 << "," << c.w2
        << "," << c.h2;
}

TEST(AngleBetweenTable, ScreenHeadings) {
  struct Case { float x1, y1, x2, y2, expected; };
  const Case cases[] = {
      {0, 0, 10, 0, 0},     {0, 0, 0, -10, -90},  {0, 0, -10, 0, -180}, {0, 0, 0, 10, -270},
      {5, 5, 5, 5, -90},    {0, 0, 10, 10, 45},   {0, 0, 10, -10, -45}, {0, 0, -10, 10, -225},
      {100, 100, 90, 90, -135},
  };
  for (const auto& c : cases)
    EXPECT_NEAR(AngleBetween(c.x1, c.y1, c.x2, c.y2), c.expected, 1e-3)
        << c.x1 << "," << c.y1 << " -> " << c.x2 << "," << c.y2;
}

TEST_F(DrawHelpers, ResetAndDimRestoreTheDefaults) {
  set_draw_color(1, 2, 3);
  set_draw_alpha(0.2f);
  set_draw_scale(3, 4);
  set_draw_rotation(30);
  set_blend_mode(BLEND_LIGHT);
  DimScreen(1.6f, 1.6f);
  auto rects = Calls(Op::Rect);
  ASSERT_EQ(rects.size(), 1u);
  EXPECT_FLOAT_EQ(rects[0].w, 1024);
  EXPECT_FLOAT_EQ(rects[0].h, 768);
  EXPECT_EQ(rects[0].r + rects[0].g + rects[0].b, 0);
  EXPECT_FLOAT_EQ(rects[0].alpha, 0.4f);
  EXPECT_EQ(rects[0].blend, BLEND_ALPHA);
  EXPECT_FLOAT_EQ(rects[0].scaleX, 1);
  EXPECT_FLOAT_EQ(rects[0].rotation, 0);
  draw_text("after", 0, 0);
  auto texts = Calls(Op::Text);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].r, 255);
  EXPECT_EQ(texts[0].b, 255);
  EXPECT_FLOAT_EQ(texts[0].alpha, 1);
  EXPECT_EQ(texts[0].blend, BLEND_ALPHA);
}

TEST_F(DrawHelpers, DrawSpriteLeavesItsStateSet) {
  const int image = create_image(8, 8, 1, -1);
  DrawSprite(1.6f, 2.0f, image, 100, 50, 45, BLEND_LIGHT, 0.5f, 10, 20, 30);
  draw_rect(0, 0, 1, 1);
  const auto& calls = headless::current_frame();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].op, Op::Image);
  EXPECT_EQ(calls[0].image, image);
  EXPECT_FLOAT_EQ(calls[0].x, 100);
  EXPECT_FLOAT_EQ(calls[0].y, 50);
  for (const auto& c : calls) {
    EXPECT_FLOAT_EQ(c.scaleX, 1.6f);
    EXPECT_FLOAT_EQ(c.scaleY, 2.0f);
    EXPECT_FLOAT_EQ(c.rotation, 45);
    EXPECT_EQ(c.blend, BLEND_LIGHT);
    EXPECT_FLOAT_EQ(c.alpha, 0.5f);
    EXPECT_EQ(c.r, 10);
    EXPECT_EQ(c.g, 20);
    EXPECT_EQ(c.b, 30);
  }
}

TEST_F(DrawHelpers, MenuButtonClickedByMouseOncePerPress) {
  headless::set_mouse(500, 210);
  headless::press_mouse(1);
  EXPECT_EQ(MenuButton("Start", 430, 200, 100, 20, 1.0f), 1);
  auto texts = Calls(Op::Text);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].text, "Start");
  EXPECT_FLOAT_EQ(texts[0].x, 430);
  EXPECT_FLOAT_EQ(texts[0].y, 200);
  EXPECT_EQ(texts[0].r, 255);
  EXPECT_EQ(texts[0].g, 0);
  EXPECT_FLOAT_EQ(texts[0].scaleX, 0.5f);
  // Still held, but the flush cleared it: no second click.
  EXPECT_EQ(MenuButton("Start", 430, 200, 100, 20, 1.0f), 0);
}

TEST_F(DrawHelpers, MenuButtonBoxEdgesAndTextScale) {
  struct Case { int mx, my; int expected; };
  // Box (430, 200, 100, 20) truncated from the floats; the 1 x 1 mouse box touches on the left and top.
  const Case cases[] = {{430, 200, 1}, {530, 220, 1}, {429, 199, 1}, {531, 200, 0}, {428, 210, 0}, {480, 221, 0}};
  for (const auto& c : cases) {
    headless::set_mouse(c.mx, c.my);
    headless::press_mouse(1);
    EXPECT_EQ(MenuButton("Go", 430.9f, 200.7f, 100.5f, 20.2f, 1.6f), c.expected) << c.mx << "," << c.my;
    headless::release_mouse(1);
    flush_mouse();
  }
  auto texts = Calls(Op::Text);
  ASSERT_FALSE(texts.empty());
  EXPECT_FLOAT_EQ(texts[0].scaleX, 0.75f);
}

TEST_F(DrawHelpers, HeldMouseDraggedOntoAButtonClicksIt) {
  headless::set_mouse(10, 10);
  headless::press_mouse(1);
  EXPECT_EQ(MenuButton("Quit", 430, 300, 100, 20, 1.0f), 0);
  flush_mouse();  // the press is gone; the button is pressed again and held
  headless::press_mouse(1);
  (void)mouse_hit(1);  // someone else asked for the press: only the held state remains
  headless::set_mouse(450, 305);
  EXPECT_EQ(MenuButton("Quit", 430, 300, 100, 20, 1.0f), 1);
}

TEST_F(DrawHelpers, MenuButtonOffTheMouseKeepsTheCallersColour) {
  headless::set_mouse(0, 0);
  set_draw_color(0, 255, 0);
  EXPECT_EQ(MenuButton("Sound On", 430, 200, 100, 20, 1.0f), 0);
  auto texts = Calls(Op::Text);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].r, 0);
  EXPECT_EQ(texts[0].g, 255);
  draw_rect(0, 0, 1, 1);
  auto rects = Calls(Op::Rect);
  EXPECT_EQ(rects[0].r, 255);  // white again afterwards
  EXPECT_EQ(rects[0].g, 255);
}

TEST_F(DrawHelpers, MenuButtonAnswersTheAimCursorOnlyWithJoystickOn) {
  headless::set_mouse(0, 0);
  headless::set_joystick_count(1);
  aimCursorX = 450.7f;
  aimCursorY = 205.2f;
  headless::set_joystick_button(0, 2, 1);
  joystickOn = 0;
  EXPECT_EQ(MenuButton("Play", 430, 200, 100, 20, 1.6f), 0);
  joystickOn = 1;
  EXPECT_EQ(MenuButton("Play", 430, 200, 100, 20, 1.6f), 1);
  EXPECT_FLOAT_EQ(aimCursorX, 420 * 1.6f);
  headless::set_joystick_button(0, 2, 0);
  headless::set_joystick_button(0, 4, 1);  // not one of buttons 0 to 3
  aimCursorX = 450;
  EXPECT_EQ(MenuButton("Play", 430, 200, 100, 20, 1.6f), 0);
  auto texts = Calls(Op::Text);
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts[2].g, 0);  // under the aim cursor: red
}

TEST_F(DrawHelpers, CursorFollowsTheStickWithThresholdAndWrap) {
  headless::set_joystick_count(1);
  joystickOn = 1;
  joystickPort = 0;
  joyAxisRange = 1;
  aimCursorX = 100;
  aimCursorY = 100;
  headless::set_joystick_axis(0, 'x', 0.5f);
  headless::set_joystick_axis(0, 'y', 0.51f);
  DrawCursor(1, 1, 0, 0);
  EXPECT_FLOAT_EQ(aimCursorX, 100);
  EXPECT_NEAR(aimCursorY, 102.55f, 1e-4);

  // Past the right edge: back at 0 in the same frame; above the top: at the bottom.
  aimCursorX = 638;
  aimCursorY = 2;
  headless::set_joystick_axis(0, 'x', 1.0f);
  headless::set_joystick_axis(0, 'y', -1.0f);
  DrawCursor(1.6f, 1.6f, 0, 0);
  EXPECT_FLOAT_EQ(aimCursorX, 643);  // 640 x 1.6 is the edge at this scale
  EXPECT_FLOAT_EQ(aimCursorY, 768);
  aimCursorX = 1022;
  DrawCursor(1.6f, 1.6f, 0, 0);
  EXPECT_FLOAT_EQ(aimCursorX, 0);

  // A range of 0 from a hand-edited file divides as 1 instead of by zero.
  joyAxisRange = 0;
  aimCursorX = 100;
  headless::set_joystick_axis(0, 'x', 0.8f);
  DrawCursor(1, 1, 0, 0);
  EXPECT_FLOAT_EQ(aimCursorX, 104);
  joyAxisRange = 180;
  headless::set_joystick_axis(0, 'x', 0.6f);  // 0.6 / 180 lies inside the dead band
  aimCursorX = 100;
  DrawCursor(1, 1, 0, 0);
  EXPECT_FLOAT_EQ(aimCursorX, 100);
}

TEST_F(DrawHelpers, CursorImageAndCrossHair) {
  headless::set_mouse(300, 200);
  joystickOn = 0;
  hideCursorLines = 0;
  DrawCursor(1, 1, 300, 300);
  auto images = Calls(Op::Image);
  ASSERT_EQ(images.size(), 1u);
  EXPECT_FLOAT_EQ(images[0].x, 300);
  EXPECT_FLOAT_EQ(images[0].y, 200);
  EXPECT_NEAR(images[0].rotation, -90, 1e-3);  // pointing up, away from the pivot below
  EXPECT_EQ(images[0].blend, BLEND_LIGHT);
  EXPECT_FLOAT_EQ(images[0].alpha, 0.9f);
  auto lines = Calls(Op::Line);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_FLOAT_EQ(lines[0].w, 300 - 640);
  EXPECT_FLOAT_EQ(lines[3].h, 200 + 640);
  EXPECT_FLOAT_EQ(lines[0].rotation, 0);
  EXPECT_EQ(lines[0].blend, BLEND_LIGHT);

  headless::reset();
  open_graphics(640, 480, 0, 60, 0);
  hideCursorLines = 1;
  DrawCursor(1, 1, 300, 300);
  EXPECT_TRUE(Calls(Op::Line).empty());
  draw_rect(0, 0, 1, 1);
  EXPECT_EQ(Calls(Op::Rect)[0].blend, BLEND_ALPHA);  // reset afterwards
}

TEST_F(DrawHelpers, StarfieldDrawsDistanceAngleAlphaSpeedInOrder) {
  seed_random(1234);
  InitStarfield(1.6f, 1.6f);
  seed_random(1234);
  for (int i = 0; i < starsUsed; ++i) {
    const int distance = rand_int_range(static_cast<int>(330 * 1.6f), -500);
    const int angle = rand_int_range(0, 360);
    const float alpha = static_cast<float>(rand_real_range(0.5, 0.9));
    const float speed = static_cast<float>(rand_real_range(0.3, 2.5));
    ASSERT_FLOAT_EQ(starDistance[i], distance) << i;
    ASSERT_FLOAT_EQ(starAngle[i], angle) << i;
    ASSERT_FLOAT_EQ(starAlpha[i], alpha) << i;
    ASSERT_FLOAT_EQ(starSpeed[i], speed) << i;
    ASSERT_FLOAT_EQ(starX[i], 512);
    ASSERT_FLOAT_EQ(starY[i], 384);
    ASSERT_FLOAT_EQ(starCentreX[i], 320);
  }
  // Only 500 stars: slot 500 stays untouched.
  EXPECT_FLOAT_EQ(starSpeed[500], 0);
  for (int i = 0; i < starsUsed; ++i) {
    EXPECT_GE(starDistance[i], -500);
    EXPECT_LE(starDistance[i], 528);
    EXPECT_GE(starSpeed[i], 0.3f);
    EXPECT_LE(starSpeed[i], 2.5f);
  }
}

TEST_F(DrawHelpers, StarfieldMovesPlotsAndRestartsStars) {
  InitStarfield(1, 1);
  starDistance[0] = -1;
  starSpeed[0] = 0.5f;  // still waiting after this frame
  starDistance[1] = 10;
  starSpeed[1] = 2;
  starAngle[1] = 90;
  starAlpha[1] = 0.7f;
  starDistance[2] = 329.5f;
  starSpeed[2] = 1;  // past 330: back to the centre
  starAngle[2] = 0;
  int expectedPoints = 0;
  for (int i = 0; i < starsUsed; ++i)
    if (starDistance[i] + starSpeed[i] >= 0) ++expectedPoints;
  UpdateStarfield(1, 1);
  EXPECT_FLOAT_EQ(starDistance[0], -0.5f);
  EXPECT_FLOAT_EQ(starX[1], 320);
  EXPECT_FLOAT_EQ(starY[1], 252);
  EXPECT_FLOAT_EQ(starDistance[2], 0);
  EXPECT_FLOAT_EQ(starX[2], 320);
  EXPECT_FLOAT_EQ(starSpeed[2], 1);
  auto points = Calls(Op::Point);
  EXPECT_EQ(static_cast<int>(points.size()), expectedPoints);
  bool foundStar1 = false;
  for (const auto& p : points)
    if (p.x == 320 && p.y == 252) {
      foundStar1 = true;
      EXPECT_FLOAT_EQ(p.alpha, 0.7f);
    }
  EXPECT_TRUE(foundStar1);
}

TEST_F(DrawHelpers, FpsLatchesAtTheFirstFrameMoreThanASecondLater) {
  headless::set_uptime_ms(1000);
  fpsTimer = 1000;
  fpsFrameCount = 0;
  fpsValue = 0;
  headless::set_uptime_ms(1500);
  for (int i = 0; i < 10; ++i) DrawFps(1.0f);
  EXPECT_EQ(fpsValue, 0);
  headless::set_uptime_ms(2000);  // exactly one second: not yet
  DrawFps(1.0f);
  EXPECT_EQ(fpsValue, 0);
  EXPECT_EQ(fpsFrameCount, 11);
  headless::set_uptime_ms(2001);
  DrawFps(1.0f);
  EXPECT_EQ(fpsValue, 12);
  EXPECT_EQ(fpsFrameCount, 0);
  EXPECT_EQ(fpsTimer, 2001);
  auto texts = Calls(Op::Text);
  ASSERT_EQ(texts.size(), 12u);
  EXPECT_EQ(texts[0].text, "Fps 0");
  EXPECT_EQ(texts[11].text, "Fps 12");
  EXPECT_FLOAT_EQ(texts[11].x, 10);
  EXPECT_FLOAT_EQ(texts[11].y, 445);
  EXPECT_FLOAT_EQ(texts[11].scaleX, 0.5f);
  DrawFps(1.6f);
  texts = Calls(Op::Text);
  EXPECT_FLOAT_EQ(texts.back().scaleX, 0.75f);
  EXPECT_FLOAT_EQ(texts.back().x, 10);  // x is not scaled
  EXPECT_FLOAT_EQ(texts.back().y, 445 * 1.6f);
}

TEST_F(DrawHelpers, FpsShowsSixtyOrSixtyOneAtSixtyFramesASecond) {
  fpsTimer = uptime_ms();
  std::vector<int> latched;
  for (int frame = 0; frame < 60 * 5; ++frame) {
    DrawFps(1.0f);
    if (fpsFrameCount == 0) latched.push_back(fpsValue);
    present_frame(-1);
  }
  ASSERT_GE(latched.size(), 3u);
  for (size_t i = 1; i < latched.size(); ++i) {
    EXPECT_GE(latched[i], 60);
    EXPECT_LE(latched[i], 61);
  }
}

class Screenshots : public DrawHelpers {
 protected:
  void SetUp() override {
    DrawHelpers::SetUp();
    ASSERT_EQ(getcwd(oldCwd, sizeof oldCwd), oldCwd);
    ASSERT_EQ(chdir(home.root().c_str()), 0);
  }
  void TearDown() override { ASSERT_EQ(chdir(oldCwd), 0); }
  TempSettingsHome home;
  char oldCwd[4096];
};

TEST_F(Screenshots, TakesTheFirstFreeNumber) {
  { std::ofstream("screen000.png") << "x"; }
  std::filesystem::create_directory("screen001.png");  // a folder counts as taken too
  testing::internal::CaptureStdout();
  SaveScreenshot();
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out, "Screenshot saved as screen002.png\n");
  EXPECT_TRUE(std::filesystem::is_regular_file("screen002.png"));
  EXPECT_GT(std::filesystem::file_size("screen002.png"), 8u);
  EXPECT_EQ(screenshotCounter, 2);
  EXPECT_EQ(screenshotName, "screen002.png");
  EXPECT_EQ(screenshotNumberText, "002");
  // The counter is not advanced past a save: the next call moves on itself.
  testing::internal::CaptureStdout();
  SaveScreenshot();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Screenshot saved as screen003.png\n");
  EXPECT_EQ(screenshotCounter, 3);
}

TEST_F(Screenshots, NumbersPastThreeDigitsAreNotPadded) {
  screenshotCounter = 1000;
  testing::internal::CaptureStdout();
  SaveScreenshot();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Screenshot saved as screen1000.png\n");
  screenshotCounter = 42;
  testing::internal::CaptureStdout();
  SaveScreenshot();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Screenshot saved as screen042.png\n");
}

TEST_F(Screenshots, NothingIsAnnouncedWhenThePngCannotBeWritten) {
  // The current folder is gone: nothing can be created in it.
  const std::string doomed = home.root() + "/gone";
  std::filesystem::create_directory(doomed);
  ASSERT_EQ(chdir(doomed.c_str()), 0);
  std::filesystem::remove(doomed);
  testing::internal::CaptureStdout();
  SaveScreenshot();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST_F(Screenshots, PlaysTheRescueSoundWhateverTheOptionAndGrabsTheWholeScreen) {
  screenshotCounter = 0;
  soundOn = 0;  // the screenshot's sound ignores the option
  rescueSound = core::sound_add_pcm(std::vector<int16_t>(44100, 1000), 1, 44100, false);
  rescueChannel = alloc_channel();
  const int voices = core::mixer_active_voices();
  testing::internal::CaptureStdout();
  SaveScreenshot();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Screenshot saved as screen000.png\n");
  EXPECT_EQ(core::mixer_active_voices(), voices + 1);
  EXPECT_EQ(channel_playing(rescueChannel), 0);  // a fresh channel, not the rescue one
  // The PNG holds the whole 640 x 480 back buffer (width and height in IHDR).
  std::ifstream in("screen000.png", std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GE(bytes.size(), 24u);
  auto be32 = [&](size_t at) {
    return (static_cast<unsigned char>(bytes[at]) << 24) | (static_cast<unsigned char>(bytes[at + 1]) << 16) |
           (static_cast<unsigned char>(bytes[at + 2]) << 8) | static_cast<unsigned char>(bytes[at + 3]);
  };
  EXPECT_EQ(bytes.substr(12, 4), "IHDR");
  EXPECT_EQ(be32(16), 640);
  EXPECT_EQ(be32(20), 480);
}

// ---------------------------------------------------------------- text that fits on the screen

// The game's font, loaded once.
int GameFont() {
  static const int font = [] {
    RegisterEmbeddedAssets();
    return load_image_font("incbin::QV01.TTF", 20, 4);
  }();
  return font;
}

// The screen pixels from x to where the glyph of character i starts.
double PenBefore(const std::string& text, std::size_t i, float scale) {
  return text_width(text.substr(0, i)) * static_cast<double>(scale);
}

struct FitCase {
  int screenWidth;  // 0: no graphics open
  float x, scale;
};
class TextFitting : public ::testing::TestWithParam<FitCase> {
 protected:
  void SetUp() override {
    headless::reset();
    ASSERT_NE(GameFont(), 0);
    set_image_font(GameFont());
    if (GetParam().screenWidth > 0) ASSERT_EQ(open_graphics(GetParam().screenWidth, 480, 0, 60, 0), 1);
  }
};
// Every glyph that starts left of the right edge is kept, none after it; a
// text that fits stays whole.
TEST_P(TextFitting, KeepsTheGlyphsThatStartOnTheScreen) {
  const FitCase& c = GetParam();
  const double room = (c.screenWidth > 0 ? c.screenWidth : kWidestScreenWidth) - c.x;
  std::string mixed;
  for (int i = 0; i < 20000; ++i) mixed.push_back(static_cast<char>(32 + (i * 37) % 95));
  for (const std::string& text : {std::string(20000, 'W'), std::string(20000, '\''), mixed}) {
    const std::string kept = TextThatFits(text, c.x, c.scale);
    ASSERT_FALSE(kept.empty());
    ASSERT_LT(kept.size(), text.size());
    EXPECT_EQ(text.compare(0, kept.size(), kept), 0);  // the start of the text
    EXPECT_LT(PenBefore(text, kept.size() - 1, c.scale), room);  // the last kept glyph starts on the screen
    EXPECT_GE(PenBefore(text, kept.size(), c.scale), room);      // the next would start past its edge
  }
  EXPECT_EQ(TextThatFits("Bob  12345", c.x, c.scale), "Bob  12345");
  EXPECT_EQ(TextThatFits("", c.x, c.scale), "");
  // Characters that draw nothing take no room, yet a run of them is bounded.
  const std::string invisible(200000, '\x01');
  EXPECT_LE(TextThatFits(invisible, c.x, c.scale).size(), room / c.scale + 1);
}
INSTANTIATE_TEST_SUITE_P(Cases, TextFitting,
                         ::testing::Values(FitCase{640, 10, 1}, FitCase{640, 230, 1}, FitCase{1024, 10, 0.5f},
                                           FitCase{1024, 230, 0.5f}, FitCase{1024, 10, 3}, FitCase{0, 230, 0.5f}));

TEST(TextFittingEdges, NothingFitsPastTheEdge) {
  headless::reset();
  ASSERT_EQ(open_graphics(640, 480, 0, 60, 0), 1);
  EXPECT_EQ(TextThatFits("abc", 640, 1), "");
  EXPECT_EQ(TextThatFits("abc", 700, 1), "");
  EXPECT_EQ(TextThatFits("abc", 10, 0), "");
}

}  // namespace
