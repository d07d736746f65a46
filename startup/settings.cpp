#include "startup/settings.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "startup/game_state.h"
#include "startup/pools.h"

namespace {

// The first-run ".settings.dat": the last two lines (joystick in game and
// feedback off) are not written and read as 0.
constexpr int kDefaultSettingsLines = 17;
// Position gives each number its meaning in ApplySettingsValues: entries 7 to 10 become keyUp,
// keyDown, keyLeft and keyRight.
constexpr int kDefaultSettings[kDefaultSettingsLines] = {1, 1, 1, 0, 0, 0, 1, 87, 83, 65, 68, 1, 2, 3, 4, 0, 0};

// Reads `count` lines ("" past the end). False when the file cannot be opened
// or there is no settings folder.
bool ReadLines(const char* name, Text* lines, int count) {
  const int stream = open_file_read(SettingsFilePath(name));
  if (stream == 0) return false;
  for (int i = 0; i < count; ++i) lines[i] = stream_read_line(stream);
  stream_close(stream);
  return true;
}

bool IsFlag(int v) { return v == 0 || v == 1; }

}  // namespace

int settingsWriteFailureReported = 0;

void ReportSettingsWriteFailure(const Text& path, int error) {
  if (settingsWriteFailureReported != 0) return;
  settingsWriteFailureReported = 1;
  // An error of 0 is shown as EIO, so the message never gives "success" as the reason for a
  // failure.
  std::fprintf(stderr, "Fizzwick: cannot write \"%s\": %s (what cannot be saved lasts for this run only)\n",
               path.c_str(), std::strerror(error != 0 ? error : EIO));
}

void ReportNoSettingsFolder() {
  if (settingsWriteFailureReported != 0) return;
  settingsWriteFailureReported = 1;
  std::fprintf(stderr, "Fizzwick: keeping no settings or scores: %s (they last for this run only)\n",
               settings_dir_refusal().c_str());
}

bool WriteSettingsFolderFile(const char* name, const std::vector<Text>& lines) {
  const Text path = SettingsFilePath(name);
  if (path.empty()) {
    ReportNoSettingsFolder();
    return false;
  }
  const int stream = open_file_write(path);
  if (stream == 0) {
    ReportSettingsWriteFailure(path, errno);
    return false;
  }
  for (const Text& line : lines) stream_write_line(stream, line);
  if (stream_close(stream) == 0) {
    ReportSettingsWriteFailure(path, errno);
    return false;
  }
  return true;
}

void EnterSettingsFolder() { change_dir(settings_dir()); }

Text SettingsFilePath(const char* name) {
  const Text folder = settings_dir();
  if (folder.empty()) return {};
  change_dir(folder);
  return folder + name;
}

void WriteDefaultSettingsFile() {
  std::vector<Text> lines;
  for (int v : kDefaultSettings) lines.push_back(string_from_int(v));
  WriteSettingsFolderFile(".settings.dat", lines);
}

// The same values appear as fallbacks in ReadSettingsFiles; keep the two in step.
void WriteDefaultJoyConfig() { WriteSettingsFolderFile("joyconfig.dat", {"1", "0", "joyX", "joyY", "joyZ", "joyR"}); }
void WriteDefaultJoyConfig2() { WriteSettingsFolderFile("joyconfig2.dat", {"1", "32", "0"}); }
void WriteDefaultJoyConfig3() { WriteSettingsFolderFile("joyconfig3.dat", {"1"}); }

void EnsureSettingsFiles() {
  // The folder is made with its parents, so a fresh home works too. A folder
  // that cannot be made leaves every write below skipped and every read on
  // its defaults. With no home, or a folder another user could fill, there
  // is nothing to make ("") and nothing is read or written: the run plays on
  // the defaults. What was just made is looked at whole, so a folder on the
  // way that someone else made in the meantime is refused too.
  const Text folder = settings_dir();
  if (!folder.empty() && file_type(folder) != 2) create_dir(folder, 1);
  if (settings_dir().empty()) {
    ReportNoSettingsFolder();
    return;
  }

  // The first run is recognised by a missing score file only: one that exists
  // but cannot be read must not cost the player the options and progress.
  if (file_type(SettingsFilePath("hiscore.dat")) == 0) WriteDefaultSettingsFile();

  // Only files that are missing are created: an existing one is never
  // replaced by defaults or emptied.
  auto missing = [](const char* name) { return file_type(SettingsFilePath(name)) == 0; };
  auto createEmpty = [](const char* name) {
    const Text path = SettingsFilePath(name);
    if (create_file(path) == 0) {
      const int error = errno;
      ReportSettingsWriteFailure(path, error);
    }
  };
  if (missing("joyconfig.dat")) WriteDefaultJoyConfig();
  if (missing("hiscore.dat")) createEmpty("hiscore.dat");
  if (missing("survivalscore.dat")) createEmpty("survivalscore.dat");
  if (missing("Mission.dat")) createEmpty("Mission.dat");
  if (missing("joyconfig2.dat")) WriteDefaultJoyConfig2();
  if (missing("joyconfig3.dat")) WriteDefaultJoyConfig3();
}

// A flag that is not 0 or 1 is skipped and its variable keeps the value it had, so a damaged line
// does not spread. Keys, buttons and progress are copied as read.
void ApplySettingsValues() {
  const int* v = settingsValues;
  if (IsFlag(v[0])) soundOn = v[0];
  if (IsFlag(v[1])) musicOn = v[1];
  if (IsFlag(v[2])) autofireOn = v[2];
  // Three levels, 0 to 2; a 3 in the file is ignored.
  if (v[3] >= 0 && v[3] <= 2) shrapnelLevel = v[3];
  if (IsFlag(v[4])) showFps = v[4];
  if (IsFlag(v[5])) joystickOn = v[5];
  if (IsFlag(v[6])) hideCursorLines = v[6];
  keyUp = v[7];
  keyDown = v[8];
  keyLeft = v[9];
  keyRight = v[10];
  joyFireUpButton = v[11];
  joyFireDownButton = v[12];
  joyFireLeftButton = v[13];
  joyFireRightButton = v[14];
  // Kept as the floor for later saves: with 5 loaded here and progressLevel at 3, SaveSettings
  // still writes 5.
  savedProgressLevel = v[15];
  progressLevel = savedProgressLevel;
  if (IsFlag(v[17])) joystickInGame = v[17];
  if (IsFlag(v[18])) feedbackOn = v[18] == 0 ? 1 : 0;  // the file stores "feedback off"
}

void ReadSettingsFiles() {
  Text joy[6];
  if (ReadLines("joyconfig.dat", joy, 6)) {
    joyAxisRange = string_to_int(joy[0]);
    joystickPort = string_to_int(joy[1]);
    joyMoveXAxis = joy[2];
    joyMoveYAxis = joy[3];
    joyAimXAxis = joy[4];
    joyAimYAxis = joy[5];
  } else {
    joyAxisRange = 1;
    joystickPort = 0;
    joyMoveXAxis = "joyX";
    joyMoveYAxis = "joyY";
    joyAimXAxis = "joyZ";
    joyAimYAxis = "joyR";
  }

  Text joy2[3];
  if (ReadLines("joyconfig2.dat", joy2, 3)) {
    joyButtonSuicide = string_to_int(joy2[0]);
    keySuicide = string_to_int(joy2[1]);
    joyButtonPause = string_to_int(joy2[2]);
  } else {
    joyButtonSuicide = 1;
    keySuicide = 32;
    joyButtonPause = 0;
  }

  Text lines[settingsLineCount];
  if (ReadLines(".settings.dat", lines, settingsLineCount)) {
    for (int i = 0; i < settingsLineCount; ++i) settingsValues[i] = string_to_int(lines[i]);
  } else {
    // Indexes 17 and 18 lie past the 17 defaults and become 0, which ApplySettingsValues turns
    // into joystickInGame 0 and feedbackOn 1.
    for (int i = 0; i < settingsLineCount; ++i) settingsValues[i] = i < kDefaultSettingsLines ? kDefaultSettings[i] : 0;
  }

  FillJoyAxisNames();

  Text joy3[1];
  const int firing = ReadLines("joyconfig3.dat", joy3, 1) ? string_to_int(joy3[0]) : 1;
  // The two modes are set as opposites. A number other than 0 or 1 leaves both as they were.
  if (firing == 1) {
    aimStickFireOn = 1;
    digitalFireOn = 0;
  } else if (firing == 0) {
    aimStickFireOn = 0;
    digitalFireOn = 1;
  }

  // Comes after settingsValues is filled on either path, since it reads nothing else.
  ApplySettingsValues();
}

int SaveSettings() {
  settingsValues[0] = soundOn;
  settingsValues[1] = musicOn;
  settingsValues[2] = autofireOn;
  settingsValues[3] = shrapnelLevel;
  settingsValues[4] = showFps;
  settingsValues[5] = joystickOn;
  settingsValues[6] = hideCursorLines;
  settingsValues[7] = keyUp;
  settingsValues[8] = keyDown;
  settingsValues[9] = keyLeft;
  settingsValues[10] = keyRight;
  settingsValues[11] = joyFireUpButton;
  settingsValues[12] = joyFireDownButton;
  settingsValues[13] = joyFireLeftButton;
  settingsValues[14] = joyFireRightButton;
  // A save never stores less progress than the file already holds: a new game
  // from wave 1 sets progress to 0, and an option switched during it must not
  // write that over a checkpoint saved earlier in the same run.
  settingsValues[15] = std::max(progressLevel, savedProgressLevel);
  savedProgressLevel = settingsValues[15];
  settingsValues[16] = 0;
  settingsValues[17] = joystickInGame != 0 ? 1 : 0;
  settingsValues[18] = feedbackOn == 0 ? 1 : 0;

  std::vector<Text> lines;
  for (int v : settingsValues) lines.push_back(string_from_int(v));
  WriteSettingsFolderFile(".settings.dat", lines);
  WriteSettingsFolderFile("joyconfig.dat", {string_from_int(joyAxisRange), string_from_int(joystickPort), joyMoveXAxis,
                                            joyMoveYAxis, joyAimXAxis, joyAimYAxis});
  WriteSettingsFolderFile("joyconfig2.dat", {string_from_int(joyButtonSuicide), string_from_int(keySuicide),
                                             string_from_int(joyButtonPause)});
  WriteSettingsFolderFile("joyconfig3.dat", {aimStickFireOn == 1 ? "1" : "0"});
  return 0;
}
