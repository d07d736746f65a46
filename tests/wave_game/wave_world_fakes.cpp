/*
 * Fakes the world around the wave game so that its frame loop can be tested alone. The fakes add
 * their names to the log of one shared FakeWorld in call order, and a few also change the globals
 * that steer the loop: enemy counts, lives and the flags that end a game. Tests set FakeWorld's
 * fields beforehand and read the log afterwards.
 */
#include "tests/wave_game/wave_world_fakes.h"

#include <algorithm>

#include "startup/game_state.h"

FakeWorld& fakeWorld() {
  // Built on first use and kept until the program ends, so state passes from test to test unless
  // ResetFakeWorld runs.
  static FakeWorld world;
  return world;
}

void ResetFakeWorld() { fakeWorld() = FakeWorld{}; }

// Counts since the log was last emptied; the whole name has to match.
int CountCalls(const std::string& name) {
  const auto& log = fakeWorld().log;
  return static_cast<int>(std::count(log.begin(), log.end(), name));
}

namespace {
void Log(const char* name) { fakeWorld().log.emplace_back(name); }
}  // namespace

// A weak definition gives way to an ordinary one of the same function linked into the binary,
// without a duplicate-symbol error.
#define FAKE __attribute__((weak))

FAKE int SetUpWave(float, float) {
  Log("SetUpWave");
  waveCountKind4 = fakeWorld().invincibles;
  if (waveNumber == fakeWorld().completeAtWave) {
    gameOver = 1;
    endedByCompletion = 1;
    enterHighScore = 1;
  }
  return 0;
}
FAKE int SpawnWave(float, float) {
  Log("SpawnWave");
  return 0;
}
FAKE int SpawnRescuables(float, float) {
  Log("SpawnRescuables");
  return 0;
}
FAKE int UpdateRescuables(float, float) {
  Log("UpdateRescuables");
  return 0;
}
FAKE int UpdateEnemies(float, float) {
  Log("UpdateEnemies");
  // liveEnemies is the number beyond waveCountKind4: with 4 there, 1 gives 5 and -1 gives 3.
  enemyCount = fakeWorld().liveEnemies + waveCountKind4;
  return 0;
}
FAKE int UpdateLaunchedShots(float, float) {
  Log("UpdateLaunchedShots");
  return 0;
}
FAKE int UpdateDriftSpawnlings(float, float) {
  Log("UpdateDriftSpawnlings");
  return 0;
}
FAKE int UpdateAimedSpawnlings(float, float) {
  Log("UpdateAimedSpawnlings");
  return 0;
}
FAKE int UpdateMediumAsteroids(float, float) {
  Log("UpdateMediumAsteroids");
  return 0;
}
FAKE int UpdateSmallAsteroids(float, float) {
  Log("UpdateSmallAsteroids");
  return 0;
}
FAKE int DrawEnemiesFrozen(float, float) {
  Log("DrawEnemiesFrozen");
  return 0;
}
FAKE int DrawDriftSpawnlingsFrozen(float, float) {
  Log("DrawDriftSpawnlingsFrozen");
  return 0;
}
FAKE int DrawAimedSpawnlingsFrozen(float, float) {
  Log("DrawAimedSpawnlingsFrozen");
  return 0;
}
FAKE int DrawMediumAsteroidsFrozen(float, float) {
  Log("DrawMediumAsteroidsFrozen");
  return 0;
}
FAKE int DrawSmallAsteroidsFrozen(float, float) {
  Log("DrawSmallAsteroidsFrozen");
  return 0;
}
FAKE int LoseLife(float, float, float, float) {
  Log("LoseLife");
  lives -= 1;
  // A loss at 1 life leaves 0 and play goes on; at 0 it gives -1 and ends the game.
  if (lives < 0) {
    gameOver = 1;
    endedByNoLives = 1;
    enterHighScore = 1;
  }
  // Restarts the intro. waveCleared is left alone, so a clear sequence under way can continue.
  waveFrames = 0;
  shotHitsThisLife = 0;
  multiplier = 1;
  collectedThisLife = 0;
  playerActive = 0;
  return 0;
}
FAKE int LoseLivesBySuicide(float, float, float, float) {
  Log("LoseLivesBySuicide");
  lives -= multiplier;
  waveFrames = 0;
  return 0;
}
FAKE int ClearAllEntities() {
  Log("ClearAllEntities");
  return 0;
}
FAKE int DrawBackground(float, float, float, float, int, int, int, float, float) {
  Log("DrawBackground");
  return 0;
}
FAKE int DrawGameFeedbackBackground(float, float, float, float, int, int, int) {
  Log("DrawGameFeedbackBackground");
  return 0;
}
FAKE int InitWarpEffect() {
  Log("InitWarpEffect");
  return 0;
}
FAKE int UpdateWarpEffect(float, float) {
  Log("UpdateWarpEffect");
  return 0;
}
FAKE int InitAsteroidBelt(float, float) {
  Log("InitAsteroidBelt");
  return 0;
}
FAKE int UpdateAsteroidBelt(float, float) {
  Log("UpdateAsteroidBelt");
  return 0;
}
FAKE int RunPauseMenu(float, float) {
  Log("RunPauseMenu");
  fakeWorld().pauseMenuCalls += 1;
  // Leaves enterHighScore untouched, so this ending asks for no name entry.
  if (fakeWorld().pauseMenuExits) gameOver = 1;
  return 0;
}
FAKE int RunGameOverScreen(float, float) {
  Log("RunGameOverScreen");
  return 0;
}
FAKE int RunGameCompleteScreen(float, float) {
  Log("RunGameCompleteScreen");
  return 0;
}
FAKE int EnterArcadeHighScore(int, float, float) {
  Log("EnterArcadeHighScore");
  return 0;
}
