/*
 * Builds sine tones, encodes them as Ogg Vorbis files in memory and checks what load_sound and
 * core::sound_info give back. tones makes the interleaved samples, encode turns them into a file,
 * and correlation measures how closely the decoded 16-bit samples follow the tones. Damaged, junk,
 * absent and empty data go through the same load call and must end in 0 or, for damaged data,
 * possibly in a sound of bounded length.
 */
#include <gtest/gtest.h>
#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdlib>
#include <numbers>

#include "platform/core/core_controls.h"
#include "platform/platform.h"
#include "tests/platform_core/test_support.h"

namespace {
// Encodes interleaved float samples (-1..1) as an Ogg Vorbis file in memory.
std::vector<unsigned char> encode(const std::vector<float>& samples, int channels, int rate) {
  std::vector<unsigned char> out;
  vorbis_info vi;
  vorbis_info_init(&vi);
  // A setup that libvorbis refuses gives an empty vector, which the size check in
  // DecodesWholeTo16BitPcm turns into a failure.
  if (vorbis_encode_init_vbr(&vi, channels, rate, 0.6f) != 0) return out;
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_dsp_state vd;
  vorbis_block vb;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, 1234);
  ogg_packet header, comm, code;
  vorbis_analysis_headerout(&vd, &vc, &header, &comm, &code);
  ogg_stream_packetin(&os, &header);
  ogg_stream_packetin(&os, &comm);
  ogg_stream_packetin(&os, &code);
  ogg_page og;
  // A page points into storage owned by the stream, which a later call on the stream may reuse, so
  // its header and body are copied at once. The flush after this closes the page with the headers,
  // since the format wants audio to start on a new page.
  auto put = [&](const ogg_page& p) {
    out.insert(out.end(), p.header, p.header + p.header_len);
    out.insert(out.end(), p.body, p.body + p.body_len);
  };
  while (ogg_stream_flush(&os, &og)) put(og);

  const std::size_t frames = samples.size() / static_cast<std::size_t>(channels);
  std::size_t done = 0;
  bool eos = false;
  while (!eos) {
    // 11025 frames go in as ten chunks of 1024 and one of 785. The next round finds n at 0, and
    // writing 0 frames tells the encoder that the input has ended.
    const std::size_t n = std::min<std::size_t>(1024, frames - done);
    if (n == 0) {
      vorbis_analysis_wrote(&vd, 0);
    } else {
      float** buf = vorbis_analysis_buffer(&vd, static_cast<int>(n));
      for (std::size_t f = 0; f < n; ++f)
        for (int c = 0; c < channels; ++c)
          buf[c][f] = samples[(done + f) * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)];
      vorbis_analysis_wrote(&vd, static_cast<int>(n));
      done += n;
    }
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      // The null packet leaves the output to the bitrate calls below, which hand over the finished
      // packets.
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      ogg_packet op;
      while (vorbis_bitrate_flushpacket(&vd, &op)) {
        ogg_stream_packetin(&os, &op);
        while (ogg_stream_pageout(&os, &og)) {
          put(og);
          if (ogg_page_eos(&og)) eos = true;
        }
      }
    }
    if (n == 0 && !eos) {  // flush what is left
      while (ogg_stream_flush(&os, &og)) {
        put(og);
        if (ogg_page_eos(&og)) eos = true;
      }
      eos = true;
    }
  }
  // vorbis_info is cleared last because the other Vorbis states refer to it.
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  return out;
}

// hz needs an entry for each channel. The amplitude of 0.5 keeps the samples well inside the
// 16-bit range.
std::vector<float> tones(int frames, int channels, int rate, const std::vector<double>& hz) {
  std::vector<float> v;
  for (int f = 0; f < frames; ++f)
    for (int c = 0; c < channels; ++c)
      v.push_back(static_cast<float>(0.5 * std::sin(2 * std::numbers::pi * hz[static_cast<std::size_t>(c)] * f / rate)));
  return v;
}

// Correlation of one decoded side with the original.
double correlation(const std::vector<int16_t>& pcm, const std::vector<float>& ref, int channels, int side) {
  // The level cancels out, so a quieter copy still gives 1. pcm must be at least as long as ref,
  // which the caller asserts first. If either signal is silent the result is 0 / 0, a NaN, and the
  // comparisons with it fail.
  double sxy = 0, sxx = 0, syy = 0;
  for (std::size_t f = 0; f * static_cast<std::size_t>(channels) < ref.size(); ++f) {
    double x = pcm[f * static_cast<std::size_t>(channels) + static_cast<std::size_t>(side)] / 32768.0;
    double y = ref[f * static_cast<std::size_t>(channels) + static_cast<std::size_t>(side)];
    sxy += x * y;
    sxx += x * x;
    syy += y * y;
  }
  return sxy / std::sqrt(sxx * syy);
}

struct OggCase {
  const char* name;
  int channels, rate, frames;
  std::vector<double> hz;
};
class VorbisDecode : public ::testing::TestWithParam<OggCase> {};
TEST_P(VorbisDecode, DecodesWholeTo16BitPcm) {
  const auto& c = GetParam();
  const auto ref = tones(c.frames, c.channels, c.rate, c.hz);
  // When keep grows, the inner vectors move together with their buffers, so pointers registered
  // earlier stay valid.
  static std::vector<std::vector<unsigned char>> keep;  // registered data lives for the run
  keep.push_back(encode(ref, c.channels, c.rate));
  ASSERT_GT(keep.back().size(), 100u);
  const std::string name = std::string("sounds/") + c.name + ".ogg";
  incbin_register(name, keep.back().data(), keep.back().size());
  int s = load_sound("incbin::" + name, 0);
  ASSERT_NE(s, 0);
  core::SoundInfo info;
  ASSERT_TRUE(core::sound_info(s, info));
  EXPECT_EQ(info.channels, c.channels);
  EXPECT_EQ(info.rate, c.rate);
  EXPECT_FALSE(info.loops);
  ASSERT_EQ(info.pcm->size(), ref.size());  // the exact length survives the round trip
  for (int side = 0; side < c.channels; ++side) EXPECT_GT(correlation(*info.pcm, ref, c.channels, side), 0.98) << side;
  if (c.channels == 2) {
    // Each side carries its own tone, not a copy of the other.
    std::vector<float> swapped(ref.size());
    for (std::size_t i = 0; i < ref.size(); i += 2) {
      swapped[i] = ref[i + 1];
      swapped[i + 1] = ref[i];
    }
    // In half a second 440 Hz makes 220 whole cycles and 1250 Hz makes 625, so the two tones
    // correlate at about 0. A left side with the right tone mixed in would not.
    EXPECT_LT(std::abs(correlation(*info.pcm, swapped, 2, 0)), 0.2);
  }
  // The same name loaded again must take the loop flag of this call, not that of the first.
  int looping = load_sound("incbin::" + name, 1);
  ASSERT_TRUE(core::sound_info(looping, info));
  EXPECT_TRUE(info.loops);
}
INSTANTIATE_TEST_SUITE_P(Cases, VorbisDecode,
                         ::testing::Values(OggCase{"mono11025", 1, 11025, 11025, {440}},
                                           OggCase{"stereo44100", 2, 44100, 22050, {440, 1250}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(VorbisDecode, DamagedDataGivesZeroOrAShorterSound) {
  static std::vector<unsigned char> good = encode(tones(8000, 1, 11025, {300}), 1, 11025);
  static std::vector<std::vector<unsigned char>> keep;
  // The fixed seed repeats the same damage on each run with the same C library. Odd rounds cut the
  // data to a shorter length, possibly 0; even rounds flip bits in up to eight bytes.
  std::srand(5);
  for (int i = 0; i < 60; ++i) {
    auto v = good;
    if (i % 2) v.resize(static_cast<std::size_t>(std::rand()) % v.size());
    else
      for (int k = 0; k < 8; ++k) v[static_cast<std::size_t>(std::rand()) % v.size()] ^= 0x5A;
    keep.push_back(std::move(v));
    const std::string name = "sounds/damaged" + std::to_string(i);
    incbin_register(name, keep.back().data(), keep.back().size());
    int s = load_sound("incbin::" + name, 0);
    if (s != 0) {
      core::SoundInfo info;
      ASSERT_TRUE(core::sound_info(s, info));
      EXPECT_LE(info.pcm->size(), 8000u + 2048u);
      EXPECT_EQ(info.channels, 1);
    }
  }
  static const unsigned char junk[] = "OggS but not really";
  incbin_register("sounds/junk", junk, sizeof junk);
  EXPECT_EQ(load_sound("incbin::sounds/junk", 0), 0);
  EXPECT_EQ(load_sound("incbin::sounds/absent", 0), 0);
}
// Empty data has no bytes to copy; the reader must not hand memcpy a null
// pointer (the sanitizer build stops on that), and the result is no sound.
TEST(VorbisDecode, EmptyDataGivesNoSound) {
  incbin_register("sounds/empty", nullptr, 0);
  EXPECT_EQ(load_sound("incbin::sounds/empty", 0), 0);
  const std::string path = test::fresh_dir() + "/empty.ogg";
  test::write_bytes(path, {});
  EXPECT_EQ(load_sound(path, 1), 0);
}
}  // namespace
