// Asteroid mode: set-up with its music, the flat frame loop over the
// asteroid belt, the spawner whose interval shrinks every 20 seconds of the
// clock, and the count-up clock. Power-ups never stay on the field.
#include "modes/asteroid_mode.h"

#include "enemies/enemy_dispatcher.h"
#include "enemies/hazard_pools.h"
#include "modes/backgrounds.h"
#include "modes/name_entry.h"
#include "modes/pause_menu.h"
#include "modes/wave_game.h"
#include "platform/platform.h"
#include "player/combat.h"
#include "player/huds.h"
#include "player/life_loss.h"
#include "player/messages.h"
#include "player/particles.h"
#include "player/player_ship.h"
#include "player/player_shots.h"
#include "startup/assets.h"
#include "startup/draw_helpers.h"
#include "startup/game_state.h"
#include "startup/pools.h"

namespace {

// waveFrames is raised before it is compared, so play opens on the frame where it reaches 50.
constexpr int kIntroFrames = 50;
constexpr int kAsteroidKind = 20;

bool MouseControl() { return joystickOn == 0 && joystickInGame == 0; }

void FreeAllPowerUps() {
  for (int i = 0; i < powerUpCapacity; ++i) powerUpAlive[i] = 0;
}

// Backdrop motion carried from frame to frame. RunAsteroidLoop owns it, and LoseLife receives the
// current values as well.
struct AsteroidLoopState {
  float backdropZoom = 15.0f;
  float backdropTurn = 0.0f;
};

void RunAsteroidFrame(float scaleX, float scaleY, AsteroidLoopState& st) {
  FreeAllPowerUps();
  warpFrame += 1;
  // Reset on every frame, so a life gained during play is gone by the next one.
  lives = 0;
  TickElapsedClock();
  UpdateWarpEffect(scaleX, scaleY);
  waveFrames += 1;
  framesSinceShot += 1;
  st.backdropTurn += 0.1f;
  if (st.backdropTurn > 359.0f) st.backdropTurn = 0.0f;
  st.backdropZoom += 0.02f;
  UpdateStarfield(scaleX, scaleY);
  UpdateAsteroidBelt(scaleX, scaleY);
  DrawBackground(scaleX, scaleY, st.backdropZoom, st.backdropTurn, backdropRed, backdropGreen, backdropBlue, 500.0f,
                 240.0f);
  if (feedbackOn == 1 && (playerInvincible == 1 || torvelMode == 1 || waveCleared == 1 || waveFeedbackOn == 1)) {
    DrawGameFeedbackBackground(scaleX, scaleY, st.backdropZoom, st.backdropTurn, backdropRed, backdropGreen,
                               backdropBlue);
  }
  UpdateMessages(scaleX);
  // During the intro the ship is inactive, and enemies, asteroid pieces and the spawner all stand
  // still, though waveFrames and the clock already run.
  if (waveFrames < kIntroFrames) {
    playerActive = 0;
  } else {
    playerActive = 1;
    UpdateMediumAsteroids(scaleX, scaleY);
    UpdateSmallAsteroids(scaleX, scaleY);
    UpdateEnemies(scaleX, scaleY);
    SpawnAsteroids(scaleX, scaleY);
  }
  DrawAsteroidHud(scaleX);
  UpdateParticles(scaleX, scaleY);
  // Orbs dropped by this frame's kills go before the ship could collect them.
  FreeAllPowerUps();
  if (playerActive == 1) {
    if (MouseControl()) AimAndFireMouse(scaleX, scaleY);
    else AimAndFireJoystick(scaleX, scaleY);
  }
  if (MouseControl()) {
    DrawCursor(scaleX, scaleY, 0, 0);
    UpdatePlayerKeyboardMouse(scaleX, scaleY);
  } else {
    UpdatePlayerJoystick(scaleX, scaleY);
  }

  if (key_hit(27) || pauseRequested == 1) {
    pauseRequested = 0;
    // Emptied before the menu opens so that the input that asked for the pause is not read again
    // inside it.
    flush_keys();
    flush_mouse();
    RunPauseMenu(scaleX, scaleY);
    pauseDebounce = 100;
  }
  pauseDebounce -= 1;
  if (key_hit(106)) {
    // The rest of this frame still runs; RunAsteroidLoop tests gameOver only between frames.
    gameOver = 1;
    flush_keys();
  }
  if (playerDied == 1) {
    // Cleared before LoseLife, so one death is handled once.
    playerDied = 0;
    LoseLife(scaleX, scaleY, st.backdropZoom, st.backdropTurn);
    UpdateParticles(scaleX, scaleY);
  }

  present_frame(turboMode == 1 ? 0 : -1);
  DimScreen(scaleX, scaleY);
  ResetDrawState();
}

}  // namespace

int TickElapsedClock() {
  // Each unit carries into the next: the 60th call turns 59 frames into one second and 0 frames,
  // and 60 seconds become a minute. Frames and seconds stay within 0..59, while minutes simply
  // grow.
  clockFrames += 1;
  if (clockFrames > 59) {
    clockSeconds += 1;
    clockFrames = 0;
  }
  if (clockSeconds > 59) {
    clockMinutes += 1;
    clockSeconds = 0;
  }
  return 0;
}

int SpawnAsteroids(float scaleX, float scaleY) {
  // Needs TickElapsedClock to have run earlier in the frame; clockFrames is 0 on one frame per
  // second, so each step counts once. From 50 the interval falls to 45 at 0:20, 40 at 0:40 and 35
  // at 1:00, and reaches 0 at 3:20.
  if (clockSeconds % 20 == 0 && clockFrames == 0) asteroidSpawnInterval -= 5;
  // The interval has no floor: at 0 the next spawn frame is the one just
  // passed, and from then on no further asteroid comes.
  if (waveFrames == nextSpawnFrame) {
    nextSpawnFrame += asteroidSpawnInterval;
    SpawnEnemyAtEdge(scaleX, scaleY, kAsteroidKind);
  }
  return 0;
}

int RunAsteroidLoop(float scaleX, float scaleY) {
  waveCleared = 0;
  PlayWarpIn(scaleX, scaleY);
  AsteroidLoopState st;
  st.backdropTurn = static_cast<float>(rand_int_range(0, 350));
  while (gameOver == 0) RunAsteroidFrame(scaleX, scaleY, st);
  return 0;
}

int PlayAsteroidMode(float scaleX, float scaleY) {
  InitAsteroidBelt(scaleX, scaleY);
  asteroidMode = 1;
  survivalMode = 0;
  enemySlotCount = 100;
  if (musicOn == 1) stop_channel(menuMusicChannel);

  enterHighScore = 0;
  endedByCompletion = 0;
  endedByNoLives = 0;
  // Revives the glows and sets warpFrame to 0, which UpdateWarpEffect relies on during the first
  // frames.
  InitWarpEffect();
  playerX = 320.0f * scaleX;
  playerY = 240.0f * scaleY;

  lives = 0;
  score = 0;
  multiplier = 1;
  waveKills = 0;
  waveFrames = 0;
  playerDied = 0;
  playerActive = 0;
  laserActive = 0;
  playerInvincible = 0;
  threeWayActive = 1;
  ClearAllEntities();
  gameOver = 0;

  backdropAlpha = 0.2f;
  backdropRed = 100;
  backdropGreen = 0;
  backdropBlue = 0;

  asteroidSpawnInterval = 50;
  // Must stay at or above kIntroFrames: the spawner does not run before then, and an earlier frame
  // would be missed for good. With 100 the first asteroid comes 50 frames into play, and the next
  // at frame 150.
  nextSpawnFrame = 100;
  clockMinutes = 0;
  clockSeconds = 0;
  clockFrames = 0;
  rescuableCount = 0;

  if (musicOn == 1) {
    PlayMusicReplaced(gameMusicChannel, technoSound);
    set_channel_rate(gameMusicChannel, 0.5f);
    set_channel_volume(gameMusicChannel, 0.9f);
  }

  flush_keys();
  flush_mouse();
  ClearAllEntities();
  RunAsteroidLoop(scaleX, scaleY);

  // Runs while score still holds the result of this run, and before the menu music returns.
  EnterAsteroidHighScore(score, scaleX, scaleY);
  flush_mouse();
  if (musicOn == 1) {
    stop_channel(gameMusicChannel);
    PlayMusicReplaced(menuMusicChannel, musicSound);
    set_channel_rate(menuMusicChannel, 0.25f);
    set_channel_volume(menuMusicChannel, 0.6f);
  }
  return 0;
}
