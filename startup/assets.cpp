// Storage of the asset handles and channels (0 until start-up sets them).
#include "startup/assets.h"

#include "startup/game_state.h"

int boss49Image;
int aredSparkImage;
int shrapImage;
int baddieBulletImage;
int crawler1Image, crawler2Image;
int logoImage;
int loadingTitleImage;
int spikyBallImage;
int shurikenImage;
int bulletImage;
int blueFlatImage;
int mouseImage;
int enemyImage;
int blobImage;
int blob3Image;
int blob4Image;
int rescuableImage;
int rescuable2Image;
int generatorImage;
int grunt2Image;
int grunt5Image;
int grunt8Image;
int grunt9Image;
int grunt11Image;
int grunt12Image;
int grunt14Image;
int launcherImage;
int grunt3Image;
int invincibleImage;
int grunt4Image;
int rocketImage;
int fourwayImage;
int spinnerImage;
int invLauncherImage;
int threewayImage;
int starImage;
int spreaderImage;
int laserCrawler1Image, laserCrawler2Image;
int electrode1Image, electrode2Image;
int zapImage, zap2Image;
int orbiter1Image;
int orbiter2Image;
int ringShotImage;
int tripleRingImage;
int bigBossImage;
int bossLegsImage;
int asteroid1Image;
int asteroid2Image;
int asteroid3Image;
int tankerImage;
// The header's constant makes this 4 entries long, so a power-up type used as the index has to
// stay within 0 to 3.
int powerUpSparkImages[powerUpSparkImageCount];
int backgroundImage;
int feedbackTarget;
int enemyShotSound;
int electricSound;
int threeWaySound;
int technoSound;
int rezInSound;
int gameOverSound;
int gameCompleteSound;
int tutorialVoiceSounds[tutorialVoiceSoundCount];
int surviveSound;
int warpSound;
int invincibleSound;
int zapSound, zap2Sound, zap3Sound;
int hitSound;
int rescueSound;
int rescueDyingSound;
int explosionSound;
int musicSound;
int scoreUpSound;
int oneUpSound;
int laserSound;
int raveSound;
int destroySound;
int completeSound;
int endNoiseSound;
int zapChannel;
int spareChannel1;
int hitChannel;
int rescueDyingChannel;
int explosionChannel;
int menuMusicChannel;
int scoreUpChannel;
int oneUpChannel;
int laserChannel;
int gameMusicChannel;
int warpChannel;
int rescueChannel;
int spareChannel2;
int completeChannel;
int rezInChannel;
int electricChannel;
int enemyShotChannel;
int gameOverChannel;

// ---------------------------------------------------------------- playing
int PlayEffectReplaced(int& channel, int sound) {
  // Any value but 1 counts as off. Returning before stop_channel means a sound already playing on
  // the channel runs on while the option is off.
  if (soundOn != 1) return channel;
  stop_channel(channel);
  // channel is a reference, so the caller's handle now names the new channel. Without this store
  // the next call would stop the old channel and leave this sound playing.
  channel = play_sound(sound);
  return channel;
}

void PlayEffectKept(int channel, int sound, bool stopFirst) {
  if (soundOn != 1) return;
  if (stopFirst) stop_channel(channel);
  // channel is a copy and the result of play_sound is dropped, so the caller's handle cannot
  // change here, unlike in PlayEffectReplaced.
  play_sound(sound, channel);
}

int PlayEffectFresh(int sound) {
  // 0 is also the value the channel globals hold before start-up sets them.
  if (soundOn != 1) return 0;
  return play_sound(sound);
}

int PlayMusicReplaced(int& channel, int sound) {
  // Music depends on musicOn alone: with soundOn 0 and musicOn 1 this still replaces the channel,
  // while PlayEffectReplaced would leave it as it is.
  if (musicOn != 1) return channel;
  stop_channel(channel);
  channel = play_sound(sound);
  return channel;
}
