// Survival mode: set-up, the flat frame loop (the wave loop's shape without
// waves), the group spawner, the multiplier and time-bonus rules and the
// 61-frame countdown clock. The score is survivalKills; the mode has one life.
#include "modes/survival_mode.h"

#include "enemies/enemy_dispatcher.h"
#include "enemies/frozen_drawing.h"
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
#include "player/power_ups.h"
#include "startup/assets.h"
#include "startup/draw_helpers.h"
#include "startup/game_state.h"
#include "startup/int_range.h"

namespace {

constexpr int kIntMax = 2147483647;
constexpr int kGetReadyFrames = 50;
constexpr int kTimeOverFrames = 500;

bool MouseControl() { return joystickOn == 0 && joystickInGame == 0; }

struct MultiplierStep {
  int kills;
  int value;
};
constexpr MultiplierStep kMultiplierSteps[] = {{250, 2},   {500, 3},    {1000, 4},   {2000, 5}, {4000, 6},
                                               {8000, 7}, {16000, 8}, {32000, 9}, {64000, 10}};

// Frames to the next group, by the kill count when a group comes.
int GroupInterval(int kills) {
  if (kills < 200) return 300;
  if (kills < 400) return 270;
  if (kills < 500) return 250;
  if (kills < 750) return 180;
  if (kills < 1000) return 150;
  if (kills < 1500) return 120;
  if (kills < 2000) return 100;
  return 70;
}

int TimeBonusStep(int kills) {
  if (kills < 1000) return 100;
  if (kills < 4000) return 300;
  if (kills < 8000) return 600;
  return 1200;
}

void SpawnSeveral(float scaleX, float scaleY, int kind, int count) {
  for (int n = 0; n < count; ++n) SpawnEnemyAtEdge(scaleX, scaleY, kind);
}

struct SurvivalLoopState {
  float backdropZoom = 15.0f;
  float backdropTurn = 0.0f;
  int timeOverFrames = 0;
};

void PulseScale() {
  pulseScale += pulseScaleStep;
  if (pulseScale <= 0.05f) pulseScaleStep = 0.01f;
  else if (pulseScale >= 0.3f) pulseScaleStep = -0.01f;
}

void PulseColour() {
  pulseColour += pulseColourStep;
  if (pulseColour >= 250) pulseColourStep = -pulseColourStep;
  else if (pulseColour <= 1) pulseColourStep = 2;
}

void GiveThreeWay() {
  if (survivalKills < 300 || threeWayActive != 0) return;
  PlayEffectReplaced(laserChannel, threeWaySound);
  threeWayActive = 1;
  AddMessageAbovePlayer("Three Way!");
}

void RaiseMultiplier() {
  for (const MultiplierStep& step : kMultiplierSteps) {
    if (survivalKills < step.kills || multiplier >= step.value) continue;
    multiplier = step.value;
    AddMessageAbovePlayer("score Multiplier x" + string_from_int(multiplier));
    SpeedUpEnemies();
    AddMessageAtPlayer("Speed Up!");
  }
}

void AwardTimeBonus() {
  // A threshold pushed to the int ceiling gives no further bonus; without
  // this a kill count at the ceiling would add time on every frame.
  if (survivalKills < nextTimeBonusKills || nextTimeBonusKills == kIntMax) return;
  nextTimeBonusKills = ClampToInt(static_cast<long long>(nextTimeBonusKills) + TimeBonusStep(survivalKills));
  AddMessageAtPlayer("Time +5");
  if (clockSeconds >= 55) {
    clockSeconds -= 55;
    clockMinutes += 1;
  } else {
    clockSeconds += 5;
  }
}

void RunSurvivalFrame(float scaleX, float scaleY, SurvivalLoopState& st) {
  lives = 0;
  PulseScale();
  if (timeOver == 1) {
    st.timeOverFrames += 1;
    set_draw_rotation(0.0f);
    set_draw_scale(1.5f * scaleX, 1.5f * scaleY);
    draw_text("Time Over!", 10.0f, 50.0f);
    if (st.timeOverFrames == kTimeOverFrames) gameOver = 1;
  }
  PulseColour();
  warpFrame += 1;
  waveFrames += 1;
  framesSinceShot += 1;
  SpawnSurvivalGroup(scaleX, scaleY);
  st.backdropTurn += 0.1f;
  if (st.backdropTurn > 359.0f) st.backdropTurn = 0.0f;
  st.backdropZoom += 0.02f;

  backdropRed = pulseColour;
  backdropGreen = 0;
  backdropBlue = 255 - pulseColour;
  DrawBackground(scaleX, scaleY, st.backdropZoom, st.backdropTurn, backdropRed, backdropGreen, backdropBlue, 500.0f,
                 240.0f);
  if (feedbackOn == 1 && (playerInvincible == 1 || torvelMode == 1 || waveCleared == 1 || waveFeedbackOn == 1)) {
    DrawGameFeedbackBackground(scaleX, scaleY, st.backdropZoom, st.backdropTurn, backdropRed, backdropGreen,
                               backdropBlue);
  }
  UpdateStarfield(scaleX, scaleY);

  if (waveFrames < kGetReadyFrames || timeOver == 1) {
    DrawEnemiesFrozen(scaleX, scaleY);
    DrawDriftSpawnlingsFrozen(scaleX, scaleY);
    DrawAimedSpawnlingsFrozen(scaleX, scaleY);
    if (timeOver != 1) draw_text("Get Ready!", 100.0f, 100.0f);
  } else {
    playerActive = 1;
    UpdateParticles(scaleX, scaleY);
    UpdatePowerUps(scaleX, scaleY);
    UpdateLaunchedShots(scaleX, scaleY);
    UpdateDriftSpawnlings(scaleX, scaleY);
    UpdateAimedSpawnlings(scaleX, scaleY);
    UpdateEnemies(scaleX, scaleY);
    TickSurvivalCountdown();
  }
  if (waveFrames == kGetReadyFrames) {
    AddMessageAtPlayer("Survive!");
    PlayEffectFresh(surviveSound);
  }
  DrawSurvivalHud(scaleX);
  if (timeOver == 1) playerActive = 0;
  if (playerActive == 1) {
    if (MouseControl()) AimAndFireMouse(scaleX, scaleY);
    else AimAndFireJoystick(scaleX, scaleY);
  }
  UpdateMessages(scaleX);
  if (MouseControl()) {
    DrawCursor(scaleX, scaleY, 0, 0);
    UpdatePlayerKeyboardMouse(scaleX, scaleY);
  } else {
    UpdatePlayerJoystick(scaleX, scaleY);
  }
  UpdateWarpEffect(scaleX, scaleY);
  if (showFps == 1) DrawFps(scaleY);

  GiveThreeWay();
  RaiseMultiplier();
  AwardTimeBonus();

  if (key_hit(27) || pauseRequested == 1) {
    pauseRequested = 0;
    flush_keys();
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

  present_frame(turboMode == 1 ? 0 : -1);
  DimScreen(scaleX, scaleY);
  ResetDrawState();
}

}  // namespace

int SpeedUpEnemies() {
  waveSpeedKind1 += 0.1f;
  waveSpeedKind2 += 0.1f;
  waveSpeedKind6 += 0.1f;
  waveSpeedKind21 += 0.1f;
  return 0;
}

int TickSurvivalCountdown() {
  clockFrames -= 1;
  // Tested before the second is counted down: time runs out on the frame
  // after the clock first shows 0:00.
  if (clockSeconds == 0 && clockMinutes == 0) {
    timeOver = 1;
    enterHighScore = 1;
  }
  if (clockFrames < 0) {
    clockSeconds -= 1;
    clockFrames = 60;
  }
  if (clockSeconds < 0) {
    clockMinutes -= 1;
    clockSeconds = 59;
  }
  return 0;
}

int SpawnSurvivalGroup(float scaleX, float scaleY) {
  if (waveFrames != nextSpawnFrame) return 0;
  nextSpawnFrame = ClampToInt(static_cast<long long>(nextSpawnFrame) + GroupInterval(survivalKills));
  const int roll = rand_int_range(0, 5);
  switch (roll) {
    case 0: SpawnSeveral(scaleX, scaleY, 1, 15); break;
    case 1: SpawnSeveral(scaleX, scaleY, 21, 15); break;
    case 2:
      waveSpeedKind6 = 2.0f;
      SpawnSeveral(scaleX, scaleY, 6, 5);
      break;
    case 3:
      if (survivalKills > 300) {
        fireIntervalKind12 = 20;
        SpawnSeveral(scaleX, scaleY, 12, 1);
      } else {
        SpawnSeveral(scaleX, scaleY, 1, 15);
      }
      break;
    case 4:
      if (survivalKills > 2000) {
        waveSpeedKind7 = 0.5f;
        fireIntervalKind7 = 60;
        SpawnSeveral(scaleX, scaleY, 7, 3);
      } else {
        SpawnSeveral(scaleX, scaleY, 1, 15);
      }
      break;
    default: SpawnSeveral(scaleX, scaleY, 2, 15); break;
  }
  SpawnSeveral(scaleX, scaleY, 1, 11);
  return 0;
}

int RunSurvivalLoop(float scaleX, float scaleY) {
  PlayWarpIn(scaleX, scaleY);
  SurvivalLoopState st;
  st.backdropTurn = static_cast<float>(rand_int_range(0, 350));
  while (gameOver == 0) RunSurvivalFrame(scaleX, scaleY, st);
  return 0;
}

int PlaySurvivalMode(float scaleX, float scaleY) {
  timeOver = 0;
  survivalMode = 1;
  asteroidMode = 0;
  nextSpawnFrame = 300;
  enemySlotCount = 1000;
  clockMinutes = 1;
  clockSeconds = 59;
  clockFrames = 60;
  waveNumber = 1;
  if (musicOn == 1) stop_channel(menuMusicChannel);

  enterHighScore = 0;
  endedByCompletion = 0;
  endedByNoLives = 0;
  waveCleared = 0;
  InitWarpEffect();
  playerX = 320.0f * scaleX;
  playerY = 240.0f * scaleY;

  nextTimeBonusKills = 100;
  lives = 0;
  multiplier = 1;
  waveKills = 0;
  survivalKills = 0;
  waveFrames = 0;
  playerDied = 0;
  playerActive = 0;
  laserActive = 0;
  threeWayActive = 0;
  playerInvincible = 0;
  ClearAllEntities();
  gameOver = 0;

  backdropAlpha = 0.2f;

  flush_keys();
  flush_mouse();
  currentGruntImage = grunt9Image;
  currentWobblerImage = grunt5Image;
  waveSpeedKind1 = 0.5f;
  waveSpeedKind2 = 0.4f;
  waveSpeedKind3 = 0.05f;
  waveSpeedKind4 = 0.4f;
  waveSpeedKind12 = 0.5f;
  waveSpeedKind21 = 0.9f;
  fireIntervalKind3 = 10;
  fireIntervalKind5 = 50;
  gruntToughness = 1;
  launchedSpeed = 3;
  enemyBulletSpeed = 4.0f;
  rescuableCount = 0;
  ClearAllEntities();

  RunSurvivalLoop(scaleX, scaleY);

  EnterSurvivalHighScore(scaleX, scaleY);
  aimCursorX = 320.0f * scaleX;
  aimCursorY = 240.0f * scaleY;
  flush_mouse();
  // The mode stopped the menu music at its start; bring it back as the other
  // modes do, or the menu stays silent with music switched on.
  if (musicOn == 1) {
    PlayMusicReplaced(menuMusicChannel, musicSound);
    set_channel_rate(menuMusicChannel, 0.25f);
    set_channel_volume(menuMusicChannel, 0.6f);
  }
  return 0;
}
