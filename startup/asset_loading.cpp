// Loading every embedded image and sound into its handle global, in the
// game's order, and allocating the channels. Sounds are decoded whole here;
// they are decoded on several threads at once so "Loading..." shows briefly.
#include <atomic>
#include <thread>
#include <vector>

#include "platform/platform.h"
#include "startup/assets.h"
#include "startup/game_state.h"
#include "startup/render_target.h"

namespace {

// One row of the image table. The handle is the address of the global that receives load_image's
// result, so a new image needs only a row here.
struct ImageEntry {
  const char* name;
  int* handle;
};

const ImageEntry kImages[] = {
    {"49boss.bmp", &boss49Image},
    {"aredspark.bmp", &aredSparkImage},
    {"shrap.bmp", &shrapImage},
    {"baddiebullet.bmp", &baddieBulletImage},
    {"crawler1.bmp", &crawler1Image},
    {"crawler2.bmp", &crawler2Image},
    {"QVlogo2.bmp", &logoImage},
    {"loadingtitle.bmp", &loadingTitleImage},
    {"spikyBall.bmp", &spikyBallImage},
    {"shuriken.bmp", &shurikenImage},
    {"bullet.bmp", &bulletImage},
    {"blueflat.bmp", &blueFlatImage},
    {"mouse.bmp", &mouseImage},
    {"enemy.bmp", &enemyImage},
    {"blob.bmp", &blobImage},
    {"blob3.bmp", &blob3Image},
    {"blob4.bmp", &blob4Image},
    {"rescuable.bmp", &rescuableImage},
    {"rescuable2.bmp", &rescuable2Image},
    {"generator.bmp", &generatorImage},
    {"grunt2.bmp", &grunt2Image},
    {"grunt5.bmp", &grunt5Image},
    {"grunt8.bmp", &grunt8Image},
    {"grunt9.bmp", &grunt9Image},
    {"grunt11.bmp", &grunt11Image},
    {"grunt12.bmp", &grunt12Image},
    {"grunt14.bmp", &grunt14Image},
    {"launcher.bmp", &launcherImage},
    {"grunt3.bmp", &grunt3Image},
    {"invincible.bmp", &invincibleImage},
    {"grunt4.bmp", &grunt4Image},
    {"rocket.bmp", &rocketImage},
    {"fourway.bmp", &fourwayImage},
    {"spinner.bmp", &spinnerImage},
    {"invlauncher.bmp", &invLauncherImage},
    {"Threeway.bmp", &threewayImage},
    {"star.bmp", &starImage},
    {"spreader.bmp", &spreaderImage},
    {"lasercrawler1.bmp", &laserCrawler1Image},
    {"lasercrawler2.bmp", &laserCrawler2Image},
    {"electrode1.bmp", &electrode1Image},
    {"electrode2.bmp", &electrode2Image},
    {"zap.bmp", &zapImage},
    {"zap2.bmp", &zap2Image},
    {"orbiter1.bmp", &orbiter1Image},
    {"orbiter2.bmp", &orbiter2Image},
    {"ringshot.bmp", &ringShotImage},
    {"triplering.bmp", &tripleRingImage},
    {"bigboss.bmp", &bigBossImage},
    {"bosslegs.bmp", &bossLegsImage},
    {"asteroid1.bmp", &asteroid1Image},
    {"asteroid2.bmp", &asteroid2Image},
    {"asteroid3.bmp", &asteroid3Image},
    {"tanker.bmp", &tankerImage},
    {"yellowspark.bmp", &powerUpSparkImages[0]},
    {"bluespark.bmp", &powerUpSparkImages[1]},
    {"redspark.bmp", &powerUpSparkImages[2]},
    {"yellowspark.bmp", &powerUpSparkImages[3]},  // the yellow glow is loaded twice
};

// One row of the sound table. The flags value goes to load_sound unchanged and also decides which
// sounds are decoded first.
struct SoundEntry {
  const char* name;
  int* handle;
  int flags;  // 1: loops
};

const SoundEntry kSounds[] = {
    {"bshot.ogg", &enemyShotSound, 0},
    {"Electric.ogg", &electricSound, 0},
    {"three.ogg", &threeWaySound, 0},
    {"techno.ogg", &technoSound, 1},
    {"rezin.ogg", &rezInSound, 0},
    {"gover.ogg", &gameOverSound, 0},
    {"gamecomplete.ogg", &gameCompleteSound, 0},
    {"turorial1.ogg", &tutorialVoiceSounds[0], 0},
    {"tutorial2.ogg", &tutorialVoiceSounds[1], 0},
    {"tutorial3.ogg", &tutorialVoiceSounds[2], 0},
    {"tutorial4.ogg", &tutorialVoiceSounds[3], 0},
    {"tutorial5.ogg", &tutorialVoiceSounds[4], 0},
    {"tutorial6.ogg", &tutorialVoiceSounds[5], 0},
    {"tutorial7.ogg", &tutorialVoiceSounds[6], 0},
    {"tutorial8.ogg", &tutorialVoiceSounds[7], 0},
    {"tutorial9.ogg", &tutorialVoiceSounds[8], 0},
    {"tutorial10.ogg", &tutorialVoiceSounds[9], 0},
    {"survive.ogg", &surviveSound, 0},
    {"warp.ogg", &warpSound, 0},
    {"invincible.ogg", &invincibleSound, 0},
    {"zap.ogg", &zapSound, 0},
    {"zap2.ogg", &zap2Sound, 0},
    {"zap3.ogg", &zap3Sound, 0},
    {"chink.ogg", &hitSound, 0},
    {"rescget.ogg", &rescueSound, 0},
    {"rescdying.ogg", &rescueDyingSound, 0},
    {"explosion2.ogg", &explosionSound, 0},
    {"music.ogg", &musicSound, 1},
    {"scoreup.ogg", &scoreUpSound, 0},
    {"oneup.ogg", &oneUpSound, 0},
    {"laser.ogg", &laserSound, 0},
    {"rave.ogg", &raveSound, 1},
    {"destroy11.ogg", &destroySound, 0},
    {"complete.ogg", &completeSound, 0},
    {"endnoise.ogg", &endNoiseSound, 0},
};

// Taken from the table itself, so adding a row also resizes the results and moves the point where
// the workers stop.
constexpr int kSoundCount = static_cast<int>(sizeof(kSounds) / sizeof(kSounds[0]));

// Decodes every sound, several at a time, and stores the handles in table
// order. The long music tracks start first so they do not finish last.
void LoadSounds() {
  // Indexed by table position, not decoding order. Sized up front and never resized while threads
  // run, so workers can write to separate elements without a lock.
  std::vector<int> results(kSoundCount, 0);
  // A permutation of the table indices, looping tracks first: techno (3), music (27) and rave (31)
  // lead, then 0, 1, 2, 4 and so on. Each index must appear exactly once, or a sound would be
  // decoded twice or keep the handle 0.
  std::vector<int> order;
  for (int i = 0; i < kSoundCount; ++i)
    if (kSounds[i].flags == 1) order.push_back(i);
  for (int i = 0; i < kSoundCount; ++i)
    if (kSounds[i].flags != 1) order.push_back(i);

  unsigned workers = std::thread::hardware_concurrency();
  // hardware_concurrency may return 0 when the count is unknown; without this fallback the calling
  // thread would decode everything alone.
  if (workers == 0) workers = 4;
  if (workers > 8) workers = 8;
  if (workers > static_cast<unsigned>(kSoundCount)) workers = kSoundCount;

  // Shared position in the decoding order, and the only thing the workers coordinate through.
  std::atomic<int> next{0};
  auto work = [&] {
    for (;;) {
      // The atomic increment gives each thread a different k, so no two decode the same sound. A
      // thread that finishes a short sound simply takes the next one, which balances the load.
      const int k = next.fetch_add(1);
      // Each worker overshoots once before leaving: with 35 sounds and 8 workers the counter ends
      // at 43.
      if (k >= kSoundCount) return;
      const int i = order[k];
      // Runs on several threads at once, so load_sound and whatever it shares must tolerate
      // parallel calls.
      results[i] = load_sound(Text("incbin::sounds/") + kSounds[i].name, kSounds[i].flags);
    }
  };
  std::vector<std::thread> threads;
  // Starts at 1 because the calling thread is a worker too: 8 workers means 7 new threads, and 1
  // means none.
  for (unsigned t = 1; t < workers; ++t) threads.emplace_back(work);
  work();
  // The threads hold references to this function's locals, so they must all finish before it
  // returns. Joining also makes their writes to results visible here.
  for (std::thread& t : threads) t.join();

  // The globals are written by the calling thread alone, after the join, so no worker touches game
  // state.
  for (int i = 0; i < kSoundCount; ++i) *kSounds[i].handle = results[i];
}

}  // namespace

void AllocateChannels() {
  int* const channels[] = {&zapChannel,       &spareChannel1,   &hitChannel,       &rescueDyingChannel,
                           &explosionChannel, &menuMusicChannel, &scoreUpChannel,  &oneUpChannel,
                           &laserChannel,     &gameMusicChannel, &warpChannel,     &rescueChannel,
                           &spareChannel2,    &completeChannel,  &rezInChannel,    &electricChannel,
                           &enemyShotChannel, &gameOverChannel};
  for (int* channel : channels) *channel = alloc_channel();
}

// Images load one by one on the calling thread; only the sounds are spread over threads, and
// LoadSounds returns once all of them are done.
void LoadAssets() {
  for (const ImageEntry& e : kImages) {
    *e.handle = load_image(Text("incbin::graphics/") + e.name, -1);
    // Copies the handle, not the address, so it has to come after the load above. Comparing
    // addresses keeps this independent of the row's position in the table.
    if (e.handle == &grunt2Image) currentGruntImage = grunt2Image;
    if (e.handle == &grunt5Image) currentWobblerImage = grunt5Image;
  }
  LoadSounds();
  // The render target is made among the loads, after the Survival voice.
  feedbackTarget = tRender::Create(1024, 1024, 2);
  AllocateChannels();
}

void LoadBackgroundImage() { backgroundImage = load_image("incbin::graphics/background4.bmp", -1); }
