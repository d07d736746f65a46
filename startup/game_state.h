// The game's scalar state: options and input configuration, progress, modes,
// play and scoring, clocks, player requests, wave parameters, live counts,
// shared animation, menu and world-table state, start-up and frame counter.
// Every global lives for the whole run and is shared by name; the values
// below (in game_state.cpp) are the ones they hold before any code runs.
#pragma once

#include "platform/platform.h"

class TextTokenizer;  // the world-table tokenizer (modes)

// ---------------------------------------------------------------- options and input configuration
extern int soundOn;
extern int musicOn;
extern int autofireOn;
extern int shrapnelLevel;
extern int showFps;
extern int joystickOn;
extern int joystickInGame;
extern int hideCursorLines;
extern int feedbackOn;
extern int keyUp, keyDown, keyLeft, keyRight;
extern int keySuicide;
extern int joyFireUpButton, joyFireDownButton, joyFireLeftButton, joyFireRightButton;
extern int joyButtonSuicide;
extern int joyButtonPause;
extern int joyAxisRange;  // as read from the file; divide through JoyAxisDivisor()
extern int joystickPort;
extern Text joyMoveXAxis, joyMoveYAxis, joyAimXAxis, joyAimYAxis;
extern int aimStickFireOn;
extern int digitalFireOn;
extern float joyDeadZone;
extern float joyMoveX, joyMoveY, joyAimX, joyAimY;

// The divisor for raw stick values: joyAxisRange, with 0 or below counting as
// 1 so a hand-edited file can never divide by zero or flip the stick.
float JoyAxisDivisor();

// ---------------------------------------------------------------- progress
extern int progressLevel;
extern int savedProgressLevel;  // the highest progress read at start-up or stored since
extern int progressBeforeGame;

// ---------------------------------------------------------------- modes and difficulty
extern int arcadeMode;
extern int bonusWavesMode;
extern int survivalMode;
extern int asteroidMode;
extern int tutorialMode;
extern int torvelMode;
extern int turboMode;
// The difficulty of the run. `difficulty` stays a plain int so code that
// compares or assigns the numbers keeps working; these name them.
enum Difficulty : int { DifficultyNormal = 1, DifficultyHard = 2, DifficultyInsane = 3 };
extern int difficulty;  // a Difficulty: 1 Normal, 2 Hard, 3 Insane
extern int loopLevel;

// ---------------------------------------------------------------- play and scoring
extern int score;
extern int lives;
extern int nextExtraLifeScore;
extern int waveNumber;
extern int waveFrames;
extern int waveKills;
extern int waveCleared;
extern int multiplier;
extern int shotHitsThisLife;
extern int chainKills;
extern int collectedThisLife;
extern int rescuedCount;
extern int rescueCombo;
extern int rescuablesLost;
extern int laserAnnounced;
extern int survivalKills;
extern int powerUpTypeRoll;
extern int warpFrame;

// ---------------------------------------------------------------- end of game and clocks
extern int gameOver;
extern int enterHighScore;
extern int endedByCompletion;
extern int endedByNoLives;
extern int timeOver;
extern int timeBonus;
extern int clockMinutes, clockSeconds, clockFrames;
extern int nextTimeBonusKills;
extern int nextSpawnFrame;
extern int asteroidSpawnInterval;
extern int initialActiveEnemies;

// ---------------------------------------------------------------- player and input requests
extern float playerX, playerY;
extern float playerVX, playerVY;
extern float playerAngle;
extern float playerFrictionStep;
extern int playerActive;
extern int playerInvincible;
extern int playerDied;
extern int laserActive;
extern int threeWayActive;
extern int framesSinceShot;
extern float lastAimAngle;
extern int aimMarkerAngle;
extern float aimCursorX, aimCursorY;
extern int suicideRequested;
extern int pauseRequested;
extern int pauseDebounce;
extern int fireHoldoff;

// ---------------------------------------------------------------- wave parameters
extern int enemySlotCount;   // slots the current wave uses; never above enemyPoolSize
extern int rescuableCount;   // rescuables of the current wave; never above rescuablePoolSize
extern int gruntToughness;
extern int waveCountKind1, waveCountKind2, waveCountKind3, waveCountKind4, waveCountKind5,
    waveCountKind6, waveCountKind7, waveCountKind8, waveCountKind9, waveCountKind10,
    waveCountKind11, waveCountKind12, waveCountKind13, waveCountKind14, waveCountKind15,
    waveCountKind16, waveCountKind17, waveCountKind18, waveCountKind19, waveCountKind20,
    waveCountKind21, waveCountKind22, waveCountKind23;
extern float waveSpeedKind1, waveSpeedKind2, waveSpeedKind3, waveSpeedKind4, waveSpeedKind5,
    waveSpeedKind6, waveSpeedKind7, waveSpeedKind8, waveSpeedKind9, waveSpeedKind10,
    waveSpeedKind11, waveSpeedKind12, waveSpeedKind13, waveSpeedKind14, waveSpeedKind15,
    waveSpeedKind16, waveSpeedKind17, waveSpeedKind18, waveSpeedKind19, waveSpeedKind20,
    waveSpeedKind21;
extern int fireIntervalKind3, fireIntervalKind5, fireIntervalKind7, fireIntervalKind8,
    fireIntervalKind9, fireIntervalKind10, fireIntervalKind11, fireIntervalKind12,
    fireIntervalKind13, fireIntervalKind14, fireIntervalKind15, fireIntervalKind16,
    fireIntervalKind17, fireIntervalKind18, fireIntervalKind19;
extern int ringIntervalKind22, burstIntervalKind22, ringIntervalKind23, fanIntervalKind23;
extern int crawlerShotMode;
extern float spinnerSpinStep;
extern float enemyBulletSpeed;
extern int launchedSpeed;
extern float driftSpawnlingMaxSpeed;
extern float aimedSpawnlingSpeed;
extern float mediumAsteroidMaxSpeed, smallAsteroidMaxSpeed;
extern int waveFeedbackOn;
extern int currentGruntImage;    // set to grunt2Image by start-up
extern int currentWobblerImage;  // set to grunt5Image by start-up
extern int backdropRed, backdropGreen, backdropBlue;
extern float backdropAlpha;

// ---------------------------------------------------------------- live counts of the pools
extern int enemyCount;
extern int launchedShotCount;
extern int launchedInPlay;
extern int driftSpawnlingCount, aimedSpawnlingCount;
extern int mediumAsteroidCount, smallAsteroidCount;

// ---------------------------------------------------------------- shared animation
extern float twinBossPulse, twinBossPulseStep;
extern int crawlerAnimCounter;
extern int electrodeAnimFrame;
extern int zapBoltAnimFrame;
extern int pulseColour, pulseColourStep;
extern float pulseScale, pulseScaleStep;
extern float waveHintPulse, waveHintPulseStep;

// ---------------------------------------------------------------- menu and world table
extern int menuShowsSurvivalTable, menuShowsAsteroidTable, menuShowsWorldTable;
extern int worldTableIsSurvival, worldTableIsAsteroid;
extern int worldScoreStream;  // stream handle, 0 = none
extern Text worldScoreText;
extern TextTokenizer* worldScoreTokenizer;  // created by start-up

// The online score service: its host name (empty: no request is ever made)
// and the 6-character submission password. Taken from FIZZWICK_SCORE_HOST and
// FIZZWICK_SCORE_PASSWORD at start-up.
extern Text scoreServiceHost;
extern Text scoreServicePassword;
// The time limits of each request to the service, in milliseconds: to
// connect, and in all. FIZZWICK_SCORE_CONNECT_TIMEOUT_MS and
// FIZZWICK_SCORE_TIMEOUT_MS set them at start-up.
extern int scoreServiceConnectLimitMs;  // 1500
extern int scoreServiceTotalLimitMs;    // 3000

// ---------------------------------------------------------------- start-up, frame counter, screenshots
extern int startupDone;
extern int fontHandle;
extern int fpsTimer;
extern int fpsFrameCount, fpsValue;
extern int screenshotCounter;
extern Text screenshotNumberText, screenshotName;
