/*
 * Gives each enemy test the same starting world. ResetEnemyWorld seeds the random generator,
 * points the image globals at blank pictures of fixed sizes, clears the pool flags and sets the
 * game globals to known values. PlaceEnemy then fills single slots on top of that state, and
 * LiveBullets counts what a row has fired. All of it works on shared globals, so a reset has to
 * come before any placement.
 */
#include "enemy_fixture.h"

#include <cstring>

#include "enemies/enemy_bullets.h"
#include "platform/headless/headless.h"

namespace {

// Handles of blank images with the sizes of the game's pictures, so boxes
// and offsets come out as in the game.
struct SizedImage {
  // Address of the global that receives the handle, so one table can fill them all.
  int* handle;
  int w, h;
};

int MakeImage(int w, int h) { return create_image(w, h, 1, -1); }

// Creates the pictures on the first call only; later calls write the same saved handles back,
// which also restores a global that a test has repointed. The table has 47 rows and saved holds
// 64, so growing past 64 rows needs a larger array.
void AssignImages() {
  static bool made = false;
  static int saved[64];
  static const SizedImage sizes[] = {
      {&boss49Image, 78, 100},       {&baddieBulletImage, 26, 7},  {&crawler1Image, 20, 30},
      {&crawler2Image, 20, 30},      {&spikyBallImage, 30, 30},    {&shurikenImage, 30, 28},
      {&bulletImage, 38, 10},        {&blueFlatImage, 20, 35},     {&enemyImage, 16, 25},
      {&blobImage, 50, 48},          {&blob4Image, 50, 48},        {&rescuableImage, 17, 31},
      {&rescuable2Image, 40, 40},    {&generatorImage, 50, 50},    {&grunt2Image, 20, 22},
      {&grunt5Image, 25, 25},        {&grunt8Image, 49, 67},       {&grunt9Image, 24, 23},
      {&grunt11Image, 29, 26},       {&grunt12Image, 100, 94},     {&grunt14Image, 50, 55},
      {&launcherImage, 33, 32},      {&grunt3Image, 41, 38},       {&invincibleImage, 15, 14},
      {&grunt4Image, 25, 23},        {&rocketImage, 15, 28},       {&fourwayImage, 35, 35},
      {&spinnerImage, 50, 50},       {&invLauncherImage, 16, 25},  {&threewayImage, 32, 40},
      {&spreaderImage, 19, 16},      {&laserCrawler1Image, 20, 30}, {&laserCrawler2Image, 20, 30},
      {&electrode1Image, 60, 21},    {&electrode2Image, 60, 21},   {&zapImage, 20, 13},
      {&zap2Image, 20, 13},          {&orbiter1Image, 19, 19},     {&orbiter2Image, 17, 28},
      {&ringShotImage, 50, 50},      {&tripleRingImage, 31, 39},   {&bigBossImage, 182, 270},
      {&bossLegsImage, 138, 183},    {&asteroid1Image, 67, 69},    {&asteroid2Image, 30, 30},
      {&asteroid3Image, 40, 40},     {&tankerImage, 25, 25},
  };
  int n = 0;
  for (const SizedImage& s : sizes) {
    if (!made) saved[n] = MakeImage(s.w, s.h);
    *s.handle = saved[n];
    ++n;
  }
  made = true;
}

// Taking the array by reference keeps its full type, so sizeof covers every element. Given a plain
// pointer, it would clear the pointer itself.
template <class T>
void Zero(T& array) {
  std::memset(&array, 0, sizeof(array));
}

}  // namespace

void ResetEnemyWorld() {
  headless::reset();
  seed_random(1234);
  AssignImages();
  // Mostly flags are cleared here, not positions, speeds or timers; a test sets the ones it
  // depends on.
  Zero(enemyAlive);
  Zero(enemyKind);
  Zero(enemyBulletAlive);
  Zero(enemyBulletAccel);
  Zero(enemyBulletType);
  Zero(enemyBulletVariant);
  Zero(launchedShotAlive);
  Zero(driftSpawnlingAlive);
  Zero(aimedSpawnlingAlive);
  Zero(mediumAsteroidAlive);
  Zero(smallAsteroidAlive);
  Zero(rescuableAlive);
  Zero(playerShotAlive);
  Zero(playerShotSide1Alive);
  Zero(playerShotSide2Alive);
  Zero(burstEmitterBusy);
  Zero(sparkEmitterBusy);
  Zero(powerUpAlive);
  Zero(messageAlive);
  // Runs after enemyBulletAlive is zeroed, so the recount sees empty rows.
  RecountEnemyBulletRows();

  soundOn = 0;
  shrapnelLevel = 0;
  survivalMode = 0;
  tutorialMode = 0;
  arcadeMode = 0;
  bonusWavesMode = 0;
  difficulty = 1;
  loopLevel = 1;
  lives = 4;
  score = 0;
  multiplier = 1;
  waveNumber = 1;
  waveFrames = 300;
  waveCleared = 0;
  gameOver = 0;
  enterHighScore = 0;
  endedByCompletion = 0;
  endedByNoLives = 0;
  progressLevel = 0;
  playerX = 320;
  playerY = 240;
  playerInvincible = 1;  // the ship survives unless a test says otherwise
  playerDied = 0;
  laserActive = 0;
  threeWayActive = 0;
  rescuableCount = 0;
  rescuedCount = 0;
  rescuablesLost = 0;
  launchedInPlay = 0;
  driftSpawnlingCount = 0;
  aimedSpawnlingCount = 0;
  enemySlotCount = 0;
  gruntToughness = 1;
  enemyBulletSpeed = 3.0f;
  crawlerShotMode = 1;
  // Copies handle values, so AssignImages must already have run.
  currentGruntImage = grunt2Image;
  currentWobblerImage = grunt5Image;
  twinBossPulse = 1.0f;
  twinBossPulseStep = 0.02f;
  crawlerAnimCounter = 0;
  electrodeAnimFrame = 0;
  zapBoltAnimFrame = 0;
}

// Leaves enemySpeed alone; a test that depends on the speed sets it as well. The slot must lie
// inside the pools.
void PlaceEnemy(int slot, int kind, float x, float y) {
  enemyAlive[slot] = 1;
  enemyKind[slot] = kind;
  enemyX[slot] = x;
  enemyY[slot] = y;
  enemyAuxX[slot] = x;
  enemyAuxY[slot] = y;
  enemyAngle[slot] = 0;
  enemyHitPoints[slot] = 10;
  enemyHitFlash[slot] = -1;
  int* timers[] = {enemyHeavyGunnerTimer, enemyCrawlerTimer,       enemyGunnerTimer,        enemyFourWayTimer,
                   enemySpinnerTimer,     enemyLauncherTimer,      enemyThreeWayTimer,      enemyDriftGeneratorTimer,
                   enemyAimedGeneratorTimer, enemySpreaderTimer,   enemyElectrodeTimer,     enemyCirclerTimer,
                   enemyRingGunnerTimer,  enemyTripleRingTimer,    enemyStraferTimer,       enemyTwinBossBurstTimer,
                   enemyBigBossFanTimer};
  for (int* t : timers) t[slot] = -1;
  // These two ring timers start from -501, unlike the -1 of the timers above.
  enemyTwinBossRingTimer[slot] = -501;
  enemyBigBossRingTimer[slot] = -501;
  // The count only grows: filling slot 2 and then slot 0 leaves it at 3, so loops over the slots
  // still reach the higher one.
  if (slot + 1 > enemySlotCount) enemySlotCount = slot + 1;
}

int LiveBullets(int i) {
  int n = 0;
  for (int j = 0; j < enemyBulletCapacity; ++j) n += enemyBulletAlive[i][j] == 1;
  return n;
}
