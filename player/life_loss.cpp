#include "player/life_loss.h"

#include "enemies/frozen_drawing.h"
#include "enemies/hazard_pools.h"
#include "enemies/rescuables.h"
#include "enemies/wave_script.h"
#include "enemies/wave_spawning.h"
#include "modes/backgrounds.h"
#include "modes/wave_game.h"
#include "platform/platform.h"
#include "player/huds.h"
#include "player/messages.h"
#include "player/particles.h"
#include "player/player_shots.h"
#include "player/power_ups.h"
#include "startup/assets.h"
#include "startup/draw_helpers.h"
#include "startup/game_state.h"
#include "startup/pools.h"

#include <algorithm>
#include <climits>

namespace {

constexpr int kFrozenFrames = 180;

enum class Loss { Death, Suicide };

void AddSurvivalTimeBonus(float scaleX) {
  // Worked out wide and held at the int range: the Survival score is kills
  // plus this bonus, and neither may wrap round.
  const long long bonus = static_cast<long long>(clockMinutes) * 100 + clockSeconds;
  timeBonus = static_cast<int>(std::clamp<long long>(bonus, INT_MIN, INT_MAX));
  // The announcement sits at the left edge; its height follows the width.
  AddMessageAt(string_concat("Time Bonus ", string_from_int(timeBonus)), 4, static_cast<int>(240.0f * scaleX));
  survivalKills = static_cast<int>(
      std::clamp<long long>(static_cast<long long>(survivalKills) + timeBonus, INT_MIN, INT_MAX));
}

void TakeLives(float scaleX, float scaleY, int count) {
  // A huge multiplier must not wrap the count round to a positive number.
  const long long left = static_cast<long long>(lives) - count;
  lives = static_cast<int>(std::max<long long>(left, INT_MIN));
  if (lives < 0) {
    EndGame(scaleX, scaleY, 1);
    enterHighScore = 1;
  }
}

void ExplodeShip(float scaleX, float scaleY) {
  ResetDrawState();
  SpawnStars(scaleX, scaleY, playerX, playerY, 1.0f, 255, 255, 255, rand_int_range(0, 999), 99, 3.0f);
  SpawnSparks(scaleX, scaleY, playerX, playerY, 1.0f, 255, 255, 255, rand_int_range(0, 999), 99, 6.0f);
}

void DrawModeHud(float scaleX, float scaleY) {
  if (survivalMode == 1) DrawSurvivalHud(scaleX);
  else if (asteroidMode == 1) DrawAsteroidHud(scaleX);
  else DrawArcadeHud(scaleX, scaleY);
}

// The world stands still around the lost ship; only particles, orbs,
// messages and the shots already in flight move.
void FrozenFrame(float scaleX, float scaleY, float zoom, float turn) {
  playerActive = 0;
  ResetDrawState();
  if (asteroidMode == 1 || waveNumber == 50) UpdateAsteroidBelt(scaleX, scaleY);
  DrawBackground(scaleX, scaleY, zoom, turn, backdropRed, backdropGreen, backdropBlue, 500.0f, 240.0f);
  if (feedbackOn == 1 && (playerInvincible == 1 || torvelMode == 1 || waveCleared == 1 || waveFeedbackOn == 1)) {
    DrawGameFeedbackBackground(scaleX, scaleY, zoom, turn, backdropRed, backdropGreen, backdropBlue);
  }
  UpdateStarfield(scaleX, scaleY);
  DrawDriftSpawnlingsFrozen(scaleX, scaleY);
  DrawAimedSpawnlingsFrozen(scaleX, scaleY);
  DrawMediumAsteroidsFrozen(scaleX, scaleY);
  DrawSmallAsteroidsFrozen(scaleX, scaleY);
  DrawEnemiesFrozen(scaleX, scaleY);
  DrawRescuablesFrozen(scaleX, scaleY);
  DrawLaunchedShotsFrozen(scaleX, scaleY);
  DrawModeHud(scaleX, scaleY);
  UpdateMessages(scaleX);
  // With the shot timer at 0 nothing fires: the marker follows the mouse and
  // the shots in flight fly on.
  framesSinceShot = 0;
  AimAndFireMouse(scaleX, scaleY);
  ResetDrawState();
  UpdateParticles(scaleX, scaleY);
  UpdatePowerUps(scaleX, scaleY);
  // Paced even in Turbo Mode.
  present_frame(-1);
  DimScreen(scaleX, scaleY);
}

void ScatterSurvivors(float scaleX, float scaleY) {
  ScatterDriftSpawnlings(scaleX, scaleY);
  ScatterAimedSpawnlings(scaleX, scaleY);
  ScatterMediumAsteroids(scaleX, scaleY);
  ScatterSmallAsteroids(scaleX, scaleY);
  ScatterEnemies(scaleX, scaleY);
}

template <class T, std::size_t N>
void ClearFlags(T (&flags)[N], int count = static_cast<int>(N)) {
  std::fill(flags, flags + std::clamp(count, 0, static_cast<int>(N)), T{});
}

// Enemies stay (scattered); what they fired, and everything the player had in
// play, goes. Burst particles are left to finish.
void FreeAfterLoss() {
  const int slots = std::clamp(enemySlotCount, 0, enemyPoolSize);
  for (int i = 0; i < slots; ++i) {
    enemyHeavyGunnerTimer[i] = -1;
    ClearFlags(enemyBulletAlive[i]);
  }
  ClearFlags(launchedShotAlive);
  ClearFlags(powerUpAlive, 50);
  ClearFlags(playerShotAlive);
  ClearFlags(messageAlive);
  ClearFlags(sparkEmitterBusy);
  for (auto& emitter : sparkAlive) ClearFlags(emitter);
}

void ResetLife(float scaleX, float scaleY, Loss loss) {
  playerX = 320.0f * scaleX;
  playerY = 240.0f * scaleY;
  playerVX = 0.0f;
  playerVY = 0.0f;
  launchedInPlay = 0;
  waveFrames = 0;  // the wave's intro plays again
  rescueCombo = 0;
  laserActive = 0;
  laserAnnounced = 0;
  playerInvincible = 0;
  launchedShotCount = 0;
  warpFrame = 0;
  if (loss == Loss::Suicide) return;  // the price paid keeps the multiplier
  threeWayActive = 0;
  shotHitsThisLife = 0;
  multiplier = 1;
  chainKills = 0;
  collectedThisLife = 0;
}

void StopLossChannels() {
  stop_channel(zapChannel);
  stop_channel(spareChannel1);
  stop_channel(hitChannel);
  stop_channel(rescueDyingChannel);
  stop_channel(explosionChannel);
  stop_channel(scoreUpChannel);
  stop_channel(oneUpChannel);
  stop_channel(laserChannel);
  stop_channel(warpChannel);
  stop_channel(rescueChannel);
}

void RunLossSequence(float scaleX, float scaleY, float zoom, float turn, Loss loss) {
  if (loss == Loss::Death) {
    if (survivalMode == 1) AddSurvivalTimeBonus(scaleX);
    TakeLives(scaleX, scaleY, 1);
  } else {
    TakeLives(scaleX, scaleY, multiplier);
  }
  // Never stopped: it rings on under the warp-in.
  PlayEffectFresh(destroySound);
  ExplodeShip(scaleX, scaleY);
  for (int frame = 0; frame < kFrozenFrames; ++frame) FrozenFrame(scaleX, scaleY, zoom, turn);
  ScatterSurvivors(scaleX, scaleY);
  FreeAfterLoss();
  ResetLife(scaleX, scaleY, loss);
  StopLossChannels();
  InitWarpEffect();
  PlayWarpIn(scaleX, scaleY);
  flush_keys();
}

}  // namespace

int LoseLife(float scaleX, float scaleY, float backdropZoom, float backdropTurn) {
  RunLossSequence(scaleX, scaleY, backdropZoom, backdropTurn, Loss::Death);
  return 0;
}

int LoseLivesBySuicide(float scaleX, float scaleY, float backdropZoom, float backdropTurn) {
  RunLossSequence(scaleX, scaleY, backdropZoom, backdropTurn, Loss::Suicide);
  return 0;
}
