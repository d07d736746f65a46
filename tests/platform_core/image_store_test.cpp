#include <gtest/gtest.h>
#include <png.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "platform/core/backend.h"
#include "platform/platform.h"
#include "tests/platform_core/test_support.h"

namespace {
TEST(Images, CreateHandlesAndFree) {
  set_auto_mid_handle(1);
  int img = create_image(32, 16, 3);
  set_auto_mid_handle(0);
  ASSERT_NE(img, 0);
  EXPECT_EQ(image_width(img), 32);
  EXPECT_EQ(image_height(img), 16);
  core::ImageData* d = core::image_get(img);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->pixels.size(), 3u);
  EXPECT_EQ(d->pixels[2].size(), 32u * 16u);
  EXPECT_FLOAT_EQ(d->handleX, 16);
  EXPECT_FLOAT_EQ(d->handleY, 8);
  set_image_handle(img, 1.5f, 2.5f);
  EXPECT_FLOAT_EQ(d->handleX, 1.5f);
  mid_handle_image(img);
  EXPECT_FLOAT_EQ(d->handleY, 8);
  free_image(img);
  EXPECT_EQ(core::image_get(img), nullptr);
  EXPECT_EQ(image_width(img), 0);
  mid_handle_image(img);  // harmless on a freed image
  int other = create_image(2, 2);
  EXPECT_NE(other, img);  // handles are not reused
}

TEST(Images, RejectsImpossibleSizes) {
  EXPECT_EQ(create_image(0, 10), 0);
  EXPECT_EQ(create_image(10, -1), 0);
  EXPECT_EQ(create_image(100000, 100000), 0);
  EXPECT_EQ(create_image(4, 4, 0), 0);
  EXPECT_EQ(image_width(0), 0);
  EXPECT_EQ(image_height(987654), 0);
}

TEST(Images, LockEditsTheFrameAndBumpsItsVersion) {
  int img = create_image(4, 4, 2);
  ASSERT_NE(img, 0);
  const uint32_t before = core::image_get(img)->version[1];
  int pm = lock_image(img, 1);
  ASSERT_NE(pm, 0);
  EXPECT_EQ(lock_image(img, 1), pm);  // locking twice hands out the same pixmap
  core::Pixmap* p = core::pixmap_get(pm);
  ASSERT_NE(p, nullptr);
  ASSERT_EQ(p->rgba.size(), 16u);
  p->rgba[5] = 0xFF112233u;
  EXPECT_EQ(core::image_get(img)->pixels[1][5], 0u);  // not yet written back
  unlock_image(img, 1);
  EXPECT_EQ(core::image_get(img)->pixels[1][5], 0xFF112233u);
  EXPECT_EQ(core::image_get(img)->pixels[0][5], 0u);
  EXPECT_GT(core::image_get(img)->version[1], before);
  EXPECT_EQ(lock_image(img, 2), 0);  // no such frame
  EXPECT_EQ(lock_image(0, 0), 0);
}

TEST(Pixmaps, SavedPngReadsBackPixelForPixel) {
  core::Pixmap p;
  p.width = 3;
  p.height = 2;
  p.rgba = {0xFF0000FFu, 0xFF00FF00u, 0xFFFF0000u, 0x80FFFFFFu, 0xFF000000u, 0xFF123456u};
  int pm = core::pixmap_add(p);
  const std::string path = test::fresh_dir() + "/screen001.png";
  ASSERT_EQ(save_pixmap_png(pm, path, 6), 1);

  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_file(&image, path.c_str()));
  image.format = PNG_FORMAT_RGBA;
  ASSERT_EQ(image.width, 3u);
  ASSERT_EQ(image.height, 2u);
  std::vector<uint32_t> back(6);
  ASSERT_TRUE(png_image_finish_read(&image, nullptr, back.data(), 0, nullptr));
  EXPECT_EQ(back, p.rgba);
  free_pixmap(pm);
}

TEST(Pixmaps, SaveFailsCleanly) {
  core::Pixmap p;
  p.width = 1;
  p.height = 1;
  p.rgba = {0};
  int pm = core::pixmap_add(p);
  EXPECT_EQ(save_pixmap_png(pm, test::fresh_dir() + "/missing/x.png", 9), 0);
  EXPECT_EQ(save_pixmap_png(0, test::fresh_dir() + "/x.png", 9), 0);
  core::Pixmap bad;
  bad.width = 4;
  bad.height = 4;  // no pixels behind the size
  EXPECT_EQ(save_pixmap_png(core::pixmap_add(bad), test::fresh_dir() + "/y.png", 1), 0);
}

int noise_pixmap(int size) {
  core::Pixmap p;
  p.width = p.height = size;
  uint32_t x = 12345;
  for (int i = 0; i < size * size; ++i) p.rgba.push_back(x = x * 1664525u + 1013904223u);  // does not compress
  return core::pixmap_add(p);
}

// A screenshot is written whole or not at all: past a file-size limit the
// save fails, leaves no file behind and the process goes on.
TEST(Pixmaps, PastAFileSizeLimitASaveFailsAndLeavesNothing) {
  const std::string dir = test::fresh_dir();
  const int pm = noise_pixmap(64);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::signal(SIGXFSZ, SIG_DFL);
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = 1000;
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(3);
    _exit(save_pixmap_png(pm, dir + "/screen000.png", 5) == 0 ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_FALSE(WIFSIGNALED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_TRUE(std::filesystem::is_empty(dir));
  free_pixmap(pm);
}

// A screenshot name that is a link: the picture goes where it leads.
TEST(Pixmaps, ASaveThroughALinkWritesWhereItLeads) {
  const std::string dir = test::fresh_dir(), elsewhere = test::fresh_dir();
  ASSERT_EQ(::symlink((elsewhere + "/shot.png").c_str(), (dir + "/screen000.png").c_str()), 0);
  const int pm = noise_pixmap(8);
  ASSERT_EQ(save_pixmap_png(pm, dir + "/screen000.png", 5), 1);
  EXPECT_TRUE(std::filesystem::is_symlink(dir + "/screen000.png"));
  const std::vector<unsigned char> png = test::read_bytes(elsewhere + "/shot.png");
  ASSERT_GE(png.size(), 8u);
  EXPECT_EQ(png_sig_cmp(png.data(), 0, 8), 0);
  std::size_t entries = 0;
  for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(elsewhere)) ++entries;
  EXPECT_EQ(entries, 1u);
  free_pixmap(pm);
}

TEST(DrawState, SettersClampAndPersist) {
  set_draw_color(300, -5, 128);
  EXPECT_EQ(core::draw_state().r, 255);
  EXPECT_EQ(core::draw_state().g, 0);
  EXPECT_EQ(core::draw_state().b, 128);
  set_draw_alpha(1.7f);
  EXPECT_FLOAT_EQ(core::draw_state().alpha, 1.0f);
  set_draw_alpha(-0.2f);
  EXPECT_FLOAT_EQ(core::draw_state().alpha, 0.0f);
  set_draw_alpha(0.6f);
  EXPECT_FLOAT_EQ(core::draw_state().alpha, 0.6f);
  set_blend_mode(BLEND_LIGHT);
  EXPECT_EQ(get_blend_mode(), BLEND_LIGHT);
  set_blend_mode(42);  // unknown modes leave the mode alone
  EXPECT_EQ(get_blend_mode(), BLEND_LIGHT);
  set_draw_rotation(90);
  set_draw_scale(2, 3);
  set_line_width(4);
  set_mask_color(1, 2, 3);
  set_image_font(7);
  const auto& s = core::draw_state();
  EXPECT_FLOAT_EQ(s.rotation, 90);
  EXPECT_FLOAT_EQ(s.scaleX, 2);
  EXPECT_FLOAT_EQ(s.scaleY, 3);
  EXPECT_FLOAT_EQ(s.lineWidth, 4);
  EXPECT_EQ(s.maskB, 3);
  EXPECT_EQ(core::current_font(), 7);
  set_image_font(0);
}
}  // namespace
