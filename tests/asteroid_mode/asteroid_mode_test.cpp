// Asteroid mode driven through its blocking loop on the headless backend:
// the set-up and its music, the still frames, the count-up clock, the
// asteroid schedule and its shrinking interval, the orbs that never stay,
// the ends of the game and the name entry that follows.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "assets/embedded_assets.h"
#include "modes/asteroid_mode.h"
#include "player/power_ups.h"
#include "startup/assets.h"
#include "startup/game_state.h"
#include "startup/pools.h"
#include "startup/settings.h"
#include "tests/player/player_fixture.h"
#include "tests/startup/temp_settings_home.h"

namespace {

// Presents that pass before the first loop frame; the first callback therefore comes at present
// 41.
constexpr int kWarpIn = 40;
constexpr int kAsteroid = 20;

// Adds up the alive flags themselves, so the result is a count only while a live orb is marked
// with exactly 1.
int CountPowerUps() {
  int n = 0;
  for (int i = 0; i < powerUpCapacity; ++i) n += powerUpAlive[i];
  return n;
}

// Runs the whole blocking mode and looks at the game's globals after each present. Those globals
// outlive a test, so SetUp puts back the ones that would change a run.
class AsteroidTest : public PlayerTest {
 protected:
  static void SetUpTestSuite() {
    // Registration comes first, because the incbin:: path names an embedded asset.
    RegisterEmbeddedAssets();
    loopSound = load_sound("incbin::sounds/zap.ogg", 1);
  }

  void SetUp() override {
    PlayerTest::SetUp();
    // Both tracks are the same sound, so the tests tell menu music from game music by channel.
    musicSound = loopSound;
    technoSound = loopSound;
    menuMusicChannel = alloc_channel();
    gameMusicChannel = alloc_channel();
    warpChannel = alloc_channel();
    soundOn = 0;
    musicOn = 0;
    turboMode = 0;
    feedbackOn = 0;
    torvelMode = 0;
    waveFeedbackOn = 0;
    shrapnelLevel = 0;
    // With slot 9 at 0, a run that ends with score 0 does not beat the table, and no name entry
    // holds up its return.
    for (int i = 0; i < scoreTableSize; ++i) {
      asteroidNames[i] = "";
      asteroidScores[i] = 0;
    }
    headless::set_mouse(320, 100);
  }
  // The hook may capture locals of the test body by reference, and these are gone by now.
  void TearDown() override { headless::set_frame_hook(nullptr); }

  // Plays the mode; `each` runs after every present of a loop frame and may
  // change state or script input; the mode is left by throwing once `stop`
  // holds or after `limit` presents.
  void Play(const std::function<void(int present)>& each, const std::function<bool()>& stop,
            int limit = 20000) {
    // returned tells a mode that ended by itself from one that was left by the throw. Tests that
    // pass no stop condition rely on it.
    returned = RunScreenUntil([&] { PlayAsteroidMode(sx, sy); }, each, stop, limit, kWarpIn);
  }

  static int loopSound;
  bool returned = false;
};
int AsteroidTest::loopSound = 0;

// Each global first gets a value that the set-up must replace, so a forgotten reset shows up as a
// failure. The stop condition holds at once, which limits the run to one loop frame.
TEST_F(AsteroidTest, SetUpStartsTheClockTheScheduleAndTheThreeWayShot) {
  asteroidMode = 0;
  survivalMode = 1;
  enemySlotCount = 1000;
  score = 999;
  lives = 5;
  multiplier = 4;
  threeWayActive = 0;
  laserActive = 1;
  playerInvincible = 1;
  waveCleared = 1;
  clockMinutes = 3;
  clockSeconds = 7;
  clockFrames = 9;
  asteroidSpawnInterval = 1;
  nextSpawnFrame = 1;
  rescuableCount = 20;
  backdropAlpha = 1.0f;
  backdropRed = backdropGreen = backdropBlue = 7;
  enemyAlive[5] = 1;
  int seen = 0;
  Play([&](int present) {
    seen = present;
    EXPECT_EQ(waveFrames, 1);
    EXPECT_EQ(asteroidMode, 1);
    EXPECT_EQ(survivalMode, 0);
    EXPECT_EQ(enemySlotCount, 100);
    EXPECT_EQ(score, 0);
    EXPECT_EQ(lives, 0);
    EXPECT_EQ(multiplier, 1);
    EXPECT_EQ(threeWayActive, 1);
    EXPECT_EQ(laserActive, 0);
    EXPECT_EQ(playerInvincible, 0);
    EXPECT_EQ(waveCleared, 0);
    EXPECT_EQ(playerActive, 0);
    // The clock already ran in this first frame.
    EXPECT_EQ(clockMinutes, 0);
    EXPECT_EQ(clockSeconds, 0);
    EXPECT_EQ(clockFrames, 1);
    EXPECT_EQ(asteroidSpawnInterval, 50);
    EXPECT_EQ(nextSpawnFrame, 100);
    EXPECT_EQ(rescuableCount, 0);
    EXPECT_FLOAT_EQ(backdropAlpha, 0.2f);
    EXPECT_EQ(backdropRed, 100);
    EXPECT_EQ(backdropGreen, 0);
    EXPECT_EQ(backdropBlue, 0);
    EXPECT_EQ(enemyAlive[5], 0);
  }, [] { return true; });
  // 40 warp-in presents and then one loop frame. This also proves that the callback with the
  // checks ran at all.
  EXPECT_EQ(seen, kWarpIn + 1);
}

TEST(AsteroidClock, CountsUpAtSixtyFramesASecond) {
  clockMinutes = clockSeconds = clockFrames = 0;
  struct Mark {
    // ticks is the total since zero, not a step from the mark before. The last mark, 219601 ticks,
    // shows that minutes run on past 60 without an hour.
    int ticks, minutes, seconds, frames;
  } marks[] = {{59, 0, 0, 59}, {60, 0, 1, 0}, {1200, 0, 20, 0}, {3599, 0, 59, 59}, {3600, 1, 0, 0},
               {3600 * 61 + 1, 61, 0, 1}};
  // Carried over from mark to mark, so the marks must stay in ascending order.
  int ticks = 0;
  for (const Mark& m : marks) {
    while (ticks < m.ticks) {
      TickElapsedClock();
      ++ticks;
    }
    EXPECT_EQ(clockMinutes, m.minutes) << m.ticks;
    EXPECT_EQ(clockSeconds, m.seconds) << m.ticks;
    EXPECT_EQ(clockFrames, m.frames) << m.ticks;
  }
}

// The ship is inactive through frame 49 and active from frame 50, while the clock has ticked once
// per frame since frame 1. The stop is met at frame 52, which gives the three recorded frames.
TEST_F(AsteroidTest, TheShipWaitsFortyNineFramesWhileTheClockRuns) {
  std::vector<int> activeFrames;
  int clockAt49 = -1, asteroidsBefore50 = 0;
  Play([&](int) {
    if (playerActive == 1) activeFrames.push_back(waveFrames);
    if (waveFrames == 49) clockAt49 = clockFrames;
    if (waveFrames < 50) asteroidsBefore50 += CountAliveKind(kAsteroid);
    EXPECT_FALSE(Contains(headless::last_frame_texts(), "Get Ready!"));
  }, [] { return waveFrames >= 52; });
  EXPECT_EQ(activeFrames, (std::vector<int>{50, 51, 52}));
  EXPECT_EQ(clockAt49, 49);
  EXPECT_EQ(asteroidsBefore50, 0);
}

// An arrival is a frame on which the number of live asteroids grew. The run ends at 260, after the
// arrival at 250 and before the one due at 300. The clock is far from 0:20, so the interval is
// still 50.
TEST_F(AsteroidTest, AsteroidsComeAtFrame100ThenEveryFiftyFrames) {
  std::vector<int> arrivals;
  int last = 0;
  Play([&](int) {
    playerInvincible = 1;  // nothing may end the game here
    const int n = CountAliveKind(kAsteroid);
    if (n > last) arrivals.push_back(waveFrames);
    last = n;
  }, [] { return waveFrames >= 260; });
  EXPECT_EQ(arrivals, (std::vector<int>{100, 150, 200, 250}));
}

// The clock ticks once per frame, so 20 seconds are 1200 frames, and the changes fall at 1200,
// 2400 and 3600. Stopping at 3700 leaves room for the third.
TEST_F(AsteroidTest, TheIntervalShrinksByFiveEveryTwentySecondsOfTheClock) {
  std::vector<std::pair<int, int>> changes;  // (waveFrames, new interval)
  int last = 50;
  Play([&](int) {
    playerInvincible = 1;
    // Keep the field small so the pool of 100 never fills.
    for (int i = 0; i < enemyPoolSize; ++i) enemyAlive[i] = 0;
    if (asteroidSpawnInterval != last) changes.emplace_back(waveFrames, asteroidSpawnInterval);
    last = asteroidSpawnInterval;
  }, [] { return waveFrames >= 3700; });
  // Stops the test here if a change is missing, before the indexing below reads past the end.
  ASSERT_GE(changes.size(), 3u);
  EXPECT_EQ(changes[0], std::make_pair(1200, 45));
  EXPECT_EQ(changes[1], std::make_pair(2400, 40));
  EXPECT_EQ(changes[2], std::make_pair(3600, 35));
}

// Calls the spawner directly with a hand-set clock. In the third case the frame is due and the
// clock stands at second 20, frame 0: the interval drops from 50 to 45 first, so the next spawn is
// at 300 + 45 = 345.
TEST_F(AsteroidTest, SpawnerActsOnlyOnTheDueFrame) {
  struct Case {
    int waveFrames, next, seconds, frames, interval;
    int wantNext, wantInterval, wantAsteroids;
  } cases[] = {
      {100, 100, 5, 3, 50, 150, 50, 1},   // due
      {101, 100, 5, 3, 50, 100, 50, 0},   // not due
      {300, 300, 20, 0, 50, 345, 45, 1},  // 0:20: the interval shrinks before it is used
      {300, 301, 40, 0, 30, 301, 25, 0},  // shrinks on its own
      {300, 301, 40, 1, 30, 301, 30, 0},  // only on frame 0 of the second
      {300, 301, 0, 0, 30, 301, 25, 0},   // a whole minute is a multiple of 20 too
  };
  for (const Case& c : cases) {
    // Removes the asteroid of the case before, so that wantAsteroids counts this case alone.
    ClearPlayfield();
    enemySlotCount = 100;
    waveFrames = c.waveFrames;
    nextSpawnFrame = c.next;
    clockMinutes = 1;
    clockSeconds = c.seconds;
    clockFrames = c.frames;
    asteroidSpawnInterval = c.interval;
    SpawnAsteroids(sx, sy);
    EXPECT_EQ(nextSpawnFrame, c.wantNext) << c.waveFrames << " " << c.seconds;
    EXPECT_EQ(asteroidSpawnInterval, c.wantInterval) << c.waveFrames << " " << c.seconds;
    EXPECT_EQ(CountAliveKind(kAsteroid), c.wantAsteroids) << c.waveFrames << " " << c.seconds;
  }
}

// The spawn at 1000 sets the next one to 1000 + 0. The frame counter has moved on by then and
// never equals it again, so the schedule stands still.
TEST_F(AsteroidTest, AnIntervalOfZeroStopsTheAsteroidsForGood) {
  ClearPlayfield();
  enemySlotCount = 100;
  clockMinutes = 3;
  clockSeconds = 21;
  clockFrames = 5;
  asteroidSpawnInterval = 0;
  nextSpawnFrame = 1000;
  int spawned = 0;
  // The loop counts with the game's own global, because SpawnAsteroids compares that with the due
  // frame.
  for (waveFrames = 1000; waveFrames < 1300; ++waveFrames) {
    SpawnAsteroids(sx, sy);
    spawned = CountAliveKind(kAsteroid);
  }
  EXPECT_EQ(spawned, 1);  // the one already due
  EXPECT_EQ(nextSpawnFrame, 1000);
}

TEST_F(AsteroidTest, AFullPoolSkipsTheAsteroidAndTheScheduleGoesOn) {
  enemySlotCount = 100;
  // The slots hold another kind, so the counts below show both that no asteroid got in and that
  // none of the old enemies was overwritten.
  for (int i = 0; i < 100; ++i) {
    enemyAlive[i] = 1;
    enemyKind[i] = 1;
  }
  waveFrames = nextSpawnFrame = 100;
  clockSeconds = 5;
  clockFrames = 3;
  asteroidSpawnInterval = 50;
  SpawnAsteroids(sx, sy);
  EXPECT_EQ(nextSpawnFrame, 150);
  EXPECT_EQ(CountAliveKind(kAsteroid), 0);
  EXPECT_EQ(CountAliveKind(1), 100);
}

// The callback drops an orb after each present, and the next frame must remove it before its own
// present, without the ship collecting it.
TEST_F(AsteroidTest, OrbsNeverStayOnTheField) {
  int orbsSeen = 0, livesSeen = 0;
  Play([&](int) {
    // Frame 2 is the first one that follows an orb dropped by this callback.
    if (waveFrames > 1) {
      orbsSeen += CountPowerUps();
      livesSeen += lives;
    }
    // An extra life right at the ship: collected, it would show as a life.
    SpawnPowerUp(static_cast<int>(playerX), static_cast<int>(playerY), 0, 0, PowerUpExtraLife);
  }, [] { return waveFrames >= 80; });
  EXPECT_EQ(orbsSeen, 0);
  EXPECT_EQ(livesSeen, 0);
}

// The clock is set to 2:30 together with the hit, so a bonus for time would move the score away
// from 1234. With no stop condition, the mode has to return by itself within 2000 presents.
TEST_F(AsteroidTest, AHitEndsTheGameWithoutATimeBonus) {
  asteroidScores[9] = 100000;  // no name entry
  int hitAt = -1, lastPresent = 0;
  Play([&](int present) {
    lastPresent = present;
    // hitAt keeps the death to a single present, from which the length of the ending is measured.
    if (waveFrames == 60 && hitAt < 0) {
      score = 1234;
      clockMinutes = 2;
      clockSeconds = 30;
      playerDied = 1;
      hitAt = present;
    }
  }, nullptr, 2000);
  EXPECT_TRUE(returned);
  EXPECT_EQ(score, 1234);
  EXPECT_EQ(gameOver, 1);
  EXPECT_EQ(lastPresent - hitAt, 180 + 40 + 1);
  EXPECT_EQ(asteroidMode, 1);  // stays until another mode's set-up
}

// The key is tapped after the present of frame 70, so frame 71 is the first to see it. endedAt is
// overwritten at each present and ends up holding the last frame shown.
TEST_F(AsteroidTest, KeypadMultiplyEndsTheGameAtOnce) {
  int endedAt = -1;
  Play([&](int) {
    if (waveFrames == 70) headless::tap_key(106);
    endedAt = waveFrames;
  }, nullptr, 500);
  EXPECT_TRUE(returned);
  EXPECT_EQ(endedAt, 71);
}

// The score at the end of the game, the score in slot 9 before it, and whether the name entry
// should open.
struct EntryCase {
  int score, slot9;
  bool entered;
};

class AsteroidNameEntry : public AsteroidTest, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(AsteroidNameEntry, OpensOnlyAboveSlotNineAndSavesTheScore) {
  const EntryCase c = GetParam();
  // The temporary home must exist before the settings files are created, so that they are written
  // there.
  TempSettingsHome home;
  EnsureSettingsFiles();
  const std::string fileBefore = home.read("Mission.dat");
  asteroidScores[9] = c.slot9;
  asteroidNames[9] = "Old";
  bool typing = false;
  headless::set_frame_hook([&](int present) {
    // Ends the game with the wanted score. Later presents do not pass this test once the game is
    // over or the typing has begun.
    if (waveFrames == 60 && !typing && gameOver == 0) {
      score = c.score;
      headless::tap_key(106);
    }
    if (!typing && Contains(headless::last_frame_texts(), "Type your name!")) {
      typing = true;
      // The keys are scheduled ahead with gaps between them, counted from the present that first
      // showed the prompt.
      headless::at_frame(present + 1, [] { headless::type_char('B'); });
      headless::at_frame(present + 3, [] { headless::type_char('o'); });
      headless::at_frame(present + 5, [] { headless::type_char('b'); });
      headless::at_frame(present + 8, [] { headless::tap_key(13); });
    }
    // A way out if the mode hangs; the ASSERT_NO_THROW below turns it into a failure.
    if (present > 2000) throw headless::LeaveLoop{};
  });
  ASSERT_NO_THROW(PlayAsteroidMode(sx, sy));
  EXPECT_EQ(typing, c.entered);
  int slot = -1;
  // Searches by name, because the new entry need not stay in slot 9: 5000 beats the zeros in the
  // other slots.
  for (int i = 0; i < scoreTableSize; ++i)
    if (asteroidNames[i] == "Bob") slot = i;
  if (c.entered) {
    ASSERT_GE(slot, 0);
    EXPECT_EQ(asteroidScores[slot], c.score);
    EXPECT_NE(home.read("Mission.dat").find("Bob"), std::string::npos);
  } else {
    EXPECT_EQ(slot, -1);
    EXPECT_EQ(home.read("Mission.dat"), fileBefore);
  }
}

// An equal score, 100 against 100, does not open the entry; one point more does.
INSTANTIATE_TEST_SUITE_P(Table, AsteroidNameEntry,
                         ::testing::Values(EntryCase{5000, 100, true}, EntryCase{100, 100, false},
                                           EntryCase{101, 100, true}));

TEST_F(AsteroidTest, TurboModePresentsWithoutWaitingAfterThePacedWarpIn) {
  for (int turbo : {0, 1}) {
    // Restarts the count of unpaced presents for each setting, and the graphics are opened again
    // after it.
    headless::reset();
    ASSERT_EQ(open_graphics(640, 480, 0, 60, 0), 1);
    turboMode = turbo;
    Play(nullptr, [] { return waveFrames >= 20; });
    // The 40 warp-in presents wait even in turbo mode, so just the 20 loop frames count as
    // unpaced.
    EXPECT_EQ(headless::unpaced_presents(), turbo == 1 ? 20 : 0) << turbo;
  }
}

TEST_F(AsteroidTest, EscapeOpensThePauseMenuAndSetsTheDebounce) {
  // Escape at frame 60 opens the menu in frame 61; holding Escape down again
  // closes it. The last present of frame 61 is the game's own, after the menu.
  int debounce = -1, pausePresents = 0;
  Play([&](int) {
    if (waveFrames == 60) headless::tap_key(27);
    if (waveFrames == 61) {
      // waveFrames stays at 61 while the menu presents, so the first of these presents is the
      // menu's, and that is when Escape goes down again. debounce is overwritten each time and
      // keeps the value from the game's own present.
      if (++pausePresents == 1) headless::press_key(27);
      debounce = pauseDebounce;
    }
  }, [] { return waveFrames >= 62; });
  // The key state is global and would otherwise stay held after this test.
  headless::release_key(27);
  EXPECT_GT(pausePresents, 1);  // the menu presented frames of its own
  EXPECT_EQ(debounce, 99);
}

TEST_F(AsteroidTest, GameMusicPlaysDuringTheModeAndTheMenuMusicAfterIt) {
  musicOn = 1;
  // The menu music already plays before the mode starts, so the 0 read at frame 55 shows that the
  // mode stopped it.
  menuMusicChannel = play_sound(musicSound);
  int menuDuring = -1, gameDuring = -1, gameChannel = 0;
  Play([&](int) {
    if (waveFrames == 55) {
      menuDuring = channel_playing(menuMusicChannel);
      gameDuring = channel_playing(gameMusicChannel);
      // Remembers the channel used inside the mode, so the check after the return asks about that
      // one whatever the global holds by then.
      gameChannel = gameMusicChannel;
      headless::tap_key(106);
    }
  }, nullptr, 500);
  ASSERT_TRUE(returned);
  EXPECT_EQ(menuDuring, 0);
  EXPECT_EQ(gameDuring, 1);
  EXPECT_EQ(channel_playing(gameChannel), 0);
  EXPECT_EQ(channel_playing(menuMusicChannel), 1);
}

TEST_F(AsteroidTest, WithMusicOffNothingPlays) {
  musicOn = 0;
  int gameDuring = -1;
  Play([&](int) {
    if (waveFrames == 55) {
      gameDuring = channel_playing(gameMusicChannel);
      headless::tap_key(106);
    }
  }, nullptr, 500);
  ASSERT_TRUE(returned);
  EXPECT_EQ(gameDuring, 0);
  EXPECT_EQ(channel_playing(menuMusicChannel), 0);
}

}  // namespace
