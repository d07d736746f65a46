// The game's images, sounds and channels: a handle global for every embedded
// asset (0 until start-up loads it), the 18 effect and music channels, and the
// three ways the game plays a sound on them.
#pragma once

#include "platform/platform.h"

// ---------------------------------------------------------------- images, in load order
extern int boss49Image;
extern int aredSparkImage;
extern int shrapImage;
extern int baddieBulletImage;
extern int crawler1Image, crawler2Image;
extern int logoImage;
extern int loadingTitleImage;
extern int spikyBallImage;
extern int shurikenImage;
extern int bulletImage;
extern int blueFlatImage;
extern int mouseImage;
extern int enemyImage;
extern int blobImage;
extern int blob3Image;
extern int blob4Image;
extern int rescuableImage;
extern int rescuable2Image;
extern int generatorImage;
extern int grunt2Image;
extern int grunt5Image;
extern int grunt8Image;
extern int grunt9Image;
extern int grunt11Image;
extern int grunt12Image;
extern int grunt14Image;
extern int launcherImage;
extern int grunt3Image;
extern int invincibleImage;
extern int grunt4Image;
extern int rocketImage;
extern int fourwayImage;
extern int spinnerImage;
extern int invLauncherImage;
extern int threewayImage;
extern int starImage;
extern int spreaderImage;
extern int laserCrawler1Image, laserCrawler2Image;
extern int electrode1Image, electrode2Image;
extern int zapImage, zap2Image;
extern int orbiter1Image;
extern int orbiter2Image;
extern int ringShotImage;
extern int tripleRingImage;
extern int bigBossImage;
extern int bossLegsImage;
extern int asteroid1Image;
extern int asteroid2Image;
extern int asteroid3Image;
extern int tankerImage;
constexpr int powerUpSparkImageCount = 4;
extern int powerUpSparkImages[powerUpSparkImageCount];  // indexed by the power-up type
extern int backgroundImage;  // loaded after the settings are read
extern int feedbackTarget;   // the 1024 x 1024 render target

// ---------------------------------------------------------------- sounds, in load order
extern int enemyShotSound;
extern int electricSound;
extern int threeWaySound;
extern int technoSound;  // loops
extern int rezInSound;
extern int gameOverSound;
extern int gameCompleteSound;
constexpr int tutorialVoiceSoundCount = 10;
extern int tutorialVoiceSounds[tutorialVoiceSoundCount];
extern int surviveSound;
extern int warpSound;
extern int invincibleSound;
extern int zapSound, zap2Sound, zap3Sound;
extern int hitSound;
extern int rescueSound;
extern int rescueDyingSound;
extern int explosionSound;
extern int musicSound;  // loops
extern int scoreUpSound;
extern int oneUpSound;
extern int laserSound;
extern int raveSound;  // loops
extern int destroySound;
extern int completeSound;
extern int endNoiseSound;

// ---------------------------------------------------------------- channels, in allocation order
extern int zapChannel;
extern int spareChannel1;
extern int hitChannel;
extern int rescueDyingChannel;
extern int explosionChannel;
extern int menuMusicChannel;
extern int scoreUpChannel;
extern int oneUpChannel;
extern int laserChannel;
extern int gameMusicChannel;
extern int warpChannel;
extern int rescueChannel;
extern int spareChannel2;
extern int completeChannel;
extern int rezInChannel;
extern int electricChannel;
extern int enemyShotChannel;
extern int gameOverChannel;

// ---------------------------------------------------------------- playing
// Effects play only while soundOn is 1, music only while musicOn is 1; with
// the option off these do nothing at all (neither stop nor play) and return
// the channel unchanged (or 0).
//
// Replaced: stop the channel, play on a fresh one (volume 1, rate 1), store it
// in `channel` and return it. Volumes set on the old channel are lost.
int PlayEffectReplaced(int& channel, int sound);
// Kept: (optionally) stop the channel, then play on that same channel, which
// keeps its volume and rate.
void PlayEffectKept(int channel, int sound, bool stopFirst = true);
// Fresh: play on a new channel and keep nothing; returns that channel.
int PlayEffectFresh(int sound);
// Music on a replaced channel, gated by musicOn.
int PlayMusicReplaced(int& channel, int sound);

// ---------------------------------------------------------------- loading
// Loads every image and sound into its handle global, creates the render
// target among them and allocates the 18 channels, in the game's order.
// Sounds are decoded in parallel; the handles are stored in order.
void LoadAssets();
// Allocates the 18 channels in their order.
void AllocateChannels();
// Loads backgroundImage.
void LoadBackgroundImage();
