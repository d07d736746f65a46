// Three tables with the same file format and the same rules; only the file,
// the arrays and the title differ, so each family member hands its own table
// to one shared body.
#include "modes/score_tables.h"

#include <cerrno>
#include <cstdio>
#include <utility>
#include <vector>

#include "startup/draw_helpers.h"
#include "startup/pools.h"
#include "startup/settings.h"

namespace {

struct ScoreTableRef {
  const char* file;
  Text* names;
  int* scores;
  const char* title;
};

const ScoreTableRef kArcade{"hiscore.dat", arcadeNames, arcadeScores, "Top Scorers!"};
const ScoreTableRef kAsteroid{"Mission.dat", asteroidNames, asteroidScores, "Top Scorers!"};
const ScoreTableRef kSurvival{"survivalscore.dat", survivalNames, survivalScores, "Top Survivors!"};

// Every access enters the settings folder first; the file is then opened by
// its full path so a folder that cannot be entered never sends the read or
// write somewhere else.
void LoadInto(const ScoreTableRef& t) {
  const int stream = open_file_read(SettingsFilePath(t.file));
  if (stream == 0) return;  // the table in memory stays as it was
  for (int slot = 1; slot <= 9; ++slot) {
    t.names[slot] = stream_read_line(stream);
    t.scores[slot] = string_to_int(stream_read_line(stream));
  }
  stream_close(stream);
}

void Merge(const ScoreTableRef& t) {
  LoadInto(t);
  for (int pass = 0; pass < 10; ++pass) {
    bool swapped = false;
    for (int i = 0; i < scoreTableSize - 1; ++i) {
      if (t.scores[i + 1] > t.scores[i]) {
        std::swap(t.names[i], t.names[i + 1]);
        std::swap(t.scores[i], t.scores[i + 1]);
        swapped = true;
      }
    }
    if (!swapped) break;
  }
}

void Save(const ScoreTableRef& t) {
  std::vector<Text> lines;
  for (int slot = 0; slot < scoreTableSize; ++slot) {
    lines.push_back(t.names[slot]);
    lines.push_back(string_from_int(t.scores[slot]));
  }
  WriteSettingsFolderFile(t.file, lines);
}

// Long enough for another copy's save to finish however slow the disk;
// short enough that a copy stopped while it holds the table costs a name
// entry no more than a moment.
constexpr int kTableLockWaitMs = 2000;

void Record(const ScoreTableRef& t, const Text& name, int score) {
  t.names[0] = name;
  t.scores[0] = score;
  // The table is held from before the merge reads the file until the save
  // has replaced it, so another copy of the game entering a score at the
  // same moment merges this entry in instead of writing over it.
  const Text path = SettingsFilePath(t.file);
  const int lock = lock_file(path, kTableLockWaitMs);
  if (lock == 0 && errno == ETIMEDOUT)
    std::fprintf(stderr, "Fizzwick: \"%s\" is held by another copy of the game; saving without waiting for it\n",
                 path.c_str());
  Merge(t);
  Save(t);
  unlock_file(lock);
}

void Show(const ScoreTableRef& t) {
  ResetDrawState();
  const int stream = open_file_read(SettingsFilePath(t.file));
  if (stream == 0) {
    draw_text(t.title, 10, 10);
    return;
  }
  for (int i = 0; i < 10; ++i) {
    const Text name = stream_read_line(stream);
    const Text scoreText = stream_read_line(stream);
    draw_text(t.title, 10, 10);
    // A damaged or foreign file may hold lines of any length; only what
    // fits on the screen is drawn.
    draw_text(TextThatFits(name, 10, 1), 10, static_cast<float>(50 + 30 * i));
    draw_text(TextThatFits(scoreText, 230, 1), 230, static_cast<float>(50 + 30 * i));
  }
  stream_close(stream);
}

}  // namespace

bool IsStorableNameChar(int code) { return (code >= 32 && code <= 126) || (code >= 160 && code <= 255); }

int LoadArcadeScores() { LoadInto(kArcade); return 0; }
int LoadAsteroidScores() { LoadInto(kAsteroid); return 0; }
int LoadSurvivalScores() { LoadInto(kSurvival); return 0; }

int MergeArcadeScores() { Merge(kArcade); return 0; }
int MergeAsteroidScores() { Merge(kAsteroid); return 0; }
int MergeSurvivalScores() { Merge(kSurvival); return 0; }

int SaveArcadeScores() { Save(kArcade); return 0; }
int SaveAsteroidScores() { Save(kAsteroid); return 0; }
int SaveSurvivalScores() { Save(kSurvival); return 0; }

int RecordArcadeEntry(const Text& name, int score) { Record(kArcade, name, score); return 0; }
int RecordAsteroidEntry(const Text& name, int score) { Record(kAsteroid, name, score); return 0; }
int RecordSurvivalEntry(const Text& name, int score) { Record(kSurvival, name, score); return 0; }

int ShowArcadeScores() { Show(kArcade); return 0; }
int ShowAsteroidScores() { Show(kAsteroid); return 0; }
int ShowSurvivalScores() { Show(kSurvival); return 0; }
