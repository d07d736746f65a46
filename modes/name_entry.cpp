// The three name-entry screens share one body; they differ in the table,
// the service page, and how often the bouncing blobs move per frame.
#include "modes/name_entry.h"

#include "modes/backgrounds.h"
#include "modes/score_tables.h"
#include "modes/world_scores.h"
#include "platform/platform.h"
#include "startup/draw_helpers.h"
#include "startup/game_state.h"
#include "startup/pools.h"

namespace {

constexpr int kMaxNameLength = 10;
constexpr int kBackspace = 8;
constexpr int kReturn = 13;

// A control character, a line break or a code a byte cannot hold would split
// or corrupt the name's line in the score file; such a character reads 0.
int StorableOrNone(int code) { return IsStorableNameChar(code) ? code : 0; }

// Runs the typing screen and returns the name typed (possibly empty).
// blobsBeforeText: blob updates at the top of each frame; blobsAfterText:
// at its end (Survival draws the blobs over the texts too).
Text TypeName(float scaleX, float scaleY, int blobsBeforeText, int blobsAfterText) {
  // Only what is typed on this screen counts: keys pressed in play or on the
  // end screen before it, a Return among them, are gone before its first
  // frame, and a key still held types nothing until it is pressed again.
  flush_keys();
  Text name;
  int pending = 0;
  bool done = false;
  while (!done) {
    ResetDrawState();
    for (int i = 0; i < blobsBeforeText; ++i) UpdateBlobBackground(scaleX, scaleY);
    set_draw_scale(scaleX, scaleX);
    draw_text("Nice one matey!", 10, 30);
    draw_text("Type your name!", 10, 60);
    // The character read last frame joins the name; a full name drops it.
    if (pending != 0 && static_cast<int>(name.size()) < kMaxNameLength) name += static_cast<char>(pending);
    pending = 0;
    draw_text("Hit return to confirm your name...", 10, 120);
    set_draw_scale(3, 3);
    draw_text(name, 10, 150);
    // Characters, Backspaces and Returns come in one queue in the order they
    // were typed, one a frame. When frames come slower than the typing the
    // rest wait their turn, so a Backspace takes what was typed just before
    // it, never what came after, and a Return ends the name with everything
    // typed before it.
    const int code = next_char();
    if (code == kBackspace) {
      if (!name.empty()) name.pop_back();
    } else if (code == kReturn) {
      done = true;
      flush_keys();
    } else {
      pending = StorableOrNone(code);
    }
    for (int i = 0; i < blobsAfterText; ++i) UpdateBlobBackground(scaleX, scaleY);
    present_frame(-1);
    clear_screen();
  }
  return name;
}

}  // namespace

int EnterArcadeHighScore(int newScore, float scaleX, float scaleY) {
  InitBlobBackground(scaleX, scaleY);
  if (newScore <= arcadeScores[9]) return 0;
  const Text name = TypeName(scaleX, scaleY, 2, 0);
  RecordArcadeEntry(name, newScore);
  SubmitWorldScore(arcadeMode == 1 ? kArcadeScorePage : kExtendScorePage, name, newScore);
  return 0;
}

int EnterAsteroidHighScore(int newScore, float scaleX, float scaleY) {
  InitBlobBackground(scaleX, scaleY);
  if (newScore <= asteroidScores[9]) return 0;
  const Text name = TypeName(scaleX, scaleY, 2, 0);
  RecordAsteroidEntry(name, newScore);
  SubmitWorldScore(kAsteroidScorePage, name, newScore);
  return 0;
}

int EnterSurvivalHighScore(float scaleX, float scaleY) {
  InitBlobBackground(scaleX, scaleY);
  const int kills = survivalKills;
  if (kills <= survivalScores[9]) return 0;
  const Text name = TypeName(scaleX, scaleY, 1, 1);
  RecordSurvivalEntry(name, kills);
  SubmitWorldScore(kSurvivalScorePage, name, kills);
  return 0;
}
