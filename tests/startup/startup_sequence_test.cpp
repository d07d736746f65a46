#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <set>
#include <thread>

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
      {"boss49", boss49Image, 78, 100},        {"shrap", shrapImage, 10, 2},
      {"blueFlat", blueFlatImage, 20, 35},     {"mouse", mouseImage, 64, 64},
      {"bullet", bulletImage, 38, 10},         {"grunt2", grunt2Image, 20, 22},
      {"grunt5", grunt5Image, 25, 25},         {"bigBoss", bigBossImage, 182, 270},
      {"tanker", tankerImage, 25, 25},         {"spark0", powerUpSparkImages[0], 256, 256},
      {"spark2", powerUpSparkImages[2], 173, 173}, {"spark3", powerUpSparkImages[3], 256, 256},
      {"background", backgroundImage, 115, 121}, {"target", feedbackTarget, 1024, 1024},
      {"threeway", threewayImage, 32, 40},     {"zap2", zap2Image, 20, 13},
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

  const int sounds[] = {enemyShotSound, electricSound, threeWaySound, technoSound, rezInSound, gameOverSound,
                        gameCompleteSound, surviveSound, warpSound, invincibleSound, zapSound, zap2Sound,
                        zap3Sound, hitSound, rescueSound, rescueDyingSound, explosionSound, musicSound,
                        scoreUpSound, oneUpSound, laserSound, raveSound, destroySound, completeSound,
                        endNoiseSound};
  std::set<int> distinct;
  for (int s : sounds) {
    EXPECT_NE(s, 0);
    distinct.insert(s);
  }
  for (int s : tutorialVoiceSounds) {
    EXPECT_NE(s, 0);
    distinct.insert(s);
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
      ::testing::ExitedWithCode(1), "cannot open the 320 x 220 setup window");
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
