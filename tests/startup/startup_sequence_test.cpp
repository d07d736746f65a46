#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <set>
#include <thread>

#include "platform/core/core_controls.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "startup/assets.h"
#include "startup/game_state.h"
#include "startup/pools.h"
#include "startup/startup.h"
#include "temp_settings_home.h"

namespace {

class StartupSequence : public ::testing::Test {
 protected:
  void SetUp() override {
    headless::reset();
    unsetenv("FIZZWICK_SCORE_HOST");
  }
  std::string RunCapturingStdout() {
    testing::internal::CaptureStdout();
    RunStartup();
    return testing::internal::GetCapturedStdout();
  }
  TempSettingsHome home;
};

TEST_F(StartupSequence, ShowsLoadingInTheSetupWindowAndReports) {
  const std::string out = RunCapturingStdout();
  EXPECT_EQ(out, "tRender : Initialise OK\ntRender : Create OK\n");
  EXPECT_EQ(startupDone, 1);
  EXPECT_TRUE(headless::graphics_open());
  EXPECT_EQ(graphics_width(), 320);
  EXPECT_EQ(graphics_height(), 220);
  EXPECT_EQ(headless::graphics_depth(), 0);
  EXPECT_EQ(headless::graphics_hertz(), 60);
  EXPECT_EQ(headless::window_title(), "Fizzwick Video Setup");
  EXPECT_EQ(headless::frames_presented(), 1);
  const auto& frame = headless::last_frame();
  ASSERT_EQ(frame.size(), 1u);
  EXPECT_EQ(frame[0].op, headless::Op::Text);
  EXPECT_EQ(frame[0].text, "Loading...");
  EXPECT_FLOAT_EQ(frame[0].x, 150);
  EXPECT_FLOAT_EQ(frame[0].y, 190);
  EXPECT_EQ(frame[0].r + frame[0].g + frame[0].b, 3 * 255);
  EXPECT_FLOAT_EQ(frame[0].alpha, 1);
  EXPECT_NE(fontHandle, 0);
  EXPECT_EQ(worldScoreText, "");
  EXPECT_EQ(worldScoreStream, 0);
}

TEST_F(StartupSequence, SecondCallDoesNothing) {
  RunCapturingStdout();
  const int frames = headless::frames_presented();
  const int zap = zapChannel;
  EXPECT_EQ(RunCapturingStdout(), "");
  EXPECT_EQ(headless::frames_presented(), frames);
  EXPECT_EQ(zapChannel, zap);
}

TEST_F(StartupSequence, FirstRunWritesTheSevenFiles) {
  RunCapturingStdout();
  EXPECT_EQ(home.read(".settings.dat"),
            CrLfLines({"1", "1", "1", "0", "0", "0", "1", "87", "83", "65", "68", "1", "2", "3", "4", "0", "0"}));
  EXPECT_EQ(home.read("joyconfig.dat"), CrLfLines({"1", "0", "joyX", "joyY", "joyZ", "joyR"}));
  EXPECT_EQ(home.read("joyconfig2.dat"), CrLfLines({"1", "32", "0"}));
  EXPECT_EQ(home.read("joyconfig3.dat"), CrLfLines({"1"}));
  for (const char* name : {"hiscore.dat", "survivalscore.dat", "Mission.dat"}) {
    EXPECT_TRUE(home.exists(name)) << name;
    EXPECT_EQ(home.read(name), "") << name;
  }
  EXPECT_EQ(autofireOn, 1);
  EXPECT_EQ(hideCursorLines, 1);
  EXPECT_EQ(keyLeft, 65);
  EXPECT_EQ(feedbackOn, 1);
}

TEST_F(StartupSequence, NoJoystickSwitchesTheJoystickOptionsOffButNotTheFile) {
  const std::string settings =
      CrLfLines({"1", "1", "1", "0", "0", "1", "1", "87", "83", "65", "68", "1", "2", "3", "4", "4", "0", "1", "0"});
  home.write(".settings.dat", settings);
  home.write("hiscore.dat", "");
  headless::set_joystick_count(0);
  RunCapturingStdout();
  EXPECT_EQ(joystickOn, 0);
  EXPECT_EQ(joystickInGame, 0);
  EXPECT_EQ(settingsValues[5], 1);
  EXPECT_EQ(home.read(".settings.dat"), settings);
  EXPECT_EQ(progressLevel, 4);
}

TEST_F(StartupSequence, AttachedJoystickKeepsTheJoystickOptions) {
  home.write(".settings.dat",
             CrLfLines({"1", "1", "1", "0", "0", "1", "1", "87", "83", "65", "68", "1", "2", "3", "4", "4", "0", "1", "0"}));
  home.write("hiscore.dat", "");
  headless::set_joystick_count(1);
  RunCapturingStdout();
  EXPECT_EQ(joystickOn, 1);
  EXPECT_EQ(joystickInGame, 1);
}

TEST_F(StartupSequence, EveryAssetLoadedAndEveryChannelAllocated) {
  RunCapturingStdout();
  struct Sized { const char* name; int handle; int w, h; };
  const Sized images[] = {
      // Every image of the asset table, with the size the game relies on.
      {"boss49", boss49Image, 78, 100},
      {"aredSpark", aredSparkImage, 173, 173},
      {"shrap", shrapImage, 10, 2},
      {"baddieBullet", baddieBulletImage, 26, 7},
      {"crawler1", crawler1Image, 20, 30},
      {"crawler2", crawler2Image, 20, 30},
      {"logo", logoImage, 493, 318},
      {"loadingTitle", loadingTitleImage, 114, 42},
      {"spikyBall", spikyBallImage, 30, 30},
      {"shuriken", shurikenImage, 30, 28},
      {"bullet", bulletImage, 38, 10},
      {"blueFlat", blueFlatImage, 20, 35},
      {"mouse", mouseImage, 64, 64},
      {"enemy", enemyImage, 16, 25},
      {"blob", blobImage, 50, 48},
      {"blob3", blob3Image, 100, 106},
      {"blob4", blob4Image, 50, 48},
      {"rescuable", rescuableImage, 17, 31},
      {"rescuable2", rescuable2Image, 40, 40},
      {"generator", generatorImage, 50, 50},
      {"grunt2", grunt2Image, 20, 22},
      {"grunt5", grunt5Image, 25, 25},
      {"grunt8", grunt8Image, 49, 67},
      {"grunt9", grunt9Image, 24, 23},
      {"grunt11", grunt11Image, 29, 26},
      {"grunt12", grunt12Image, 100, 94},
      {"grunt14", grunt14Image, 50, 55},
      {"launcher", launcherImage, 33, 32},
      {"grunt3", grunt3Image, 41, 38},
      {"invincible", invincibleImage, 15, 14},
      {"grunt4", grunt4Image, 25, 23},
      {"rocket", rocketImage, 15, 28},
      {"fourway", fourwayImage, 35, 35},
      {"spinner", spinnerImage, 50, 50},
      {"invLauncher", invLauncherImage, 16, 25},
      {"threeway", threewayImage, 32, 40},
      {"star", starImage, 11, 11},
      {"spreader", spreaderImage, 19, 16},
      {"laserCrawler1", laserCrawler1Image, 20, 30},
      {"laserCrawler2", laserCrawler2Image, 20, 30},
      {"electrode1", electrode1Image, 60, 21},
      {"electrode2", electrode2Image, 60, 21},
      {"zap", zapImage, 20, 13},
      {"zap2", zap2Image, 20, 13},
      {"orbiter1", orbiter1Image, 19, 19},
      {"orbiter2", orbiter2Image, 17, 28},
      {"ringShot", ringShotImage, 50, 50},
      {"tripleRing", tripleRingImage, 31, 39},
      {"bigBoss", bigBossImage, 182, 270},
      {"bossLegs", bossLegsImage, 138, 183},
      {"asteroid1", asteroid1Image, 67, 69},
      {"asteroid2", asteroid2Image, 30, 30},
      {"asteroid3", asteroid3Image, 40, 40},
      {"tanker", tankerImage, 25, 25},
      {"spark0", powerUpSparkImages[0], 256, 256},
      {"spark1", powerUpSparkImages[1], 256, 256},
      {"spark2", powerUpSparkImages[2], 173, 173},
      {"spark3", powerUpSparkImages[3], 256, 256},
      {"background", backgroundImage, 115, 121},
      {"target", feedbackTarget, 1024, 1024},
  };
  for (const auto& i : images) {
    ASSERT_NE(i.handle, 0) << i.name;
    EXPECT_EQ(image_width(i.handle), i.w) << i.name;
    EXPECT_EQ(image_height(i.handle), i.h) << i.name;
  }
  // The yellow glow is loaded twice: two images.
  EXPECT_NE(powerUpSparkImages[0], powerUpSparkImages[3]);
  EXPECT_EQ(currentGruntImage, grunt2Image);
  EXPECT_EQ(currentWobblerImage, grunt5Image);

  // Every sound, decoded whole, with its rate, channel count and loop flag:
  // only the three music tracks loop.
  struct Format { const char* name; int handle; int rate, channels; bool loops; };
  const Format sounds[] = {
      {"enemyShot", enemyShotSound, 11025, 1, false},
      {"electric", electricSound, 11025, 1, false},
      {"threeWay", threeWaySound, 44100, 2, false},
      {"techno", technoSound, 44100, 2, true},
      {"rezIn", rezInSound, 11025, 1, false},
      {"gameOver", gameOverSound, 44100, 2, false},
      {"gameComplete", gameCompleteSound, 44100, 2, false},
      {"tutorial1", tutorialVoiceSounds[0], 44100, 2, false},
      {"tutorial2", tutorialVoiceSounds[1], 44100, 2, false},
      {"tutorial3", tutorialVoiceSounds[2], 44100, 2, false},
      {"tutorial4", tutorialVoiceSounds[3], 44100, 2, false},
      {"tutorial5", tutorialVoiceSounds[4], 44100, 2, false},
      {"tutorial6", tutorialVoiceSounds[5], 44100, 2, false},
      {"tutorial7", tutorialVoiceSounds[6], 44100, 2, false},
      {"tutorial8", tutorialVoiceSounds[7], 44100, 2, false},
      {"tutorial9", tutorialVoiceSounds[8], 44100, 2, false},
      {"tutorial10", tutorialVoiceSounds[9], 44100, 2, false},
      {"survive", surviveSound, 44100, 2, false},
      {"warp", warpSound, 44100, 2, false},
      {"invincible", invincibleSound, 44100, 2, false},
      {"zap", zapSound, 22050, 1, false},
      {"zap2", zap2Sound, 22050, 1, false},
      {"zap3", zap3Sound, 22050, 1, false},
      {"hit", hitSound, 44100, 1, false},
      {"rescue", rescueSound, 44100, 1, false},
      {"rescueDying", rescueDyingSound, 44100, 1, false},
      {"explosion", explosionSound, 22050, 1, false},
      {"music", musicSound, 44100, 2, true},
      {"scoreUp", scoreUpSound, 44100, 2, false},
      {"oneUp", oneUpSound, 44100, 2, false},
      {"laser", laserSound, 44100, 2, false},
      {"rave", raveSound, 44100, 2, true},
      {"destroy", destroySound, 22050, 1, false},
      {"complete", completeSound, 44100, 2, false},
      {"endNoise", endNoiseSound, 11025, 1, false},
  };
  std::set<int> distinct;
  for (const auto& s : sounds) {
    core::SoundInfo info;
    ASSERT_TRUE(core::sound_info(s.handle, info)) << s.name;
    EXPECT_EQ(info.rate, s.rate) << s.name;
    EXPECT_EQ(info.channels, s.channels) << s.name;
    EXPECT_EQ(info.loops, s.loops) << s.name;
    ASSERT_NE(info.pcm, nullptr) << s.name;
    EXPECT_FALSE(info.pcm->empty()) << s.name;
    distinct.insert(s.handle);
  }
  EXPECT_EQ(distinct.size(), 35u);

  const int channels[] = {zapChannel,      spareChannel1,   hitChannel,       rescueDyingChannel, explosionChannel,
                          menuMusicChannel, scoreUpChannel, oneUpChannel,     laserChannel,       gameMusicChannel,
                          warpChannel,     rescueChannel,   spareChannel2,    completeChannel,    rezInChannel,
                          electricChannel, enemyShotChannel, gameOverChannel};
  for (int i = 0; i < 18; ++i) {
    EXPECT_NE(channels[i], 0) << i;
    if (i > 0) {
      EXPECT_GT(channels[i], channels[i - 1]) << "allocated in order";
    }
    EXPECT_EQ(channel_playing(channels[i]), 0) << "start-up plays nothing";
  }
  EXPECT_EQ(tutorialMessages[5], "Dodge Bullets!");
  EXPECT_EQ(joyAxisNames[0], "joyX");
}

TEST_F(StartupSequence, SeedsFromTheClockAndStartsTheFpsTimer) {
  headless::set_uptime_ms(4321);
  RunCapturingStdout();
  const int fromStartup = rand_int_range(0, 1 << 30);
  EXPECT_GE(fpsTimer, 4321);
  EXPECT_EQ(fpsTimer, uptime_ms());
  seed_random(4321);
  EXPECT_EQ(rand_int_range(0, 1 << 30), fromStartup);
}

TEST_F(StartupSequence, SoundOptionsGateThePlayHelpers) {
  RunCapturingStdout();
  soundOn = 0;
  int channel = hitChannel;
  EXPECT_EQ(PlayEffectReplaced(channel, zapSound), hitChannel);
  EXPECT_EQ(channel, hitChannel);
  PlayEffectKept(zapChannel, zapSound);
  EXPECT_EQ(channel_playing(zapChannel), 0);
  EXPECT_EQ(PlayEffectFresh(zapSound), 0);

  soundOn = 1;
  PlayEffectKept(zapChannel, zapSound);
  EXPECT_EQ(channel_playing(zapChannel), 1);
  // Kept: the same channel, keeping its volume setting.
  set_channel_volume(explosionChannel, 0.5f);
  const int explosion = explosionChannel;
  PlayEffectKept(explosionChannel, explosionSound);
  EXPECT_EQ(explosionChannel, explosion);
  EXPECT_EQ(channel_playing(explosionChannel), 1);

  // Replaced: the old channel stops and a new one plays.
  const int oldOneUp = oneUpChannel;
  PlayEffectKept(oldOneUp, oneUpSound);
  ASSERT_EQ(channel_playing(oldOneUp), 1);
  EXPECT_NE(PlayEffectReplaced(oneUpChannel, oneUpSound), oldOneUp);
  EXPECT_NE(oneUpChannel, oldOneUp);
  EXPECT_EQ(channel_playing(oldOneUp), 0);
  EXPECT_EQ(channel_playing(oneUpChannel), 1);

  const int fresh = PlayEffectFresh(zap2Sound);
  EXPECT_NE(fresh, 0);
  EXPECT_EQ(channel_playing(fresh), 1);

  // Music answers to the music option alone.
  musicOn = 0;
  const int menu = menuMusicChannel;
  EXPECT_EQ(PlayMusicReplaced(menuMusicChannel, musicSound), menu);
  EXPECT_EQ(channel_playing(menuMusicChannel), 0);
  musicOn = 1;
  soundOn = 0;
  PlayMusicReplaced(menuMusicChannel, musicSound);
  EXPECT_NE(menuMusicChannel, menu);
  EXPECT_EQ(channel_playing(menuMusicChannel), 1);
}

TEST_F(StartupSequence, SetupWindowThatCannotOpenEndsWithAMessage) {
  EXPECT_EXIT(
      {
        headless::fail_next_open_graphics();
        RunStartup();
      },
      // One line, with the backend's reason.
      ::testing::ExitedWithCode(1),
      "^Fizzwick: cannot open the 320 x 220 setup window: the test asked for no graphics\n$");
}

// A one-shot HTTP server on the loopback interface: answers one request with
// `body` and keeps the request line it got.
class OneShotServer {
 public:
  explicit OneShotServer(std::string body) : body_(std::move(body)) {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    listen(fd_, 1);
    socklen_t len = sizeof addr;
    getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    thread_ = std::thread([this] {
      const int client = accept(fd_, nullptr, nullptr);
      if (client < 0) return;
      char buf[4096];
      while (request_.find("\r\n\r\n") == std::string::npos) {
        const ssize_t n = recv(client, buf, sizeof buf, 0);
        if (n <= 0) break;
        request_.append(buf, static_cast<size_t>(n));
      }
      const std::string reply = "HTTP/1.0 200 OK\r\nContent-Type: text/html\r\n\r\n" + body_;
      send(client, reply.data(), reply.size(), 0);
      close(client);
    });
  }
  ~OneShotServer() {
    shutdown(fd_, SHUT_RDWR);
    close(fd_);
    if (thread_.joinable()) thread_.join();
  }
  int port() const { return port_; }
  std::string requestLine() const { return request_.substr(0, request_.find("\r\n")); }

 private:
  std::string body_;
  std::string request_;
  int fd_ = -1;
  int port_ = 0;
  std::thread thread_;
};

TEST_F(StartupSequence, FirstWorldTableKeepsTheLastOfAtMostFiftyLines) {
  std::string body;
  for (int i = 1; i <= 60; ++i) body += "[p" + std::to_string(i) + "][" + std::to_string(1000 - i) + "]<br>\n";
  OneShotServer server(body);
  const std::string host = "127.0.0.1:" + std::to_string(server.port());
  setenv("FIZZWICK_SCORE_HOST", host.c_str(), 1);
  RunCapturingStdout();
  EXPECT_EQ(worldScoreText, "[p50][950]<br>");
  EXPECT_EQ(server.requestLine(), "GET /members/dorvin/Fizzwick_Arcade.php HTTP/1.0");
}

TEST_F(StartupSequence, UnreachableScoreServiceLeavesTheWorldTableEmpty) {
  // A listening socket that is closed again: nothing answers on its port.
  int port;
  {
    OneShotServer gone("");
    port = gone.port();
  }
  const std::string host = "127.0.0.1:" + std::to_string(port);
  setenv("FIZZWICK_SCORE_HOST", host.c_str(), 1);
  RunCapturingStdout();
  EXPECT_EQ(worldScoreText, "");
  EXPECT_EQ(startupDone, 1);
  EXPECT_NE(feedbackTarget, 0);
}

}  // namespace
