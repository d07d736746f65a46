// The tutorial's seven lessons. Each is a flat frame loop of the play loops'
// shape: one line of instructions at the top left, the ship flying and
// shooting, a few enemies, rescuables or orbs of its own, and an end after a
// fixed number of frames or once its goal is met. The ship cannot be lost
// here: a hit sets playerDied, which no lesson acts on.
#include "modes/tutorial.h"

#include "enemies/enemy_dispatcher.h"
#include "enemies/enemy_kind.h"
#include "enemies/enemy_kind_table.h"
#include "enemies/hazard_pools.h"
#include "enemies/rescuables.h"
#include "enemies/wave_spawning.h"
#include "modes/backgrounds.h"
#include "platform/platform.h"
#include "player/messages.h"
#include "player/particles.h"
#include "player/player_ship.h"
#include "player/player_shots.h"
#include "player/power_ups.h"
#include "startup/assets.h"
#include "startup/draw_helpers.h"
#include "startup/game_state.h"
#include "startup/pools.h"

namespace {

struct Lesson {
  int text;                            // entry of tutorialMessages
  int frameLimit;                      // 0: no time limit, the goal ends it
  void (*setUp)(float, float);         // after the common set-up
  void (*updates)(float, float);       // the lesson's own updates, each frame
  bool (*goalMet)();                   // tested after every frame; may be null
  bool countsWaveFrames;               // the Spinner's fire clock runs
  bool endsLaser;                      // laserActive = 0 after the last frame
};

bool MouseControl() { return joystickOn == 0 && joystickInGame == 0; }

// Makes every slot of the spawned range the one kind, then spawns it. The
// lessons need their enemies alive even when the last game was Survival
// (which spawns only its first few slots alive and leaves survivalMode set):
// otherwise the Grunt lesson would wait for kills that can never come.
void SpawnLessonWave(float sx, float sy, int kind, int count) {
  for (int k = kFirstEnemyKind; k <= kLastEnemyKind; ++k) *WaveCountOf(k) = 0;
  *WaveCountOf(kind) = count;
  enemySlotCount = count;
  const int keptSurvivalMode = survivalMode;
  survivalMode = 0;
  SpawnWave(sx, sy);
  survivalMode = keptSurvivalMode;
}

bool AnyEnemyAlive() {
  const int slots = enemySlotCount < enemyPoolSize ? enemySlotCount : enemyPoolSize;
  for (int i = 0; i < slots; ++i)
    if (enemyAlive[i] == 1) return true;
  return false;
}

bool AnyRescuableAlive() {
  const int count = rescuableCount < rescuablePoolSize ? rescuableCount : rescuablePoolSize;
  for (int i = 0; i < count; ++i)
    if (rescuableAlive[i] == 1) return true;
  return false;
}

// ---------------------------------------------------------------- set-ups

void NoSetUp(float, float) {}

void ShootSetUp(float sx, float sy) {
  waveSpeedKind1 = 0.0f;  // standing targets
  gruntToughness = 1;
  currentGruntImage = grunt9Image;
  waveKills = 0;
  SpawnLessonWave(sx, sy, Grunt, 15);
}

void RescueSetUp(float sx, float sy) {
  rescuableCount = 5;
  waveKills = 0;
  rescuedCount = 0;
  SpawnRescuables(sx, sy);
}

void PowerupSetUp(float sx, float sy) {
  auto at = [](float v, float scale) { return static_cast<int>(v * scale); };
  SpawnPowerUp(at(100, sx), at(200, sy), 0, 0, PowerUpGold);
  SpawnPowerUp(at(540, sx), at(200, sy), 0, 0, PowerUpThreeWay);
  SpawnPowerUp(at(320, sx), at(200, sy), 0, 0, PowerUpExtraLife);
}

void InvincibleSetUp(float sx, float sy) {
  waveSpeedKind4 = 0.2f;
  waveKills = 0;
  SpawnLessonWave(sx, sy, Invincible, 5);
  laserActive = 1;
}

void DodgeSetUp(float sx, float sy) {
  waveSpeedKind9 = 0.5f;
  fireIntervalKind9 = 6;
  spinnerSpinStep = 0.4f;
  rescuableCount = 0;
  waveKills = 0;
  laserActive = 0;
  threeWayActive = 0;
  SpawnLessonWave(sx, sy, Spinner, 1);
  // Enemies fire once waveFrames passes 150: from the lesson's 101st frame.
  waveFrames = 50;
}

void GoodLuckSetUp(float, float) {
  // The closing voice is played whatever the sound option says.
  play_sound(tutorialVoiceSounds[9], 0);
}

// ---------------------------------------------------------------- own updates

void NoUpdates(float, float) {}

void ShootUpdates(float sx, float sy) { UpdateEnemies(sx, sy); }

void RescueUpdates(float sx, float sy) {
  UpdateRescuables(sx, sy);
  UpdateMessages(sx);
}

void PowerupUpdates(float sx, float sy) {
  UpdatePowerUps(sx, sy);
  UpdateMessages(sx);
}

void EnemiesAndMessages(float sx, float sy) {
  UpdateEnemies(sx, sy);
  UpdateMessages(sx);
}

void DodgeUpdates(float sx, float sy) {
  UpdateRescuables(sx, sy);  // none to move; it still advances the shared pulses
  UpdateEnemies(sx, sy);
  UpdateLaunchedShots(sx, sy);
  UpdateMessages(sx);
}

// ---------------------------------------------------------------- goals

// Every Grunt is shot. A lesson whose Grunts are gone without being counted
// as kills ends as well, instead of waiting for ever with no way out.
bool AllGruntsShot() { return waveKills >= enemySlotCount || !AnyEnemyAlive(); }

// Every rescuable is collected; likewise it ends once none is left to collect.
bool AllRescued() { return rescuedCount >= rescuableCount || !AnyRescuableAlive(); }

// ---------------------------------------------------------------- the loop

int RunLesson(float sx, float sy, const Lesson& lesson) {
  float turn = static_cast<float>(rand_int_range(0, 350));
  float zoom = 15.0f;
  backdropAlpha = 0.2f;
  backdropRed = 255;
  backdropGreen = 100;
  backdropBlue = 255;
  playerX = 320.0f * sx;
  playerY = 240.0f * sy;
  playerActive = 1;
  framesSinceShot = 0;
  lesson.setUp(sx, sy);

  int frames = 0;
  for (;;) {
    turn += 0.1f;
    if (turn > 359.0f) turn = 0.0f;
    zoom += 0.02f;
    frames += 1;
    framesSinceShot += 1;
    if (lesson.countsWaveFrames) waveFrames += 1;

    UpdateStarfield(sx, sy);

    DrawBackground(sx, sy, zoom, turn, backdropRed, backdropGreen, backdropBlue, 500.0f, 240.0f);
    if (feedbackOn == 1 && (playerInvincible == 1 || torvelMode == 1 || waveCleared == 1 || waveFeedbackOn == 1)) {
      DrawGameFeedbackBackground(sx, sy, zoom, turn, backdropRed, backdropGreen, backdropBlue);
    }

    set_draw_scale(0.5f * sx, 0.5f * sy);
    draw_text(tutorialMessages[lesson.text], 10.0f, 10.0f);
    ResetDrawState();

    UpdateParticles(sx, sy);

    if (playerActive == 1) {
      if (MouseControl()) AimAndFireMouse(sx, sy);
      else AimAndFireJoystick(sx, sy);
    }
    if (MouseControl()) {
      DrawCursor(sx, sy, 0, 0);
      UpdatePlayerKeyboardMouse(sx, sy);
    } else {
      UpdatePlayerJoystick(sx, sy);
    }

    lesson.updates(sx, sy);

    present_frame(-1);
    DimScreen(sx, sy);
    ResetDrawState();

    if (lesson.frameLimit > 0 && frames >= lesson.frameLimit) break;
    if (lesson.goalMet && lesson.goalMet()) break;
  }
  if (lesson.endsLaser) laserActive = 0;
  flush_keys();
  return 0;
}

constexpr Lesson kMove{0, 300, NoSetUp, NoUpdates, nullptr, false, false};
constexpr Lesson kShoot{1, 0, ShootSetUp, ShootUpdates, AllGruntsShot, false, false};
constexpr Lesson kRescue{2, 0, RescueSetUp, RescueUpdates, AllRescued, false, false};
constexpr Lesson kPowerup{3, 600, PowerupSetUp, PowerupUpdates, nullptr, false, true};
constexpr Lesson kInvincible{4, 500, InvincibleSetUp, EnemiesAndMessages, nullptr, false, true};
constexpr Lesson kDodge{5, 800, DodgeSetUp, DodgeUpdates, nullptr, true, true};
constexpr Lesson kGoodLuck{9, 200, GoodLuckSetUp, EnemiesAndMessages, nullptr, false, true};

}  // namespace

int RunTutorialMoveStage(float scaleX, float scaleY) { return RunLesson(scaleX, scaleY, kMove); }
int RunTutorialShootStage(float scaleX, float scaleY) { return RunLesson(scaleX, scaleY, kShoot); }
int RunTutorialRescueStage(float scaleX, float scaleY) { return RunLesson(scaleX, scaleY, kRescue); }
int RunTutorialPowerupStage(float scaleX, float scaleY) { return RunLesson(scaleX, scaleY, kPowerup); }
int RunTutorialInvincibleStage(float scaleX, float scaleY) { return RunLesson(scaleX, scaleY, kInvincible); }
int RunTutorialDodgeStage(float scaleX, float scaleY) { return RunLesson(scaleX, scaleY, kDodge); }
int RunTutorialGoodLuckStage(float scaleX, float scaleY) { return RunLesson(scaleX, scaleY, kGoodLuck); }
