// Storage of every entity pool and plain table (zero-initialised static arrays).
#include "startup/pools.h"

// These definitions repeat the extents of the extern declarations, and because the header is
// included here the compiler rejects a type or size that differs. They stand at namespace scope
// because arrays this large would not fit on an ordinary thread stack.
int enemyAlive[enemyPoolSize];
int enemyKind[enemyPoolSize];
float enemyX[enemyPoolSize], enemyY[enemyPoolSize];
float enemyAuxX[enemyPoolSize], enemyAuxY[enemyPoolSize];
float enemyPartX[enemyPoolSize], enemyPartY[enemyPoolSize];
float enemySpeed[enemyPoolSize];
float enemyStep[enemyPoolSize];
float enemyAngle[enemyPoolSize];
float enemyPhase[enemyPoolSize], enemyPhase2[enemyPoolSize];
float enemySpinAngle[enemyPoolSize];
float enemySpreadAngle[enemyPoolSize];
float enemyBounceDY[enemyPoolSize];
float enemyAsteroidDY[enemyPoolSize];
float enemyScaleX[enemyPoolSize], enemyScaleY[enemyPoolSize];
int enemyTargetRescuable[enemyPoolSize];
// Whole numbers, while enemyX and enemyY are float: a float stored here loses its fraction towards
// zero, so 12.7 becomes 12 and -12.7 becomes -12.
int enemyTargetX[enemyPoolSize], enemyTargetY[enemyPoolSize];
int enemyHitPoints[enemyPoolSize];
int enemyHitFlash[enemyPoolSize];
// Each timer spans the whole enemy pool, so a slot carries all fifteen of this line whatever its
// enemyKind, and one more timer costs 1000 more ints.
int enemyHeavyGunnerTimer[enemyPoolSize], enemyCrawlerTimer[enemyPoolSize], enemyGunnerTimer[enemyPoolSize], enemyFourWayTimer[enemyPoolSize], enemySpinnerTimer[enemyPoolSize], enemyLauncherTimer[enemyPoolSize], enemyThreeWayTimer[enemyPoolSize], enemyDriftGeneratorTimer[enemyPoolSize], enemyAimedGeneratorTimer[enemyPoolSize], enemySpreaderTimer[enemyPoolSize], enemyElectrodeTimer[enemyPoolSize], enemyCirclerTimer[enemyPoolSize], enemyRingGunnerTimer[enemyPoolSize], enemyTripleRingTimer[enemyPoolSize], enemyStraferTimer[enemyPoolSize];
int enemyTwinBossRingTimer[enemyPoolSize], enemyTwinBossBurstTimer[enemyPoolSize];
int enemyBigBossRingTimer[enemyPoolSize], enemyBigBossFanTimer[enemyPoolSize];
// One row of 500 bullets for each of 1000 enemy slots gives 500,000 elements per array. The ten
// enemyBullet arrays come to 20 MB with a 4-byte int and float, the largest block of storage here.
int enemyBulletAlive[enemyPoolSize][enemyBulletCapacity];
float enemyBulletOriginX[enemyPoolSize][enemyBulletCapacity];
float enemyBulletOriginY[enemyPoolSize][enemyBulletCapacity];
float enemyBulletAngle[enemyPoolSize][enemyBulletCapacity];
float enemyBulletDistance[enemyPoolSize][enemyBulletCapacity];
float enemyBulletX[enemyPoolSize][enemyBulletCapacity];
float enemyBulletY[enemyPoolSize][enemyBulletCapacity];
float enemyBulletAccel[enemyPoolSize][enemyBulletCapacity];
int enemyBulletType[enemyPoolSize][enemyBulletCapacity];
int enemyBulletVariant[enemyPoolSize][enemyBulletCapacity];
int launchedShotAlive[launchedShotCapacity];
float launchedShotX[launchedShotCapacity], launchedShotY[launchedShotCapacity];
int launchedShotAngle[launchedShotCapacity];
int launchedShotStep[launchedShotCapacity];
int driftSpawnlingAlive[driftSpawnlingCapacity];
float driftSpawnlingX[driftSpawnlingCapacity], driftSpawnlingY[driftSpawnlingCapacity];
float driftSpawnlingVX[driftSpawnlingCapacity], driftSpawnlingVY[driftSpawnlingCapacity];
float driftSpawnlingAngle[driftSpawnlingCapacity];
int aimedSpawnlingAlive[aimedSpawnlingCapacity];
float aimedSpawnlingX[aimedSpawnlingCapacity], aimedSpawnlingY[aimedSpawnlingCapacity];
float aimedSpawnlingAngle[aimedSpawnlingCapacity];
float aimedSpawnlingStep[aimedSpawnlingCapacity];
int mediumAsteroidAlive[mediumAsteroidCapacity];
float mediumAsteroidX[mediumAsteroidCapacity], mediumAsteroidY[mediumAsteroidCapacity];
float mediumAsteroidVX[mediumAsteroidCapacity], mediumAsteroidVY[mediumAsteroidCapacity];
float mediumAsteroidAngle[mediumAsteroidCapacity];
int mediumAsteroidSize[mediumAsteroidCapacity];
int smallAsteroidAlive[smallAsteroidCapacity];
float smallAsteroidX[smallAsteroidCapacity], smallAsteroidY[smallAsteroidCapacity];
float smallAsteroidVX[smallAsteroidCapacity], smallAsteroidVY[smallAsteroidCapacity];
float smallAsteroidAngle[smallAsteroidCapacity];
int rescuableAlive[rescuablePoolSize];
float rescuableX[rescuablePoolSize], rescuableY[rescuablePoolSize];
int rescuableTargetX[rescuablePoolSize], rescuableTargetY[rescuablePoolSize];
int rescuableHeading[rescuablePoolSize];
int playerShotAlive[playerShotCapacity];
// The main shot and its two side shots share a slot but have their own flags, so one can end while
// the others go on. ProbeFreeSlot looks at the one flag array it is handed: a slot that is free in
// playerShotAlive can still have a side flag set.
int playerShotSide1Alive[playerShotCapacity], playerShotSide2Alive[playerShotCapacity];
float playerShotOriginX[playerShotCapacity], playerShotOriginY[playerShotCapacity];
float playerShotSide1OriginX[playerShotCapacity], playerShotSide1OriginY[playerShotCapacity];
float playerShotSide2OriginX[playerShotCapacity], playerShotSide2OriginY[playerShotCapacity];
float playerShotAngle[playerShotCapacity];
float playerShotSide1Angle[playerShotCapacity], playerShotSide2Angle[playerShotCapacity];
float playerShotDistance[playerShotCapacity];
float playerShotSide1Distance[playerShotCapacity], playerShotSide2Distance[playerShotCapacity];
float playerShotX[playerShotCapacity], playerShotY[playerShotCapacity];
float playerShotSide1X[playerShotCapacity], playerShotSide1Y[playerShotCapacity];
float playerShotSide2X[playerShotCapacity], playerShotSide2Y[playerShotCapacity];
// An emitter slot owns the row of 100 particles with the same first index. The busy flag is
// separate from the particles' alive flags and nothing in the storage ties them together, so code
// that starts or ends a burst has to look after both.
int burstEmitterBusy[burstEmitterCapacity];
int burstCentreX[burstEmitterCapacity], burstCentreY[burstEmitterCapacity];
int burstAlive[burstEmitterCapacity][burstParticleCapacity];
float burstX[burstEmitterCapacity][burstParticleCapacity];
float burstY[burstEmitterCapacity][burstParticleCapacity];
int burstAngle[burstEmitterCapacity][burstParticleCapacity];
float burstRadius[burstEmitterCapacity][burstParticleCapacity];
float burstExpansion[burstEmitterCapacity][burstParticleCapacity];
int burstAge[burstEmitterCapacity][burstParticleCapacity];
float burstScale[burstEmitterCapacity][burstParticleCapacity];
int burstRed[burstEmitterCapacity][burstParticleCapacity];
int burstGreen[burstEmitterCapacity][burstParticleCapacity];
int burstBlue[burstEmitterCapacity][burstParticleCapacity];
int sparkEmitterBusy[sparkEmitterCapacity];
int sparkEmitterType[sparkEmitterCapacity];
// The twelve spark arrays indexed by emitter and particle hold 100,000 elements each, 4.8 MB
// together with a 4-byte int and float.
int sparkAlive[sparkEmitterCapacity][sparkParticleCapacity];
float sparkX[sparkEmitterCapacity][sparkParticleCapacity];
float sparkY[sparkEmitterCapacity][sparkParticleCapacity];
float sparkVX[sparkEmitterCapacity][sparkParticleCapacity];
float sparkVY[sparkEmitterCapacity][sparkParticleCapacity];
float sparkAccel[sparkEmitterCapacity][sparkParticleCapacity];
float sparkRotation[sparkEmitterCapacity][sparkParticleCapacity];
float sparkAlpha[sparkEmitterCapacity][sparkParticleCapacity];
float sparkSize[sparkEmitterCapacity][sparkParticleCapacity];
int sparkRed[sparkEmitterCapacity][sparkParticleCapacity];
int sparkGreen[sparkEmitterCapacity][sparkParticleCapacity];
int sparkBlue[sparkEmitterCapacity][sparkParticleCapacity];
int powerUpAlive[powerUpCapacity];
int powerUpX[powerUpCapacity], powerUpY[powerUpCapacity];
// Velocities are whole numbers, so a step smaller than 1 cannot be stored: 0.5 becomes 0 and adds
// no movement.
int powerUpVX[powerUpCapacity], powerUpVY[powerUpCapacity];
int powerUpType[powerUpCapacity];
int powerUpAge[powerUpCapacity];
float powerUpOrbitX[powerUpOrbitCapacity][powerUpOrbitDots];
float powerUpOrbitY[powerUpOrbitCapacity][powerUpOrbitDots];
float powerUpOrbitAngle[powerUpOrbitCapacity][powerUpOrbitDots];
int messageAlive[messageCapacity];
// These are Text objects, not plain numbers: empty a slot by assigning an empty text, not by
// writing zero bytes over the array.
Text messageText[messageCapacity];
float messageX[messageCapacity], messageY[messageCapacity];
float messageLife[messageCapacity];
int warpBlobAlive[warpBlobPoolSize];
int warpBlobX[warpBlobPoolSize], warpBlobY[warpBlobPoolSize];
int warpBlobDistance[warpBlobPoolSize];
int warpBlobAngle[warpBlobPoolSize];
int warpBlobRed[warpBlobPoolSize], warpBlobGreen[warpBlobPoolSize], warpBlobBlue[warpBlobPoolSize];
// There is no alive array for these blobs, so the pool has no notion of a free slot and cannot be
// given to ProbeFreeSlot.
float bounceBlobX[bounceBlobCapacity], bounceBlobY[bounceBlobCapacity];
float bounceBlobVX[bounceBlobCapacity], bounceBlobVY[bounceBlobCapacity];
int bounceBlobRed[bounceBlobCapacity], bounceBlobGreen[bounceBlobCapacity], bounceBlobBlue[bounceBlobCapacity];
float beltRockX1[beltRockCapacity], beltRockY1[beltRockCapacity];
float beltRockX2[beltRockCapacity], beltRockY2[beltRockCapacity];
float beltRockX3[beltRockCapacity], beltRockY3[beltRockCapacity];
float beltRockX4[beltRockCapacity], beltRockY4[beltRockCapacity];
float beltRockX5[beltRockCapacity], beltRockY5[beltRockCapacity];
int beltRockSpin[beltRockCapacity];
float starX[starPoolSize], starY[starPoolSize];
float starDistance[starPoolSize];
float starAngle[starPoolSize];
float starCentreX[starPoolSize], starCentreY[starPoolSize];
float starAlpha[starPoolSize];
float starSpeed[starPoolSize];
// Names and scores are separate arrays, so inserting or sorting an entry has to move both at the
// same index, or a score ends up beside another name.
Text arcadeNames[scoreTableSize];
int arcadeScores[scoreTableSize];
Text asteroidNames[scoreTableSize];
int asteroidScores[scoreTableSize];
Text survivalNames[scoreTableSize];
int survivalScores[scoreTableSize];
Text tutorialMessages[tutorialMessageCount];
Text joyAxisNames[joyAxisNameCount];
int settingsValues[settingsLineCount];

// Writes nothing but tutorialMessages, and the same texts each time, so a second call changes no
// pool.
void CreatePools() {
  // The extent is the shared count: an eleventh text does not compile, while a missing one would
  // leave a null pointer at the end for the loop below to hand to Text.
  static const char* const texts[tutorialMessageCount] = {
      "Move With Arrows or Left Stick, Aim And Shoot With Mouse or Right stick!",
      "Shoot Enemies To Finish Wave!",
      "Collect Rescuables For Points and Laser Shots!",
      "Collect Powerups, Red=1-UP, Yellow=+2000 poins, Blue=Triple Shot",
      "You Can't Kill These Guys!",
      "Dodge Bullets!",
      "Dodge Bullets!",
      "These Guys Seem Invincible...",
      "Shoot Metal Orbs For Big Points!",
      "Good Luck!",
  };
  for (int i = 0; i < tutorialMessageCount; ++i) tutorialMessages[i] = texts[i];
}

// ReadSettingsFiles calls this on each load; until the first load the names are empty text.
void FillJoyAxisNames() {
  // Seven axis names and three "0" fillers make up the ten places. The default joyconfig.dat
  // spells its axes the same way (joyX, joyY, joyZ, joyR), so a spelling changed here has to
  // change there too. Note that joyV comes before joyU.
  static const char* const names[joyAxisNameCount] = {"joyX", "joyY", "joyZ", "joyR", "joyV",
                                                      "joyU", "joyHat", "0",   "0",   "0"};
  for (int i = 0; i < joyAxisNameCount; ++i) joyAxisNames[i] = names[i];
}

// Works in two passes: a scan that proves a free slot exists, then random draws until one is hit.
// The slot is found but not taken: the caller has to set its flag, or the next call may return the
// same one. A row of a two-dimensional pool works too, such as enemyBulletAlive[3] with
// enemyBulletCapacity.
int ProbeFreeSlot(const int* alive, int size) {
  bool anyFree = false;
  // A size of 0 skips this loop, leaves anyFree false and ends in -1, so no number is drawn from
  // the empty range 0 to -1.
  for (int i = 0; i < size; ++i) {
    if (alive[i] == 0) {
      // One free slot is proof enough. Its index is not returned, as that would favour the low
      // slots and skip the random draws.
      anyFree = true;
      break;
    }
  }
  if (!anyFree) return -1;
  // With at least one free slot the probe ends; the draws are the same as an
  // unbounded probe would make.
  for (;;) {
    // The upper bound is size - 1, the last valid index. Draws grow as the pool fills: in a pool
    // of 50, evenly drawn, 25 free slots take 2 draws on average and a single free slot takes 50.
    int j = rand_int_range(0, size - 1);
    if (alive[j] == 0) return j;
  }
}
