/*
 * Defines the global variables through which the program's parts share their state, together with
 * their starting values. The numeric ones have constant initialisers, so they are set before any
 * start-up code runs in any file. Code reads and writes them directly by name, with no check or
 * notification on a change, so each writer has to keep to the values its readers expect.
 * DrawCursor and MenuButton, for example, communicate only through aimCursorX and aimCursorY. The
 * one function here turns the configured stick range into a usable divisor.
 */
#include "startup/game_state.h"

// Options and input configuration: the values an option keeps when its
// settings line offers nothing acceptable.
int soundOn = 1;
int musicOn = 1;
int autofireOn = 0;
int shrapnelLevel = 2;
int showFps = 0;
// Keep this to 0 or 1: DrawCursor takes any non-zero value as joystick control, but MenuButton
// accepts the aim cursor only when it is exactly 1.
int joystickOn = 0;
int joystickInGame = 0;
// Only the value 1 hides the lines, as DrawCursor tests for exactly that.
int hideCursorLines = 0;
int feedbackOn = 1;
int keyUp = 0, keyDown = 0, keyLeft = 0, keyRight = 0;
int keySuicide = 0;
int joyFireUpButton = 0, joyFireDownButton = 0, joyFireLeftButton = 0, joyFireRightButton = 0;
int joyButtonSuicide = 0;
int joyButtonPause = 0;
int joyAxisRange = 0;
int joystickPort = 0;
Text joyMoveXAxis, joyMoveYAxis, joyAimXAxis, joyAimYAxis;
int aimStickFireOn = 0;
int digitalFireOn = 1;
// DrawCursor does not use this; it compares the divided axis values with its own 0.5.
float joyDeadZone = 0.3f;
float joyMoveX = 0.0f, joyMoveY = 0.0f, joyAimX = 0.0f, joyAimY = 0.0f;

// With a range of 100 a raw reading of 50 becomes 0.5. A range of 0 or -100 gives 1, which leaves
// the reading unchanged.
float JoyAxisDivisor() { return joyAxisRange <= 0 ? 1.0f : static_cast<float>(joyAxisRange); }

// Progress.
int progressLevel = 0;
int savedProgressLevel = 0;
int progressBeforeGame = 0;

// Modes and difficulty.
int arcadeMode = 0;
int bonusWavesMode = 0;
int survivalMode = 0;
int asteroidMode = 0;
int tutorialMode = 0;
int torvelMode = 0;
int turboMode = 0;
// The enumerators convert to int implicitly. They start at 1, so 0 is not a valid difficulty.
int difficulty = DifficultyNormal;
int loopLevel = 0;

// Play and scoring.
int score = 0;
int lives = 4;
int nextExtraLifeScore = 50000;
int waveNumber = 14;
int waveFrames = 0;
int waveKills = 0;
int waveCleared = 0;
int multiplier = 1;
int shotHitsThisLife = 0;
int chainKills = 0;
int collectedThisLife = 0;
int rescuedCount = 0;
int rescueCombo = 0;
int rescuablesLost = 0;
int laserAnnounced = 0;
int survivalKills = 0;
int powerUpTypeRoll = 0;
int warpFrame = 0;

// End of game and clocks.
int gameOver = 0;
int enterHighScore = 0;
int endedByCompletion = 0;
int endedByNoLives = 0;
int timeOver = 0;
int timeBonus = 0;
int clockMinutes = 0, clockSeconds = 0, clockFrames = 0;
int nextTimeBonusKills = 0;
int nextSpawnFrame = 300;
int asteroidSpawnInterval = 50;
int initialActiveEnemies = 0;

// Player and input requests.
float playerX = 0.0f, playerY = 0.0f;
float playerVX = 0.0f, playerVY = 0.0f;
float playerAngle = 0.0f;
float playerFrictionStep = 0.3f;
int playerActive = 0;
int playerInvincible = 0;
int playerDied = 0;
int laserActive = 0;
int threeWayActive = 0;
int framesSinceShot = 0;
float lastAimAngle = 0.0f;
int aimMarkerAngle = 0;
// Screen pixels, already scaled. They persist between frames because DrawCursor adds each stick
// movement to the previous position.
float aimCursorX = 0.0f, aimCursorY = 0.0f;
int suicideRequested = 0;
int pauseRequested = 0;
int pauseDebounce = 50;
int fireHoldoff = 0;

// Wave parameters.
int enemySlotCount = 1000;
int rescuableCount = 101;
int gruntToughness = 0;
int waveCountKind1 = 50, waveCountKind2 = 20, waveCountKind3 = 10, waveCountKind4 = 20,
    waveCountKind5 = 0, waveCountKind6 = 0, waveCountKind7 = 0, waveCountKind8 = 0,
    waveCountKind9 = 0, waveCountKind10 = 0, waveCountKind11 = 0, waveCountKind12 = 0,
    waveCountKind13 = 0, waveCountKind14 = 0, waveCountKind15 = 0, waveCountKind16 = 0,
    waveCountKind17 = 0, waveCountKind18 = 0, waveCountKind19 = 0, waveCountKind20 = 0,
    waveCountKind21 = 0, waveCountKind22 = 0, waveCountKind23 = 0;
// The speeds stop at kind 21, although the counts above go on to kind 23.
float waveSpeedKind1 = 0.5f, waveSpeedKind2 = 0.5f, waveSpeedKind3 = 0.5f, waveSpeedKind4 = 0.5f,
      waveSpeedKind5 = 1.0f, waveSpeedKind6 = 2.0f, waveSpeedKind7 = 0.5f, waveSpeedKind8 = 1.0f,
      waveSpeedKind9 = 0.0f, waveSpeedKind10 = 0.0f, waveSpeedKind11 = 0.0f,
      waveSpeedKind12 = 0.0f, waveSpeedKind13 = 0.0f, waveSpeedKind14 = 0.0f,
      waveSpeedKind15 = 0.0f, waveSpeedKind16 = 0.0f, waveSpeedKind17 = 0.0f,
      waveSpeedKind18 = 0.0f, waveSpeedKind19 = 0.0f, waveSpeedKind20 = 0.0f,
      waveSpeedKind21 = 0.0f;
// Only the kinds named here have a fire interval; 1, 2, 4 and 6, for instance, have none.
int fireIntervalKind3 = 20, fireIntervalKind5 = 20, fireIntervalKind7 = 40, fireIntervalKind8 = 40,
    fireIntervalKind9 = 40, fireIntervalKind10 = 50, fireIntervalKind11 = 50,
    fireIntervalKind12 = 50, fireIntervalKind13 = 50, fireIntervalKind14 = 50,
    fireIntervalKind15 = 50, fireIntervalKind16 = 50, fireIntervalKind17 = 50,
    fireIntervalKind18 = 50, fireIntervalKind19 = 50;
// Kinds 22 and 23 each have two separate intervals in place of a single fire interval.
int ringIntervalKind22 = 50, burstIntervalKind22 = 50, ringIntervalKind23 = 50,
    fanIntervalKind23 = 50;
int crawlerShotMode = 1;
float spinnerSpinStep = 0.0f;
float enemyBulletSpeed = 3.0f;
int launchedSpeed = 3;
float driftSpawnlingMaxSpeed = 3.0f;
float aimedSpawnlingSpeed = 0.5f;
float mediumAsteroidMaxSpeed = 3.0f, smallAsteroidMaxSpeed = 3.0f;
int waveFeedbackOn = 0;
// Starts at 0 because the image handles are themselves 0 until loading; copying grunt2Image in an
// initialiser would not pick up its loaded handle.
int currentGruntImage = 0;
int currentWobblerImage = 0;
int backdropRed = 0, backdropGreen = 0, backdropBlue = 0;
float backdropAlpha = 0.0f;

// Live counts of the pools.
int enemyCount = 0;
int launchedShotCount = 0;
int launchedInPlay = 0;
int driftSpawnlingCount = 0, aimedSpawnlingCount = 0;
int mediumAsteroidCount = 0, smallAsteroidCount = 0;

// Shared animation.
float twinBossPulse = 1.0f, twinBossPulseStep = 0.02f;
int crawlerAnimCounter = 0;
int electrodeAnimFrame = 0;
int zapBoltAnimFrame = 0;
int pulseColour = 2, pulseColourStep = 2;
float pulseScale = 1.0f, pulseScaleStep = -0.01f;
float waveHintPulse = 1.0f, waveHintPulseStep = 0.002f;

// Menu and world table.
int menuShowsSurvivalTable = 0, menuShowsAsteroidTable = 0, menuShowsWorldTable = 0;
int worldTableIsSurvival = 0, worldTableIsAsteroid = 0;
int worldScoreStream = 0;
Text worldScoreText;
// The header only forward-declares the class, which is enough to define the pointer here but not
// to create the object. It must not be dereferenced while null.
TextTokenizer* worldScoreTokenizer = nullptr;
Text scoreServiceHost;
Text scoreServicePassword;
int scoreServiceConnectLimitMs = 1500;
int scoreServiceTotalLimitMs = 3000;

// Start-up, frame counter and screenshots.
int startupDone = 0;
int fontHandle = 0;
// Compared with uptime_ms, so starting at 0 makes DrawFps latch its first count at the first call
// made after 1000 ms of uptime.
int fpsTimer = 0;
// fpsFrameCount is the running count and fpsValue the last finished one, so the display reads 0
// until the first latch.
int fpsFrameCount = 0, fpsValue = 0;
// The first name tried is therefore screen000.png; SaveScreenshot raises the number only while the
// name is taken.
int screenshotCounter = 0;
// BuildScreenshotName rewrites both from screenshotCounter, so a changed counter has no effect on
// the name until it runs again.
Text screenshotNumberText, screenshotName;
