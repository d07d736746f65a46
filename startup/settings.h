// The four settings files of the settings folder: ".settings.dat" (options,
// movement keys, joystick fire buttons, progress), "joyconfig.dat" (axis
// range, port, axis names), "joyconfig2.dat" (suicide button and key, pause
// button) and "joyconfig3.dat" (aim-stick or digital firing). Lines end with
// CR LF when written; LF-only files read the same.
#pragma once

#include <vector>

#include "platform/platform.h"

// Writes all four files from the current options. The progress line keeps the
// larger of progressLevel and savedProgressLevel, and savedProgressLevel is
// raised to what was stored, so no later save in the run stores less. A file
// that cannot be written is skipped. Returns 0.
int SaveSettings();

// Start-up's file steps: makes sure the settings folder and every settings
// and score file exist, writing the defaults where a file is missing (the
// default ".settings.dat" only when "hiscore.dat" is missing: the first run).
void EnsureSettingsFiles();
// Start-up's reads, in order: "joyconfig.dat", "joyconfig2.dat",
// ".settings.dat" into settingsValues, the axis-name table, "joyconfig3.dat",
// then settingsValues applied to the options.
void ReadSettingsFiles();

// Pieces of the above, usable on their own.
void WriteDefaultSettingsFile();    // the 17-line first-run ".settings.dat"
void WriteDefaultJoyConfig();       // "joyconfig.dat"
void WriteDefaultJoyConfig2();      // "joyconfig2.dat"
void WriteDefaultJoyConfig3();      // "joyconfig3.dat"
void ApplySettingsValues();         // settingsValues -> options
// Enters the settings folder (every file access does this first).
void EnterSettingsFolder();
// Enters the settings folder and gives the full path of its file `name`; ""
// (which opens nothing) when the run keeps no files.
Text SettingsFilePath(const char* name);

// Writes the named file of the settings folder whole, one line each (CR LF).
// False when it cannot be written; the game goes on without it.
bool WriteSettingsFolderFile(const char* name, const std::vector<Text>& lines);
// Says on standard error, once in a run, that a file of the settings folder
// (its full path) cannot be written and why (an errno value). One message is
// enough: every later save would fail the same way.
void ReportSettingsWriteFailure(const Text& path, int error);
// The same, once, for a run that keeps no files at all (settings_dir() is
// "": no home, or a folder another user could fill), with the reason.
void ReportNoSettingsFolder();
extern int settingsWriteFailureReported;  // 1 once either is said; 0 at start
