// The wave game: the entry function, the per-wave frame loop with its fixed
// order of calls into every other system, the wave-clear sequence and its
// bonuses, the multiplier steps, the extra-life rule and the warp-in. Each
// cleared wave starts the next in a nested call, so a finished game unwinds
// every wave at once.
#include "modes/wave_game.h"

#include "enemies/enemy_dispatcher.h"
#include "enemies/frozen_drawing.h"
#include "enemies/hazard_pools.h"
#include "enemies/rescuables.h"
#include "enemies/wave_script.h"
#include "enemies/wave_spawning.h"
#include "modes/backgrounds.h"
#include "modes/end_screens.h"
#include "modes/name_entry.h"
#include "modes/pause_menu.h"
#include "platform/platform.h"
#include "player/huds.h"
#include "player/life_loss.h"
#include "player/messages.h"
#include "player/particles.h"
#include "player/player_ship.h"
#include "player/player_shots.h"
#include "player/power_ups.h"
#include "startup/assets.h"
#include "startup/draw_helpers.h"
#include "startup/game_state.h"
#include "startup/int_range.h"

namespace {

constexpr int kIntroFrames = 50;
constexpr int kIntMax = 2147483647;

void AddScore(long long amount) { score = ClampToInt(static_cast<long long>(score) + amount); }

bool IsCountdownWave(int wave) { return wave == 11 || wave == 21 || wave == 31 || wave == 41; }

bool MouseControl() { return joystickOn == 0 && joystickInGame == 0; }

// The effect channels every game and wave start silences.
void StopEffectChannels() {
  stop_channel(zapChannel);
  stop_channel(spareChannel1);
  stop_channel(hitChannel);
  stop_channel(rescueDyingChannel);
  stop_channel(explosionChannel);
  stop_channel(menuMusicChannel);
  stop_channel(scoreUpChannel);
  stop_channel(oneUpChannel);
  stop_channel(laserChannel);
  stop_channel(warpChannel);
  stop_channel(rescueChannel);
}

void PlayGameMusic(int sound, float rate, float volume) {
  if (musicOn != 1) return;
  PlayMusicReplaced(gameMusicChannel, sound);
  set_channel_rate(gameMusicChannel, rate);
  set_channel_volume(gameMusicChannel, volume);
}

int ExtraLifeStep() {
  switch (difficulty) {
    case 1: return 200000;
    case 2: return 400000;
    default: return 1000000;
  }
}

// Per-wave values of one call of RunWaveLoop.
struct WaveLoopState {
  int clearCounter = 0;
  float backdropZoom = 15.0f;
  float backdropTurn = 0.0f;
  bool announcedX2 = false, announcedX4 = false, announcedX10 = false;
};

void WaveClearTest(float scaleY) {
  if (IsCountdownWave(waveNumber)) {
    int y = static_cast<int>(240.0f * scaleY);
    switch (waveFrames) {
      case 50: AddMessageAt("5", 50, y); break;
      case 150: AddMessageAt("4", 50, y); break;
      case 200: AddMessageAt("3", 50, y); break;
      case 250: AddMessageAt("2", 50, y); break;
      case 300: AddMessageAt("1", 50, y); break;
      default: break;
    }
    if (waveFrames > 400) waveCleared = 1;
    return;
  }
  long long remaining = static_cast<long long>(enemyCount) - waveCountKind4 + launchedShotCount +
                        driftSpawnlingCount + aimedSpawnlingCount + mediumAsteroidCount + smallAsteroidCount;
  // Invincibles are left out by their spawned number; side shots can still
  // kill one, which takes the sum below zero. Counting that as cleared keeps
  // such a wave from running forever.
  if (remaining <= 0) waveCleared = 1;
}

void IntroFrame(float scaleX, float scaleY) {
  DrawEnemiesFrozen(scaleX, scaleY);
  DrawDriftSpawnlingsFrozen(scaleX, scaleY);
  DrawAimedSpawnlingsFrozen(scaleX, scaleY);
  DrawMediumAsteroidsFrozen(scaleX, scaleY);
  DrawSmallAsteroidsFrozen(scaleX, scaleY);
  int y = static_cast<int>(240.0f * scaleY);
  if (waveFrames == 10) AddMessageAt("Fight!", 4, y);
  if (waveFrames == 45) {
    switch (multiplier) {
      case 1: AddMessageAt("2x Multi At 50", 50, y); break;
      case 2: AddMessageAt("4x Multi At 500", 50, y); break;
      case 4: AddMessageAt("10x Multi At 2000", 50, y); break;
      default: AddMessageAt("Multiplier Max!", 50, y); break;
    }
  }
  UpdateParticles(scaleX, scaleY);
  ResetDrawState();
}

void PlayFrame(float scaleX, float scaleY) {
  playerActive = 1;
  UpdateParticles(scaleX, scaleY);
  UpdatePowerUps(scaleX, scaleY);
  UpdateEnemies(scaleX, scaleY);
  UpdateLaunchedShots(scaleX, scaleY);
  UpdateDriftSpawnlings(scaleX, scaleY);
  UpdateAimedSpawnlings(scaleX, scaleY);
  UpdateMediumAsteroids(scaleX, scaleY);
  UpdateSmallAsteroids(scaleX, scaleY);
  WaveClearTest(scaleY);
}

void AwardExtraLife() {
  if (score < nextExtraLifeScore || nextExtraLifeScore == kIntMax) return;
  lives = ClampToInt(static_cast<long long>(lives) + 1);
  PlayEffectReplaced(oneUpChannel, oneUpSound);
  // A threshold that would pass the int range stays at its ceiling, which
  // gives no further lives.
  nextExtraLifeScore = ClampToInt(static_cast<long long>(nextExtraLifeScore) + ExtraLifeStep());
  AddMessageAtPlayer("1-UP");
}

// One frame of the wave-clear sequence; returns true once the next wave ran
// (and so the game is over).
bool WaveClearSequence(float scaleX, float scaleY, WaveLoopState& st) {
  st.clearCounter += 1;
  int y = static_cast<int>(240.0f * scaleY);
  if (st.clearCounter == 50) {
    AddMessageAt("Wave Clear!", 50, y);
    playerInvincible = 1;
    if (soundOn == 1) {
      stop_channel(scoreUpChannel);
      stop_channel(oneUpChannel);
      stop_channel(laserChannel);
      set_channel_rate(completeChannel, 0.7f);
      PlayEffectKept(completeChannel, completeSound, false);
      PlayEffectFresh(endNoiseSound);
    }
  }
  if (st.clearCounter == 100) {
    AddMessageAt("Shot ", 4, y);
    AddScore(static_cast<long long>(shotHitsThisLife) * multiplier * 10 * difficulty);
  }
  if (st.clearCounter == 150) {
    AddMessageAt("Collected ", 4, y);
    AddScore(static_cast<long long>(collectedThisLife) * multiplier * 10 * difficulty);
  }
  int lastFrame = 200;
  if (waveNumber == 50) {
    lastFrame = 250;
    if (st.clearCounter == 200) {
      AddMessageAt("Life Bonus x1000", 4, y);
      AddScore(static_cast<long long>(lives) * 1000);
    }
  }
  if (st.clearCounter > lastFrame) {
    waveCleared = 0;
    InitWarpEffect();
    StartNextWave(scaleX, scaleY);
    return true;
  }
  return false;
}

void AnnounceStep(bool& announced, const char* text) {
  if (announced) return;
  AddMessageAbovePlayer(Text("score Multiplier x") + text);
  announced = true;
}

void UpdateMultiplier(WaveLoopState& st) {
  if (shotHitsThisLife >= 1000) {
    multiplier = 10;
    AnnounceStep(st.announcedX10, "10");
  } else if (shotHitsThisLife >= 500) {
    multiplier = 4;
    AnnounceStep(st.announcedX4, "4");
  } else if (shotHitsThisLife >= 100) {
    multiplier = 2;
    AnnounceStep(st.announcedX2, "2");
  }
}

void RunWaveFrame(float scaleX, float scaleY, WaveLoopState& st) {
  fireHoldoff -= 1;
  warpFrame += 1;
  waveFrames += 1;
  framesSinceShot += 1;
  st.backdropTurn += 0.1f;
  if (st.backdropTurn > 359.0f) st.backdropTurn = 0.0f;
  st.backdropZoom += 0.02f;

  if (waveFrames == 1 && soundOn == 1) {
    PlayEffectKept(rezInChannel, rezInSound, false);
    set_channel_volume(rezInChannel, 0.3f);
  }
  if (waveNumber == 50) UpdateAsteroidBelt(scaleX, scaleY);
  DrawBackground(scaleX, scaleY, st.backdropZoom, st.backdropTurn, backdropRed, backdropGreen, backdropBlue, 500.0f,
                 240.0f);
  if (feedbackOn == 1 && (playerInvincible == 1 || torvelMode == 1 || waveCleared == 1 || waveFeedbackOn == 1)) {
    DrawGameFeedbackBackground(scaleX, scaleY, st.backdropZoom, st.backdropTurn, backdropRed, backdropGreen,
                               backdropBlue);
  }
  if (showFps == 1) DrawFps(scaleY);
  if (survivalMode == 1) DrawSurvivalHud(scaleX);
  else DrawArcadeHud(scaleX, scaleY);
  UpdateStarfield(scaleX, scaleY);
  UpdateRescuables(scaleX, scaleY);

  if (waveFrames < kIntroFrames) IntroFrame(scaleX, scaleY);
  else PlayFrame(scaleX, scaleY);

  ResetDrawState();
  UpdateMessages(scaleX);
  DrawWaveHint(scaleX, scaleY);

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
  UpdateWarpEffect(scaleX, scaleY);

  if (key_hit(27) || pauseRequested == 1) {
    pauseRequested = 0;
    flush_keys();
    flush_mouse();
    RunPauseMenu(scaleX, scaleY);
    pauseDebounce = 100;
  }
  pauseDebounce -= 1;

  if (key_hit(106)) {
    gameOver = 1;
    flush_keys();
  }

  if (playerDied == 1) {
    playerDied = 0;
    LoseLife(scaleX, scaleY, st.backdropZoom, st.backdropTurn);
    UpdateParticles(scaleX, scaleY);
  }
  if (suicideRequested == 1) {
    suicideRequested = 0;
    LoseLivesBySuicide(scaleX, scaleY, st.backdropZoom, st.backdropTurn);
    UpdateParticles(scaleX, scaleY);
  }

  AwardExtraLife();

  present_frame(turboMode == 1 ? 0 : -1);
  DimScreen(scaleX, scaleY);
  ResetDrawState();

  if (waveCleared == 1) WaveClearSequence(scaleX, scaleY, st);
  UpdateMultiplier(st);
}

}  // namespace

int PlayWarpIn(float scaleX, float scaleY) {
  if (soundOn == 1) {
    PlayEffectReplaced(warpChannel, warpSound);
    set_channel_rate(warpChannel, 0.8f);
  }
  for (int i = 0; i < 40; ++i) {
    warpFrame = i;
    UpdateWarpEffect(scaleX, scaleY);
    present_frame(-1);
    DimScreen(scaleX, scaleY);
    ResetDrawState();
  }
  return 0;
}

int RunWaveLoop(float scaleX, float scaleY) {
  PlayWarpIn(scaleX, scaleY);
  InitAsteroidBelt(scaleX, scaleY);
  waveCleared = 0;
  WaveLoopState st;
  st.backdropTurn = static_cast<float>(rand_int_range(0, 350));
  while (gameOver == 0) RunWaveFrame(scaleX, scaleY, st);
  return 0;
}

int StartNextWave(float scaleX, float scaleY) {
  laserAnnounced = 0;
  suicideRequested = 0;
  fireHoldoff = 0;
  StopEffectChannels();
  launchedInPlay = 0;
  playerX = 320.0f * scaleX;
  playerY = 240.0f * scaleY;
  waveFrames = 0;

  waveNumber += 1;
  if (waveNumber == 25 && musicOn == 1) {
    stop_channel(gameMusicChannel);
    PlayGameMusic(technoSound, 0.5f, 0.9f);
  }

  rescuablesLost = 0;
  rescuedCount = 0;
  rescueCombo = 0;
  waveKills = 0;
  launchedShotCount = 0;
  driftSpawnlingCount = 0;
  waveCleared = 0;
  playerDied = 0;
  playerActive = 0;
  laserActive = 0;
  playerInvincible = 0;

  ClearAllEntities();
  SetUpWave(scaleX, scaleY);
  SpawnRescuables(scaleX, scaleY);
  SpawnWave(scaleX, scaleY);
  flush_keys();
  flush_mouse();
  RunWaveLoop(scaleX, scaleY);
  return 0;
}

int PlayWaveGame(float scaleX, float scaleY, int startWave) {
  laserAnnounced = 0;
  enemySlotCount = 100;
  survivalMode = 0;
  launchedInPlay = 0;
  asteroidMode = 0;
  suicideRequested = 0;

  if (musicOn == 1) {
    stop_channel(menuMusicChannel);
    if (startWave < 25) PlayGameMusic(raveSound, 0.33f, 1.0f);
    else PlayGameMusic(technoSound, 0.5f, 0.9f);
  }
  StopEffectChannels();
  if (difficulty != 3) loopLevel = 1;
  endedByCompletion = 0;
  endedByNoLives = 0;
  enterHighScore = 0;
  InitWarpEffect();

  waveFrames = 0;
  score = 0;
  waveCleared = 0;
  playerX = 320.0f * scaleX;
  playerY = 240.0f * scaleY;
  waveNumber = startWave;
  lives = 4;
  waveKills = 0;
  rescuablesLost = 0;
  rescuedCount = 0;
  rescueCombo = 0;
  launchedShotCount = 0;
  driftSpawnlingCount = 0;
  playerDied = 0;
  playerActive = 0;
  laserActive = 0;
  playerInvincible = 0;

  ClearAllEntities();

  shotHitsThisLife = 0;
  multiplier = 1;
  nextExtraLifeScore = difficulty == 1 ? 100000 : 200000;
  chainKills = 0;
  collectedThisLife = 0;
  threeWayActive = 0;
  gameOver = 0;

  SetUpWave(scaleX, scaleY);
  SpawnWave(scaleX, scaleY);
  SpawnRescuables(scaleX, scaleY);
  flush_keys();
  flush_mouse();
  RunWaveLoop(scaleX, scaleY);

  // After the game.
  if (musicOn == 1) {
    stop_channel(gameMusicChannel);
    PlayMusicReplaced(menuMusicChannel, musicSound);
    set_channel_rate(menuMusicChannel, 0.25f);
    set_channel_volume(menuMusicChannel, 0.6f);
  }
  stop_channel(gameMusicChannel);
  ClearAllEntities();
  // The end jingles play whatever the sound option.
  if (endedByNoLives == 1) {
    gameOverChannel = alloc_channel();
    set_channel_volume(gameOverChannel, 2.0f);
    play_sound(gameOverSound, gameOverChannel);
    RunGameOverScreen(scaleX, scaleY);
  }
  if (endedByCompletion == 1) {
    gameOverChannel = alloc_channel();
    set_channel_volume(gameOverChannel, 2.0f);
    play_sound(gameCompleteSound, gameOverChannel);
    RunGameCompleteScreen(scaleX, scaleY);
  }
  if (enterHighScore == 1) EnterArcadeHighScore(score, scaleX, scaleY);
  aimCursorX = 320.0f * scaleX;
  aimCursorY = 240.0f * scaleY;
  flush_mouse();
  return 0;
}
