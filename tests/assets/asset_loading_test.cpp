// Start-up's view: with only the embedded resources registered, the
// platform's loaders open every picture, sound and the font by name.
#include <gtest/gtest.h>

#include "assets/embedded_assets.h"
#include "platform/core/core_controls.h"
#include "platform/platform.h"
#include "resource_table.h"

namespace {

class AssetLoading : public ::testing::Test {
 protected:
  // Runs once before the first test of the suite, so the tests share one registration.
  static void SetUpTestSuite() { RegisterEmbeddedAssets(); }
};

TEST_F(AssetLoading, EveryImageLoadsWithItsSize) {
  set_auto_mid_handle(1);
  for (const ExpectedImage& e : ExpectedImages()) {
    SCOPED_TRACE(e.name);
    int image = load_image("incbin::" + e.name, -1);
    ASSERT_NE(image, 0);
    EXPECT_EQ(image_width(image), e.width);
    EXPECT_EQ(image_height(image), e.height);
  }
}

TEST_F(AssetLoading, EverySoundLoadsWithItsFormat) {
  for (const ExpectedSound& e : ExpectedSounds()) {
    SCOPED_TRACE(e.name);
    // A length of 0 in the table marks a sound that plays once; only the others are loaded as
    // loops and have their length checked.
    bool loops = e.loopSeconds > 0;
    int sound = load_sound("incbin::" + e.name, loops ? 1 : 0);
    ASSERT_NE(sound, 0);
    core::SoundInfo info;
    ASSERT_TRUE(core::sound_info(sound, info));
    EXPECT_EQ(info.rate, e.rate);
    EXPECT_EQ(info.channels, e.channels);
    EXPECT_EQ(info.loops, loops);
    ASSERT_NE(info.pcm, nullptr);
    EXPECT_FALSE(info.pcm->empty());
    if (loops) {
      // pcm holds the samples of all channels together, so 88200 samples in 2 channels at 44100 a
      // second make 1 second.
      EXPECT_NEAR(double(info.pcm->size()) / info.channels / info.rate, e.loopSeconds, 0.05);
    }
  }
}

TEST_F(AssetLoading, TheFontLoadsAtTheGamesSize) {
  EXPECT_NE(load_image_font("incbin::QV01.TTF", 20, 4), 0);
  // Without this, a loader that gave a handle for any name would pass the line above.
  EXPECT_EQ(load_image_font("incbin::QV02.TTF", 20, 4), 0) << "only the registered font opens";
}

}  // namespace
