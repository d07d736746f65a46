// Entity pools and plain tables. A pool is a set of parallel global arrays,
// one per field, indexed by slot ([owner][child] for the two-dimensional
// ones). Every array has static storage at its full size: it exists before
// the first frame, never grows, shrinks or moves, and starts as 0, 0.0 or
// empty text, so no frame ever allocates entity memory. A dead slot keeps its
// old values until it is spawned again.
#pragma once

#include "platform/platform.h"
#include "startup/assets.h"  // tutorialVoiceSounds, powerUpSparkImages

// ---------------------------------------------------------------- sizes
constexpr int enemyPoolSize = 1000;      // the initial enemySlotCount
// Valid slots are 0 to 100, so loops have to stop below this constant and not at a round 100.
constexpr int rescuablePoolSize = 101;   // the initial rescuableCount
// This is a limit per enemy slot, not for the whole game, so it is multiplied by enemyPoolSize.
// Raising it from 500 to 600 adds 100,000 elements to each of the ten bullet arrays, about 4 MB in
// all with 4-byte elements.
constexpr int enemyBulletCapacity = 500;
// Unlike enemy bullets, launched shots have no owner index: these 200 slots are the limit for the
// whole game.
constexpr int launchedShotCapacity = 200;
constexpr int driftSpawnlingCapacity = 500;
// Equal to driftSpawnlingCapacity by value only. The two pools are separate, so a loop over one
// has to use its own constant or it breaks when either is changed.
constexpr int aimedSpawnlingCapacity = 500;
constexpr int mediumAsteroidCapacity = 1000;
// Three small slots for each medium one, 3000 to 1000. Nothing enforces the ratio, so consider
// both numbers when changing one.
constexpr int smallAsteroidCapacity = 3000;
// A slot holds a main shot and two side shots, so 50 slots give room for 150 shots.
constexpr int playerShotCapacity = 50;
constexpr int burstEmitterCapacity = 1000;
// Particles per emitter: with 1000 emitters each burst particle array has 100,000 elements, so one
// more particle here adds 1000 elements to every such array.
constexpr int burstParticleCapacity = 100;
constexpr int sparkEmitterCapacity = 1000;
// Kept apart from burstParticleCapacity although both are 100, so the two effects can be resized
// independently as long as each loop uses its own constant.
constexpr int sparkParticleCapacity = 100;
constexpr int powerUpCapacity = 50;
// Orbit rows are indexed by the power-up's slot, so this must not be smaller than powerUpCapacity.
// With 60 power-ups and 50 rows, slots 50 to 59 would index past the end of the orbit arrays.
constexpr int powerUpOrbitCapacity = 50;
constexpr int powerUpOrbitDots = 6;
// A message slot costs a Text object as well as its numbers, so this pool is not pure number
// storage like most of the others.
constexpr int messageCapacity = 200;
constexpr int warpBlobPoolSize = 1000;
// Bounce blobs, belt rocks and stars have no alive flags. Their loops need a count such as this
// one to know where to stop.
constexpr int bounceBlobCapacity = 50;
constexpr int beltRockCapacity = 100;
// The extent of the star arrays, not the number of stars in use; loop over starsUsed instead.
constexpr int starPoolSize = 1000;
// Has to stay at or below starPoolSize, or loops that run up to it would leave the arrays.
constexpr int starsUsed = 500;           // slots 500 and up are never used
// Shared by the three name tables and the three score tables, so one index from 0 to 10 is valid
// in all six.
constexpr int scoreTableSize = 11;
// Tied to the list of ten texts in CreatePools: a smaller number does not compile there, and a
// larger one needs more texts.
constexpr int tutorialMessageCount = 10;
// Tied in the same way to the ten names in FillJoyAxisNames.
constexpr int joyAxisNameCount = 10;
// Also the number of lines SaveSettings writes to .settings.dat. The settings code uses fixed
// indexes up to 18, so this cannot go below 19.
constexpr int settingsLineCount = 19;

// ---------------------------------------------------------------- Enemy
extern int enemyAlive[enemyPoolSize];
// Starts at 0 in every slot, as does enemyAlive, so a kind of 0 tells nothing about whether the
// slot is in use; test enemyAlive for that.
extern int enemyKind[enemyPoolSize];
// One slot number selects the same enemy in every array of this section, so a spawn has to fill
// all the fields its code will read.
extern float enemyX[enemyPoolSize], enemyY[enemyPoolSize];
extern float enemyAuxX[enemyPoolSize], enemyAuxY[enemyPoolSize];
extern float enemyPartX[enemyPoolSize], enemyPartY[enemyPoolSize];
extern float enemySpeed[enemyPoolSize];
extern float enemyStep[enemyPoolSize];
extern float enemyAngle[enemyPoolSize];
extern float enemyPhase[enemyPoolSize], enemyPhase2[enemyPoolSize];
extern float enemySpinAngle[enemyPoolSize];
extern float enemySpreadAngle[enemyPoolSize];
extern float enemyBounceDY[enemyPoolSize];
extern float enemyAsteroidDY[enemyPoolSize];
extern float enemyScaleX[enemyPoolSize], enemyScaleY[enemyPoolSize];
extern int enemyTargetRescuable[enemyPoolSize];
// Int, unlike the float position, so an exact equality test between the two can fail for a
// position such as 40.5 that no target can hold.
extern int enemyTargetX[enemyPoolSize], enemyTargetY[enemyPoolSize];
extern int enemyHitPoints[enemyPoolSize];
extern int enemyHitFlash[enemyPoolSize];
// A timer added here also needs its definition in pools.cpp, or the program fails to link once the
// timer is used.
extern int enemyHeavyGunnerTimer[enemyPoolSize], enemyCrawlerTimer[enemyPoolSize],
    enemyGunnerTimer[enemyPoolSize], enemyFourWayTimer[enemyPoolSize],
    enemySpinnerTimer[enemyPoolSize], enemyLauncherTimer[enemyPoolSize],
    enemyThreeWayTimer[enemyPoolSize], enemyDriftGeneratorTimer[enemyPoolSize],
    enemyAimedGeneratorTimer[enemyPoolSize], enemySpreaderTimer[enemyPoolSize],
    enemyElectrodeTimer[enemyPoolSize], enemyCirclerTimer[enemyPoolSize],
    enemyRingGunnerTimer[enemyPoolSize], enemyTripleRingTimer[enemyPoolSize],
    enemyStraferTimer[enemyPoolSize];
extern int enemyTwinBossRingTimer[enemyPoolSize], enemyTwinBossBurstTimer[enemyPoolSize];
extern int enemyBigBossRingTimer[enemyPoolSize], enemyBigBossFanTimer[enemyPoolSize];

// ---------------------------------------------------------------- EnemyBullet [enemy slot][bullet]
extern int enemyBulletAlive[enemyPoolSize][enemyBulletCapacity];
// The enemy slot is the first index and the bullet the second. Swapping them compiles but goes
// wrong: [600][20] is enemy 600's bullet 20, while [20][600] runs past the 500 bullets of row 20.
// Keeping the bullet loop innermost also walks memory in order.
extern float enemyBulletOriginX[enemyPoolSize][enemyBulletCapacity];
extern float enemyBulletOriginY[enemyPoolSize][enemyBulletCapacity];
extern float enemyBulletAngle[enemyPoolSize][enemyBulletCapacity];
extern float enemyBulletDistance[enemyPoolSize][enemyBulletCapacity];
extern float enemyBulletX[enemyPoolSize][enemyBulletCapacity];
extern float enemyBulletY[enemyPoolSize][enemyBulletCapacity];
extern float enemyBulletAccel[enemyPoolSize][enemyBulletCapacity];
extern int enemyBulletType[enemyPoolSize][enemyBulletCapacity];
extern int enemyBulletVariant[enemyPoolSize][enemyBulletCapacity];

// ---------------------------------------------------------------- LaunchedShot
extern int launchedShotAlive[launchedShotCapacity];
extern float launchedShotX[launchedShotCapacity], launchedShotY[launchedShotCapacity];
// Angle and step are int while the position is float, so fractions of an angle or a step are lost
// when stored.
extern int launchedShotAngle[launchedShotCapacity];
extern int launchedShotStep[launchedShotCapacity];

// ---------------------------------------------------------------- DriftSpawnling
extern int driftSpawnlingAlive[driftSpawnlingCapacity];
extern float driftSpawnlingX[driftSpawnlingCapacity], driftSpawnlingY[driftSpawnlingCapacity];
// Drift spawnlings store a velocity per axis, while aimed spawnlings store an angle and a step, so
// movement code for one cannot be reused on the other without conversion.
extern float driftSpawnlingVX[driftSpawnlingCapacity], driftSpawnlingVY[driftSpawnlingCapacity];
extern float driftSpawnlingAngle[driftSpawnlingCapacity];

// ---------------------------------------------------------------- AimedSpawnling
extern int aimedSpawnlingAlive[aimedSpawnlingCapacity];
extern float aimedSpawnlingX[aimedSpawnlingCapacity], aimedSpawnlingY[aimedSpawnlingCapacity];
extern float aimedSpawnlingAngle[aimedSpawnlingCapacity];
extern float aimedSpawnlingStep[aimedSpawnlingCapacity];

// ---------------------------------------------------------------- MediumAsteroid
extern int mediumAsteroidAlive[mediumAsteroidCapacity];
extern float mediumAsteroidX[mediumAsteroidCapacity], mediumAsteroidY[mediumAsteroidCapacity];
extern float mediumAsteroidVX[mediumAsteroidCapacity], mediumAsteroidVY[mediumAsteroidCapacity];
extern float mediumAsteroidAngle[mediumAsteroidCapacity];
// Only medium asteroids have a size field; the small ones have none, so code shared by both pools
// cannot rely on it.
extern int mediumAsteroidSize[mediumAsteroidCapacity];

// ---------------------------------------------------------------- SmallAsteroid
extern int smallAsteroidAlive[smallAsteroidCapacity];
extern float smallAsteroidX[smallAsteroidCapacity], smallAsteroidY[smallAsteroidCapacity];
extern float smallAsteroidVX[smallAsteroidCapacity], smallAsteroidVY[smallAsteroidCapacity];
extern float smallAsteroidAngle[smallAsteroidCapacity];

// ---------------------------------------------------------------- Rescuable
extern int rescuableAlive[rescuablePoolSize];
extern float rescuableX[rescuablePoolSize], rescuableY[rescuablePoolSize];
// Whole-number targets beside float positions: arrival is better tested by distance or by crossing
// the target than by equality.
extern int rescuableTargetX[rescuablePoolSize], rescuableTargetY[rescuablePoolSize];
extern int rescuableHeading[rescuablePoolSize];

// ---------------------------------------------------------------- PlayerShot
extern int playerShotAlive[playerShotCapacity];
// Each side shot has its own flag, origin, angle, distance and position under the same slot
// number. Testing playerShotAlive alone says nothing about the side shots.
extern int playerShotSide1Alive[playerShotCapacity], playerShotSide2Alive[playerShotCapacity];
extern float playerShotOriginX[playerShotCapacity], playerShotOriginY[playerShotCapacity];
extern float playerShotSide1OriginX[playerShotCapacity], playerShotSide1OriginY[playerShotCapacity];
extern float playerShotSide2OriginX[playerShotCapacity], playerShotSide2OriginY[playerShotCapacity];
extern float playerShotAngle[playerShotCapacity];
extern float playerShotSide1Angle[playerShotCapacity], playerShotSide2Angle[playerShotCapacity];
extern float playerShotDistance[playerShotCapacity];
extern float playerShotSide1Distance[playerShotCapacity], playerShotSide2Distance[playerShotCapacity];
extern float playerShotX[playerShotCapacity], playerShotY[playerShotCapacity];
extern float playerShotSide1X[playerShotCapacity], playerShotSide1Y[playerShotCapacity];
extern float playerShotSide2X[playerShotCapacity], playerShotSide2Y[playerShotCapacity];

// ---------------------------------------------------------------- BurstEmitter, BurstParticle
extern int burstEmitterBusy[burstEmitterCapacity];
// The centre belongs to the emitter and has one index, while the particle fields below have two.
// The centre is int and the particle positions are float.
extern int burstCentreX[burstEmitterCapacity], burstCentreY[burstEmitterCapacity];
extern int burstAlive[burstEmitterCapacity][burstParticleCapacity];
extern float burstX[burstEmitterCapacity][burstParticleCapacity];
extern float burstY[burstEmitterCapacity][burstParticleCapacity];
extern int burstAngle[burstEmitterCapacity][burstParticleCapacity];
extern float burstRadius[burstEmitterCapacity][burstParticleCapacity];
extern float burstExpansion[burstEmitterCapacity][burstParticleCapacity];
extern int burstAge[burstEmitterCapacity][burstParticleCapacity];
extern float burstScale[burstEmitterCapacity][burstParticleCapacity];
extern int burstRed[burstEmitterCapacity][burstParticleCapacity];
extern int burstGreen[burstEmitterCapacity][burstParticleCapacity];
extern int burstBlue[burstEmitterCapacity][burstParticleCapacity];

// ---------------------------------------------------------------- SparkEmitter, SparkParticle
extern int sparkEmitterBusy[sparkEmitterCapacity];
// The start-up value 0 is neither of the two types, so a type has to be set before the emitter is
// used.
extern int sparkEmitterType[sparkEmitterCapacity];  // 1 sparks, 2 stars
extern int sparkAlive[sparkEmitterCapacity][sparkParticleCapacity];
extern float sparkX[sparkEmitterCapacity][sparkParticleCapacity];
extern float sparkY[sparkEmitterCapacity][sparkParticleCapacity];
extern float sparkVX[sparkEmitterCapacity][sparkParticleCapacity];
extern float sparkVY[sparkEmitterCapacity][sparkParticleCapacity];
extern float sparkAccel[sparkEmitterCapacity][sparkParticleCapacity];
extern float sparkRotation[sparkEmitterCapacity][sparkParticleCapacity];
extern float sparkAlpha[sparkEmitterCapacity][sparkParticleCapacity];
extern float sparkSize[sparkEmitterCapacity][sparkParticleCapacity];
extern int sparkRed[sparkEmitterCapacity][sparkParticleCapacity];
extern int sparkGreen[sparkEmitterCapacity][sparkParticleCapacity];
extern int sparkBlue[sparkEmitterCapacity][sparkParticleCapacity];

// ---------------------------------------------------------------- PowerUp, PowerUpOrbit [orb][dot]
extern int powerUpAlive[powerUpCapacity];
// Int positions here but float positions for the orbit dots, so a dot can sit between whole pixels
// while its orb cannot.
extern int powerUpX[powerUpCapacity], powerUpY[powerUpCapacity];
extern int powerUpVX[powerUpCapacity], powerUpVY[powerUpCapacity];
extern int powerUpType[powerUpCapacity];
// An int count, whereas messageLife is a float, so the two cannot share a step smaller than 1.
extern int powerUpAge[powerUpCapacity];
// The first index is the power-up's slot and the second the dot, 0 to 5.
extern float powerUpOrbitX[powerUpOrbitCapacity][powerUpOrbitDots];
extern float powerUpOrbitY[powerUpOrbitCapacity][powerUpOrbitDots];
extern float powerUpOrbitAngle[powerUpOrbitCapacity][powerUpOrbitDots];

// ---------------------------------------------------------------- Message
extern int messageAlive[messageCapacity];
// ProbeFreeSlot on messageAlive finds a place for a new message; the old text stays in the slot
// until it is assigned over.
extern Text messageText[messageCapacity];
extern float messageX[messageCapacity], messageY[messageCapacity];
extern float messageLife[messageCapacity];

// ---------------------------------------------------------------- WarpBlob
extern int warpBlobAlive[warpBlobPoolSize];
// All warp blob fields are int, so growth or turning by less than 1 per step has to be kept
// elsewhere before it is stored.
extern int warpBlobX[warpBlobPoolSize], warpBlobY[warpBlobPoolSize];
extern int warpBlobDistance[warpBlobPoolSize];
extern int warpBlobAngle[warpBlobPoolSize];
extern int warpBlobRed[warpBlobPoolSize], warpBlobGreen[warpBlobPoolSize], warpBlobBlue[warpBlobPoolSize];

// ---------------------------------------------------------------- BounceBlob
extern float bounceBlobX[bounceBlobCapacity], bounceBlobY[bounceBlobCapacity];
extern float bounceBlobVX[bounceBlobCapacity], bounceBlobVY[bounceBlobCapacity];
extern int bounceBlobRed[bounceBlobCapacity], bounceBlobGreen[bounceBlobCapacity],
    bounceBlobBlue[bounceBlobCapacity];

// ---------------------------------------------------------------- BeltRock
extern float beltRockX1[beltRockCapacity], beltRockY1[beltRockCapacity];
// The five numbered points are separate arrays, not one [rock][5] table, so code cannot loop over
// a rock's points by index and has to name each pair.
extern float beltRockX2[beltRockCapacity], beltRockY2[beltRockCapacity];
extern float beltRockX3[beltRockCapacity], beltRockY3[beltRockCapacity];
extern float beltRockX4[beltRockCapacity], beltRockY4[beltRockCapacity];
extern float beltRockX5[beltRockCapacity], beltRockY5[beltRockCapacity];
extern int beltRockSpin[beltRockCapacity];

// ---------------------------------------------------------------- Star
extern float starX[starPoolSize], starY[starPoolSize];
// These arrays have 1000 elements, but slots from starsUsed onward keep their zero start values.
extern float starDistance[starPoolSize];
extern float starAngle[starPoolSize];
extern float starCentreX[starPoolSize], starCentreY[starPoolSize];
extern float starAlpha[starPoolSize];
extern float starSpeed[starPoolSize];

// ---------------------------------------------------------------- plain tables
extern Text arcadeNames[scoreTableSize];
// Int scores: a total should be held to the int range, as AddClamped does, before it is kept here.
extern int arcadeScores[scoreTableSize];
extern Text asteroidNames[scoreTableSize];
extern int asteroidScores[scoreTableSize];
extern Text survivalNames[scoreTableSize];
extern int survivalScores[scoreTableSize];
// Empty texts until CreatePools has run, so it has to come before the first use of these messages.
extern Text tutorialMessages[tutorialMessageCount];
// Empty texts until ReadSettingsFiles has run, since that is where FillJoyAxisNames is called.
extern Text joyAxisNames[joyAxisNameCount];
extern int settingsValues[settingsLineCount];
// tutorialVoiceSounds[10] and powerUpSparkImages[4] are asset handles: see assets.h.

// ---------------------------------------------------------------- operations
// Start-up's creation of the pools and tables: the arrays already exist at
// full size; this fills the tutorial texts (the one table with fixed content
// made here).
void CreatePools();
// Fills joyAxisNames with the names the settings files use for the axes.
void FillJoyAxisNames();

// The random probe for a free slot: draws j = rand_int_range(0, size - 1)
// until alive[j] is 0 and returns j. Returns -1 without drawing when every
// slot is alive, so a spawn into a full pool is skipped instead of looping
// forever.
int ProbeFreeSlot(const int* alive, int size);
