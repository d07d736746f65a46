/*
 * Holds the constants of the enemy kinds in one table and answers lookups by kind number,
 * including spawn hit points and collision boxes. Three parallel tables hold the addresses of the
 * wave settings, so callers read and change the live globals. Lookups pass through IsEnemyKind
 * first, so a number outside 1 to 23 gives the empty entry or nullptr instead of reading past an
 * array.
 */
#include "enemies/enemy_kind_table.h"

#include "enemies/homing_kinds.h"
#include "enemies/patterned_movers.h"
#include "platform/platform.h"
#include "startup/assets.h"
#include "startup/game_state.h"
#include "startup/pools.h"

namespace {

// The lambda captures nothing, since the timer arrays are globals, and so converts to the plain
// function pointer KindTimerRef. It returns a reference, which lets the caller reset the timer as
// well as read it.
#define TIMER(field) [](int i) -> int& { return field[i]; }

// name, update, points, burst, hp base, x d, cap, from toughness, speed scaled,
// loop cap, box image, body shape, divisors, hit flash, timer
const EnemyKindInfo kKinds[kLastEnemyKind + 1] = {
    {"", nullptr, 0, 0, 0, false, 0, false, false, 0, nullptr, BodyBox::Divided, 2, 1, false, nullptr},
    {"Grunt", UpdateGrunt, 30, 0.2f, 1, true, 0, true, true, 0, nullptr, BodyBox::Quarter, 0, 0, false, nullptr},
    {"Hunter", UpdateHunter, 50, 0.3f, 2, true, 10, false, true, 0, &enemyImage, BodyBox::Divided, 2.5f, 1.5f, true,
     nullptr},
    {"HeavyGunner", UpdateHeavyGunner, 250, 0.8f, 7, true, 21, false, true, 0, &grunt3Image, BodyBox::Divided, 2, 1,
     true, TIMER(enemyHeavyGunnerTimer)},
    {"Invincible", UpdateInvincible, 0, 1.5f, 1000, true, 0, false, true, 0, &invincibleImage, BodyBox::Divided, 3,
     1.5f, false, nullptr},
    {"Crawler", UpdateCrawler, 1000, 0.3f, 10, true, 20, false, true, 0, &crawler1Image, BodyBox::Divided, 3, 1.5f,
     true, TIMER(enemyCrawlerTimer)},
    {"SpikyBall", UpdateSpikyBall, 250, 0.3f, 3, true, 10, false, true, 0, &spikyBallImage, BodyBox::Quarter, 0, 0,
     true, nullptr},
    {"Gunner", UpdateGunner, 150, 0.3f, 5, true, 20, false, true, 1.5f, &grunt4Image, BodyBox::Divided, 2, 1, true,
     TIMER(enemyGunnerTimer)},
    {"FourWay", UpdateFourWay, 300, 0.3f, 7, true, 0, false, true, 0, &fourwayImage, BodyBox::Divided, 2, 1, true,
     TIMER(enemyFourWayTimer)},
    {"Spinner", UpdateSpinner, 1000, 0.5f, 40, false, 0, false, false, 0, &spinnerImage, BodyBox::Divided, 2, 1, true,
     TIMER(enemySpinnerTimer)},
    {"Launcher", UpdateLauncher, 200, 0.3f, 3, true, 10, false, true, 0, &invLauncherImage, BodyBox::Divided, 2.5f,
     1.5f, true, TIMER(enemyLauncherTimer)},
    {"ThreeWay", UpdateThreeWay, 250, 0.3f, 10, true, 20, false, true, 0, &threewayImage, BodyBox::Divided, 2, 1, true,
     TIMER(enemyThreeWayTimer)},
    {"DriftGenerator", UpdateDriftGenerator, 1000, 1.5f, 30, true, 60, false, true, 0, &generatorImage,
     BodyBox::Divided, 2, 1, true, TIMER(enemyDriftGeneratorTimer)},
    {"AimedGenerator", UpdateAimedGenerator, 1000, 1.5f, 30, true, 60, false, true, 0, &generatorImage,
     BodyBox::Divided, 2, 1, true, TIMER(enemyAimedGeneratorTimer)},
    {"Spreader", UpdateSpreader, 250, 0.5f, 7, true, 0, false, true, 0, &grunt3Image, BodyBox::Divided, 2, 1, true,
     TIMER(enemySpreaderTimer)},
    {"Electrode", UpdateElectrode, 250, 0.5f, 10, true, 20, false, true, 1.7f, &electrode1Image, BodyBox::Divided, 2,
     1, true, TIMER(enemyElectrodeTimer)},
    {"Circler", UpdateCircler, 200, 0.3f, 3, true, 10, false, true, 0, &orbiter1Image, BodyBox::Divided, 2, 1, true,
     TIMER(enemyCirclerTimer)},
    {"RingGunner", UpdateRingGunner, 150, 0.5f, 5, true, 15, false, true, 0, &orbiter2Image, BodyBox::Divided, 2, 1,
     true, TIMER(enemyRingGunnerTimer)},
    {"TripleRing", UpdateTripleRing, 250, 0.6f, 10, true, 30, false, true, 0, &tripleRingImage, BodyBox::Divided, 2, 1,
     true, TIMER(enemyTripleRingTimer)},
    {"Strafer", UpdateStrafer, 200, 0.3f, 3, true, 10, false, true, 0, &orbiter1Image, BodyBox::Divided, 2, 1, true,
     TIMER(enemyStraferTimer)},
    {"Asteroid", UpdateAsteroid, 250, 0.3f, 10, true, 0, false, true, 0, &asteroid1Image, BodyBox::Quarter, 0, 0, true,
     nullptr},
    {"Wobbler", UpdateWobbler, 30, 0.2f, 1, true, 0, false, true, 0, nullptr, BodyBox::Quarter, 0, 0, false, nullptr},
    {"TwinBoss", UpdateTwinBoss, 100000, 3.0f, 50, true, 150, false, false, 0, &boss49Image, BodyBox::Divided, 2.5f,
     1.5f, false, nullptr},
    {"BigBoss", UpdateBigBoss, 300000, 3.0f, 150, true, 300, false, false, 0, &boss49Image, BodyBox::Divided, 2.5f,
     1.5f, false, nullptr},
};

#undef TIMER

// The position in the list is the kind number, so the order must follow EnemyKind; entry 0 only
// fills the unused place.
int* const kWaveCounts[kLastEnemyKind + 1] = {
    nullptr,          &waveCountKind1,  &waveCountKind2,  &waveCountKind3,  &waveCountKind4,  &waveCountKind5,
    &waveCountKind6,  &waveCountKind7,  &waveCountKind8,  &waveCountKind9,  &waveCountKind10, &waveCountKind11,
    &waveCountKind12, &waveCountKind13, &waveCountKind14, &waveCountKind15, &waveCountKind16, &waveCountKind17,
    &waveCountKind18, &waveCountKind19, &waveCountKind20, &waveCountKind21, &waveCountKind22, &waveCountKind23,
};

// The two bosses at the end have no wave speed, so a caller must check for nullptr even when the
// kind is valid.
float* const kWaveSpeeds[kLastEnemyKind + 1] = {
    nullptr,          &waveSpeedKind1,  &waveSpeedKind2,  &waveSpeedKind3,  &waveSpeedKind4,  &waveSpeedKind5,
    &waveSpeedKind6,  &waveSpeedKind7,  &waveSpeedKind8,  &waveSpeedKind9,  &waveSpeedKind10, &waveSpeedKind11,
    &waveSpeedKind12, &waveSpeedKind13, &waveSpeedKind14, &waveSpeedKind15, &waveSpeedKind16, &waveSpeedKind17,
    &waveSpeedKind18, &waveSpeedKind19, &waveSpeedKind20, &waveSpeedKind21, nullptr,          nullptr,
};

// Kinds 1, 2, 4, 6 and 20 to 23 have no entry. The bosses are timed by two intervals each, which
// FireEnemyBullets reads directly.
int* const kFireIntervals[kLastEnemyKind + 1] = {
    nullptr,           nullptr,           nullptr,           &fireIntervalKind3,  nullptr,
    &fireIntervalKind5, nullptr,          &fireIntervalKind7, &fireIntervalKind8, &fireIntervalKind9,
    &fireIntervalKind10, &fireIntervalKind11, &fireIntervalKind12, &fireIntervalKind13, &fireIntervalKind14,
    &fireIntervalKind15, &fireIntervalKind16, &fireIntervalKind17, &fireIntervalKind18, &fireIntervalKind19,
    nullptr,           nullptr,           nullptr,           nullptr,
};

}  // namespace

bool IsEnemyKind(int kind) { return kind >= kFirstEnemyKind && kind <= kLastEnemyKind; }

// Entry 0 has no update function, no image and no points, so callers get a usable reference for a
// bad number but must test the pointers in it. Rows are found by position alone: one inserted out
// of order would shift the kinds after it.
const EnemyKindInfo& KindInfo(int kind) { return IsEnemyKind(kind) ? kKinds[kind] : kKinds[0]; }

// The cap applies after the multiplication. A Hunter (base 2, cap 10) gets 6 at difficulty 3 and
// 10, not 12, at difficulty 6. A Spinner has 40 at any difficulty, and a Grunt of toughness 4 gets
// 8 at difficulty 2. There is no lower limit, so difficulty 0 gives 0 to the kinds that scale.
int KindSpawnHitPoints(int kind, int difficulty, int toughness) {
  const EnemyKindInfo& k = KindInfo(kind);
  int base = k.fromToughness ? toughness : k.hitPointsBase;
  int hp = k.timesDifficulty ? base * difficulty : base;
  if (k.hitPointsCap > 0 && hp > k.hitPointsCap) hp = k.hitPointsCap;
  return hp;
}

int* WaveCountOf(int kind) { return IsEnemyKind(kind) ? kWaveCounts[kind] : nullptr; }
float* WaveSpeedOf(int kind) { return IsEnemyKind(kind) ? kWaveSpeeds[kind] : nullptr; }
int* FireIntervalOf(int kind) { return IsEnemyKind(kind) ? kFireIntervals[kind] : nullptr; }

// Centred on (px, py) and growing with the scale: a 40 x 20 image at (100, 50) gives (80, 40, 40,
// 20) at scale 1 and (60, 30, 80, 40) at scale 2.
Box ShotBox(float w, float h, float px, float py, float scaleX, float scaleY) {
  return {px - w * scaleX / 2, py - h * scaleY / 2, w * scaleX, h * scaleY};
}

// The divisor a sets how far the corner lies from the centre and b sets the size, so the box is
// centred only when a is twice b. For a width of 40 at px 100 and scale 1, divisors 2 and 1 span
// 80 to 120, while 2.5 and 1.5 span 84 to about 110.7. Neither divisor nor scale may be 0.
Box DividedBodyBox(float w, float h, float a, float b, float px, float py, float scaleX, float scaleY) {
  return {px - w / (a * scaleX), py - h / (a * scaleY), w / (b * scaleX), h / (b * scaleY)};
}

// Centred vertically but not horizontally: a 48 x 40 image at (100, 100) and scale 1 gives (88,
// 90, 16, 20), which reaches 12 to the left of the centre and 4 to the right.
Box QuarterBodyBox(float w, float h, float px, float py, float scaleX, float scaleY) {
  return {px - w / (4 * scaleX), py - h / (4 * scaleY), w / (3 * scaleX), h / (2 * scaleY)};
}

Box ImageShotBox(int image, float px, float py, float scaleX, float scaleY) {
  return ShotBox(static_cast<float>(image_width(image)), static_cast<float>(image_height(image)), px, py, scaleX,
                 scaleY);
}

Box KindBodyBox(int kind, float px, float py, float scaleX, float scaleY) {
  const EnemyKindInfo& k = KindInfo(kind);
  // The table stores the address of the image variable, so the handle is read at each call and one
  // assigned after the table was built is still seen. Grunt, Wobbler and entry 0 have no image and
  // pass 0.
  int image = k.boxImage ? *k.boxImage : 0;
  float w = static_cast<float>(image_width(image));
  float h = static_cast<float>(image_height(image));
  // The shape must be tested before the divisors are used, because the Quarter rows hold 0 for
  // both and would divide by zero below.
  if (k.body == BodyBox::Quarter) return QuarterBodyBox(w, h, px, py, scaleX, scaleY);
  return DividedBodyBox(w, h, k.bodyA, k.bodyB, px, py, scaleX, scaleY);
}

Box KindShotBox(int kind, float px, float py, float scaleX, float scaleY) {
  const EnemyKindInfo& k = KindInfo(kind);
  // Uses the same image as the body box but ignores the row's shape and divisors, so changing
  // those leaves the shot box alone.
  return ImageShotBox(k.boxImage ? *k.boxImage : 0, px, py, scaleX, scaleY);
}
