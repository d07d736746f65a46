#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "startup/game_state.h"
#include "startup/pools.h"
#include "startup/settings.h"
#include "temp_settings_home.h"

namespace {

const std::string kFirstRunSettings =
    CrLfLines({"1", "1", "1", "0", "0", "0", "1", "87", "83", "65", "68", "1", "2", "3", "4", "0", "0"});
const std::string kDefaultJoy = CrLfLines({"1", "0", "joyX", "joyY", "joyZ", "joyR"});
const std::string kDefaultJoy2 = CrLfLines({"1", "32", "0"});
const std::string kDefaultJoy3 = CrLfLines({"1"});

// The options as the program starts, before any file is read: a test that
// checks a value kept from them must not see what an earlier test read.
struct StartOptions {
  int* option;
  int value;
};
std::vector<StartOptions>& OptionsAtStart() {
  static std::vector<StartOptions> taken = [] {
    std::vector<StartOptions> v;
    for (int* o : {&soundOn, &musicOn, &autofireOn, &shrapnelLevel, &showFps, &joystickOn, &joystickInGame,
                   &hideCursorLines, &feedbackOn, &aimStickFireOn, &digitalFireOn, &progressLevel,
                   &savedProgressLevel})
      v.push_back({o, *o});
    return v;
  }();
  return taken;
}

class SettingsFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    headless::reset();
    for (const StartOptions& o : OptionsAtStart()) *o.option = o.value;
  }
  void StartupFileSteps() {
    EnsureSettingsFiles();
    ReadSettingsFiles();
  }
  TempSettingsHome home;
};

TEST_F(SettingsFiles, FirstRunWritesSevenFilesAndReadsTheDefaults) {
  ASSERT_FALSE(std::filesystem::exists(home.folder()));
  StartupFileSteps();

  EXPECT_EQ(home.read(".settings.dat"), kFirstRunSettings);
  EXPECT_EQ(home.read("joyconfig.dat"), kDefaultJoy);
  EXPECT_EQ(home.read("joyconfig2.dat"), kDefaultJoy2);
  EXPECT_EQ(home.read("joyconfig3.dat"), kDefaultJoy3);
  for (const char* name : {"hiscore.dat", "survivalscore.dat", "Mission.dat"}) {
    EXPECT_TRUE(home.exists(name)) << name;
    EXPECT_EQ(home.read(name), "") << name;
  }

  EXPECT_EQ(soundOn, 1);
  EXPECT_EQ(musicOn, 1);
  EXPECT_EQ(autofireOn, 1);
  EXPECT_EQ(shrapnelLevel, 0);
  EXPECT_EQ(showFps, 0);
  EXPECT_EQ(joystickOn, 0);
  EXPECT_EQ(hideCursorLines, 1);
  EXPECT_EQ(keyUp, 87);
  EXPECT_EQ(keyDown, 83);
  EXPECT_EQ(keyLeft, 65);
  EXPECT_EQ(keyRight, 68);
  EXPECT_EQ(joyFireUpButton, 1);
  EXPECT_EQ(joyFireDownButton, 2);
  EXPECT_EQ(joyFireLeftButton, 3);
  EXPECT_EQ(joyFireRightButton, 4);
  EXPECT_EQ(progressLevel, 0);
  EXPECT_EQ(savedProgressLevel, 0);
  EXPECT_EQ(joystickInGame, 0);
  EXPECT_EQ(feedbackOn, 1);
  EXPECT_EQ(joyAxisRange, 1);
  EXPECT_EQ(joystickPort, 0);
  EXPECT_EQ(joyMoveXAxis, "joyX");
  EXPECT_EQ(joyMoveYAxis, "joyY");
  EXPECT_EQ(joyAimXAxis, "joyZ");
  EXPECT_EQ(joyAimYAxis, "joyR");
  EXPECT_EQ(joyButtonSuicide, 1);
  EXPECT_EQ(keySuicide, 32);
  EXPECT_EQ(joyButtonPause, 0);
  EXPECT_EQ(aimStickFireOn, 1);
  EXPECT_EQ(digitalFireOn, 0);
  EXPECT_EQ(joyAxisNames[6], "joyHat");
  EXPECT_EQ(joyAxisNames[9], "0");
}

TEST_F(SettingsFiles, DeletedScoreFileResetsSettingsButKeepsOtherFiles) {
  home.write(".settings.dat", CrLfLines({"0", "0", "0", "2", "1", "1", "0", "38", "40", "37", "39", "5", "6",
                                         "7", "8", "12", "0", "1", "1"}));
  home.write("joyconfig.dat", CrLfLines({"255", "2", "joyU", "joyV", "joyX", "joyY"}));
  home.write("survivalscore.dat", CrLfLines({"ann", "100"}));
  home.write("Mission.dat", "");
  home.write("joyconfig2.dat", kDefaultJoy2);
  home.write("joyconfig3.dat", CrLfLines({"0"}));
  StartupFileSteps();

  EXPECT_EQ(home.read(".settings.dat"), kFirstRunSettings);
  EXPECT_EQ(home.read("hiscore.dat"), "");
  EXPECT_EQ(home.read("survivalscore.dat"), CrLfLines({"ann", "100"}));
  EXPECT_EQ(home.read("joyconfig.dat"), CrLfLines({"255", "2", "joyU", "joyV", "joyX", "joyY"}));
  EXPECT_EQ(soundOn, 1);
  EXPECT_EQ(progressLevel, 0);
  EXPECT_EQ(feedbackOn, 1);
  EXPECT_EQ(joyAxisRange, 255);
  EXPECT_EQ(joyMoveXAxis, "joyU");
  EXPECT_EQ(aimStickFireOn, 0);
  EXPECT_EQ(digitalFireOn, 1);
}

TEST_F(SettingsFiles, ExistingFilesAreReadAndNotRewritten) {
  const std::string settings =
      CrLfLines({"0", "1", "0", "2", "1", "1", "0", "38", "40", "37", "39", "5", "6", "7", "8", "12", "0", "1", "1"});
  home.write(".settings.dat", settings);
  home.write("hiscore.dat", CrLfLines({"bob", "500"}));
  StartupFileSteps();

  EXPECT_EQ(home.read(".settings.dat"), settings);
  EXPECT_EQ(home.read("hiscore.dat"), CrLfLines({"bob", "500"}));
  EXPECT_EQ(soundOn, 0);
  EXPECT_EQ(musicOn, 1);
  EXPECT_EQ(autofireOn, 0);
  EXPECT_EQ(shrapnelLevel, 2);
  EXPECT_EQ(showFps, 1);
  EXPECT_EQ(joystickOn, 1);
  EXPECT_EQ(hideCursorLines, 0);
  EXPECT_EQ(keyUp, 38);
  EXPECT_EQ(keyRight, 39);
  EXPECT_EQ(joyFireUpButton, 5);
  EXPECT_EQ(joyFireRightButton, 8);
  EXPECT_EQ(savedProgressLevel, 12);
  EXPECT_EQ(progressLevel, 12);
  EXPECT_EQ(joystickInGame, 1);
  EXPECT_EQ(feedbackOn, 0);  // the file stores "feedback off"
  const int values[] = {0, 1, 0, 2, 1, 1, 0, 38, 40, 37, 39, 5, 6, 7, 8, 12, 0, 1, 1};
  for (int i = 0; i < settingsLineCount; ++i) EXPECT_EQ(settingsValues[i], values[i]) << "line " << i;
}

struct OutOfRangeCase {
  int line;
  std::string value;
  int* option;
  int expected;  // the initial value the option keeps, or the accepted value
};

TEST_F(SettingsFiles, ValuesOutsideTheAcceptedSetKeepTheInitialValue) {
  // Each case is a fresh file holding one odd line over the first-run values.
  const OutOfRangeCase cases[] = {
      {0, "5", &soundOn, 1},        {1, "-1", &musicOn, 1},       {2, "2", &autofireOn, 0},
      {3, "3", &shrapnelLevel, 2},  {4, "7", &showFps, 0},        {5, "9", &joystickOn, 0},
      {6, "4", &hideCursorLines, 0}, {17, "2", &joystickInGame, 0}, {18, "2", &feedbackOn, 1},
  };
  // One file with every odd value at once: each option keeps its initial value.
  std::string lines[19] = {"1", "1", "1", "0", "0", "0", "1", "87", "83", "65", "68", "1", "2", "3", "4", "0", "0", "0", "0"};
  for (const auto& c : cases) lines[c.line] = c.value;
  std::string bytes;
  for (const auto& l : lines) bytes += l + "\r\n";
  home.write(".settings.dat", bytes);
  home.write("hiscore.dat", "");
  StartupFileSteps();
  for (const auto& c : cases) EXPECT_EQ(*c.option, c.expected) << "line " << c.line << " = " << c.value;
  // Unchecked lines are taken as read, whatever they hold.
  EXPECT_EQ(keyUp, 87);
  EXPECT_EQ(settingsValues[0], 5);
}

TEST_F(SettingsFiles, AcceptedEdgeValues) {
  home.write(".settings.dat", CrLfLines({"1", "1", "1", "2", "0", "0", "1", "-4", "abc", "  +65x", "$1F", "%101",
                                         "2", "3", "4", "0", "9", "0", "1"}));
  home.write("hiscore.dat", "");
  StartupFileSteps();
  EXPECT_EQ(shrapnelLevel, 2);  // accepted from the file, though the menus offer only 0 and 1
  EXPECT_EQ(feedbackOn, 0);
  EXPECT_EQ(keyUp, -4);
  EXPECT_EQ(keyDown, 0);  // no number reads as 0
  EXPECT_EQ(keyLeft, 65);
  EXPECT_EQ(keyRight, 31);
  EXPECT_EQ(joyFireUpButton, 5);
  EXPECT_EQ(settingsValues[16], 9);  // read, never used
}

TEST_F(SettingsFiles, LfOnlyAndShortFilesReadTheSame) {
  home.write(".settings.dat", "0\n0\n0\n1\n1\n1\n0\n1\n2\n3\n4\n5\n6\n7\n8\n3\n0\n1\n1\n");
  home.write("hiscore.dat", "");
  home.write("joyconfig.dat", "180\n3\njoyV\n");  // the last three lines are missing
  home.write("joyconfig2.dat", "4\n13\n2\n");
  home.write("joyconfig3.dat", "0\n");
  StartupFileSteps();
  EXPECT_EQ(soundOn, 0);
  EXPECT_EQ(shrapnelLevel, 1);
  EXPECT_EQ(keyUp, 1);
  EXPECT_EQ(joyFireRightButton, 8);
  EXPECT_EQ(progressLevel, 3);
  EXPECT_EQ(joystickInGame, 1);
  EXPECT_EQ(feedbackOn, 0);
  EXPECT_EQ(joyAxisRange, 180);
  EXPECT_EQ(joystickPort, 3);
  EXPECT_EQ(joyMoveXAxis, "joyV");
  EXPECT_EQ(joyMoveYAxis, "");
  EXPECT_EQ(joyAimYAxis, "");
  EXPECT_EQ(joyButtonSuicide, 4);
  EXPECT_EQ(keySuicide, 13);
  EXPECT_EQ(joyButtonPause, 2);
  EXPECT_EQ(aimStickFireOn, 0);
  EXPECT_EQ(digitalFireOn, 1);
}

TEST_F(SettingsFiles, FiringModeOtherThanZeroOrOneLeavesTheInitialMode) {
  home.write("hiscore.dat", "");
  home.write(".settings.dat", kFirstRunSettings);
  home.write("joyconfig3.dat", CrLfLines({"2"}));
  StartupFileSteps();
  EXPECT_EQ(aimStickFireOn, 0);
  EXPECT_EQ(digitalFireOn, 1);
}

TEST_F(SettingsFiles, MissingSettingsFileWithScoresPresentTakesTheDefaults) {
  home.write("hiscore.dat", "");
  home.write("joyconfig.dat", kDefaultJoy);
  StartupFileSteps();
  EXPECT_FALSE(home.exists(".settings.dat"));  // recreated only on a first run
  EXPECT_EQ(autofireOn, 1);
  EXPECT_EQ(hideCursorLines, 1);
  EXPECT_EQ(keyUp, 87);
  EXPECT_EQ(joyFireRightButton, 4);
  EXPECT_EQ(feedbackOn, 1);
}

TEST_F(SettingsFiles, UnreadableScoreFileIsNotAFirstRun) {
  const std::string settings =
      CrLfLines({"0", "0", "0", "1", "0", "0", "0", "1", "2", "3", "4", "1", "2", "3", "4", "15", "0", "0", "0"});
  home.write(".settings.dat", settings);
  // A folder where the score file should be: it exists but cannot be read.
  std::filesystem::create_directories(home.path("hiscore.dat"));
  StartupFileSteps();
  EXPECT_EQ(home.read(".settings.dat"), settings);
  EXPECT_TRUE(std::filesystem::is_directory(home.path("hiscore.dat")));
  EXPECT_EQ(soundOn, 0);
  EXPECT_EQ(progressLevel, 15);
}

TEST_F(SettingsFiles, SaveWritesNineteenLinesAndAllFourFiles) {
  StartupFileSteps();
  soundOn = 0;
  shrapnelLevel = 1;
  keyUp = 38;
  joystickInGame = 5;  // any non-zero value saves as 1
  feedbackOn = 0;
  joyAxisRange = 255;
  joystickPort = 2;
  joyMoveXAxis = "joyU";
  joyButtonSuicide = 7;
  keySuicide = 13;
  joyButtonPause = 9;
  aimStickFireOn = 0;
  digitalFireOn = 1;
  EXPECT_EQ(SaveSettings(), 0);
  EXPECT_EQ(home.read(".settings.dat"), CrLfLines({"0", "1", "1", "1", "0", "0", "1", "38", "83", "65", "68", "1",
                                                   "2", "3", "4", "0", "0", "1", "1"}));
  EXPECT_EQ(home.read("joyconfig.dat"), CrLfLines({"255", "2", "joyU", "joyY", "joyZ", "joyR"}));
  EXPECT_EQ(home.read("joyconfig2.dat"), CrLfLines({"7", "13", "9"}));
  EXPECT_EQ(home.read("joyconfig3.dat"), CrLfLines({"0"}));
  EXPECT_EQ(settingsValues[17], 1);
  EXPECT_EQ(settingsValues[18], 1);
}

// Line 15 of ".settings.dat", the progress.
std::string StoredProgress(const TempSettingsHome& home) {
  const std::string bytes = home.read(".settings.dat");
  size_t pos = 0;
  for (int i = 0; i < 15; ++i) pos = bytes.find("\r\n", pos) + 2;
  return bytes.substr(pos, bytes.find("\r\n", pos) - pos);
}

TEST_F(SettingsFiles, SaveNeverStoresLessProgressThanTheFileHolds) {
  home.write("hiscore.dat", "");
  home.write(".settings.dat", CrLfLines({"1", "1", "1", "0", "0", "0", "1", "87", "83", "65", "68", "1", "2", "3",
                                         "4", "7", "0"}));
  StartupFileSteps();
  ASSERT_EQ(savedProgressLevel, 7);
  // Once 9 is stored, a later save with less keeps 9, not the 7 read at start.
  struct { int progress; int stored; } cases[] = {{3, 7}, {9, 9}, {7, 9}, {0, 9}, {50, 50}, {0, 50}};
  for (const auto& c : cases) {
    progressLevel = c.progress;
    SaveSettings();
    EXPECT_EQ(StoredProgress(home), std::to_string(c.stored)) << c.progress;
    EXPECT_EQ(savedProgressLevel, c.stored) << c.progress;
    EXPECT_EQ(progressLevel, c.progress) << "a save changes only what is stored";
  }
}

TEST_F(SettingsFiles, ProgressSavedInARunSurvivesALaterGameFromWaveOne) {
  // Fresh data: a checkpoint saved, then a new game from wave 1 (progress 0)
  // with an option switched, and so on.
  StartupFileSteps();
  ASSERT_EQ(savedProgressLevel, 0);
  struct { int progress; int stored; } saves[] = {{1, 1}, {4, 4}, {0, 4}, {2, 4}, {7, 7}, {0, 7}};
  for (const auto& s : saves) {
    progressLevel = s.progress;
    SaveSettings();
    EXPECT_EQ(StoredProgress(home), std::to_string(s.stored)) << s.progress;
  }
  // The next run.
  headless::reset();
  progressLevel = savedProgressLevel = 0;
  StartupFileSteps();
  EXPECT_EQ(savedProgressLevel, 7);
  EXPECT_EQ(progressLevel, 7);
}

TEST_F(SettingsFiles, AxisRangeOfZeroIsKeptInTheFileButDividesAsOne) {
  home.write("hiscore.dat", "");
  home.write(".settings.dat", kFirstRunSettings);
  home.write("joyconfig.dat", CrLfLines({"0", "0", "joyX", "joyY", "joyZ", "joyR"}));
  StartupFileSteps();
  EXPECT_EQ(joyAxisRange, 0);
  EXPECT_EQ(JoyAxisDivisor(), 1.0f);
  joyAxisRange = -5;
  EXPECT_EQ(JoyAxisDivisor(), 1.0f);
  joyAxisRange = 0;
  SaveSettings();
  EXPECT_EQ(home.read("joyconfig.dat"), CrLfLines({"0", "0", "joyX", "joyY", "joyZ", "joyR"}));
  joyAxisRange = 180;
  EXPECT_EQ(JoyAxisDivisor(), 180.0f);
}

TEST_F(SettingsFiles, UnwritableFolderLeavesTheGameOnItsDefaults) {
  // The settings home is a plain file, so the folder cannot be made.
  const std::string blocker = home.root() + "/blocked";
  { std::ofstream(blocker) << "x"; }
  setenv("XDG_DATA_HOME", blocker.c_str(), 1);
  StartupFileSteps();
  EXPECT_EQ(autofireOn, 1);
  EXPECT_EQ(keyUp, 87);
  EXPECT_EQ(joyAxisRange, 1);
  EXPECT_EQ(keySuicide, 32);
  EXPECT_EQ(aimStickFireOn, 1);
  soundOn = 0;
  EXPECT_EQ(SaveSettings(), 0);
  EXPECT_EQ(soundOn, 0);  // the option stays in force for the run
  // Nothing landed in the current folder instead.
  EXPECT_FALSE(std::filesystem::exists(".settings.dat"));
}

}  // namespace
