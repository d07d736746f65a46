/*
 * Turns waveNumber into the global settings of one wave: how many enemies of each kind, their
 * speeds and firing intervals, the rescuables and the backdrop. SetUpWave drives it: it clears the
 * counts, runs the wave's block, handles the end of the main and bonus waves, and finally adds the
 * counts up into enemySlotCount. Counts start from zero each time, but speeds, intervals, colours
 * and toughness carry over, so a block's full effect can depend on the waves played before it.
 */
#include "enemies/wave_script.h"

#include <climits>

#include "enemies/enemy_kind_table.h"
#include "player/messages.h"
#include "startup/assets.h"
#include "startup/game_state.h"

namespace {

// Values a wave leaves alone keep what the waves before set.
constexpr float kKeepSpeed = -1.0f;
// Lies outside anything a wave asks for. The speed marker is negative for the same reason: 0 is a
// real speed, used for the ThreeWay in wave 32.
constexpr int kKeepInterval = INT_MIN;

// The count is always written; speed and interval only when given. A second call for the same kind
// within a block replaces the first count, it does not add to it.
void Enemies(int kind, int count, float speed = kKeepSpeed, int interval = kKeepInterval) {
  *WaveCountOf(kind) = count;
  // Comparing floats for equality works here because the marker is passed through without
  // arithmetic.
  if (speed != kKeepSpeed) *WaveSpeedOf(kind) = speed;
  if (interval != kKeepInterval) *FireIntervalOf(kind) = interval;
}

// Speeds and intervals set for a kind that is absent from the wave.
void Also(int kind, float speed, int interval = kKeepInterval) {
  // The count is not touched, so it stays at the 0 left by ClearWaveCounts.
  if (speed != kKeepSpeed) *WaveSpeedOf(kind) = speed;
  if (interval != kKeepInterval) *FireIntervalOf(kind) = interval;
}

// A block without this call, such as wave 14, keeps the colours of the wave before.
void Backdrop(int r, int g, int b, float alpha) {
  backdropRed = r;
  backdropGreen = g;
  backdropBlue = b;
  backdropAlpha = alpha;
}

// Progress only goes up. Difficulty 1 records levels 1 to 10 and the others 11 to 20, so any
// harder checkpoint outranks every normal one. The message appears even when the level does not
// rise.
void Checkpoint(int normalLevel, int hardLevel) {
  int level = difficulty == 1 ? normalLevel : hardLevel;
  if (level > progressLevel) progressLevel = level;
  AddMessageAtPlayer("Checkpoint!");
}

// Only writes settings; it creates no enemies. The scale sx is needed just for
// aimedSpawnlingSpeed.
void RunWaveBlock(int wave, float sx) {
  // At least 1, because the blocks divide by it as well as multiply. Difficulty 3 makes 10 * d
  // into 30 enemies and 70 / d into an interval of 23, the fraction being dropped.
  const int d = difficulty < 1 ? 1 : difficulty;
  switch (wave) {
    case 1:
      Enemies(Grunt, 10 * d, 0.4f);
      rescuableCount = 5;
      gruntToughness = 1;
      enemyBulletSpeed = 3.0f;
      currentGruntImage = grunt2Image;
      Backdrop(255, 100, 255, 0.2f);
      // Checkpoint can only raise the level, so a new run has to reset it here.
      progressLevel = 0;
      break;
    case 2:
      Enemies(Invincible, 5, 0.2f);
      Enemies(Wobbler, 10 * d, 0.3f);
      rescuableCount = 5;
      gruntToughness = 1;
      currentWobblerImage = grunt5Image;
      Backdrop(255, 100, 255, 0.1f);
      break;
    case 3:
      Enemies(Grunt, 10 * d, 0.5f);
      Enemies(Hunter, 6, 0.4f);
      Enemies(Invincible, 5, 0.3f);
      rescuableCount = 10;
      gruntToughness = 1;
      launchedSpeed = 2;
      currentGruntImage = grunt9Image;
      Backdrop(100, 0, 255, 0.2f);
      break;
    case 4:
      Enemies(Hunter, 6, 0.5f);
      Enemies(Invincible, 5, 0.3f);
      Enemies(Wobbler, 10 * d, 0.5f);
      rescuableCount = 10;
      gruntToughness = 1;
      enemyBulletSpeed = 3.0f;
      launchedSpeed = 2;
      currentWobblerImage = grunt11Image;
      Backdrop(255, 0, 255, 0.1f);
      // Insane has no level of its own for the first checkpoint.
      if (difficulty == 3) {
        // Shows the message alone; progressLevel stays as it was.
        AddMessageAtPlayer("Checkpoint!");
      } else {
        Checkpoint(1, 11);
      }
      break;
    case 5:
      Enemies(Grunt, 10 * d, 0.5f);
      Enemies(HeavyGunner, 2 * d, 0.1f, 70 / d);
      Enemies(Invincible, 5, 0.3f);
      rescuableCount = 10;
      gruntToughness = 1;
      currentGruntImage = launcherImage;
      Backdrop(0, 125, 255, 0.3f);
      break;
    case 6:
      Enemies(Grunt, 10 * d, 0.4f);
      Enemies(Invincible, 5, 0.3f);
      Enemies(Gunner, 2 * d, 0.2f, 60 / d);
      rescuableCount = 10;
      gruntToughness = 1;
      enemyBulletSpeed = 3.0f;
      launchedSpeed = 2;
      currentGruntImage = grunt12Image;
      Backdrop(250, 55, 150, 0.2f);
      break;
    case 7:
      Enemies(Grunt, 10 * d, 0.6f);
      Enemies(Hunter, 4, 0.5f);
      Enemies(RingGunner, 3 * d, 0.2f, 60 / d);
      rescuableCount = 10;
      gruntToughness = 1;
      launchedSpeed = 2;
      currentGruntImage = grunt14Image;
      // No HeavyGunner appears in this wave. The marker fills the speed's place so that only the
      // interval is changed, and it holds until another block sets it.
      Also(HeavyGunner, kKeepSpeed, 30 / d);
      Also(Invincible, 0.3f);
      Backdrop(128, 0, 255, 0.3f);
      break;
    case 8:
      Enemies(Grunt, 10 * d, 0.5f);
      Enemies(Hunter, 2, 0.5f);
      Enemies(Invincible, 5, 0.6f);
      Enemies(Spreader, 1 * d, 0.2f, 60 / d);
      rescuableCount = 10;
      gruntToughness = 1;
      launchedSpeed = 3;
      currentGruntImage = launcherImage;
      Backdrop(250, 0, 0, 0.2f);
      break;
    case 9:
      Enemies(Invincible, 5, 0.3f);
      Enemies(Electrode, 2, 1.0f, 10);
      Enemies(Wobbler, 10 * d, 0.5f);
      rescuableCount = 10;
      gruntToughness = 1;
      enemyBulletSpeed = 5.0f;
      launchedSpeed = 3;
      currentWobblerImage = grunt9Image;
      Backdrop(150, 0, 255, 0.2f);
      break;
    case 10:
      Enemies(Grunt, 5, 0.5f);
      Enemies(Circler, 50, 0.4f, 100 / d);
      rescuableCount = 15;
      gruntToughness = 2;
      enemyBulletSpeed = 1.0f;
      // ClearWaveCounts switches this off before every block, so each wave that wants it must set
      // it again.
      waveFeedbackOn = 1;
      currentGruntImage = grunt11Image;
      Backdrop(150, 0, 255, 0.1f);
      Checkpoint(2, 12);
      break;
    case 11:
      // No enemies at all, as in waves 21, 31 and 41. The 100 is a request: SetUpWave cuts it if
      // the pool is smaller.
      rescuableCount = 100;
      enemyBulletSpeed = 3.0f;
      Backdrop(255, 255, 255, 0.1f);
      break;
    case 12:
      Enemies(Grunt, 25 * d, 0.7f);
      Enemies(Invincible, 5, 0.5f);
      // The marker is needed to reach the interval argument. No block sets a speed for the
      // Crawler, so whatever value it already has stays in force.
      Enemies(Crawler, 2, kKeepSpeed, 100 / d);
      rescuableCount = 5;
      gruntToughness = 2;
      enemyBulletSpeed = 3.0f;
      // Mode 1 makes UpdateCrawler use the plain pictures; wave 34 is the first to choose mode 2
      // and the laser ones.
      crawlerShotMode = 1;
      Backdrop(255, 100, 255, 0.1f);
      break;
    case 13:
      Enemies(Invincible, 3, 0.6f);
      Enemies(SpikyBall, 10, 2.0f);
      Enemies(Launcher, 3 * d, 0.1f, 150 / d);
      rescuableCount = 10;
      gruntToughness = 3;
      launchedSpeed = 3;
      Backdrop(128, 0, 255, 0.3f);
      break;
    case 14:
      Enemies(Grunt, 15 * d, 0.5f);
      Enemies(Invincible, 5, 0.6f);
      Enemies(FourWay, 1, 0.6f, 80 / d);
      rescuableCount = 15;
      gruntToughness = 2;
      enemyBulletSpeed = 3.0f;
      break;
    case 15:
      Enemies(Invincible, 5, 0.3f);
      // Whole-number division: the interval is 5, 2 or 1 for difficulty 1, 2 or 3.
      Enemies(Spinner, 1, 0.5f, 5 / d);
      rescuableCount = 20;
      gruntToughness = 3;
      launchedSpeed = 3;
      spinnerSpinStep = 13.0f;
      Backdrop(128, 0, 255, 0.3f);
      Checkpoint(3, 13);
      break;
    case 16:
      Enemies(Grunt, 10 * d, 0.6f);
      Enemies(Invincible, 5, 0.8f);
      Enemies(ThreeWay, 3, 0.2f, 40 / d);
      rescuableCount = 10;
      gruntToughness = 3;
      Backdrop(150, 0, 255, 0.2f);
      break;
    case 17:
      Enemies(SpikyBall, 30, 3.5f);
      rescuableCount = 15;
      gruntToughness = 3;
      Backdrop(250, 0, 0, 0.2f);
      break;
    case 18:
      Enemies(Invincible, 5, 0.8f);
      Enemies(Crawler, 3, kKeepSpeed, 50 / d);
      Enemies(Spinner, 1, 0.5f, 6 / d);
      rescuableCount = 10;
      gruntToughness = 3;
      crawlerShotMode = 1;
      spinnerSpinStep = 0.4f;
      Backdrop(250, 0, 0, 0.2f);
      break;
    case 19: {
      // Held at 4 or more below: difficulty 1 gives 8, 2 gives 4, and 3 would give 2 but is raised
      // to 4.
      int interval = 8 / d;
      Enemies(Grunt, 20 * d, 0.5f);
      // No speed given, so in play order the 0.8 of wave 18 still applies.
      Enemies(Invincible, 5);
      Enemies(DriftGenerator, 1 * d, 0.2f, interval < 4 ? 4 : interval);
      rescuableCount = 30;
      gruntToughness = 2;
      driftSpawnlingMaxSpeed = 4.0f;
      // Hunters are absent here; this only changes the speed stored for them.
      Also(Hunter, 0.5f);
      Backdrop(255, 255, 255, 0.1f);
      break;
    }
    case 20:
      Enemies(Spreader, 10, 0.5f, 20 / d);
      rescuableCount = 30;
      enemyBulletSpeed = 1.0f;
      waveFeedbackOn = 1;
      Backdrop(0, 125, 255, 0.3f);
      Checkpoint(4, 14);
      break;
    case 21:
      rescuableCount = 100;
      Backdrop(250, 55, 150, 0.2f);
      break;
    case 22:
      Enemies(Grunt, 10 * d, 0.5f);
      Enemies(Invincible, 5, 0.5f);
      Enemies(Crawler, 2, kKeepSpeed, 60 / d);
      Enemies(RingGunner, 7, 0.25f, 30 / d);
      rescuableCount = 15;
      gruntToughness = 3;
      enemyBulletSpeed = 4.0f;
      crawlerShotMode = 1;
      break;
    case 23:
      Enemies(Grunt, 15 * d, 0.5f);
      Enemies(Invincible, 5, 0.8f);
      Enemies(FourWay, 2, 0.4f, 30 / d);
      rescuableCount = 5;
      gruntToughness = 1;
      enemyBulletSpeed = 4.0f;
      break;
    case 24:
      Enemies(Invincible, 5, 1.2f);
      Enemies(Crawler, 2, kKeepSpeed, 50 / d);
      Enemies(Electrode, 8, 1.5f, 15);
      rescuableCount = 10;
      enemyBulletSpeed = 4.0f;
      crawlerShotMode = 1;
      Backdrop(255, 100, 255, 0.2f);
      break;
    case 25:
      Enemies(Invincible, 5, 0.5f);
      Enemies(Spinner, 1, 0.4f, 6 / d);
      Enemies(ThreeWay, 5, 0.2f, 30 / d);
      rescuableCount = 10;
      enemyBulletSpeed = 3.0f;
      launchedSpeed = 3;
      spinnerSpinStep = 0.4f;
      Backdrop(150, 0, 255, 0.1f);
      Checkpoint(5, 15);
      break;
    case 26:
      Enemies(Invincible, 5, 0.3f);
      // Keeps the 3.5 that wave 17 set, not the slower 2.0 of wave 13.
      Enemies(SpikyBall, 15);
      Enemies(FourWay, 2, 0.4f, 20 / d);
      Enemies(Spreader, 2, 0.5f, 30 / d);
      rescuableCount = 15;
      gruntToughness = 3;
      Backdrop(255, 0, 255, 0.1f);
      break;
    case 27:
      Enemies(Invincible, 5, 0.5f);
      Enemies(FourWay, 6, 0.3f, 50 / d);
      rescuableCount = 20;
      enemyBulletSpeed = 3.0f;
      launchedSpeed = 3;
      Backdrop(255, 0, 255, 0.1f);
      break;
    case 28:
      Enemies(Invincible, 5, 0.3f);
      Enemies(Spinner, 2, 0.6f, 10 / d);
      rescuableCount = 25;
      gruntToughness = 3;
      spinnerSpinStep = 12.0f;
      break;
    case 29:
      Enemies(FourWay, 2, 0.4f, 50 / d);
      Enemies(Spinner, 1, 0.3f, 5 / d);
      rescuableCount = 15;
      gruntToughness = 3;
      enemyBulletSpeed = 3.0f;
      spinnerSpinStep = 13.0f;
      Backdrop(128, 0, 255, 0.3f);
      break;
    case 30:
      Enemies(Invincible, 5, 1.2f);
      Enemies(AimedGenerator, 2, 0.2f, 3);
      rescuableCount = 25;
      gruntToughness = 3;
      enemyBulletSpeed = 3.0f;
      // The one speed in the script that is multiplied by the screen scale here; the others are
      // stored as plain numbers.
      aimedSpawnlingSpeed = 1.0f * sx;
      Backdrop(255, 100, 255, 0.2f);
      Checkpoint(6, 16);
      break;
    case 31:
      rescuableCount = 100;
      Backdrop(128, 0, 255, 0.3f);
      break;
    case 32:
      Enemies(Invincible, 5, 0.8f);
      Enemies(Launcher, 5, 0.4f, 100 / d);
      // Here 0.0f is stored as a speed. Leaving the argument out would keep the 0.2 of wave 25
      // instead.
      Enemies(ThreeWay, 3, 0.0f, 10 / d);
      rescuableCount = 10;
      gruntToughness = 3;
      Backdrop(150, 0, 255, 0.2f);
      break;
    case 33:
      Enemies(Hunter, 5, 0.8f);
      Enemies(Invincible, 5, 1.2f);
      // This wave's intervals are not divided by d, so they are the same at every difficulty.
      Enemies(Crawler, 2, kKeepSpeed, 30);
      Enemies(Gunner, 30, 1.0f, 10);
      Enemies(FourWay, 1, 0.5f, 40);
      rescuableCount = 15;
      crawlerShotMode = 1;
      Backdrop(255, 100, 255, 0.2f);
      break;
    case 34:
      Enemies(Crawler, 2, kKeepSpeed, 40 / d);
      Enemies(Launcher, 10, 0.4f, 100 / d);
      rescuableCount = 10;
      gruntToughness = 3;
      crawlerShotMode = 2;
      break;
    case 35:
      Enemies(Hunter, 8, 0.8f);
      Enemies(Invincible, 5, 0.6f);
      Enemies(Crawler, 4, kKeepSpeed, 50 / d);
      Enemies(DriftGenerator, 1, 0.2f, 10);
      rescuableCount = 30;
      enemyBulletSpeed = 3.0f;
      driftSpawnlingMaxSpeed = 3.0f;
      crawlerShotMode = 1;
      Backdrop(255, 255, 255, 0.1f);
      Checkpoint(7, 17);
      break;
    case 36:
      Enemies(Hunter, 5, 0.8f);
      Enemies(Invincible, 5, 0.6f);
      Enemies(FourWay, 2, 0.3f, 20 / d);
      Enemies(DriftGenerator, 1, 0.2f, 10);
      rescuableCount = 15;
      driftSpawnlingMaxSpeed = 3.0f;
      break;
    case 37:
      Enemies(Hunter, 5, 0.8f);
      // Keeps the 0.6 of wave 36.
      Enemies(Invincible, 5);
      Enemies(DriftGenerator, 1, 0.2f, 10);
      Enemies(RingGunner, 8, 0.3f, 20 / d);
      rescuableCount = 15;
      driftSpawnlingMaxSpeed = 3.0f;
      break;
    case 38:
      Enemies(Spinner, 1, 0.4f, 6 / d);
      Enemies(Launcher, 5, 0.4f, 60 / d);
      Enemies(DriftGenerator, 2, 0.2f, 15);
      rescuableCount = 15;
      enemyBulletSpeed = 3.0f;
      launchedSpeed = 3;
      driftSpawnlingMaxSpeed = 3.0f;
      spinnerSpinStep = 0.4f;
      Backdrop(255, 255, 255, 0.1f);
      break;
    case 39:
      Enemies(Invincible, 5, 0.6f);
      Enemies(Crawler, 2, kKeepSpeed, 50 / d);
      Enemies(Electrode, 7, 1.7f, 10);
      rescuableCount = 10;
      crawlerShotMode = 2;
      break;
    case 40:
      Enemies(RingGunner, 4, 0.0f, 100 / d);
      // Chosen by difficulty instead of divided: 2 and 3 both get 60, where 100 / d would give 50
      // and 33.
      Enemies(Strafer, 70, 5.0f, difficulty == 1 ? 100 : 60);
      rescuableCount = 10;
      gruntToughness = 3;
      enemyBulletSpeed = 1.0f;
      waveFeedbackOn = 1;
      Backdrop(150, 0, 255, 0.1f);
      Checkpoint(8, 18);
      break;
    case 41:
      rescuableCount = 100;
      Backdrop(250, 0, 0, 0.2f);
      break;
    case 42:
      Enemies(Invincible, 5, 0.5f);
      Enemies(Launcher, 3, 0.4f, 100 / d);
      Enemies(ThreeWay, 5, 0.0f, 10);
      rescuableCount = 10;
      gruntToughness = 3;
      enemyBulletSpeed = 1.0f;
      Backdrop(150, 0, 255, 0.2f);
      break;
    case 43:
      Enemies(Invincible, 5, 0.8f);
      Enemies(Spinner, 1, 0.5f, 6);
      Enemies(Launcher, 3, 0.4f, 150 / d);
      Enemies(DriftGenerator, 2, 0.2f, 5);
      rescuableCount = 15;
      gruntToughness = 3;
      enemyBulletSpeed = 1.0f;
      driftSpawnlingMaxSpeed = 3.0f;
      crawlerShotMode = 1;
      spinnerSpinStep = 0.8f;
      break;
    case 44:
      // This block sets no rescuableCount, so the wave has none: the count stays at the 0 from
      // ClearWaveCounts.
      Enemies(Invincible, 5, 0.8f);
      Enemies(Crawler, 3, kKeepSpeed, 30);
      Enemies(Launcher, 3, 0.2f, 40 / d);
      Enemies(TripleRing, 10, 0.5f, 40 / d);
      crawlerShotMode = 1;
      break;
    case 45:
      Enemies(Grunt, 15, 0.5f);
      Enemies(Circler, 80, 0.8f, 50 / d);
      rescuableCount = 15;
      gruntToughness = 2;
      enemyBulletSpeed = 0.5f;
      waveFeedbackOn = 1;
      currentGruntImage = grunt11Image;
      Backdrop(150, 0, 255, 0.1f);
      Checkpoint(9, 19);
      break;
    case 46:
      Enemies(Spreader, 15, 0.5f, 20 / d);
      rescuableCount = 30;
      enemyBulletSpeed = 1.0f;
      waveFeedbackOn = 1;
      Backdrop(0, 125, 255, 0.3f);
      break;
    case 47:
      Enemies(Invincible, 5, 1.2f);
      Enemies(AimedGenerator, 3, 0.2f, 3);
      rescuableCount = 25;
      enemyBulletSpeed = 3.0f;
      aimedSpawnlingSpeed = 1.0f * sx;
      waveFeedbackOn = 1;
      Backdrop(255, 100, 255, 0.2f);
      break;
    case 48:
      Enemies(RingGunner, 6, 0.0f, 50 / d);
      Enemies(Strafer, 90, 10.0f, difficulty == 1 ? 80 : 50);
      rescuableCount = 10;
      enemyBulletSpeed = 1.0f;
      waveFeedbackOn = 1;
      Backdrop(150, 0, 255, 0.1f);
      break;
    case 49:
      Enemies(Invincible, 5, 0.4f);
      // UpdateTwinBoss tells the second from the first by looking at the slot before it, which is
      // what makes the pair circle in opposite directions.
      Enemies(TwinBoss, 2);
      // Two separate intervals, while Enemies can carry only one, so they are assigned directly.
      ringIntervalKind22 = 10;
      burstIntervalKind22 = 10;
      rescuableCount = 10;
      enemyBulletSpeed = 1.5f;
      waveFeedbackOn = 1;
      Backdrop(150, 0, 255, 0.1f);
      break;
    case 50:
      Enemies(BigBoss, 1);
      ringIntervalKind23 = 10;
      fanIntervalKind23 = 10;
      rescuableCount = 0;
      gruntToughness = 3;
      waveFeedbackOn = 1;
      Backdrop(150, 0, 255, 0.1f);
      Checkpoint(10, 20);
      break;
    case 51:
      // SetUpWave runs this block before it decides what follows wave 51. On a move to loop 2
      // these counts stay and are used, although waveNumber then says 1; on a move to the bonus
      // waves SetUpBonusWave replaces them.
      Enemies(Grunt, 25, 0.5f);
      Enemies(Hunter, 5, 0.5f);
      Enemies(Invincible, 5);
      Enemies(DriftGenerator, 1, 0.2f, 10);
      rescuableCount = 30;
      gruntToughness = 2;
      driftSpawnlingMaxSpeed = 4.0f;
      Backdrop(255, 255, 255, 0.1f);
      break;
    case 52:
      // From wave 51 to 70 the numbers are fixed and d is not used. SetUpBonusWave writes this
      // wave's figures too, for the jump from 51, so a change here needs the same change there.
      Enemies(Grunt, 75, 0.5f);
      Enemies(Hunter, 8, 0.8f);
      Enemies(Invincible, 5);
      Enemies(DriftGenerator, 3, 0.2f, 20);
      rescuableCount = 20;
      gruntToughness = 2;
      driftSpawnlingMaxSpeed = 4.0f;
      Backdrop(255, 255, 255, 0.1f);
      break;
    case 53:
      Enemies(Hunter, 24, 0.8f);
      Enemies(Invincible, 5);
      Enemies(Crawler, 4, kKeepSpeed, 30);
      Enemies(DriftGenerator, 3, 0.2f, 10);
      rescuableCount = 30;
      driftSpawnlingMaxSpeed = 3.0f;
      crawlerShotMode = 1;
      break;
    case 54:
      Enemies(Hunter, 24, 0.8f);
      Enemies(Invincible, 5);
      Enemies(ThreeWay, 4, 0.3f, 20);
      Enemies(DriftGenerator, 3, 0.2f, 10);
      rescuableCount = 30;
      driftSpawnlingMaxSpeed = 4.0f;
      break;
    case 55:
      Enemies(Invincible, 5, 0.6f);
      // No interval given: in play order the one from wave 44 is still in force.
      Enemies(Launcher, 15, 0.5f);
      Enemies(DriftGenerator, 3, 0.2f, 5);
      rescuableCount = 0;
      enemyBulletSpeed = 3.0f;
      launchedSpeed = 3;
      driftSpawnlingMaxSpeed = 3.0f;
      Backdrop(255, 255, 255, 0.1f);
      break;
    case 56:
      Enemies(Hunter, 15, 0.8f);
      // Waves 56 to 59 all leave this speed out, so the 0.6 of wave 55 runs through them until
      // wave 61 sets 1.2.
      Enemies(Invincible, 15);
      Enemies(FourWay, 2, 0.3f, 20);
      Enemies(DriftGenerator, 3, 0.2f, 10);
      rescuableCount = 15;
      driftSpawnlingMaxSpeed = 3.0f;
      break;
    case 57:
      Enemies(Hunter, 15, 0.8f);
      Enemies(Invincible, 5);
      Enemies(Gunner, 30, 0.1f, 20);
      Enemies(DriftGenerator, 3, 0.2f, 15);
      rescuableCount = 15;
      driftSpawnlingMaxSpeed = 3.0f;
      break;
    case 58:
      Enemies(Hunter, 5, 0.8f);
      Enemies(Invincible, 5);
      Enemies(Spinner, 1, 0.4f, 6);
      Enemies(DriftGenerator, 3, 0.2f, 10);
      rescuableCount = 15;
      driftSpawnlingMaxSpeed = 3.0f;
      spinnerSpinStep = 0.4f;
      break;
    case 59:
      Enemies(Invincible, 5);
      Enemies(Launcher, 15, 0.4f, 50);
      Enemies(DriftGenerator, 3, 0.2f, 10);
      rescuableCount = 15;
      driftSpawnlingMaxSpeed = 3.0f;
      break;
    case 60:
      Enemies(Spinner, 1, 0.4f, 6);
      Enemies(Launcher, 15, 0.4f, 60);
      Enemies(DriftGenerator, 2, 0.2f, 15);
      rescuableCount = 15;
      enemyBulletSpeed = 3.0f;
      launchedSpeed = 3;
      driftSpawnlingMaxSpeed = 3.0f;
      spinnerSpinStep = 0.4f;
      Backdrop(255, 255, 255, 0.1f);
      break;
    case 61:
      Enemies(Hunter, 5, 0.8f);
      Enemies(Invincible, 5, 1.2f);
      Enemies(Crawler, 4, kKeepSpeed, 30);
      Enemies(Gunner, 20, 0.5f, 3);
      rescuableCount = 15;
      crawlerShotMode = 1;
      Backdrop(255, 100, 255, 0.2f);
      break;
    case 62:
      Enemies(Hunter, 5, 0.8f);
      Enemies(Invincible, 5, 1.2f);
      Enemies(Crawler, 2, kKeepSpeed, 30);
      Enemies(Gunner, 30, 0.5f, 10);
      Enemies(FourWay, 1, 0.5f, 40);
      rescuableCount = 15;
      crawlerShotMode = 1;
      Backdrop(255, 100, 255, 0.2f);
      break;
    case 63:
      Enemies(Invincible, 5, 0.6f);
      Enemies(Crawler, 2, kKeepSpeed, 30);
      Enemies(ThreeWay, 24, 0.4f, 35);
      rescuableCount = 10;
      crawlerShotMode = 1;
      Backdrop(255, 100, 255, 0.2f);
      break;
    case 64:
      Enemies(Invincible, 5, 0.9f);
      Enemies(FourWay, 12, 0.5f, 40);
      rescuableCount = 25;
      Backdrop(255, 100, 255, 0.2f);
      break;
    case 65:
      Enemies(HeavyGunner, 45, 0.5f, 10);
      Enemies(Invincible, 5, 1.2f);
      Enemies(Crawler, 4, kKeepSpeed, 30);
      rescuableCount = 10;
      enemyBulletSpeed = 3.0f;
      launchedSpeed = 3;
      crawlerShotMode = 1;
      Backdrop(255, 100, 255, 0.2f);
      break;
    case 66:
      Enemies(HeavyGunner, 15, 0.05f, 20);
      Enemies(Invincible, 5, 1.2f);
      Enemies(Crawler, 3, kKeepSpeed, 30);
      Enemies(Gunner, 20, 0.5f, 10);
      rescuableCount = 15;
      crawlerShotMode = 1;
      Backdrop(255, 100, 255, 0.1f);
      break;
    case 67:
      Enemies(Invincible, 5, 1.2f);
      Enemies(AimedGenerator, 3, 0.2f, 3);
      rescuableCount = 5;
      aimedSpawnlingSpeed = 1.0f * sx;
      Backdrop(255, 100, 255, 0.2f);
      break;
    case 68:
      Enemies(Invincible, 5, 1.2f);
      Enemies(AimedGenerator, 3, 0.2f, 3);
      rescuableCount = 25;
      aimedSpawnlingSpeed = 1.0f * sx;
      Backdrop(255, 100, 255, 0.2f);
      break;
    case 69:
      Enemies(Grunt, 45, 0.5f);
      Enemies(Crawler, 3, kKeepSpeed, 30);
      Enemies(AimedGenerator, 3, 0.2f, 5);
      rescuableCount = 15;
      gruntToughness = 3;
      aimedSpawnlingSpeed = 1.0f * sx;
      crawlerShotMode = 1;
      Backdrop(255, 100, 255, 0.2f);
      break;
    case 70:
      Enemies(Hunter, 5, 1.2f);
      Enemies(DriftGenerator, 3, 0.2f, 20);
      Enemies(AimedGenerator, 3, 0.2f, 4);
      rescuableCount = 35;
      enemyBulletSpeed = 3.0f;
      launchedSpeed = 3;
      driftSpawnlingMaxSpeed = 3.0f;
      aimedSpawnlingSpeed = 1.0f * sx;
      Backdrop(255, 100, 255, 0.2f);
      break;
    // A number without a block leaves every count at 0, which gives a wave with no enemy slots.
    default:
      break;
  }
}

// Needed before each block because a block names only the kinds it uses; a count left over would
// bring back the previous wave's enemies. Speeds and intervals are left alone on purpose of the
// carry-over described at the markers above.
void ClearWaveCounts() {
  for (int k = kFirstEnemyKind; k <= kLastEnemyKind; ++k) *WaveCountOf(k) = 0;
  rescuableCount = 0;
  waveFeedbackOn = 0;
}

}  // namespace

// Stands in for the block of wave 52 when SetUpWave jumps there from 51, since the switch has
// already run by then. It clears the counts of wave 51 first, then asks for 75 + 3 + 8 + 5 = 91
// enemies, which SetUpWave still limits to the pool.
int SetUpBonusWave() {
  ClearWaveCounts();
  gruntToughness = 2;
  waveCountKind1 = 75;
  waveCountKind12 = 3;
  waveCountKind2 = 8;
  waveCountKind4 = 5;
  waveSpeedKind12 = 0.2f;
  waveSpeedKind1 = 0.5f;
  waveSpeedKind2 = 0.8f;
  fireIntervalKind12 = 20;
  driftSpawnlingMaxSpeed = 4.0f;
  rescuableCount = 20;
  backdropAlpha = 0.1f;
  backdropRed = 255;
  backdropGreen = 255;
  backdropBlue = 255;
  return 0;
}

// Sets flags and returns, so the caller carries on after it. Reasons other than 1 and 3 set
// gameOver alone, and the scales are ignored.
int EndGame(float, float, int reason) {
  gameOver = 1;
  if (reason == 1) endedByNoLives = 1;
  if (reason == 3) endedByCompletion = 1;
  return 0;
}

// Expects waveNumber to be set already and may change it. The order matters: the branches below
// can replace the counts, so the totals are taken last.
int SetUpWave(float scaleX, float scaleY) {
  ClearWaveCounts();
  RunWaveBlock(waveNumber, scaleX);

  if (waveNumber == 51) {
    // The price of another loop grows: 50 lives at the end of loop 1, 100 at the end of loop 2.
    // With fewer lives, or in arcade mode, the game ends as completed.
    if (lives >= 50 * loopLevel && arcadeMode == 0) {
      waveNumber = 1;
      loopLevel += 1;
      // The loop number replaces the difficulty chosen at the start, so loop 2 is played at
      // difficulty 2.
      difficulty = loopLevel;
      // Tested after the increment, so it is finishing loop 2 that opens the bonus waves.
      if (loopLevel > 2) {
        // Above every level Checkpoint can record, so later checkpoints cannot change it.
        progressLevel = 50;
        waveNumber = 52;
        bonusWavesMode = 1;
        SetUpBonusWave();
      }
    } else {
      EndGame(scaleX, scaleY, 3);
      enterHighScore = 1;
    }
  }

  // Wave 70 is the last bonus wave. At 71 the switch has set nothing, so the game ends with all
  // counts at 0.
  if (bonusWavesMode == 1 && waveNumber > 70) {
    bonusWavesMode = 0;
    EndGame(scaleX, scaleY, 3);
    enterHighScore = 1;
  }

  // The wave's slots, never more than the pool holds.
  int sum = 0;
  for (int k = kFirstEnemyKind; k <= kLastEnemyKind; ++k) sum += *WaveCountOf(k);
  // Only the total is limited; the counts of the single kinds keep their full values even when
  // their sum is larger than the pool.
  enemySlotCount = sum < kEnemyPoolSize ? sum : kEnemyPoolSize;
  // One below the pool size, a tighter limit than the one in ActiveRescuables. This is where the
  // requests for 100 are cut.
  if (rescuableCount > kRescuablePoolSize - 1) rescuableCount = kRescuablePoolSize - 1;
  return 0;
}
