#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

#include "platform/core/backend.h"
#include "platform/core/core_controls.h"
#include "platform/platform.h"

namespace {
struct Frame {
  int16_t l, r;
};

std::vector<Frame> render(int frames) {
  std::vector<int16_t> buf(static_cast<std::size_t>(frames) * 2, 12345);
  core::mixer_render(buf.data(), frames);
  std::vector<Frame> out(static_cast<std::size_t>(frames));
  for (int i = 0; i < frames; ++i) out[static_cast<std::size_t>(i)] = {buf[2 * i], buf[2 * i + 1]};
  return out;
}

int sounding_length(const std::vector<Frame>& f) {
  int last = -1;
  for (std::size_t i = 0; i < f.size(); ++i)
    if (f[i].l != 0 || f[i].r != 0) last = static_cast<int>(i);
  return last + 1;
}

// A mono ramp that is never 0, so its length shows in the output.
std::vector<int16_t> ramp(int frames, int start = 1000, int step = 100) {
  std::vector<int16_t> v;
  for (int i = 0; i < frames; ++i) v.push_back(static_cast<int16_t>(start + i * step));
  return v;
}

class Mixer : public ::testing::Test {
 protected:
  void SetUp() override {
    render(1);  // earlier tests' voices finish or are stopped by their own teardown
    baseVoices = core::mixer_active_voices();
  }
  void TearDown() override {
    for (int ch : used) stop_channel(ch);
    EXPECT_EQ(core::mixer_active_voices(), baseVoices);
  }
  int play(int sound, int channel = 0) {
    int ch = play_sound(sound, channel);
    used.push_back(ch);
    return ch;
  }
  std::vector<int> used;
  int baseVoices = 0;
};

TEST_F(Mixer, MonoAt11025BecomesStereoAt44100WithInterpolation) {
  const auto src = ramp(100);
  int s = core::sound_add_pcm(src, 1, 11025, false);
  ASSERT_NE(s, 0);
  int ch = play(s);
  ASSERT_NE(ch, 0);
  auto out = render(600);
  EXPECT_EQ(sounding_length(out), 400);
  for (int j = 0; j < 400; ++j) {
    const int idx = j / 4;
    const double frac = (j % 4) / 4.0;
    const double next = idx + 1 < 100 ? src[static_cast<std::size_t>(idx + 1)] : src[static_cast<std::size_t>(idx)];
    const double want = src[static_cast<std::size_t>(idx)] + (next - src[static_cast<std::size_t>(idx)]) * frac;
    ASSERT_NEAR(out[static_cast<std::size_t>(j)].l, want, 1.0) << j;
    ASSERT_EQ(out[static_cast<std::size_t>(j)].l, out[static_cast<std::size_t>(j)].r) << "mono on both sides";
  }
  EXPECT_EQ(channel_playing(ch), 0);
  EXPECT_EQ(core::mixer_active_voices(), baseVoices);  // the finished voice is free again
}

struct LengthCase {
  int sourceRate;
  float speed;
  int frames;
  int expected;
};
void PrintTo(const LengthCase& c, std::ostream* os) { *os << c.sourceRate << "Hz x" << c.speed << " " << c.frames << " frames"; }
class MixerLength : public Mixer, public ::testing::WithParamInterface<LengthCase> {};
TEST_P(MixerLength, OutputLengthFollowsRateAndSpeed) {
  const auto& c = GetParam();
  int s = core::sound_add_pcm(ramp(c.frames, 2000, 1), 1, c.sourceRate, false);
  int ch = alloc_channel();
  used.push_back(ch);
  set_channel_rate(ch, c.speed);
  ASSERT_EQ(play(s, ch), ch);
  auto out = render(c.expected * 2 + 100);
  EXPECT_NEAR(sounding_length(out), c.expected, 1);
}
INSTANTIATE_TEST_SUITE_P(Cases, MixerLength,
                         ::testing::Values(LengthCase{44100, 1.0f, 1000, 1000}, LengthCase{22050, 1.0f, 1000, 2000},
                                           LengthCase{11025, 1.0f, 500, 2000}, LengthCase{48000, 1.0f, 4800, 4410},
                                           LengthCase{8000, 1.0f, 800, 4410}, LengthCase{44100, 2.0f, 1000, 500},
                                           LengthCase{44100, 0.5f, 1000, 2000}, LengthCase{22050, 2.0f, 1000, 1000},
                                           LengthCase{11025, 1.5f, 300, 800}));

TEST_F(Mixer, RateTwoTakesEverySecondSample) {
  const auto src = ramp(200);
  int s = core::sound_add_pcm(src, 1, 44100, false);
  int ch = alloc_channel();
  used.push_back(ch);
  set_channel_rate(ch, 2.0f);
  play(s, ch);
  auto out = render(150);
  for (int j = 0; j < 100; ++j) ASSERT_EQ(out[static_cast<std::size_t>(j)].l, src[static_cast<std::size_t>(2 * j)]);
  EXPECT_EQ(sounding_length(out), 100);
}

TEST_F(Mixer, StereoSourceKeepsItsSides) {
  std::vector<int16_t> pcm;
  for (int i = 0; i < 50; ++i) {
    pcm.push_back(static_cast<int16_t>(100 + i));
    pcm.push_back(static_cast<int16_t>(-100 - i));
  }
  int s = core::sound_add_pcm(pcm, 2, 44100, false);
  play(s);
  auto out = render(60);
  for (int i = 0; i < 50; ++i) {
    ASSERT_EQ(out[static_cast<std::size_t>(i)].l, 100 + i);
    ASSERT_EQ(out[static_cast<std::size_t>(i)].r, -100 - i);
  }
  EXPECT_EQ(sounding_length(out), 50);
}

struct VolumeCase {
  std::vector<int16_t> levels;  // one constant sound per entry, mixed together
  float volume;
  int expected;
};
void PrintTo(const VolumeCase& c, std::ostream* os) {
  for (auto l : c.levels) *os << l << " ";
  *os << "at " << c.volume;
}
class MixerVolume : public Mixer, public ::testing::WithParamInterface<VolumeCase> {};
TEST_P(MixerVolume, ScalesAndSaturates) {
  for (int16_t level : GetParam().levels) {
    int s = core::sound_add_pcm(std::vector<int16_t>(64, level), 1, 44100, false);
    int ch = alloc_channel();
    used.push_back(ch);
    set_channel_volume(ch, GetParam().volume);
    play(s, ch);
  }
  auto out = render(32);
  EXPECT_EQ(out[10].l, GetParam().expected);
  EXPECT_EQ(out[10].r, GetParam().expected);
}
INSTANTIATE_TEST_SUITE_P(
    Cases, MixerVolume,
    ::testing::Values(VolumeCase{{10000}, 1.0f, 10000}, VolumeCase{{10000}, 2.0f, 20000},
                      VolumeCase{{10000}, 0.5f, 5000}, VolumeCase{{10000}, 0.0f, 0},
                      VolumeCase{{10000}, 5.0f, 20000} /* clamped to 2 */, VolumeCase{{20000}, 2.0f, 32767},
                      VolumeCase{{-30000}, 2.0f, -32768}, VolumeCase{{20000, 20000}, 1.0f, 32767},
                      VolumeCase{{-20000, -20000}, 1.0f, -32768}, VolumeCase{{20000, -15000}, 1.0f, 5000},
                      VolumeCase{{32767, 32767, -32768}, 1.0f, 32766}));

TEST_F(Mixer, LoopingSoundRepeatsUntilStopped) {
  const auto src = ramp(10);
  int s = core::sound_add_pcm(src, 1, 44100, true);
  int ch = play(s);
  auto out = render(1000);
  for (int j = 0; j < 1000; ++j) ASSERT_EQ(out[static_cast<std::size_t>(j)].l, src[static_cast<std::size_t>(j % 10)]);
  EXPECT_EQ(channel_playing(ch), 1);
  stop_channel(ch);
  EXPECT_EQ(channel_playing(ch), 0);
  EXPECT_EQ(sounding_length(render(100)), 0);
}

TEST_F(Mixer, PauseHoldsThePositionAndResumeContinues) {
  const auto src = ramp(300);
  int s = core::sound_add_pcm(src, 1, 44100, false);
  int ch = play(s);
  auto a = render(100);
  pause_channel(ch);
  EXPECT_EQ(channel_playing(ch), 0);
  EXPECT_EQ(sounding_length(render(500)), 0);
  resume_channel(ch);
  EXPECT_EQ(channel_playing(ch), 1);
  auto b = render(250);
  EXPECT_EQ(a[99].l, src[99]);
  EXPECT_EQ(b[0].l, src[100]);
  EXPECT_EQ(sounding_length(b), 200);
}

TEST_F(Mixer, PlayOnAChannelReplacesAndKeepsVolumeAndRate) {
  const auto first = ramp(1000, 1000, 1), second = ramp(400, 3000, 2);
  int a = core::sound_add_pcm(first, 1, 44100, true);
  int b = core::sound_add_pcm(second, 1, 44100, false);
  int ch = alloc_channel();
  used.push_back(ch);
  set_channel_volume(ch, 0.5f);
  set_channel_rate(ch, 2.0f);
  ASSERT_EQ(play(a, ch), ch);
  render(50);
  const int voices = core::mixer_active_voices();
  ASSERT_EQ(play(b, ch), ch);
  EXPECT_EQ(core::mixer_active_voices(), voices);  // the old sound gave up its voice
  auto out = render(300);
  for (int j = 0; j < 200; ++j)
    ASSERT_NEAR(out[static_cast<std::size_t>(j)].l, second[static_cast<std::size_t>(2 * j)] * 0.5, 1.0) << j;
  EXPECT_EQ(sounding_length(out), 200);
}

TEST_F(Mixer, PlayWithNoChannelGivesFreshDefaultChannels) {
  int s = core::sound_add_pcm(std::vector<int16_t>(100, 1000), 1, 44100, false);
  int c1 = play(s);
  int c2 = play(s);
  ASSERT_NE(c1, 0);
  ASSERT_NE(c2, 0);
  EXPECT_NE(c1, c2);
  set_channel_volume(c1, 2.0f);
  auto out = render(50);
  EXPECT_EQ(out[0].l, 3000);  // 2 x 1000 from the first, 1000 from the second at volume 1
}

TEST_F(Mixer, ReplayingAFinishedChannelKeepsItsSettings) {
  int s = core::sound_add_pcm(std::vector<int16_t>(20, 1000), 1, 44100, false);
  int ch = play(s);
  set_channel_volume(ch, 1.5f);
  render(100);  // finished
  ASSERT_EQ(channel_playing(ch), 0);
  ASSERT_EQ(play(s, ch), ch);
  EXPECT_EQ(render(10)[0].l, 1500);
}

TEST_F(Mixer, PlayingForeverLeaksNothing) {
  int s = core::sound_add_pcm(ramp(64), 1, 22050, false);
  const int baseChannels = core::mixer_channel_slots();
  for (int round = 0; round < 2000; ++round) {
    for (int k = 0; k < 5; ++k) play_sound(s);  // the channels are never kept
    render(256);
    ASSERT_LE(core::mixer_active_voices(), baseVoices + 5);
  }
  render(256);
  EXPECT_EQ(core::mixer_active_voices(), baseVoices);
  EXPECT_EQ(core::mixer_channel_slots(), baseChannels);
}

TEST_F(Mixer, UnknownSoundsAndChannelsAreIgnored) {
  EXPECT_EQ(play_sound(0), 0);
  EXPECT_EQ(play_sound(99999), 0);
  int s = core::sound_add_pcm(ramp(10), 1, 44100, false);
  EXPECT_EQ(play_sound(s, 2000000000), 0);  // never handed out
  stop_channel(0);
  pause_channel(-4);
  set_channel_volume(2000000000, 1.0f);
  EXPECT_EQ(channel_playing(0), 0);
  EXPECT_EQ(core::sound_add_pcm({1, 2, 3}, 2, 44100, false), 0);  // half a frame
  EXPECT_EQ(core::sound_add_pcm({1, 2}, 3, 44100, false), 0);
  EXPECT_EQ(core::sound_add_pcm({1, 2}, 1, 0, false), 0);
}

TEST_F(Mixer, MainAndAudioThreadsShareTheMixerSafely) {
  int looping = core::sound_add_pcm(ramp(500), 1, 32000, true);
  int shortOne = core::sound_add_pcm(ramp(30), 2, 48000, false);
  std::atomic<bool> done{false};
  std::atomic<int> buffers{0};
  std::thread audio([&] {
    std::vector<int16_t> buf(2 * 512);
    while (!done) {
      core::mixer_render(buf.data(), 512);
      ++buffers;
    }
  });
  std::vector<int> chans;
  for (int i = 0; i < 8; ++i) chans.push_back(alloc_channel());
  for (int i = 0; i < 20000; ++i) {
    int ch = chans[static_cast<std::size_t>(i % 8)];
    switch (i % 6) {
      case 0: play_sound(looping, ch); break;
      case 1: set_channel_rate(ch, 0.5f + (i % 7) * 0.3f); break;
      case 2: set_channel_volume(ch, (i % 5) * 0.5f); break;
      case 3: pause_channel(ch); break;
      case 4: resume_channel(ch); break;
      case 5: play_sound(shortOne); stop_channel(ch); break;
    }
  }
  while (buffers < 20) std::this_thread::yield();
  done = true;
  audio.join();
  for (int ch : chans) stop_channel(ch);
  render(64);  // the short sounds end
  EXPECT_EQ(core::mixer_active_voices(), baseVoices);
}
}  // namespace
