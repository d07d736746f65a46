// Survival mode driven through its blocking loop on the headless backend:
// the set-up, the countdown, the group schedule, the kill rules, the ends of
// the game and the name entry that follows.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "assets/embedded_assets.h"
#include "modes/survival_mode.h"
#include "startup/assets.h"
#include "startup/game_state.h"
#include "startup/pools.h"
#include "startup/render_target.h"
#include "startup/settings.h"
#include "tests/player/player_fixture.h"
#include "tests/startup/temp_settings_home.h"

namespace {

// The first loop frame is present 41, kWarpIn + 1, so the mode presents 40 frames before its loop
// begins. RunScreenUntil takes this number for telling the two apart.
constexpr int kWarpIn = 40;
// The largest 32-bit int. Tests that raise the kills put nextTimeBonusKills at or just below it,
// so that no time bonus moves the clock behind their backs.
constexpr int kIntMax = 2147483647;

// Adds up the flags themselves, so it counts right only while enemyAlive holds 0 or 1. It walks
// the whole pool instead of stopping at enemySlotCount, so an enemy outside the slots in use is
// counted too.
int CountAlive() {
  int n = 0;
  for (int i = 0; i < enemyPoolSize; ++i) n += enemyAlive[i];
  return n;
}

// A seed whose first draw of rand_int_range(0, 5) is `roll`.
int SeedForRoll(int roll) {
  // The search has no upper bound, so `roll` must lie in 0 to 5 or it will not find a seed. The
  // matching draw has already been taken when it returns; the caller has to seed again with the
  // result to get that draw.
  for (int seed = 1;; ++seed) {
    seed_random(seed);
    if (rand_int_range(0, 5) == roll) return seed;
  }
}

// Fixture for the whole mode. It replaces images, sounds, options and the score table with known
// values, then lets Play run the blocking loop while a callback looks at and changes the globals
// between frames.
class SurvivalTest : public PlayerTest {
 protected:
  // GoogleTest runs this once per suite, so the parameterised suites derived from this class run
  // it again and load their own handle. The assets are registered first because the sound is
  // loaded from an embedded path.
  static void SetUpTestSuite() {
    RegisterEmbeddedAssets();
    loopSound = load_sound("incbin::sounds/zap.ogg", 1);
  }

  void SetUp() override {
    PlayerTest::SetUp();
    // Function-level statics create the two images once per process, while the assignments below
    // repeat for each test. The sizes differ, and the set-up test tells the images apart by their
    // handles.
    static const int grunt9 = create_image(30, 30);
    static const int grunt5 = create_image(31, 31);
    grunt9Image = grunt9;
    grunt5Image = grunt5;
    musicSound = loopSound;
    surviveSound = loopSound;
    threeWaySound = loopSound;
    menuMusicChannel = alloc_channel();
    laserChannel = alloc_channel();
    warpChannel = alloc_channel();
    soundOn = 0;
    musicOn = 0;
    turboMode = 0;
    feedbackOn = 0;
    torvelMode = 0;
    waveFeedbackOn = 0;
    showFps = 0;
    shrapnelLevel = 0;
    pulseColour = 100;
    pulseColourStep = 2;
    pulseScale = 0.1f;
    pulseScaleStep = 0.01f;
    // With zeros in the table a single kill beats slot nine and would open the name entry. Tests
    // that end a game with kills therefore raise survivalScores[9] first, unless the name entry is
    // what they test.
    for (int i = 0; i < scoreTableSize; ++i) {
      survivalNames[i] = "";
      survivalScores[i] = 0;
    }
    headless::set_mouse(320, 100);
  }
  // A hook captures locals of the test by reference, so it must be gone before the next test
  // presents a frame.
  void TearDown() override { headless::set_frame_hook(nullptr); }

  // Plays the mode; `each` runs after every present of a loop frame (with
  // waveFrames of that frame) and may change state or script input; the mode
  // is left by throwing once `stop` holds or after `limit` presents.
  void Play(const std::function<void(int present)>& each, const std::function<bool()>& stop,
            int limit = 3000) {
    // `returned` tells a mode that ended by itself from one that was left by throwing at `stop` or
    // `limit`. Tests about the end of a game pass no `stop` and check this flag.
    returned = RunScreenUntil([&] { PlaySurvivalMode(sx, sy); }, each, stop, limit, kWarpIn);
  }

  static int loopSound;
  bool returned = false;
};
int SurvivalTest::loopSound = 0;

TEST_F(SurvivalTest, SetUpStartsTheClockTheScheduleAndTheWaveParameters) {
  // Leftovers of an earlier game that the set-up must replace.
  timeOver = 1;
  asteroidMode = 1;
  survivalKills = 999;
  multiplier = 7;
  lives = 5;
  threeWayActive = 1;
  laserActive = 1;
  playerInvincible = 1;
  nextTimeBonusKills = 5;
  // The old slot count is 100 on purpose: of the two enemies left alive below, slot 5 lies inside
  // it and slot 500 outside. A set-up that cleared only the slots in use would leave the second
  // one standing.
  enemySlotCount = 100;
  waveSpeedKind1 = waveSpeedKind2 = waveSpeedKind3 = waveSpeedKind4 = waveSpeedKind12 = waveSpeedKind21 = 9.0f;
  fireIntervalKind3 = fireIntervalKind5 = 99;
  gruntToughness = 7;
  launchedSpeed = 9;
  enemyBulletSpeed = 9.0f;
  rescuableCount = 20;
  backdropAlpha = 1.0f;
  enemyAlive[5] = 1;
  enemyAlive[500] = 1;
  playerX = 10.0f;

  int seen = 0;
  // `stop` holds at once, so the callback sees just the first loop frame, before play has changed
  // the values. The check on `seen` after the run proves that the callback ran at all and that it
  // came at present 41.
  Play([&](int present) {
    seen = present;
    EXPECT_EQ(waveFrames, 1);
    EXPECT_EQ(survivalMode, 1);
    EXPECT_EQ(asteroidMode, 0);
    EXPECT_EQ(timeOver, 0);
    EXPECT_EQ(enemySlotCount, 1000);
    EXPECT_EQ(waveNumber, 1);
    // The clock starts at 1:59 with 60 frames in hand, and the get-ready phase leaves it there, so
    // these are still the starting values in frame 1.
    EXPECT_EQ(clockMinutes, 1);
    EXPECT_EQ(clockSeconds, 59);
    EXPECT_EQ(clockFrames, 60);
    EXPECT_EQ(nextSpawnFrame, 300);
    EXPECT_EQ(nextTimeBonusKills, 100);
    EXPECT_EQ(lives, 0);
    EXPECT_EQ(multiplier, 1);
    EXPECT_EQ(survivalKills, 0);
    EXPECT_EQ(threeWayActive, 0);
    EXPECT_EQ(laserActive, 0);
    EXPECT_EQ(playerInvincible, 0);
    EXPECT_EQ(playerActive, 0);
    EXPECT_FLOAT_EQ(waveSpeedKind1, 0.5f);
    EXPECT_FLOAT_EQ(waveSpeedKind2, 0.4f);
    EXPECT_FLOAT_EQ(waveSpeedKind3, 0.05f);
    EXPECT_FLOAT_EQ(waveSpeedKind4, 0.4f);
    EXPECT_FLOAT_EQ(waveSpeedKind12, 0.5f);
    EXPECT_FLOAT_EQ(waveSpeedKind21, 0.9f);
    EXPECT_EQ(fireIntervalKind3, 10);
    EXPECT_EQ(fireIntervalKind5, 50);
    EXPECT_EQ(gruntToughness, 1);
    EXPECT_EQ(launchedSpeed, 3);
    EXPECT_FLOAT_EQ(enemyBulletSpeed, 4.0f);
    EXPECT_EQ(rescuableCount, 0);
    EXPECT_FLOAT_EQ(backdropAlpha, 0.2f);
    EXPECT_EQ(currentGruntImage, grunt9Image);
    EXPECT_EQ(currentWobblerImage, grunt5Image);
    EXPECT_EQ(CountAlive(), 0);
  }, [] { return true; });
  EXPECT_EQ(seen, kWarpIn + 1);
}

TEST_F(SurvivalTest, GetReadyHoldsTheClockThenSurviveStartsPlay) {
  std::vector<int> readyFrames;
  // The -1 start values mean "not seen", so a frame that is never reached fails the checks instead
  // of passing by chance.
  int activeAt = -1, clockFramesAt49 = -1, clockFramesAt50 = -1;
  bool surviveShown = false;
  Play([&](int) {
    if (Contains(headless::last_frame_texts(), "Get Ready!")) readyFrames.push_back(waveFrames);
    if (activeAt < 0 && playerActive == 1) activeAt = waveFrames;
    if (waveFrames == 49) clockFramesAt49 = clockFrames;
    if (waveFrames == 50) {
      clockFramesAt50 = clockFrames;
      surviveShown = CountLiveMessages("Survive!") == 1;
    }
  }, [] { return waveFrames >= 55; });
  // "Get Ready!" covers frames 1 to 49. Frame 50 brings three things together: the ship becomes
  // active, the "Survive!" message appears and the clock makes its first step, from 60 to 59.
  ASSERT_EQ(readyFrames.size(), 49u);
  EXPECT_EQ(readyFrames.front(), 1);
  EXPECT_EQ(readyFrames.back(), 49);
  EXPECT_EQ(activeAt, 50);
  EXPECT_EQ(clockFramesAt49, 60);
  EXPECT_EQ(clockFramesAt50, 59);
  EXPECT_TRUE(surviveShown);
}

// Needs no fixture, because the countdown is stepped directly and the test sets the globals it
// depends on itself.
TEST(SurvivalCountdown, ASecondLasts61FramesAndTimeRunsOutAfterZero) {
  clockMinutes = 1;
  clockSeconds = 59;
  clockFrames = 60;
  timeOver = 0;
  enterHighScore = 0;
  int ticks = 0, firstAt158 = -1, firstAtZero = -1;
  // The bound of 20000 ends the loop if timeOver is never raised; the expected run is 7260 ticks.
  while (timeOver == 0 && ticks < 20000) {
    TickSurvivalCountdown();
    ++ticks;
    if (firstAt158 < 0 && clockMinutes == 1 && clockSeconds == 58) firstAt158 = ticks;
    if (firstAtZero < 0 && clockMinutes == 0 && clockSeconds == 0) firstAtZero = ticks;
  }
  // A second takes 61 ticks because clockFrames runs from 60 down to 0 and one more tick rolls it
  // over. From 1:59 there are 119 seconds, so 0:00 is reached at tick 7259, and tick 7260 raises
  // timeOver.
  EXPECT_EQ(firstAt158, 61);
  EXPECT_EQ(firstAtZero, 119 * 61);
  EXPECT_EQ(ticks, 119 * 61 + 1);
  EXPECT_EQ(enterHighScore, 1);
  // The clock stops at 0:00; it never runs below.
  EXPECT_EQ(clockMinutes, 0);
  EXPECT_EQ(clockSeconds, 0);
}

TEST_F(SurvivalTest, TimeOverFreezesTheWorldFor500FramesThenEnds) {
  std::vector<int> timeOverFrames;
  int setAt = -1, activeAfter = 0;
  Play([&](int) {
    // Changes made here come after frame 60 was presented and so take effect in frame 61. Time
    // runs out there although clockFrames still has 5 left: at 0:00 the remaining frames are not
    // waited for.
    if (waveFrames == 60) {
      clockMinutes = 0;
      clockSeconds = 0;
      clockFrames = 5;
      setAt = 60;
    }
    if (Contains(headless::last_frame_texts(), "Time Over!")) {
      timeOverFrames.push_back(waveFrames);
      // Adds playerActive over all frames with the text, so a single frame with an active ship
      // makes the sum differ from zero.
      activeAfter += playerActive;
    }
  }, nullptr, 1000);
  EXPECT_TRUE(returned) << "the mode did not end";
  ASSERT_EQ(setAt, 60);
  ASSERT_EQ(timeOverFrames.size(), 500u);
  // Time runs out in frame 61; the text shows from the next frame on.
  EXPECT_EQ(timeOverFrames.front(), 62);
  EXPECT_EQ(timeOverFrames.back(), 561);
  EXPECT_EQ(activeAfter, 0);
  EXPECT_EQ(gameOver, 1);
  EXPECT_EQ(clockMinutes, 0);
  EXPECT_EQ(clockSeconds, 0);
}

// `slot9` is the score in the last place of the table, the one a new result has to beat; `entered`
// says whether the name entry should open for `kills`.
struct EntryCase {
  int kills, slot9;
  bool entered;
};

class SurvivalNameEntry : public SurvivalTest, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(SurvivalNameEntry, OpensOnlyAboveSlotNineAndSavesTheKills) {
  const EntryCase c = GetParam();
  // The temporary home must exist before the settings files are made, so that they are written
  // there and the test can read them back.
  TempSettingsHome home;
  EnsureSettingsFiles();
  const std::string fileBefore = home.read("survivalscore.dat");
  survivalScores[9] = c.slot9;
  survivalNames[9] = "Old";
  bool typing = false;
  // Installs its own hook instead of using Play, because the name entry presents frames after the
  // game loop has ended and still needs scripted keys. `present` counts from the hook's point of
  // view, and the typing is timed relative to it.
  headless::set_frame_hook([&](int present) {
    if (waveFrames == 60 && !typing && gameOver == 0) {
      survivalKills = c.kills;
      nextTimeBonusKills = kIntMax - 1;  // keep the clock rule out of it
      headless::tap_key(106);
    }
    if (!typing && Contains(headless::last_frame_texts(), "Type your name!")) {
      typing = true;
      // Each key gets a present of its own with a gap after it, so the two 'n' presses arrive as
      // separate letters. Key 13 then confirms the name "Ann".
      headless::at_frame(present + 1, [] { headless::type_char('A'); });
      headless::at_frame(present + 3, [] { headless::type_char('n'); });
      headless::at_frame(present + 5, [] { headless::type_char('n'); });
      headless::at_frame(present + 8, [] { headless::tap_key(13); });
    }
    // A mode that hangs is thrown out of here, and ASSERT_NO_THROW below turns that into a
    // failure.
    if (present > 2000) throw headless::LeaveLoop{};
  });
  ASSERT_NO_THROW(PlaySurvivalMode(sx, sy));
  EXPECT_EQ(typing, c.entered);
  // The place is searched by name because it depends on how the score ranks: 40 kills beat the
  // zeros in the other slots as well as the 5 in slot nine.
  int slot = -1;
  for (int i = 0; i < scoreTableSize; ++i)
    if (survivalNames[i] == "Ann") slot = i;
  if (c.entered) {
    ASSERT_GE(slot, 0);
    EXPECT_EQ(survivalScores[slot], c.kills);
    EXPECT_NE(home.read("survivalscore.dat").find("Ann"), std::string::npos);
  } else {
    EXPECT_EQ(slot, -1);
    EXPECT_EQ(home.read("survivalscore.dat"), fileBefore);
  }
}

// The score must be strictly higher: 6 against 5 opens the entry, while the ties 5 against 5 and 0
// against 0 do not.
INSTANTIATE_TEST_SUITE_P(Table, SurvivalNameEntry,
                         ::testing::Values(EntryCase{40, 5, true}, EntryCase{5, 5, false}, EntryCase{6, 5, true},
                                           EntryCase{0, 0, false}));

TEST_F(SurvivalTest, KeypadMultiplyEndsTheGameAtOnce) {
  int endedAt = -1;
  Play([&](int) {
    // The key is tapped after frame 70 was presented, so frame 71 reads it, still presents, and is
    // the last one. timeOver stays 0, which shows that the clock had no part in this end.
    if (waveFrames == 70) headless::tap_key(106);
    endedAt = waveFrames;
  }, nullptr, 500);
  EXPECT_TRUE(returned);
  EXPECT_EQ(endedAt, 71);
  EXPECT_EQ(timeOver, 0);
}

TEST_F(SurvivalTest, AHitEndsTheGameWithTheClockAsAKillBonus) {
  survivalScores[9] = 100000;  // no name entry
  int hitAt = -1, presents = 0, lastPresent = 0;
  Play([&](int present) {
    lastPresent = present;
    if (waveFrames == 60 && hitAt < 0) {
      clockMinutes = 1;
      clockSeconds = 23;
      survivalKills = 40;
      // Without this the 40 kills, and the bonus on top of them, could meet the ordinary threshold
      // of 100 and add seconds to the clock under test.
      nextTimeBonusKills = kIntMax - 1;
      playerDied = 1;
      hitAt = present;
    }
  }, nullptr, 1500);
  presents = lastPresent - hitAt;
  EXPECT_TRUE(returned);
  // The clock is read as digits, not as seconds: 1:23 gives 1 * 100 + 23 = 123 kills, so 40
  // becomes 163. That stays below the 100000 in slot nine, and no name entry adds presents to the
  // count below.
  EXPECT_EQ(survivalKills, 40 + 123);
  EXPECT_EQ(gameOver, 1);
  EXPECT_EQ(lives, -1);
  // The frozen frames and the warp-in, then the frame's own present.
  EXPECT_EQ(presents, 180 + 40 + 1);
}

TEST_F(SurvivalTest, TheDeathBonusOnAHugeKillCountStaysAtTheCeiling) {
  survivalScores[9] = kIntMax;  // no name entry
  bool hit = false;
  Play([&](int) {
    if (waveFrames == 60 && !hit) {
      clockMinutes = 1;
      clockSeconds = 23;
      // Adding the 123 of a 1:23 clock would pass the ceiling by 73, so the sum has to be capped.
      // Slot nine holds the same ceiling, and a tie does not open the name entry.
      survivalKills = kIntMax - 50;
      nextTimeBonusKills = kIntMax;
      playerDied = 1;
      hit = true;
    }
  }, nullptr, 1500);
  EXPECT_TRUE(returned);
  EXPECT_EQ(survivalKills, kIntMax);
}

struct GroupCase {
  int roll, kills;
  int kind, count;  // the group; 11 Grunts follow every group
};

class SurvivalGroups : public SurvivalTest, public ::testing::WithParamInterface<GroupCase> {};

// Calls the spawner directly, without the loop, so waveFrames and nextSpawnFrame are set equal by
// hand to make a group due.
TEST_P(SurvivalGroups, TheRollPicksTheGroupAndElevenGruntsFollow) {
  const GroupCase c = GetParam();
  ClearPlayfield();
  enemySlotCount = 1000;
  survivalKills = c.kills;
  waveFrames = nextSpawnFrame = 300;
  // 3.3 and 99 are markers that the spawner does not set. A marker that survives shows that the
  // group left the settings of other kinds alone.
  waveSpeedKind6 = 3.3f;
  waveSpeedKind7 = 3.3f;
  fireIntervalKind7 = fireIntervalKind12 = 99;
  // Seeding comes last because the roll must be the spawner's first draw; anything drawing a
  // random number in between would shift it.
  seed_random(SeedForRoll(c.roll));
  SpawnSurvivalGroup(sx, sy);
  // When the group itself consists of Grunts, both parts share one kind: 15 + 11 = 26. For kind 6
  // the count is 11 Grunts plus 5 others, 16 in all.
  const int grunts = c.kind == 1 ? c.count + 11 : 11;
  EXPECT_EQ(CountAliveKind(1), grunts);
  if (c.kind != 1) EXPECT_EQ(CountAliveKind(c.kind), c.count);
  EXPECT_EQ(CountAlive(), grunts + (c.kind == 1 ? 0 : c.count));
  EXPECT_FLOAT_EQ(waveSpeedKind6, c.kind == 6 ? 2.0f : 3.3f);
  EXPECT_EQ(fireIntervalKind12, c.kind == 12 ? 20 : 99);
  EXPECT_FLOAT_EQ(waveSpeedKind7, c.kind == 7 ? 0.5f : 3.3f);
  EXPECT_EQ(fireIntervalKind7, c.kind == 7 ? 60 : 99);
}

// Rolls 3 and 4 depend on the kills. At exactly 300 or 2000 they still give 15 Grunts; one kill
// more brings the single kind 12 or the three of kind 7.
INSTANTIATE_TEST_SUITE_P(Table, SurvivalGroups,
                         ::testing::Values(GroupCase{0, 0, 1, 15}, GroupCase{1, 0, 21, 15}, GroupCase{2, 0, 6, 5},
                                           GroupCase{3, 300, 1, 15}, GroupCase{3, 301, 12, 1},
                                           GroupCase{4, 2000, 1, 15}, GroupCase{4, 2001, 7, 3},
                                           GroupCase{5, 0, 2, 15}));

TEST_F(SurvivalTest, TheIntervalToTheNextGroupShrinksWithTheKills) {
  // Each interval appears with the lowest and the highest count tested for it, so a limit that is
  // off by one fails: 199 kills still wait 300 frames, 200 wait 270.
  const int table[][2] = {{0, 300},    {199, 300},  {200, 270},  {399, 270},  {400, 250},  {499, 250},
                          {500, 180},  {749, 180},  {750, 150},  {999, 150},  {1000, 120}, {1499, 120},
                          {1500, 100}, {1999, 100}, {2000, 70},  {99999, 70}};
  for (const auto& row : table) {
    // Every row starts from an empty playfield, so that groups from earlier rows do not fill the
    // pool.
    ClearPlayfield();
    enemySlotCount = 1000;
    survivalKills = row[0];
    waveFrames = nextSpawnFrame = 900;
    SpawnSurvivalGroup(sx, sy);
    EXPECT_EQ(nextSpawnFrame, 900 + row[1]) << row[0] << " kills";
  }
}

TEST_F(SurvivalTest, NoGroupBeforeItsFrame) {
  ClearPlayfield();
  enemySlotCount = 1000;
  waveFrames = 299;
  nextSpawnFrame = 300;
  SpawnSurvivalGroup(sx, sy);
  EXPECT_EQ(CountAlive(), 0);
  EXPECT_EQ(nextSpawnFrame, 300);
}

TEST_F(SurvivalTest, AFullPoolSkipsTheGroupAndTheScheduleGoesOn) {
  enemySlotCount = 1000;
  // The whole pool is filled with kind 9, which no group in the table above uses. Had the spawner
  // overwritten a slot, the count at the end would fall short of the pool size.
  for (int i = 0; i < enemyPoolSize; ++i) {
    enemyAlive[i] = 1;
    enemyKind[i] = 9;
  }
  waveFrames = nextSpawnFrame = 300;
  SpawnSurvivalGroup(sx, sy);
  EXPECT_EQ(nextSpawnFrame, 600);
  EXPECT_EQ(CountAliveKind(9), enemyPoolSize);
}

TEST_F(SurvivalTest, TheFirstGroupComesAtFrame300AndTheNextAt600) {
  std::vector<int> growth;
  int last = 0;
  Play([&](int) {
    playerInvincible = 1;  // nothing may end the game here
    const int n = CountAlive();
    // Only a rise in the number of living enemies counts as a spawn. `last` follows losses too, so
    // a group is noticed even when enemies died before it.
    if (n > last) growth.push_back(waveFrames);
    last = n;
  }, [] { return waveFrames >= 650; });
  ASSERT_GE(growth.size(), 2u);
  EXPECT_EQ(growth[0], 300);
  EXPECT_EQ(growth[1], 600);
  EXPECT_EQ(nextSpawnFrame, 900);
}

struct MultiplierCase {
  int kills, multiplier;
};

class SurvivalMultiplier : public SurvivalTest, public ::testing::WithParamInterface<MultiplierCase> {};

TEST_P(SurvivalMultiplier, EveryPassedStepFiresInOneFrameWithItsSpeedUp) {
  const MultiplierCase c = GetParam();
  std::vector<std::string> messages;
  float speed1 = 0, speed2 = 0, speed6 = 0, speed21 = 0, speed6Before = 0;
  Play([&](int) {
    // The kills jump after frame 59, so frame 60 has to catch up on all steps at once. With 1000
    // kills it goes from x1 to x4 and shows x2, x3 and x4 with three "Speed Up!" messages.
    if (waveFrames == 59) {
      survivalKills = c.kills;
      nextTimeBonusKills = kIntMax - 1;
      // Kind 6 is measured against the value it had before the jump, since the set-up test fixes
      // no start value for it.
      speed6Before = waveSpeedKind6;
    }
    if (waveFrames == 60) {
      messages = LiveMessages();
      speed1 = waveSpeedKind1;
      speed2 = waveSpeedKind2;
      speed6 = waveSpeedKind6;
      speed21 = waveSpeedKind21;
    }
  }, [] { return waveFrames >= 61; });
  const int steps = c.multiplier - 1;
  EXPECT_EQ(multiplier, c.multiplier);
  // Checks all multipliers from 2 to 10, so a step that is skipped, announced twice or announced
  // too early is caught.
  for (int m = 2; m <= 10; ++m)
    EXPECT_EQ(std::count(messages.begin(), messages.end(), "score Multiplier x" + std::to_string(m)),
              m <= c.multiplier ? 1 : 0)
        << m;
  EXPECT_EQ(std::count(messages.begin(), messages.end(), "Speed Up!"), steps);
  // For x4 there are three steps, giving 0.5 + 0.3 = 0.8. The tolerance allows for float rounding.
  EXPECT_NEAR(speed1, 0.5f + 0.1f * steps, 1e-4);
  EXPECT_NEAR(speed2, 0.4f + 0.1f * steps, 1e-4);
  EXPECT_NEAR(speed21, 0.9f + 0.1f * steps, 1e-4);
  EXPECT_NEAR(speed6, speed6Before + 0.1f * steps, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(Table, SurvivalMultiplier,
                         ::testing::Values(MultiplierCase{249, 1}, MultiplierCase{250, 2}, MultiplierCase{999, 3},
                                           MultiplierCase{1000, 4}, MultiplierCase{63999, 9},
                                           MultiplierCase{64000, 10}, MultiplierCase{kIntMax, 10}));

struct BonusCase {
  int minutes, seconds, kills;
  int wantMinutes, wantSeconds, nextThreshold;
};

class SurvivalTimeBonus : public SurvivalTest, public ::testing::WithParamInterface<BonusCase> {};

TEST_P(SurvivalTimeBonus, FiveSecondsAndTheNextThreshold) {
  const BonusCase c = GetParam();
  int bonusMessages = -1;
  Play([&](int) {
    if (waveFrames == 59) {
      clockMinutes = c.minutes;
      clockSeconds = c.seconds;
      clockFrames = 30;
      survivalKills = c.kills;
      // The threshold equals the kill count, so reaching it is enough; it need not be passed.
      nextTimeBonusKills = c.kills;
    }
    if (waveFrames == 60) {
      EXPECT_EQ(clockMinutes, c.wantMinutes);
      EXPECT_EQ(clockSeconds, c.wantSeconds);
      // The clock makes its normal step from 30 to 29 in the same frame, so the bonus neither
      // replaces the tick nor resets the frame count.
      EXPECT_EQ(clockFrames, 29);
      EXPECT_EQ(nextTimeBonusKills, c.nextThreshold);
    }
    if (waveFrames == 61) bonusMessages = CountLiveMessages("Time +5");
  }, [] { return waveFrames >= 61; });
  EXPECT_EQ(bonusMessages, 1);
}

// Seconds carry into minutes: 0:57 becomes 1:02 and 1:55 becomes 2:00. The next threshold lies 100
// kills on below 1000, 300 on at 1000, 600 on at 4000, and 1200 on at 8000 and 20000.
INSTANTIATE_TEST_SUITE_P(Table, SurvivalTimeBonus,
                         ::testing::Values(BonusCase{0, 57, 100, 1, 2, 200}, BonusCase{0, 54, 100, 0, 59, 200},
                                           BonusCase{1, 55, 999, 2, 0, 1099}, BonusCase{0, 10, 1000, 0, 15, 1300},
                                           BonusCase{0, 10, 4000, 0, 15, 4600},
                                           BonusCase{0, 10, 8000, 0, 15, 9200},
                                           BonusCase{0, 10, 20000, 0, 15, 21200}));

TEST_F(SurvivalTest, AtMostOneTimeBonusPerFrame) {
  std::vector<int> thresholds;
  Play([&](int) {
    // The step follows the kill count, not the threshold: with 1000 kills it is 300 even from the
    // first threshold of 100.
    if (waveFrames == 59) survivalKills = 1000;  // four thresholds behind (100 .. 1000)
    if (waveFrames >= 60) thresholds.push_back(nextTimeBonusKills);
  }, [] { return waveFrames >= 64; });
  // 100 -> 400 -> 700 -> 1000 -> 1300, one step a frame, then it stands.
  EXPECT_EQ(thresholds, (std::vector<int>{400, 700, 1000, 1300, 1300}));
}

TEST_F(SurvivalTest, AKillCountAtTheIntCeilingStopsTheBonusInsteadOfWrapping) {
  std::vector<int> thresholds;
  std::vector<int> seconds;
  Play([&](int) {
    if (waveFrames == 59) {
      survivalKills = kIntMax;
      // A full step of 1200 from here would overflow, so the threshold stops at the ceiling. The
      // kills then equal it in each later frame, yet no further bonus may follow: the seconds go
      // from 10 to 15 once.
      nextTimeBonusKills = kIntMax - 100;
      clockSeconds = 10;
      // With 30 frames in hand no second runs out during the four frames that are recorded.
      clockFrames = 30;
    }
    if (waveFrames >= 60) {
      thresholds.push_back(nextTimeBonusKills);
      seconds.push_back(clockSeconds);
    }
  }, [] { return waveFrames >= 63; });
  EXPECT_EQ(thresholds, (std::vector<int>{kIntMax, kIntMax, kIntMax, kIntMax}));
  EXPECT_EQ(seconds, (std::vector<int>{15, 15, 15, 15}));
}

TEST_F(SurvivalTest, TheThreeWayShotIsGivenAt300AndGivenBackWhenLost) {
  std::vector<int> states;
  int announcedAt301 = 0;
  Play([&](int) {
    if (waveFrames == 59) {
      survivalKills = 299;
      nextTimeBonusKills = kIntMax - 1;
    }
    if (waveFrames == 60) states.push_back(threeWayActive);
    if (waveFrames == 61) survivalKills = 300;
    if (waveFrames == 62) states.push_back(threeWayActive);
    if (waveFrames == 70) threeWayActive = 0;
    if (waveFrames == 71) {
      states.push_back(threeWayActive);
      announcedAt301 = CountLiveMessages("Three Way!");
    }
  }, [] { return waveFrames >= 71; });
  // The shot is absent at 299 kills, present at 300, and back in frame 71 after being taken away
  // in frame 70. Each grant announces itself, and both messages are still live at that point.
  EXPECT_EQ(states, (std::vector<int>{0, 1, 1}));
  EXPECT_EQ(announcedAt301, 2);
}

TEST_F(SurvivalTest, TheFeedbackLayerFollowsTheFlagTheLastWaveLeft) {
  InitRenderFile();
  static const int target = tRender::Create(1024, 1024, 2);
  feedbackTarget = target;
  struct Case {
    int feedback, waveFeedback;
    bool drawn;
  } cases[] = {{1, 1, true}, {1, 0, false}, {0, 1, false}};
  for (const Case& c : cases) {
    feedbackOn = c.feedback;
    waveFeedbackOn = c.waveFeedback;
    // Clearing the log before each run keeps the copies of one case out of the next. Drawing needs
    // both flags, and the mode must leave waveFeedbackOn as it found it.
    headless::clear_gl_log();
    Play(nullptr, [] { return waveFrames >= 10; });
    int copies = 0;
    for (const auto& call : headless::gl_log()) copies += call.rfind("CopyTexImage2D", 0) == 0;
    EXPECT_EQ(copies > 0, c.drawn) << c.feedback << c.waveFeedback;
    EXPECT_EQ(waveFeedbackOn, c.waveFeedback);
  }
}

TEST_F(SurvivalTest, TurboModePresentsWithoutWaitingAfterThePacedWarpIn) {
  for (int turbo : {0, 1}) {
    headless::reset();
    ASSERT_EQ(open_graphics(640, 480, 0, 60, 0), 1);
    turboMode = turbo;
    Play(nullptr, [] { return waveFrames >= 20; });
    // Turbo gives 20 unpaced presents, one for each loop frame up to the stop. The warp-in would
    // add 40 if it ran unpaced too.
    EXPECT_EQ(headless::unpaced_presents(), turbo == 1 ? 20 : 0) << turbo;
  }
}

TEST_F(SurvivalTest, EscapeOpensThePauseMenuAndSetsTheDebounce) {
  // Escape at frame 60 opens the menu in frame 61; holding Escape down again
  // closes it. The last present of frame 61 is the game's own, after the menu.
  int debounce = -1, pausePresents = 0;
  Play([&](int) {
    if (waveFrames == 60) headless::tap_key(27);
    if (waveFrames == 61) {
      // waveFrames stays at 61 while the menu is open, so its presents are counted here as well.
      // Escape goes down on the first of them, and `debounce` keeps the value from the last.
      if (++pausePresents == 1) headless::press_key(27);
      debounce = pauseDebounce;
    }
  }, [] { return waveFrames >= 62; });
  // press_key holds the key down, so it has to be let go here or it would stay pressed after this
  // test.
  headless::release_key(27);
  EXPECT_GT(pausePresents, 1);  // the menu presented frames of its own
  EXPECT_EQ(debounce, 99);
}

TEST_F(SurvivalTest, MenuMusicStopsForTheModeAndPlaysAgainAfterIt) {
  musicOn = 1;
  menuMusicChannel = play_sound(musicSound);
  ASSERT_EQ(channel_playing(menuMusicChannel), 1);
  int playingDuringGame = -1;
  Play([&](int) {
    if (waveFrames == 55) {
      playingDuringGame = channel_playing(menuMusicChannel);
      headless::tap_key(106);
    }
  }, nullptr, 500);
  ASSERT_TRUE(returned);
  EXPECT_EQ(playingDuringGame, 0);
  // Reads menuMusicChannel again after the mode, because the music may come back on another
  // channel than the one started above.
  EXPECT_EQ(channel_playing(menuMusicChannel), 1);
}

TEST_F(SurvivalTest, WithMusicOffNoMenuMusicStartsAfterTheMode) {
  musicOn = 0;
  const int before = menuMusicChannel;
  Play([&](int) {
    if (waveFrames == 55) headless::tap_key(106);
  }, nullptr, 500);
  ASSERT_TRUE(returned);
  // An unchanged handle shows that no music was started at all, not merely that it is silent now.
  EXPECT_EQ(menuMusicChannel, before);
  EXPECT_EQ(channel_playing(menuMusicChannel), 0);
}

}  // namespace
