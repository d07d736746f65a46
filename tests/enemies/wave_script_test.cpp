/*
 * Runs SetUpWave for chosen waves and difficulties and checks the globals it leaves: counts per
 * kind, firing intervals, speeds, backdrop, progress and end-of-game flags. The input is global
 * too, so a test sets waveNumber and, where they matter, difficulty, lives or loopLevel before the
 * call. Some values carry over from one set-up to the next, so tests plant leftovers or set up
 * several waves in a row.
 */
#include <vector>

#include "enemies/enemy_kind_table.h"
#include "enemies/wave_script.h"
#include "enemy_fixture.h"

namespace {

struct KindCount {
  int kind, count;
};

struct WaveCase {
  int wave, difficulty;
  // Lists just the kinds that are present; the test expects 0 for a kind not named here.
  std::vector<KindCount> counts;
  int rescuables;
};

class WaveScriptCounts : public EnemyTest, public ::testing::WithParamInterface<WaveCase> {};

TEST_P(WaveScriptCounts, CountsRescuablesAndSlotSum) {
  const WaveCase& c = GetParam();
  difficulty = c.difficulty;
  waveNumber = c.wave;
  // Leftovers of an earlier wave must not leak into the counts.
  for (int k = 1; k <= kLastEnemyKind; ++k) *WaveCountOf(k) = 99;
  rescuableCount = 77;
  SetUpWave(1.0f, 1.0f);
  int expectedSum = 0;
  for (int k = 1; k <= kLastEnemyKind; ++k) {
    int expected = 0;
    for (const KindCount& kc : c.counts) {
      if (kc.kind == k) expected = kc.count;
    }
    EXPECT_EQ(*WaveCountOf(k), expected) << "wave " << c.wave << " d" << c.difficulty << " kind " << k;
    expectedSum += expected;
  }
  EXPECT_EQ(enemySlotCount, expectedSum);
  EXPECT_EQ(rescuableCount, c.rescuables);
}

// Some counts grow with the difficulty, as the 10 Grunts of wave 1 become 30 at difficulty 3,
// while its five rescuables stay. Waves 11, 21, 31 and 41 have no enemies and 100 rescuables.
INSTANTIATE_TEST_SUITE_P(
    Waves, WaveScriptCounts,
    ::testing::Values(WaveCase{1, 1, {{Grunt, 10}}, 5}, WaveCase{1, 3, {{Grunt, 30}}, 5},
                      WaveCase{2, 2, {{Invincible, 5}, {Wobbler, 20}}, 5},
                      WaveCase{5, 2, {{Grunt, 20}, {HeavyGunner, 4}, {Invincible, 5}}, 10},
                      WaveCase{8, 3, {{Grunt, 30}, {Hunter, 2}, {Invincible, 5}, {Spreader, 3}}, 10},
                      WaveCase{11, 1, {}, 100}, WaveCase{21, 3, {}, 100}, WaveCase{31, 2, {}, 100},
                      WaveCase{41, 1, {}, 100},
                      WaveCase{19, 3, {{Grunt, 60}, {Invincible, 5}, {DriftGenerator, 3}}, 30},
                      WaveCase{33, 2, {{Hunter, 5}, {Invincible, 5}, {Crawler, 2}, {Gunner, 30}, {FourWay, 1}}, 15},
                      WaveCase{40, 1, {{RingGunner, 4}, {Strafer, 70}}, 10},
                      WaveCase{44, 2, {{Invincible, 5}, {Crawler, 3}, {Launcher, 3}, {TripleRing, 10}}, 0},
                      WaveCase{45, 3, {{Grunt, 15}, {Circler, 80}}, 15},
                      WaveCase{49, 1, {{Invincible, 5}, {TwinBoss, 2}}, 10}, WaveCase{50, 3, {{BigBoss, 1}}, 0},
                      WaveCase{55, 1, {{Invincible, 5}, {Launcher, 15}, {DriftGenerator, 3}}, 0},
                      WaveCase{56, 1, {{Hunter, 15}, {Invincible, 15}, {FourWay, 2}, {DriftGenerator, 3}}, 15},
                      WaveCase{70, 2, {{Hunter, 5}, {DriftGenerator, 3}, {AimedGenerator, 3}}, 35}));

struct IntervalCase {
  int wave, difficulty, kind, interval;
};

class WaveScriptIntervals : public EnemyTest, public ::testing::WithParamInterface<IntervalCase> {};

TEST_P(WaveScriptIntervals, DividesByDifficultyWithTruncation) {
  const IntervalCase& c = GetParam();
  difficulty = c.difficulty;
  waveNumber = c.wave;
  SetUpWave(1.0f, 1.0f);
  EXPECT_EQ(*FireIntervalOf(c.kind), c.interval);
}

// Integer division gives 70 / 3 = 23 for the HeavyGunner on wave 5. Some rows are no plain
// division: the Strafer's 100 on wave 40 becomes 60 at both higher difficulties, where dividing
// would give 50 and 33.
INSTANTIATE_TEST_SUITE_P(
    Waves, WaveScriptIntervals,
    ::testing::Values(IntervalCase{5, 1, HeavyGunner, 70}, IntervalCase{5, 3, HeavyGunner, 23},
                      IntervalCase{15, 3, Spinner, 1}, IntervalCase{18, 3, Spinner, 2},
                      IntervalCase{19, 1, DriftGenerator, 8}, IntervalCase{19, 2, DriftGenerator, 4},
                      IntervalCase{19, 3, DriftGenerator, 4}, IntervalCase{40, 1, Strafer, 100},
                      IntervalCase{40, 2, Strafer, 60}, IntervalCase{40, 3, Strafer, 60},
                      IntervalCase{48, 1, Strafer, 80}, IntervalCase{48, 3, Strafer, 50},
                      IntervalCase{40, 3, RingGunner, 33}, IntervalCase{33, 3, Crawler, 30},
                      IntervalCase{9, 2, Electrode, 10}));

TEST_F(EnemyTest, WaveParametersBesidesCounts) {
  waveNumber = 9;
  SetUpWave(1.0f, 1.0f);
  EXPECT_FLOAT_EQ(enemyBulletSpeed, 5.0f);
  EXPECT_EQ(launchedSpeed, 3);
  EXPECT_EQ(currentWobblerImage, grunt9Image);
  EXPECT_FLOAT_EQ(waveSpeedKind15, 1.0f);
  EXPECT_EQ(backdropRed, 150);
  EXPECT_EQ(backdropGreen, 0);
  EXPECT_EQ(backdropBlue, 255);
  EXPECT_FLOAT_EQ(backdropAlpha, 0.2f);
  EXPECT_EQ(waveFeedbackOn, 0);

  waveNumber = 30;
  SetUpWave(1.6f, 1.6f);
  EXPECT_FLOAT_EQ(aimedSpawnlingSpeed, 1.6f);
  EXPECT_EQ(fireIntervalKind13, 3);

  waveNumber = 49;
  SetUpWave(1.0f, 1.0f);
  EXPECT_EQ(ringIntervalKind22, 10);
  EXPECT_EQ(burstIntervalKind22, 10);
  EXPECT_EQ(waveFeedbackOn, 1);
  EXPECT_FLOAT_EQ(enemyBulletSpeed, 1.5f);
}

TEST_F(EnemyTest, UnnamedValuesPersistIntoLaterWaves) {
  difficulty = 2;
  waveNumber = 7;  // sets the absent HeavyGunner's interval and Invincible's speed
  SetUpWave(1.0f, 1.0f);
  waveNumber = 8;
  SetUpWave(1.0f, 1.0f);
  // Wave 8 leaves the interval alone, so the 15 from wave 7 is still there. Adding or removing a
  // setting in one wave can therefore change later ones.
  EXPECT_EQ(fireIntervalKind3, 15);
  waveNumber = 14;  // names no backdrop
  backdropRed = 12;
  SetUpWave(1.0f, 1.0f);
  EXPECT_EQ(backdropRed, 12);
  EXPECT_EQ(waveFeedbackOn, 0);
}

struct CheckpointCase {
  int wave, difficulty, before, after;
};

class Checkpoints : public EnemyTest, public ::testing::WithParamInterface<CheckpointCase> {};

TEST_P(Checkpoints, RaiseNeverLowerAndAnnounce) {
  const CheckpointCase& c = GetParam();
  difficulty = c.difficulty;
  waveNumber = c.wave;
  progressLevel = c.before;
  SetUpWave(1.0f, 1.0f);
  // The level rises only when the checkpoint's value is higher: at difficulty 2, 15 becomes 16 on
  // wave 30 but stays 15 on wave 25.
  EXPECT_EQ(progressLevel, c.after);
  bool announced = false;
  for (int m = 0; m < messageCapacity; ++m) announced |= messageAlive[m] == 1 && messageText[m] == "Checkpoint!";
  // The message appears even when the level does not change, as on wave 4 at difficulty 3.
  EXPECT_TRUE(announced);
}

INSTANTIATE_TEST_SUITE_P(Waves, Checkpoints,
                         ::testing::Values(CheckpointCase{4, 1, 0, 1}, CheckpointCase{4, 2, 0, 11},
                                           CheckpointCase{4, 3, 0, 0}, CheckpointCase{10, 3, 0, 12},
                                           CheckpointCase{10, 1, 15, 15}, CheckpointCase{25, 2, 15, 15},
                                           CheckpointCase{30, 2, 15, 16}, CheckpointCase{50, 1, 3, 10},
                                           CheckpointCase{50, 2, 19, 20}, CheckpointCase{45, 1, 20, 20}));

TEST_F(EnemyTest, WaveOneResetsProgressAndOtherWavesLeaveIt) {
  progressLevel = 17;
  // Wave 2 has to come first, since wave 1 would clear the 17 that it is expected to keep.
  waveNumber = 2;
  SetUpWave(1.0f, 1.0f);
  EXPECT_EQ(progressLevel, 17);
  waveNumber = 1;
  SetUpWave(1.0f, 1.0f);
  EXPECT_EQ(progressLevel, 0);
}

TEST_F(EnemyTest, WaveFiftyOneCompletesArcade) {
  arcadeMode = 1;
  // More than enough lives for another loop, so it is the arcade flag that ends the game here.
  lives = 200;
  waveNumber = 51;
  SetUpWave(1.0f, 1.0f);
  EXPECT_EQ(gameOver, 1);
  EXPECT_EQ(endedByCompletion, 1);
  EXPECT_EQ(enterHighScore, 1);
  EXPECT_EQ(waveNumber, 51);
  EXPECT_EQ(waveCountKind1, 25);  // the block's counts are still set
}

TEST_F(EnemyTest, WaveFiftyOneCompletesExtendWithTooFewLives) {
  // One life short of the 50 that loop level 1 needs.
  lives = 49;
  loopLevel = 1;
  waveNumber = 51;
  SetUpWave(1.0f, 1.0f);
  EXPECT_EQ(gameOver, 1);
  EXPECT_EQ(endedByCompletion, 1);
  EXPECT_EQ(loopLevel, 1);
}

TEST_F(EnemyTest, WaveFiftyOneLoopsExtendAtFiftyLivesPerLoop) {
  lives = 50;
  loopLevel = 1;
  difficulty = 1;
  progressLevel = 10;
  waveNumber = 51;
  SetUpWave(1.0f, 1.0f);
  EXPECT_EQ(gameOver, 0);
  // Looping raises loop level and difficulty by one each and sets the wave number back to 1, but
  // the enemies in place are those of the wave-51 block: 25 of kind 1, the same as in arcade mode.
  EXPECT_EQ(waveNumber, 1);
  EXPECT_EQ(loopLevel, 2);
  EXPECT_EQ(difficulty, 2);
  EXPECT_EQ(progressLevel, 10);  // the wave-1 block did not run
  EXPECT_EQ(waveCountKind1, 25);
  EXPECT_EQ(enemySlotCount, 36);

  // Second pass: 100 lives needed, then the bonus waves.
  lives = 99;
  // The loop level is now 2, so 99 lives are one short of 2 * 50.
  waveNumber = 51;
  SetUpWave(1.0f, 1.0f);
  EXPECT_EQ(gameOver, 1);
}

TEST_F(EnemyTest, SecondExtendPassLeadsToTheBonusWaves) {
  lives = 100;
  loopLevel = 2;
  difficulty = 2;
  waveNumber = 51;
  SetUpWave(1.0f, 1.0f);
  EXPECT_EQ(gameOver, 0);
  EXPECT_EQ(loopLevel, 3);
  EXPECT_EQ(difficulty, 3);
  EXPECT_EQ(progressLevel, 50);
  // Unlike the first pass, the wave number goes on to 52 instead of back to 1, and the bonus mode
  // is switched on.
  EXPECT_EQ(waveNumber, 52);
  EXPECT_EQ(bonusWavesMode, 1);
  EXPECT_EQ(waveCountKind1, 75);
  EXPECT_EQ(waveCountKind2, 8);
  EXPECT_EQ(waveCountKind4, 5);
  EXPECT_EQ(waveCountKind12, 3);
  // 75 + 8 + 5 + 3 = 91, so the four kinds above fill all the slots in use.
  EXPECT_EQ(enemySlotCount, 91);
  EXPECT_EQ(rescuableCount, 20);
  EXPECT_EQ(fireIntervalKind12, 20);
}

TEST_F(EnemyTest, BonusWavesEndAboveSeventy) {
  bonusWavesMode = 1;
  waveNumber = 70;
  SetUpWave(1.0f, 1.0f);
  EXPECT_EQ(gameOver, 0);
  // 70 can still be played. 71 ends the game as a completion, clears the bonus mode and leaves no
  // enemy slots in use.
  waveNumber = 71;
  SetUpWave(1.0f, 1.0f);
  EXPECT_EQ(gameOver, 1);
  EXPECT_EQ(endedByCompletion, 1);
  EXPECT_EQ(enterHighScore, 1);
  EXPECT_EQ(bonusWavesMode, 0);
  EXPECT_EQ(enemySlotCount, 0);
}

TEST_F(EnemyTest, EndGameReasons) {
  // The third argument selects the reason: 1 sets the no-lives flag and leaves the completion flag
  // at 0.
  EndGame(1.0f, 1.0f, 1);
  EXPECT_EQ(gameOver, 1);
  EXPECT_EQ(endedByNoLives, 1);
  EXPECT_EQ(endedByCompletion, 0);
}

TEST_F(EnemyTest, SlotCountNeverExceedsThePool) {
  difficulty = 50;  // 25d Grunts on wave 12 would need 1250 slots
  waveNumber = 12;
  SetUpWave(1.0f, 1.0f);
  // The count is cut to the pool size, because slots index the enemy arrays and a loop over 1250
  // of them would run past the pool.
  EXPECT_EQ(enemySlotCount, kEnemyPoolSize);
}

}  // namespace
