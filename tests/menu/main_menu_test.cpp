/*
 * Drives RunMainMenu on the headless platform and checks pages, flags and saved settings frame by
 * frame. A test schedules clicks and a final Escape by present number, Run plays them through, and
 * the frame hook set in SetUp records the texts and the page at each present for the expectations
 * to look up afterwards. The game modes are recorders that share the global fakeWave, so a started
 * game returns at once. A click queued for present n takes effect in frame n + 1, and the frame
 * numbers in the tests follow from that.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "modes/main_menu.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "startup/game_state.h"
#include "startup/settings.h"
#include "tests/startup/temp_settings_home.h"

// The game modes are replaced here by recorders: the wave game notes the
// start wave and the flags it was started with and leaves progressLevel where
// the test says; Survival and Asteroid mode count their calls. Each may press
// a key at its end, as a player does on a last screen that reads no keys.
namespace {
// One global instance serves all three fakes, because the menu calls them as plain functions and
// can pass them no test object. SetUp replaces it with a fresh one, so counts and scripted endings
// do not leak from one case into the next.
struct FakeWaveGame {
  std::vector<int> startWaves;
  std::vector<int> arcadeModes;
  std::vector<int> bonusModes;
  int endProgress = -1;  // -1: leave progressLevel alone
  int survivalGames = 0;
  int asteroidGames = 0;
  int keyAtEnd = 0;  // 0: none
} fakeWave;

void PressTheKeyAtTheEnd() {
  if (fakeWave.keyAtEnd != 0) headless::tap_key(fakeWave.keyAtEnd);
}
}  // namespace

// The three fakes stand outside the unnamed namespace because the menu, compiled elsewhere, has to
// link to them by name.
int PlaySurvivalMode(float, float) {
  fakeWave.survivalGames += 1;
  PressTheKeyAtTheEnd();
  return 0;
}

int PlayAsteroidMode(float, float) {
  fakeWave.asteroidGames += 1;
  PressTheKeyAtTheEnd();
  return 0;
}

int PlayWaveGame(float, float, int startWave) {
  fakeWave.startWaves.push_back(startWave);
  // The flags are copied at the moment of the call. The menu may change them again once the game
  // returns, so a check on the globals after the run could not tell what the game was started
  // with.
  fakeWave.arcadeModes.push_back(arcadeMode);
  fakeWave.bonusModes.push_back(bonusWavesMode);
  // Zero is a real ending here, a game that drops the progress to nothing, which is why -1 and not
  // 0 means leave it alone.
  if (fakeWave.endProgress >= 0) progressLevel = fakeWave.endProgress;
  PressTheKeyAtTheEnd();
  return 0;
}

namespace {

// Presents 1 to 101 belong to the splash and present 102 is the first menu frame. A click queued
// for present 101 is therefore the earliest one the menu can act on.
constexpr int kSplashFrames = 101;

// The click point of a menu button at logical row y (scale pair 1).
struct Point {
  int x, y;
};
// The 5 moves the click off the button's edge into its body: Row(80) clicks at (435, 85).
Point Row(int y) { return {435, y + 5}; }

const Point kPlayFizzwick = Row(80), kOptions = Row(150), kHiScores = Row(220), kQuit = Row(290);
const Point kArcadeMode = Row(120), kExtendMode = Row(160), kSurvivalMode = Row(200), kAsteroidMode = Row(240),
            kBonusWaves = Row(280), kTutorial = Row(320), kPlayBack = Row(360);
const Point kPlayModeButton = Row(60), kContinue = Row(100), kOtherPlayButton = Row(100);

// Tests that loop over cases call SetUp again by hand to start each case from the same state.
// Anything a case needs, such as progressLevel, has to be set after that call, or SetUp overwrites
// it.
class MainMenu : public ::testing::Test {
 protected:
  void SetUp() override {
    headless::reset();
    seed_random(5);
    // Puts the settings files in place before the menu runs. Tests that want to know whether a
    // click saves therefore delete .settings.dat first and look whether it comes back.
    EnsureSettingsFiles();
    fakeWave = FakeWaveGame{};
    // With progress 0 the Play page offers just Arcade Mode, the tutorial and back, so a test that
    // clicks another mode has to raise the progress first.
    progressLevel = savedProgressLevel = progressBeforeGame = 0;
    difficulty = 1;
    loopLevel = 1;
    arcadeMode = bonusWavesMode = tutorialMode = torvelMode = turboMode = 0;
    soundOn = 1;
    musicOn = 0;
    shrapnelLevel = 1;
    feedbackOn = 1;
    autofireOn = 0;
    showFps = 0;
    joystickOn = joystickInGame = 0;
    hideCursorLines = 0;
    menuShowsSurvivalTable = menuShowsAsteroidTable = menuShowsWorldTable = 0;
    worldTableIsSurvival = worldTableIsAsteroid = 0;
    ASSERT_EQ(open_graphics(640, 480, 0, 60, 0), 1);
    // The texts and the page are stored before the test's own hook for that frame runs, so a hook
    // that changes game state does not alter what was recorded for its frame.
    headless::set_frame_hook([this](int frame) {
      frames_[frame] = headless::last_frame_texts();
      pages_[frame] = CurrentMenuPage();
      auto hook = hooks_.find(frame);
      if (hook != hooks_.end()) hook->second();
      // The exception leaves RunMainMenu and trips the EXPECT_NO_THROW in Run, so a menu that
      // ignores its Escape shows up as a failure and not as a hang. Runs have to stay within 3000
      // presents; the tutorial's, the longest, ends at 2508.
      if (frame > 3000) throw headless::LeaveLoop{};  // a menu that never ends fails
    });
  }

  // Clicks the points one per menu frame from the first menu frame on and
  // returns the number of the frame after the last click's.
  int Clicks(const std::vector<Point>& points, int from = kSplashFrames) {
    // One click per frame gives the page opened by one click time to receive the next. Two points
    // from frame 101 are queued for presents 101 and 102 and act in frames 102 and 103; the
    // returned 103 is thus the frame in which the last click acted.
    int f = from;
    for (const Point p : points) {
      headless::at_frame(f, [p] { headless::click_mouse(p.x, p.y); });
      ++f;
    }
    return f;
  }

  // Runs the menu with Escape pressed during the frame that presents number
  // escapeAt + 1 (queued input reaches the frame after the present it waits
  // for); returns the presents made.
  int Run(int escapeAt) {
    // The Escape has to be queued before RunMainMenu is entered, since that call does not return
    // until the menu ends. Run(102) queues it for present 103, the menu finishes that frame and
    // 103 is returned.
    headless::at_frame(escapeAt + 1, [] { headless::tap_key(27); });
    EXPECT_NO_THROW(RunMainMenu(480, 640, 1, 1));
    return headless::frames_presented();
  }

  // Texts drawn in the frame that ended with present number n.
  std::set<std::string> Texts(int n) {
    const auto& t = frames_[n];
    // A set drops drawing order and repeats, so these checks say whether a text was drawn and not
    // where or how often.
    return {t.begin(), t.end()};
  }
  // Which of the candidate texts the frame shows.
  std::set<std::string> Shown(int n, const std::vector<std::string>& candidates) {
    // Limiting the answer to the candidates lets a test compare whole sets for equality: a button
    // that should be hidden fails the test as much as a missing one, while unrelated texts such as
    // titles do not matter.
    std::set<std::string> out;
    const auto texts = Texts(n);
    for (const auto& c : candidates)
      if (texts.count(c)) out.insert(c);
    return out;
  }

  // The frame shown after clicking through the points.
  std::set<std::string> PageAfter(const std::vector<Point>& points, const std::vector<std::string>& candidates) {
    const int next = Clicks(points);
    Run(next);
    // Frame next is the one in which the last click acted and may still show the old page beside
    // the new one. The frame after it shows the new page alone, and Run(next) presents exactly
    // that far.
    return Shown(next + 1, candidates);
  }

  // As a member it is built before SetUp runs, so the files that SetUp and the menu write land in
  // the temporary home.
  TempSettingsHome home_;
  // The three maps are not cleared by SetUp. In a loop of cases an entry is replaced when the same
  // frame number is recorded or hooked again, so expectations should look up frames that the
  // current case has presented.
  std::map<int, std::vector<std::string>> frames_;
  std::map<int, MenuPage> pages_;
  std::map<int, std::function<void()>> hooks_;
};

const std::vector<std::string> kPlayButtons = {"Arcade Mode",   "Extend Mode",   "Survival Mode", "Asteroid Mode",
                                               "Bonus Waves",   "Tutorial Mode", "back"};

TEST_F(MainMenu, SplashLastsOneHundredAndOneFramesThenTheTopPage) {
  const int presents = Run(kSplashFrames + 2);
  // Run(103) queues Escape for present 104, which makes 101 splash frames and three menu frames.
  EXPECT_EQ(presents, kSplashFrames + 3);
  for (int n = 1; n <= kSplashFrames; ++n) EXPECT_TRUE(frames_[n].empty()) << n;  // no text in the splash
  EXPECT_EQ(Shown(kSplashFrames + 1, {"Play Fizzwick", "Options", "HI-Scores", "Quit", "Fizzwick"}),
            (std::set<std::string>{"Play Fizzwick", "Options", "HI-Scores", "Quit", "Fizzwick"}));
  EXPECT_FALSE(headless::mouse_pointer_visible());
}

TEST_F(MainMenu, SplashFillsTheScreenWhite) {
  int whiteFills = 0;
  // Frame 50 lies well inside the splash. The count must be exactly one, so a second full-screen
  // white fill in the same frame fails as well.
  hooks_[50] = [&] {
    for (const auto& c : headless::last_frame())
      if (c.op == headless::Op::Rect && c.w == 640 && c.h == 480 && c.r == 255 && c.g == 255 && c.b == 255 &&
          c.alpha == 1)
        ++whiteFills;
  };
  Run(kSplashFrames);
  EXPECT_EQ(whiteFills, 1);
}

TEST_F(MainMenu, PlayPageOffersTheModesTheProgressUnlocks) {
  // Each new button has to appear between two neighbouring cases: Survival Mode is missing at 0
  // and there at 4, Bonus Waves is missing at 20 and there at 50. The cases 12 and 20 check that
  // nothing changes in between.
  struct Case {
    int progress;
    std::set<std::string> shown;
  };
  const std::set<std::string> base = {"Arcade Mode", "Tutorial Mode", "back"};
  auto with = [&](std::initializer_list<std::string> extra) {
    auto s = base;
    s.insert(extra.begin(), extra.end());
    return s;
  };
  const Case cases[] = {
      {0, base},
      {4, with({"Survival Mode"})},
      {10, with({"Survival Mode", "Extend Mode"})},
      {12, with({"Survival Mode", "Extend Mode"})},
      {14, with({"Survival Mode", "Extend Mode", "Asteroid Mode"})},
      {20, with({"Survival Mode", "Extend Mode", "Asteroid Mode"})},
      {50, with({"Survival Mode", "Extend Mode", "Asteroid Mode", "Bonus Waves"})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.progress);
    SetUp();
    progressLevel = c.progress;
    EXPECT_EQ(PageAfter({kPlayFizzwick}, kPlayButtons), c.shown);
  }
}

const std::vector<std::string> kModeRows = {"Continue Game", "Difficulty", "Normal",     "Hard",      "Insane!",
                                            "Bonus Options!", "Torvel Mode", "Turbo Mode", "back"};

TEST_F(MainMenu, ArcadePageRowsByProgressAndDifficulty) {
  struct Case {
    int progress;
    // The first flag does not apply to difficulty 3: at progress 50 Continue Game is expected on
    // Normal and Hard, but not on Insane.
    bool continueOnNormalAndHard, torvel, turbo;
  };
  const Case cases[] = {{0, false, false, false},  {4, true, false, false}, {10, true, true, false},
                        {12, true, true, false},   {14, true, true, false}, {20, true, true, true},
                        {50, true, true, true}};
  for (const auto& c : cases) {
    for (int d = 1; d <= 3; ++d) {
      SCOPED_TRACE("progress " + std::to_string(c.progress) + " difficulty " + std::to_string(d));
      SetUp();
      progressLevel = c.progress;
      difficulty = d;
      std::set<std::string> expected = {"Difficulty", "Normal", "Hard", "Insane!", "Bonus Options!", "back"};
      if (c.continueOnNormalAndHard && d < 3) expected.insert("Continue Game");
      if (c.torvel) expected.insert("Torvel Mode");
      if (c.turbo) expected.insert("Turbo Mode");
      EXPECT_EQ(PageAfter({kPlayFizzwick, kArcadeMode}, kModeRows), expected);
      // Opening the page already sets the flag, before any game is started from it; the Extend
      // page test expects 0 in the same place.
      EXPECT_EQ(arcadeMode, 1);
    }
  }
}

TEST_F(MainMenu, ExtendPageRowsByProgressAndDifficulty) {
  // The progress starts at 10 because the Play page has no Extend Mode button in the lower cases,
  // and the click would open nothing.
  for (int progress : {10, 12, 14, 20, 50}) {
    for (int d = 1; d <= 3; ++d) {
      SCOPED_TRACE("progress " + std::to_string(progress) + " difficulty " + std::to_string(d));
      SetUp();
      progressLevel = progress;
      difficulty = d;
      // Insane has no row here, and Continue is offered on every difficulty.
      std::set<std::string> expected = {"Continue Game", "Difficulty", "Normal", "Hard",
                                        "Bonus Options!", "Torvel Mode", "back"};
      if (progress >= 20) expected.insert("Turbo Mode");
      EXPECT_EQ(PageAfter({kPlayFizzwick, kExtendMode}, kModeRows), expected);
      EXPECT_EQ(arcadeMode, 0);
    }
  }
}

TEST_F(MainMenu, SurvivalPageHidesTheBonusRowsBelowTen) {
  const std::vector<std::string> rows = {"Play Survival Mode!", "Continue Game", "Bonus Options!", "Torvel Mode",
                                         "Turbo Mode", "Insane!"};
  // Progress 4 is enough to open the page but not for its bonus rows. Continue Game and Insane!
  // are among the candidates so that their absence is checked at both progress values.
  progressLevel = 4;
  EXPECT_EQ(PageAfter({kPlayFizzwick, kSurvivalMode}, rows), (std::set<std::string>{"Play Survival Mode!"}));
  SetUp();
  progressLevel = 20;
  EXPECT_EQ(PageAfter({kPlayFizzwick, kSurvivalMode}, rows),
            (std::set<std::string>{"Play Survival Mode!", "Bonus Options!", "Torvel Mode", "Turbo Mode"}));
}

std::vector<std::string> WaveTexts() {
  std::vector<std::string> t;
  for (int k = 1; k <= 10; ++k) t.push_back("Wave " + std::to_string(5 * k));
  return t;
}
std::set<std::string> Waves(std::initializer_list<int> waves) {
  std::set<std::string> s;
  for (int w : waves) s.insert("Wave " + std::to_string(w));
  return s;
}

TEST_F(MainMenu, ContinueGameLeadsToTheStartWavesOfTheDifficulty) {
  struct Case {
    int progress, difficulty;
    Point modeButton;
    MenuPage page;
    std::set<std::string> waves;
  };
  // The expected waves follow two patterns. On Normal the last wave is 5 times the progress, up to
  // 50: progress 4 gives 20 and progress 12 gives 50. On the harder page the count begins above
  // progress 10: 12 gives 10, 14 gives 20, 20 gives 50, and 4 gives none.
  const Case cases[] = {
      {12, 2, kArcadeMode, MenuPage::StartWaveHard, Waves({5, 10})},
      {12, 1, kArcadeMode, MenuPage::StartWaveNormal, Waves({5, 10, 15, 20, 25, 30, 35, 40, 45, 50})},
      {4, 1, kArcadeMode, MenuPage::StartWaveNormal, Waves({5, 10, 15, 20})},
      {1, 1, kArcadeMode, MenuPage::StartWaveNormal, Waves({5})},
      {4, 2, kArcadeMode, MenuPage::StartWaveHard, Waves({})},
      {20, 2, kArcadeMode, MenuPage::StartWaveHard, Waves({5, 10, 15, 20, 25, 30, 35, 40, 45, 50})},
      {14, 3, kExtendMode, MenuPage::StartWaveHard, Waves({5, 10, 15, 20})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("progress " + std::to_string(c.progress) + " difficulty " + std::to_string(c.difficulty));
    SetUp();
    progressLevel = c.progress;
    difficulty = c.difficulty;
    const int next = Clicks({kPlayFizzwick, c.modeButton, kContinue});
    Run(next);
    // The page number already changes in the frame of the click, while the texts are read one
    // frame later, when the old page is gone.
    EXPECT_EQ(pages_[next], c.page);
    EXPECT_EQ(Shown(next + 1, WaveTexts()), c.waves);
  }
}

// The same back button at row 370 has to lead to two different pages, so the start wave page must
// depend on the mode it was opened from. Both halves differ in the mode button alone.
TEST_F(MainMenu, StartWaveBackReturnsToTheModePageItCameFrom) {
  progressLevel = 12;
  int next = Clicks({kPlayFizzwick, kExtendMode, kContinue, Row(370)});
  Run(next);
  EXPECT_EQ(pages_[next], MenuPage::ExtendPage);
  SetUp();
  progressLevel = 12;
  next = Clicks({kPlayFizzwick, kArcadeMode, kContinue, Row(370)});
  Run(next);
  EXPECT_EQ(pages_[next], MenuPage::ArcadePage);
}

TEST_F(MainMenu, ALaterPageIsDrawnInTheFrameOfTheClickAnEarlierOneFromTheNext) {
  // Top -> Play: Play comes later, so the click's frame shows both pages.
  const int click = kSplashFrames;
  // The first click acts in frame 102 and the second in frame 103, by when Play is the open page.
  // Its y of 155 falls between the Play rows at 120 and 160.
  Clicks({kPlayFizzwick, kOptions /* not on Play: no effect */}, click);
  headless::at_frame(click + 5, [] { headless::click_mouse(kPlayBack.x, kPlayBack.y); });
  Run(click + 8);
  const auto first = Texts(click + 1);
  EXPECT_TRUE(first.count("Play Fizzwick"));
  EXPECT_TRUE(first.count("Quit"));  // the rest of the old page still drawn
  EXPECT_TRUE(first.count("Arcade Mode"));
  // Play -> Top ("back"): Top comes earlier, so it shows from the next frame.
  const auto backFrame = Texts(click + 6);
  // The back click is queued for present 106 and acts in frame 107. Top would have been drawn
  // before Play in that frame, so its turn has passed and it appears in frame 108.
  EXPECT_TRUE(backFrame.count("Arcade Mode"));
  EXPECT_FALSE(backFrame.count("Play Fizzwick"));
  EXPECT_TRUE(Texts(click + 7).count("Play Fizzwick"));
  EXPECT_FALSE(Texts(click + 7).count("Arcade Mode"));
}

TEST_F(MainMenu, EveryBackLeadsToItsParentPage) {
  struct Case {
    const char* name;
    std::vector<Point> path;
    MenuPage before, after;
  };
  const Case cases[] = {
      {"HiScores", {kHiScores}, MenuPage::HiScores, MenuPage::Top},
      {"Play", {kPlayFizzwick}, MenuPage::Play, MenuPage::Top},
      {"Arcade", {kPlayFizzwick, kArcadeMode}, MenuPage::ArcadePage, MenuPage::Play},
      {"Extend", {kPlayFizzwick, kExtendMode}, MenuPage::ExtendPage, MenuPage::Play},
      {"Survival", {kPlayFizzwick, kSurvivalMode}, MenuPage::SurvivalPage, MenuPage::Play},
      {"Asteroid", {kPlayFizzwick, kAsteroidMode}, MenuPage::AsteroidPage, MenuPage::Play},
      {"Bonus", {kPlayFizzwick, kBonusWaves}, MenuPage::BonusWavesPage, MenuPage::Play},
  };
  // The back button does not sit on the same row on each page: Arcade, with more rows, has it at
  // 400 and HiScores at 320. A page whose rows move needs its entry changed here.
  const std::map<MenuPage, int> backRow = {{MenuPage::HiScores, 320},   {MenuPage::Play, 360},
                                           {MenuPage::ArcadePage, 400}, {MenuPage::ExtendPage, 360},
                                           {MenuPage::SurvivalPage, 360}, {MenuPage::AsteroidPage, 360},
                                           {MenuPage::BonusWavesPage, 360}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    // Progress 50 unlocks every mode button the paths click.
    progressLevel = 50;
    const int click = Clicks(c.path);
    headless::at_frame(click, [y = backRow.at(c.before)] { headless::click_mouse(435, y + 5); });
    Run(click + 1);
    EXPECT_EQ(pages_[click], c.before);
    EXPECT_EQ(pages_[click + 1], c.after);
  }
}

TEST_F(MainMenu, OptionsBackShowsTopFromTheNextFrame) {
  // The back click acts in frame 103, which still draws the options; Top follows in frame 104.
  const int next = Clicks({kOptions, Row(450)});
  Run(next + 1);
  EXPECT_FALSE(Texts(next).count("Play Fizzwick"));
  EXPECT_TRUE(Texts(next).count("Sound On/Off"));
  EXPECT_TRUE(Texts(next + 1).count("Play Fizzwick"));
}

// The line of ".settings.dat" (0-based) or "" when the file is missing.
std::string SettingsLine(const TempSettingsHome& home, int index) {
  if (!home.exists(".settings.dat")) return "";
  const std::string bytes = home.read(".settings.dat");
  size_t pos = 0;
  // Each step jumps behind the next line end, two characters long. For index 1 in "1\r\n0\r\n" the
  // first end is at 1, pos becomes 3 and the text up to the next end is "0".
  for (int i = 0; i < index; ++i) pos = bytes.find("\r\n", pos) + 2;
  return bytes.substr(pos, bytes.find("\r\n", pos) - pos);
}

TEST_F(MainMenu, OptionTogglesWriteTheSettingsInTheFrameOfTheClick) {
  struct Case {
    const char* button;
    int y;
    int line;
    const char* written;
  };
  // Before: sound on, music off, autofire off, some shrapnel, fps off,
  // cursor lines shown, feedback on (stored inverted).
  const Case cases[] = {{"Sound On/Off", 80, 0, "0"},      {"Music On/Off", 110, 1, "1"},
                        {"No Shrapnel", 160, 3, "0"},      {"Feedback On/Off", 220, 18, "1"},
                        {"Autofire On/Off", 270, 2, "1"},  {"Show FPS On/Off", 300, 4, "1"},
                        {"Hide Cursor Lines", 330, 6, "1"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    SetUp();
    const int click = Clicks({kOptions}) ;
    std::string seen = "unread";
    // The file is deleted one present before Options opens and read in the very frame in which the
    // toggle acts. A value found there was written by this click and within its frame, not at the
    // end of the menu.
    hooks_[click - 1] = [&] { std::filesystem::remove(home_.path(".settings.dat")); };
    hooks_[click + 1] = [&] { seen = SettingsLine(home_, c.line); };
    headless::at_frame(click, [c] { headless::click_mouse(435, c.y + 5); });
    Run(click + 2);
    EXPECT_EQ(seen, c.written);
  }
}

TEST_F(MainMenu, OptionsBackAndTheJoystickRowsWithoutAJoystickSaveNothing) {
  // Both flags start at 1 so that the zeros expected below prove the menu cleared them for want of
  // a joystick.
  joystickOn = 1;
  joystickInGame = 1;
  const int click = Clicks({kOptions});
  hooks_[click - 1] = [&] { std::filesystem::remove(home_.path(".settings.dat")); };
  headless::at_frame(click, [] { headless::click_mouse(435, 455); });
  Run(click + 2);
  EXPECT_FALSE(home_.exists(".settings.dat"));
  EXPECT_FALSE(Texts(click).count("Joystick On/Off"));
  EXPECT_FALSE(Texts(click).count("Configure joystick"));
  EXPECT_EQ(joystickOn, 0);
  EXPECT_EQ(joystickInGame, 0);
}

TEST_F(MainMenu, WithAJoystickItsRowsShowAndTheToggleSaves) {
  headless::set_joystick_count(1);
  joystickInGame = 1;
  const int click = Clicks({kOptions});
  // The y of 365 hits the Joystick On/Off row. The toggle turns joystickOn from 0 to 1, and
  // joystickInGame starts at 1 to show that it is cleared along the way.
  headless::at_frame(click, [] { headless::click_mouse(435, 365); });
  Run(click + 2);
  EXPECT_TRUE(Texts(click).count("Joystick On/Off"));
  EXPECT_TRUE(Texts(click).count("Configure joystick"));
  EXPECT_EQ(joystickOn, 1);
  EXPECT_EQ(joystickInGame, 0);
  EXPECT_EQ(SettingsLine(home_, 5), "1");
}

TEST_F(MainMenu, AWaveGameThatLowersTheProgressRestoresItAndSavesNothing) {
  struct Case {
    int endProgress;
    int after;
    bool saved;
  };
  // The game starts at progress 7. Ending on 0 or 6 brings back 7 without a save; ending on 7
  // counts as not lowered and saves, and 9 is kept and saved.
  const Case cases[] = {{0, 7, false}, {6, 7, false}, {7, 7, true}, {9, 9, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.endProgress);
    SetUp();
    progressLevel = 7;
    fakeWave.endProgress = c.endProgress;
    const int click = Clicks({kPlayFizzwick, kArcadeMode}) ;
    hooks_[click - 1] = [&] { std::filesystem::remove(home_.path(".settings.dat")); };
    headless::at_frame(click, [] { headless::click_mouse(kPlayModeButton.x, kPlayModeButton.y); });
    Run(click + 2);
    // An assertion that stops the test, because without a started game the progress checks below
    // would say nothing.
    ASSERT_EQ(fakeWave.startWaves, std::vector<int>{1});
    EXPECT_EQ(fakeWave.arcadeModes, std::vector<int>{1});
    EXPECT_EQ(progressBeforeGame, 7);
    EXPECT_EQ(progressLevel, c.after);
    EXPECT_EQ(home_.exists(".settings.dat"), c.saved);
    if (c.saved) EXPECT_EQ(SettingsLine(home_, 15), std::to_string(c.after));
    EXPECT_EQ(pages_[click + 2], MenuPage::ArcadePage);  // stays where the game started
  }
}

TEST_F(MainMenu, StartWaveButtonsStartThatWaveInTheModeOfThePage) {
  progressLevel = 12;
  difficulty = 1;
  // Row 40 + 30 * 3 = 130 is the button of wave 15, the third in steps of five.
  const int next = Clicks({kPlayFizzwick, kExtendMode, kContinue, Row(40 + 30 * 3)});
  Run(next + 1);
  EXPECT_EQ(fakeWave.startWaves, std::vector<int>{15});
  EXPECT_EQ(fakeWave.arcadeModes, std::vector<int>{0});
  EXPECT_EQ(pages_[next + 1], MenuPage::StartWaveNormal);
}

TEST_F(MainMenu, BonusWavesStartAtFiftyTwoAndLeaveTheProgressAlone) {
  progressLevel = 50;
  fakeWave.endProgress = 0;
  const int click = Clicks({kPlayFizzwick, kBonusWaves});
  hooks_[click - 1] = [&] { std::filesystem::remove(home_.path(".settings.dat")); };
  headless::at_frame(click, [] { headless::click_mouse(kOtherPlayButton.x, kOtherPlayButton.y); });
  Run(click + 2);
  EXPECT_EQ(fakeWave.startWaves, std::vector<int>{52});
  EXPECT_EQ(fakeWave.bonusModes, std::vector<int>{1});
  // The 0 left by the game stays, unlike after an arcade game, where the menu would put 50 back.
  EXPECT_EQ(progressLevel, 0);
  EXPECT_FALSE(home_.exists(".settings.dat"));
}

TEST_F(MainMenu, AfterSurvivalTheLocalSurvivalTableIsDrawnEveryFrame) {
  progressLevel = 4;
  home_.write("survivalscore.dat", CrLfLines({"Sue", "321"}));
  const int click = Clicks({kPlayFizzwick, kSurvivalMode});
  headless::at_frame(click, [] { headless::click_mouse(kOtherPlayButton.x, kOtherPlayButton.y); });
  Run(click + 2);
  EXPECT_FALSE(Texts(click).count("Top Survivors!"));
  // The game click acts in frame click + 1, so the table has to be there in the frame the game
  // returns to and in the two after it, the last of which is the final frame of the run.
  for (int n : {click + 1, click + 2, click + 3}) {
    EXPECT_TRUE(Texts(n).count("Top Survivors!")) << n;
    EXPECT_TRUE(Texts(n).count("Sue")) << n;
    EXPECT_TRUE(Texts(n).count("321")) << n;
  }
  EXPECT_EQ(menuShowsSurvivalTable, 1);
  EXPECT_EQ(menuShowsAsteroidTable, 0);
  EXPECT_EQ(fakeWave.survivalGames, 1);
  EXPECT_EQ(fakeWave.asteroidGames, 0);
  EXPECT_TRUE(fakeWave.startWaves.empty());
}

TEST_F(MainMenu, WorldTableButtonsSetTheTableFlags) {
  struct Case {
    int y;
    int showsWorld, isSurvival, isAsteroid;
  };
  const Case cases[] = {{80, 0, 0, 0}, {120, 1, 0, 0}, {160, 0, 1, 0}, {200, 0, 0, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.y);
    SetUp();
    // Both flags are raised first, so the zeros below show that choosing a table on this page
    // switches off the one left from a finished game.
    menuShowsSurvivalTable = menuShowsAsteroidTable = 1;
    const int click = Clicks({kHiScores});
    headless::at_frame(click, [c] { headless::click_mouse(435, c.y + 5); });
    Run(click + 1);
    EXPECT_EQ(menuShowsWorldTable, c.showsWorld);
    EXPECT_EQ(worldTableIsSurvival, c.isSurvival);
    EXPECT_EQ(worldTableIsAsteroid, c.isAsteroid);
    EXPECT_EQ(menuShowsSurvivalTable, 0);
    EXPECT_EQ(menuShowsAsteroidTable, 0);
  }
}

TEST_F(MainMenu, DifficultyAndBonusTogglesLastForTheRunOnly) {
  progressLevel = 20;
  const int click = Clicks({kPlayFizzwick, kArcadeMode});
  hooks_[click - 1] = [&] { std::filesystem::remove(home_.path(".settings.dat")); };
  // The clicks act in frames 104 to 107: Insane, Torvel Mode, then Turbo Mode twice. Progress 20
  // is needed for the Turbo row to exist.
  Clicks({Row(260), Row(320), Row(360), Row(360)}, click);
  Run(click + 5);
  EXPECT_EQ(difficulty, 3);
  EXPECT_EQ(loopLevel, 3);
  EXPECT_EQ(torvelMode, 1);
  EXPECT_EQ(turboMode, 0);  // toggled twice
  EXPECT_FALSE(home_.exists(".settings.dat"));
}

TEST_F(MainMenu, TutorialReturnsToTheTopPage) {
  // The lessons present their own frames inside the click's menu frame; the
  // two goal lessons are finished at once, so only the timed ones count.
  constexpr int kTutorialFrames = 300 + 1 + 1 + 600 + 500 + 800 + 200;
  const int next = Clicks({kPlayFizzwick, kTutorial});
  for (int f = next; f < next + kTutorialFrames; ++f) {
    hooks_[f] = [] {
      // Meets the goals by making the kill and rescue counts equal to their targets. Set at each
      // tutorial present, it needs no knowledge of which lesson is running.
      waveKills = enemySlotCount;
      rescuedCount = rescuableCount;
    };
  }
  Run(next + kTutorialFrames + 1);
  EXPECT_EQ(pages_[next + kTutorialFrames], MenuPage::Top);
  EXPECT_EQ(tutorialMode, 0);
  EXPECT_TRUE(fakeWave.startWaves.empty());
}

TEST_F(MainMenu, QuitEndsTheMenuAfterItsFrame) {
  Clicks({kQuit});
  // No Escape is queued here, since it would end the menu even if Quit did nothing. This hook
  // replaces the recording one and fails the test after 500 presents.
  headless::set_frame_hook([](int frame) {
    if (frame > 500) throw headless::LeaveLoop{};
  });
  EXPECT_NO_THROW(RunMainMenu(480, 640, 1, 1));
  EXPECT_EQ(headless::frames_presented(), kSplashFrames + 1);
}

TEST_F(MainMenu, EscapeOnAnyPageEndsTheMenuAfterTheCurrentFrame) {
  for (const auto& path : std::vector<std::vector<Point>>{{}, {kOptions}, {kHiScores}, {kPlayFizzwick, kArcadeMode}}) {
    SetUp();
    const int next = Clicks(path);
    // The empty path stays on Top. In each case the menu must still present the frame during which
    // Escape came, so Run(101) gives 102.
    EXPECT_EQ(Run(next), next + 1);
  }
}

// Escape on the Game Over screen of a score that makes no table reaches no
// name entry; the menu the game returns to must not take it as its own and
// end the program.
TEST_F(MainMenu, AnEscapePressedAtTheEndOfAGameDoesNotEndTheMenu) {
  struct Case {
    const char* what;
    int progress;
    Point page, play;
  };
  const Case cases[] = {{"Arcade", 0, kArcadeMode, kPlayModeButton},
                        {"Survival", 4, kSurvivalMode, kOtherPlayButton},
                        {"Asteroid", 14, kAsteroidMode, kOtherPlayButton},
                        {"Bonus Waves", 50, kBonusWaves, kOtherPlayButton}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    progressLevel = c.progress;
    fakeWave.keyAtEnd = 27;
    const int click = Clicks({kPlayFizzwick, c.page});
    headless::at_frame(click, [c] { headless::click_mouse(c.play.x, c.play.y); });
    // The game returns within frame 104. Had its Escape been taken by the menu, the run would have
    // ended there and not at present 109.
    EXPECT_EQ(Run(click + 5), click + 6);  // ended by the Escape pressed in the menu
    // Exactly one recorder must have been called, whichever mode it was; otherwise the fake key
    // was never pressed and the case proves nothing.
    EXPECT_EQ(fakeWave.startWaves.size() + fakeWave.survivalGames + fakeWave.asteroidGames, 1u);
  }
}

}  // namespace
