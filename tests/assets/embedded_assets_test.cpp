// What the program carries inside it: every resource under its name, each
// picture of the right size and depth with something to see, each sound of
// the right format, and the music loops of the right length joining cleanly.
#include <ft2build.h>
#include FT_FREETYPE_H
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "assets/embedded_assets.h"
#include "media_readers.h"
#include "platform/platform.h"
#include "resource_table.h"

namespace {

struct Registered {
  const unsigned char* data;
  std::size_t size;
};
std::map<std::string, Registered> gRegistry;
int gRegistrations = 0;

}  // namespace

// Stands in for the platform's registry: records what the assets register.
void incbin_register(const Text& name, const void* data, std::size_t size) {
  gRegistry[name] = {static_cast<const unsigned char*>(data), size};
  gRegistrations++;
}

namespace {

class EmbeddedAssets : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    gRegistry.clear();
    gRegistrations = 0;
    RegisterEmbeddedAssets();
  }
  static const Registered& Get(const std::string& name) {
    static const Registered none{nullptr, 0};
    auto it = gRegistry.find(name);
    return it == gRegistry.end() ? none : it->second;
  }
};

TEST_F(EmbeddedAssets, RegistersExactlyTheGamesResourcesOnce) {
  std::vector<std::string> expected{"QV01.TTF"};
  for (const auto& i : ExpectedImages()) expected.push_back(i.name);
  for (const auto& s : ExpectedSounds()) expected.push_back(s.name);
  // yellowspark is listed once but loaded twice; the table holds it once.
  std::sort(expected.begin(), expected.end());
  expected.erase(std::unique(expected.begin(), expected.end()), expected.end());
  std::vector<std::string> got;
  for (const auto& [name, r] : gRegistry) got.push_back(name);
  EXPECT_EQ(got, expected);
  EXPECT_EQ(gRegistrations, int(expected.size())) << "a name was registered more than once";
  for (const auto& [name, r] : gRegistry) {
    EXPECT_NE(r.data, nullptr) << name;
    EXPECT_GT(r.size, 64u) << name;
  }
}

TEST_F(EmbeddedAssets, ResourcesDoNotOverlapInMemory) {
  std::vector<std::pair<const unsigned char*, std::size_t>> spans;
  for (const auto& [name, r] : gRegistry) spans.push_back({r.data, r.size});
  std::sort(spans.begin(), spans.end());
  for (std::size_t i = 1; i < spans.size(); i++)
    EXPECT_LE(spans[i - 1].first + spans[i - 1].second, spans[i].first) << "resource " << i << " overlaps the one before";
}

TEST_F(EmbeddedAssets, FontIsATrueTypeFontWithTheGamesCharacters) {
  const Registered& f = Get("QV01.TTF");
  ASSERT_NE(f.data, nullptr);
  FT_Library lib;
  ASSERT_EQ(FT_Init_FreeType(&lib), 0);
  FT_Face face;
  ASSERT_EQ(FT_New_Memory_Face(lib, f.data, FT_Long(f.size), 0, &face), 0);
  EXPECT_TRUE(FT_IS_SCALABLE(face));
  ASSERT_EQ(FT_Set_Pixel_Sizes(face, 0, 20), 0);
  for (int ch = 32; ch < 127; ch++) {
    FT_UInt glyph = FT_Get_Char_Index(face, FT_ULong(ch));
    EXPECT_NE(glyph, 0u) << "no glyph for '" << char(ch) << "'";
    ASSERT_EQ(FT_Load_Glyph(face, glyph, FT_LOAD_RENDER), 0);
    if (ch != ' ') {
      EXPECT_GT(face->glyph->bitmap.width, 0u) << "'" << char(ch) << "' renders empty";
    }
  }
  FT_Done_Face(face);
  FT_Done_FreeType(lib);
}

TEST_F(EmbeddedAssets, EveryImageHasItsSizeAndDepthAndSomethingToSee) {
  for (const ExpectedImage& e : ExpectedImages()) {
    SCOPED_TRACE(e.name);
    const Registered& r = Get(e.name);
    ASSERT_NE(r.data, nullptr);
    DecodedBmp b = ParseBmp(r.data, r.size);
    ASSERT_EQ(b.error, "");
    EXPECT_EQ(b.width, e.width);
    EXPECT_EQ(b.height, e.height);
    EXPECT_EQ(b.bits, e.bits);
    int visible = 0;
    for (int y = 0; y < b.height; y++)
      for (int x = 0; x < b.width; x++) visible += !b.pixelIsBlack(x, y);
    // black is transparent: an image needs a good share of other pixels
    EXPECT_GE(visible, std::max(4, b.width * b.height / 20)) << "almost empty";
  }
}

// Sprites and glows are drawn over other things with black as transparent
// and often additively: a lit border would show as a hard-edged box.
TEST_F(EmbeddedAssets, SpritesFadeToTransparentAtTheirBorder) {
  // Drawn solid or filling their frame by design: the title card and its
  // lettering, the dialog face, the backdrop tile and the 2-pixel spark.
  const std::vector<std::string> fullFrame = {"graphics/QVlogo2.bmp", "graphics/loadingtitle.bmp",
                                              "graphics/videodialogvemil.bmp", "graphics/background4.bmp",
                                              "graphics/shrap.bmp"};
  for (const ExpectedImage& e : ExpectedImages()) {
    if (std::find(fullFrame.begin(), fullFrame.end(), e.name) != fullFrame.end()) continue;
    SCOPED_TRACE(e.name);
    DecodedBmp b = ParseBmp(Get(e.name).data, Get(e.name).size);
    ASSERT_EQ(b.error, "");
    int lit = 0;
    for (int x = 0; x < b.width; x++) lit += !b.pixelIsBlack(x, 0) + !b.pixelIsBlack(x, b.height - 1);
    for (int y = 1; y + 1 < b.height; y++) lit += !b.pixelIsBlack(0, y) + !b.pixelIsBlack(b.width - 1, y);
    int border = 2 * (b.width + b.height) - 4;
    EXPECT_LE(lit, border / 10) << lit << " of " << border << " border pixels are lit";
  }
}

// The setup dialog's picture is drawn 20 rows higher than its own rows; its
// buttons and choice labels must sit where the dialog's click boxes are.
TEST_F(EmbeddedAssets, DialogPictureShowsItsButtonsOverTheClickBoxes) {
  DecodedBmp b = ParseBmp(Get("graphics/videodialogvemil.bmp").data, Get("graphics/videodialogvemil.bmp").size);
  ASSERT_EQ(b.error, "");
  auto brightness = [&](int x, int y) {
    const uint8_t* p = &b.rgb[(std::size_t(y + 20) * b.width + x) * 3];
    return p[0] + p[1] + p[2];
  };
  auto meanIn = [&](int x0, int y0, int w, int h) {
    double s = 0;
    for (int y = y0; y < y0 + h; y++)
      for (int x = x0; x < x0 + w; x++) s += brightness(x, y);
    return s / (w * h);
  };
  struct Box {
    int x, y, w, h;
  };
  // Quit and Start: a button face fills each box and stands out from the
  // strip just outside it.
  for (Box box : {Box{115, 188, 85, 20}, Box{220, 188, 85, 20}}) {
    double inside = meanIn(box.x + 3, box.y + 3, box.w - 6, box.h - 6);
    double left = meanIn(box.x - 8, box.y + 3, 4, box.h - 6);
    EXPECT_GT(inside, left * 1.5 + 20) << "button at " << box.x;
  }
  // The four choice rows carry lettering inside their boxes (right of the marker).
  for (Box box : {Box{45, 35, 75, 10}, Box{45, 72, 75, 12}, Box{189, 33, 89, 13}, Box{189, 72, 89, 13}}) {
    int bright = 0;
    for (int y = box.y; y < box.y + box.h; y++)
      for (int x = box.x; x < box.x + box.w; x++) bright += brightness(x, y) > 400;
    EXPECT_GT(bright, 20) << "no label at " << box.x << "," << box.y;
  }
}

TEST_F(EmbeddedAssets, EverySoundDecodesWithItsRateAndChannels) {
  for (const ExpectedSound& e : ExpectedSounds()) {
    SCOPED_TRACE(e.name);
    const Registered& r = Get(e.name);
    ASSERT_NE(r.data, nullptr);
    DecodedOgg o = DecodeOgg(r.data, r.size);
    ASSERT_EQ(o.error, "");
    EXPECT_EQ(o.rate, e.rate);
    EXPECT_EQ(o.channels, e.channels);
    double seconds = double(o.frames()) / o.rate;
    EXPECT_GT(seconds, 0.05);
    EXPECT_LT(seconds, e.loopSeconds > 0 ? 120.0 : 10.0);
    float peak = 0;
    for (float v : o.samples) peak = std::max(peak, std::fabs(v));
    EXPECT_GT(peak, 0.2f) << "too quiet to hear";
    EXPECT_LE(peak, 1.05f) << "clipping";
  }
}

TEST_F(EmbeddedAssets, MusicTracksHaveTheirLengths) {
  int tracks = 0;
  for (const ExpectedSound& e : ExpectedSounds()) {
    if (e.loopSeconds == 0) continue;
    tracks++;
    SCOPED_TRACE(e.name);
    DecodedOgg o = DecodeOgg(Get(e.name).data, Get(e.name).size);
    ASSERT_EQ(o.error, "");
    EXPECT_NEAR(double(o.frames()) / o.rate, e.loopSeconds, 0.05);
  }
  EXPECT_EQ(tracks, 3);
}

// A loop that jumps where its end meets its start clicks on every repeat;
// one that goes quiet at the end leaves a gap.
TEST_F(EmbeddedAssets, MusicLoopsJoinWithoutAJumpOrAGap) {
  for (const ExpectedSound& e : ExpectedSounds()) {
    if (e.loopSeconds == 0) continue;
    SCOPED_TRACE(e.name);
    DecodedOgg o = DecodeOgg(Get(e.name).data, Get(e.name).size);
    ASSERT_EQ(o.error, "");
    std::size_t n = o.frames();
    ASSERT_GT(n, 44100u);
    for (int c = 0; c < o.channels; c++) {
      auto at = [&](std::size_t i) { return o.samples[i * o.channels + c]; };
      // The step across the seam must look like the steps around it: a
      // click stands out against its neighbourhood.
      const std::size_t around = 2048;
      float local = 0;
      for (std::size_t i = 1; i < around; i++) {
        local = std::max(local, std::fabs(at(i) - at(i - 1)));
        local = std::max(local, std::fabs(at(n - i) - at(n - i - 1)));
      }
      float jump = std::fabs(at(0) - at(n - 1));
      EXPECT_LE(jump, local) << "channel " << c << ": jump " << jump << " across the loop";
      auto rms = [&](std::size_t from, std::size_t count) {
        double s = 0;
        for (std::size_t i = from; i < from + count; i++) s += at(i) * at(i);
        return std::sqrt(s / count);
      };
      std::size_t window = std::size_t(o.rate / 20);
      EXPECT_GT(rms(n - window, window), 0.01) << "silent before the loop point";
      EXPECT_GT(rms(0, window), 0.01) << "silent after the loop point";
    }
  }
}

TEST_F(EmbeddedAssets, SpokenHintsAreSpeechLength) {
  // Each hint is long enough to say its words and short enough to fit a lesson.
  for (const ExpectedSound& e : ExpectedSounds()) {
    bool voice = e.name.find("tutorial") != std::string::npos || e.name.find("turorial") != std::string::npos ||
                 e.name == "sounds/survive.ogg";
    if (!voice) continue;
    SCOPED_TRACE(e.name);
    DecodedOgg o = DecodeOgg(Get(e.name).data, Get(e.name).size);
    ASSERT_EQ(o.error, "");
    double seconds = double(o.frames()) / o.rate;
    EXPECT_GT(seconds, 0.6);
    EXPECT_LT(seconds, 9.0);
  }
  // The longest text (the first lesson) takes longer to say than "Good Luck!".
  DecodedOgg first = DecodeOgg(Get("sounds/turorial1.ogg").data, Get("sounds/turorial1.ogg").size);
  DecodedOgg last = DecodeOgg(Get("sounds/tutorial10.ogg").data, Get("sounds/tutorial10.ogg").size);
  EXPECT_GT(first.frames(), 2 * last.frames());
}

}  // namespace
