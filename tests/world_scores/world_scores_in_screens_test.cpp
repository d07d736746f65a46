// The world table and the score submission as the screens use them: the
// main menu's world-table buttons and the three name-entry screens, against
// a score service on 127.0.0.1.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "local_score_service.h"
#include "modes/main_menu.h"
#include "modes/name_entry.h"
#include "modes/score_tables.h"
#include "modes/text_tokenizer.h"
#include "modes/world_scores.h"
#include "platform/core/core_controls.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "startup/game_state.h"
#include "startup/pools.h"
#include "startup/settings.h"
#include "tests/startup/temp_settings_home.h"

namespace {

using Paths = std::vector<std::string>;
// The tests expect each score cell to start with nine spaces, so "[bob][300]" draws "bob " in one
// call and these nine spaces plus "300" in another.
const std::string kNine(9, ' ');

// Shared base for both screen suites. The game keeps its state in globals, so SetUp puts them all
// back to known values. With every score at 0, a positive score such as 1234 earns a place in a
// table.
class ScreensWithService : public ::testing::Test {
 protected:
  void SetUp() override {
    headless::reset();
    seed_random(3);
    // These limits hold until a test calls ReadScoreServiceSettings, which replaces them with the
    // ones the two waiting tests measure.
    core::set_http_time_limits(2000, 5000);
    EnsureSettingsFiles();
    for (int i = 0; i < scoreTableSize; ++i) {
      arcadeNames[i] = asteroidNames[i] = survivalNames[i] = "";
      arcadeScores[i] = asteroidScores[i] = survivalScores[i] = 0;
    }
    progressLevel = 0;
    soundOn = musicOn = 0;
    feedbackOn = 0;
    showFps = joystickOn = joystickInGame = 0;
    menuShowsSurvivalTable = menuShowsAsteroidTable = menuShowsWorldTable = 0;
    worldTableIsSurvival = worldTableIsAsteroid = 0;
    arcadeMode = 1;
    survivalKills = 0;
    scoreServicePassword = "pw1234";
    worldScoreText.clear();
    worldScoreTokenizer = new TextTokenizer();
    // Records every frame's texts under its number. It assigns and does not append, so when a test
    // runs SetUp again, a new frame replaces the old one of the same number.
    headless::set_frame_hook([this](int frame) {
      frames_[frame] = headless::last_frame_texts();
      if (frame > 3000) throw headless::LeaveLoop{};  // a screen that never ends fails
    });
  }
  // Also called by hand inside loops, so it must leave nothing behind: the tokenizer is freed and
  // nulled before SetUp allocates another, and the cleared host keeps the next run from calling a
  // service that has gone.
  void TearDown() override {
    delete worldScoreTokenizer;
    worldScoreTokenizer = nullptr;
    scoreServiceHost.clear();
    scoreServicePassword.clear();
    core::set_http_time_limits(1500, 3000);  // the defaults
  }

  // Compares whole texts, not parts, so the trailing space in "bob " matters. A frame that was
  // never presented gives an empty list and false, so a negative check needs a frame known to have
  // run.
  bool Drew(int frame, const std::string& text) {
    for (const auto& t : frames_[frame])
      if (t == text) return true;
    return false;
  }

  // Built with the fixture, before SetUp writes the settings files, and kept for the whole test: a
  // SetUp repeated in a loop does not give a new one.
  TempSettingsHome home_;
  std::map<int, std::vector<std::string>> frames_;
};

// ---------------------------------------------------------------- the main menu

constexpr int kSplashFrames = 101;
constexpr int kButtonX = 435;
constexpr int kHiScoresY = 225;

class MenuWorldTable : public ScreensWithService {
 protected:
  void SetUp() override {
    ScreensWithService::SetUp();
    ASSERT_EQ(open_graphics(640, 480, 0, 60, 0), 1);
  }
  // Opens HI-Scores, clicks the world button at row y, runs two more frames
  // and leaves; returns the number of the first frame after the click's.
  int ClickWorldButton(int rowY) {
    // The steps are timed by frame number and must be queued before RunMainMenu, which returns
    // only when the menu is left. HI-Scores is clicked at frame 101, the row at 102, and key 27
    // comes at 105, so frames 104 and 105 are the ones to check.
    headless::at_frame(kSplashFrames, [] { headless::click_mouse(kButtonX, kHiScoresY); });
    headless::at_frame(kSplashFrames + 1, [rowY] { headless::click_mouse(kButtonX, rowY + 5); });
    const int after = kSplashFrames + 3;
    headless::at_frame(after + 1, [] { headless::tap_key(27); });
    EXPECT_NO_THROW(RunMainMenu(480, 640, 1, 1));
    return after;
  }
};

TEST_F(MenuWorldTable, EachButtonFetchesItsPageAndShowsItUnderItsTitle) {
  struct Case {
    int y;
    std::string page, title;
  };
  // The first two buttons share a title, so the title alone cannot tell their pages apart; the
  // first entry of the reply does.
  const Case cases[] = {{80, kArcadeScorePage, "Worlds Greatest!"},
                        {120, kExtendScorePage, "Worlds Greatest!"},
                        {160, kSurvivalScorePage, "Worlds Greatest Survivors!"},
                        {200, kAsteroidScorePage, "Worlds Greatest Asteroid Belters!"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.page);
    // The framework has already run SetUp once. Tearing down first keeps the calls paired, and the
    // framework's own final TearDown matches the last SetUp here.
    TearDown();
    SetUp();
    // Echoes the last part of the requested path as the first player's name, so the drawn table
    // itself shows which page was fetched.
    LocalScoreService service([](const std::string& path) {
      return LocalScoreService::Ok("[" + path.substr(path.rfind('/') + 1) + "][900]<br>[bob][300]");
    });
    scoreServiceHost = service.host();
    const int after = ClickWorldButton(c.y);
    // One request in all: the frames that follow the click draw the fetched table without asking
    // again.
    EXPECT_EQ(service.paths(), (Paths{c.page}));
    const std::string first = c.page.substr(c.page.rfind('/') + 1) + " ";
    for (int f : {after, after + 1}) {
      EXPECT_TRUE(Drew(f, c.title)) << f;
      EXPECT_TRUE(Drew(f, first)) << f;
      EXPECT_TRUE(Drew(f, kNine + "900")) << f;
      EXPECT_TRUE(Drew(f, "bob ")) << f;
      EXPECT_TRUE(Drew(f, kNine + "300")) << f;
    }
    EXPECT_FALSE(Drew(kSplashFrames + 1, c.title));  // no table before the click
  }
}

// The title follows the button clicked, while the rows come from worldScoreText, which a failed
// fetch leaves as it was.
TEST_F(MenuWorldTable, AFailedFetchShowsTheOldTableUnderTheNewTitle) {
  worldScoreText = "[early][5]";  // what start-up fetched
  scoreServiceHost = "127.0.0.1:" + std::to_string(ClosedLocalPort());
  const int after = ClickWorldButton(160);
  EXPECT_EQ(worldScoreText, "[early][5]");
  EXPECT_TRUE(Drew(after, "Worlds Greatest Survivors!"));
  EXPECT_TRUE(Drew(after, "early "));
  EXPECT_TRUE(Drew(after, kNine + "5"));
}

TEST_F(MenuWorldTable, WithNoServiceTheStartUpTextIsShownAfterAClick) {
  worldScoreText = "[early][5]";
  scoreServiceHost.clear();
  const int after = ClickWorldButton(120);
  EXPECT_TRUE(Drew(after, "Worlds Greatest!"));
  EXPECT_TRUE(Drew(after, "early "));
}

// A service that takes the request and then says nothing, or one byte a
// second: the frame of the click waits for the default limit, 3 s, and no
// longer; the window's events are handled all the while.
TEST_F(MenuWorldTable, AServiceThatDoesNotAnswerHoldsTheMenuForOneLimitAtMost) {
  // A reply that drips a byte a second would keep renewing a limit counted per read, so only a
  // limit on the whole request ends it in time.
  for (const auto& c : LocalScoreService::UnansweringReplies()) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    scoreServiceConnectLimitMs = 1500;
    scoreServiceTotalLimitMs = 3000;
    ReadScoreServiceSettings();  // as start-up does, with nothing set in the environment
    LocalScoreService service([&c](const std::string&) { return c.reply; });
    scoreServiceHost = service.host();
    worldScoreText = "[early][5]";
    std::vector<std::chrono::steady_clock::time_point> presented;
    // Takes the place of the hook from SetUp, so frames_ stays empty here and the guard against an
    // endless screen has to be repeated.
    headless::set_frame_hook([&presented](int frame) {
      presented.push_back(std::chrono::steady_clock::now());
      if (frame > 3000) throw headless::LeaveLoop{};
    });
    int mostPumps = 0;
    headless::set_pump_hook([&mostPumps](int sinceFrame) { mostPumps = std::max(mostPumps, sinceFrame); });
    ClickWorldButton(80);
    double longest = 0;
    // The wait shows up as the longest gap between two presented frames. With fewer than two
    // frames it stays 0 and the lower bound fails.
    for (std::size_t i = 1; i < presented.size(); ++i)
      longest = std::max(longest, std::chrono::duration<double>(presented[i] - presented[i - 1]).count());
    EXPECT_GE(longest, 2.9);
    // The upper bound of 4.5 s rules out both a second 3 s wait and the 5 s limit from SetUp.
    EXPECT_LT(longest, 3.0 + 1.5);
    // More than 50 pumps in a wait of about 3 s means events are handled at least every 60 ms or
    // so on average.
    EXPECT_GT(mostPumps, 50);
    EXPECT_EQ(worldScoreText, "[early][5]");
    EXPECT_EQ(service.paths(), (Paths{kArcadeScorePage}));
  }
}

// ---------------------------------------------------------------- name entry

class NameEntrySubmission : public ScreensWithService {
 protected:
  // Types the characters one every other frame, then Return.
  void Type(const std::string& text) {
    // Only queues the input, so call it before the screen runs. "Zoe" is typed at frames 1, 3 and
    // 5, which leaves f at 7 and Return at frame 8.
    int f = 1;
    for (unsigned char ch : text) {
      headless::at_frame(f, [ch] { headless::type_char(ch); });
      f += 2;
    }
    headless::at_frame(f + 1, [] { headless::tap_key(13); });
  }
};

TEST_F(NameEntrySubmission, EachScreenSendsToItsPageWithTheTypedName) {
  struct Case {
    const char* what;
    std::string page;
    std::function<void()> run;
  };
  // arcadeMode picks between the first two pages. The survival screen takes its score from
  // survivalKills, not from an argument.
  const Case cases[] = {
      {"arcade", kArcadeScorePage, [] { arcadeMode = 1; EnterArcadeHighScore(1234, 1, 1); }},
      {"extend", kExtendScorePage, [] { arcadeMode = 0; EnterArcadeHighScore(1234, 1, 1); }},
      {"asteroid", kAsteroidScorePage, [] { EnterAsteroidHighScore(1234, 1, 1); }},
      {"survival", kSurvivalScorePage, [] { survivalKills = 1234; EnterSurvivalHighScore(1, 1); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    LocalScoreService service([](const std::string&) { return LocalScoreService::Ok("ok"); });
    scoreServiceHost = service.host();
    Type("A&B =C");
    c.run();
    // The bare page is requested first, then the same page with the score. Escaping "&", the space
    // and "=" keeps the typed name one value in the query.
    EXPECT_EQ(service.paths(), (Paths{c.page, c.page + "?password=pw1234&name=A%26B%20%3DC&score=1234"}));
  }
}

TEST_F(NameEntrySubmission, NoScreenMeansNothingSent) {
  LocalScoreService service([](const std::string&) { return LocalScoreService::Ok("ok"); });
  scoreServiceHost = service.host();
  // Rows 0 to 8 stay at 0, so row 9 decides, and equalling it is not enough. No keys are queued: a
  // screen that opened would run into the frame guard.
  arcadeScores[9] = 500;
  EnterArcadeHighScore(500, 1, 1);
  EXPECT_TRUE(service.paths().empty());
}

// After Return the screen sends the score; a service that does not answer
// holds the game for the default limit of the first request and nothing
// more is sent.
TEST_F(NameEntrySubmission, AServiceThatDoesNotAnswerHoldsTheEndOfTheScreenForOneLimit) {
  scoreServiceConnectLimitMs = 1500;
  scoreServiceTotalLimitMs = 3000;
  ReadScoreServiceSettings();
  LocalScoreService service([](const std::string&) { return LocalScoreService::kSilent; });
  scoreServiceHost = service.host();
  std::chrono::steady_clock::time_point lastFrame;
  // Overwritten at every frame, so after the screen returns it holds the time of the last one, and
  // the difference is the wait that followed.
  headless::set_frame_hook([&lastFrame](int frame) {
    lastFrame = std::chrono::steady_clock::now();
    if (frame > 3000) throw headless::LeaveLoop{};
  });
  Type("Zoe");
  survivalKills = 42;
  EnterSurvivalHighScore(1, 1);
  const double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - lastFrame).count();
  EXPECT_GE(waited, 2.9);
  EXPECT_LT(waited, 3.0 + 1.5);
  // Only the bare page request arrives; once it times out, the request carrying the score is not
  // sent.
  EXPECT_EQ(service.paths(), (Paths{kSurvivalScorePage}));
  // Nine characters cover the first row exactly: "Zoe" and "42", each followed by a two-character
  // line end.
  EXPECT_EQ(home_.read("survivalscore.dat").substr(0, 9), "Zoe\r\n42\r\n");  // saved before the wait
}

TEST_F(NameEntrySubmission, TableIsSavedEvenWhenTheServiceIsAway) {
  scoreServiceHost = "127.0.0.1:" + std::to_string(ClosedLocalPort());
  Type("Zoe");
  survivalKills = 42;
  EnterSurvivalHighScore(1, 1);
  EXPECT_EQ(home_.read("survivalscore.dat").substr(0, 9), "Zoe\r\n42\r\n");
}

}  // namespace
