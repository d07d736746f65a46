// The tutorial lessons driven headless with the real ship, shots, enemies,
// rescuables and orbs; each present is recorded so the tests can say which
// lesson text a frame showed and what the world held.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "enemies/enemy_kind.h"
#include "modes/main_menu.h"
#include "modes/tutorial.h"
#include "platform/core/core_controls.h"
#include "startup/assets.h"
#include "startup/game_state.h"
#include "startup/pools.h"
#include "startup/settings.h"
#include "tests/player/player_fixture.h"
#include "tests/startup/temp_settings_home.h"

namespace {

using LessonFn = int (*)(float, float);

// A snapshot of the world at one present. Run collects these so that a test can look back from the
// last frame to the one before it after the lesson has returned.
struct Record {
  int present = 0;  // frames of this lesson so far, from 1
  std::vector<headless::DrawCall> texts;
  int liveEnemies = 0;
  int liveRescuables = 0;
  int waveKills = 0;
  int rescued = 0;
  // The game's own counter, which need not match `present`: the dodge lesson shows 51 here in its
  // first frame.
  int waveFrames = 0;
  int laser = 0;
  int threeWay = 0;
  int liveBullets = 0;
};

// Counts entries equal to 1, so any other value in an alive array is taken as not alive.
int CountAlive(const int* alive, int n) { return static_cast<int>(std::count(alive, alive + n, 1)); }

int LiveEnemyBullets() {
  int n = 0;
  // Bullets are stored per enemy, one row of enemyBulletCapacity flags each. All rows are read, so
  // bullets are found whichever slot fired them.
  for (int i = 0; i < enemyPoolSize; ++i) n += CountAlive(enemyBulletAlive[i], enemyBulletCapacity);
  return n;
}

void MakeLessonImages() {
  // The images are created on the first call only; the globals are assigned on each call, so
  // repeated preparation reuses the same handles.
  static bool made = false;
  static int grunt, invincible, spinner, bullet, backdrop;
  if (!made) {
    made = true;
    grunt = create_image(24, 23);
    invincible = create_image(15, 14);
    spinner = create_image(50, 50);
    bullet = create_image(26, 7);
    backdrop = create_image(115, 121);
  }
  grunt9Image = grunt;
  invincibleImage = invincible;
  spinnerImage = spinner;
  baddieBulletImage = bullet;
  backgroundImage = backdrop;
}

class TutorialTest : public PlayerTest {
 protected:
  void SetUp() override {
    PlayerTest::SetUp();
    Prepare();
  }

  // Kept apart from SetUp because a test that opens another screen size has to call it again after
  // Open. tutorialMode is set by hand, since these tests call the lessons directly and not through
  // the menu.
  void Prepare() {
    MakeLessonImages();
    CreatePools();
    soundOn = 0;
    musicOn = 0;
    feedbackOn = 0;
    torvelMode = waveFeedbackOn = waveCleared = 0;
    survivalMode = 0;
    tutorialMode = 1;
    waveFrames = 0;
    headless::set_mouse(630, 10);
  }

  // Runs one lesson; `each` runs after every present with its record. A
  // lesson still running after `limit` presents is left by throwing.
  int Run(LessonFn lesson, const std::function<void(const Record&)>& each = nullptr, int limit = 4000) {
    records.clear();
    headless::set_frame_hook([&](int) {
      Record r;
      // Numbered before the record is stored, so the first present gets 1.
      r.present = static_cast<int>(records.size()) + 1;
      for (const auto& c : headless::last_frame())
        if (c.op == headless::Op::Text) r.texts.push_back(c);
      r.liveEnemies = CountAlive(enemyAlive, enemyPoolSize);
      r.liveRescuables = CountAlive(rescuableAlive, rescuablePoolSize);
      r.waveKills = waveKills;
      r.rescued = rescuedCount;
      r.waveFrames = waveFrames;
      r.laser = laserActive;
      r.threeWay = threeWayActive;
      r.liveBullets = LiveEnemyBullets();
      records.push_back(r);
      if (each) each(r);
      // Checked after the record is stored and `each` has run, so a limit of 3 leaves exactly
      // three records.
      if (r.present >= limit) throw headless::LeaveLoop{};
    });
    returned = false;
    try {
      lesson(sx, sy);
      // Reached only when the lesson ends by itself; leaving by the limit jumps past it, and
      // `returned` stays false.
      returned = true;
    } catch (const headless::LeaveLoop&) {
    }
    // The hook refers to `each`, which ends with this call, so it must not outlive it.
    headless::set_frame_hook(nullptr);
    return static_cast<int>(records.size());
  }

  std::vector<Record> records;
  bool returned = false;
};

// Compares the place and scale exactly: the text sits at 10, 10 on any screen, drawn at half the
// screen factors. At 1024 by 768 the factors are 1.6 and the text scale is 0.8.
bool ShowsText(const Record& r, const std::string& text, float sx, float sy) {
  for (const auto& c : r.texts)
    if (c.text == text && c.x == 10.0f && c.y == 10.0f && c.scaleX == 0.5f * sx && c.scaleY == 0.5f * sy)
      return true;
  return false;
}

struct TimedCase {
  const char* name;
  LessonFn lesson;
  const char* text;
  int frames;
};

// The lessons that end by frame count alone; the two with a goal are tested separately. The
// strings are compared character by character with what is drawn.
const TimedCase kTimed[] = {
    {"move", RunTutorialMoveStage, "Move With Arrows or Left Stick, Aim And Shoot With Mouse or Right stick!", 300},
    {"powerup", RunTutorialPowerupStage, "Collect Powerups, Red=1-UP, Yellow=+2000 poins, Blue=Triple Shot", 600},
    {"invincible", RunTutorialInvincibleStage, "You Can't Kill These Guys!", 500},
    {"dodge", RunTutorialDodgeStage, "Dodge Bullets!", 800},
    {"good luck", RunTutorialGoodLuckStage, "Good Luck!", 200},
};

TEST_F(TutorialTest, TimedLessonsShowTheirTextEveryFrameAndEndOnTime) {
  for (const TimedCase& c : kTimed) {
    const int presents = Run(c.lesson);
    EXPECT_TRUE(returned) << c.name;
    EXPECT_EQ(presents, c.frames) << c.name;
    // Stops at the first frame without the text, so one fault does not repeat for hundreds of
    // frames.
    for (const Record& r : records) ASSERT_TRUE(ShowsText(r, c.text, sx, sy)) << c.name << " frame " << r.present;
  }
}

TEST_F(TutorialTest, TextScaleFollowsTheScreenButItsPositionDoesNot) {
  // Prepare has to follow Open, so that the pools and settings are made anew for the larger
  // screen.
  Open(1024, 768);
  Prepare();
  Run(RunTutorialMoveStage, nullptr, 3);
  ASSERT_FALSE(records.empty());
  EXPECT_TRUE(ShowsText(records[0], tutorialMessages[0], 1.6f, 1.6f));
}

TEST_F(TutorialTest, ShipStartsAtTheCentreActiveAndUnderTheLessonBackdrop) {
  // Position, activity and backdrop all start with values the lesson must replace; one present is
  // enough to see that it did.
  playerX = 17;
  playerY = 33;
  playerActive = 0;
  backdropAlpha = 0.5f;
  Run(RunTutorialMoveStage, nullptr, 1);
  EXPECT_EQ(playerActive, 1);
  EXPECT_FLOAT_EQ(playerX, 320.0f);
  EXPECT_FLOAT_EQ(playerY, 240.0f);
  EXPECT_FLOAT_EQ(backdropAlpha, 0.2f);
  EXPECT_EQ(backdropRed, 255);
  EXPECT_EQ(backdropGreen, 100);
  EXPECT_EQ(backdropBlue, 255);
}

TEST_F(TutorialTest, LeavingKeysAndDeathsDoNotEndALesson) {
  const int presents = Run(RunTutorialMoveStage, [](const Record& r) {
    if (r.present == 10) {
      headless::tap_key(27);
      headless::tap_key(106);
    }
    // Over 300 frames this raises the flag 42 times, and still no life is lost.
    if (r.present % 7 == 0) playerDied = 1;  // a hit is never acted on
  });
  EXPECT_EQ(presents, 300);
  EXPECT_EQ(lives, 4);
}

TEST_F(TutorialTest, ShootLessonSetsUpFifteenStandingGruntsEvenAfterOtherWaves) {
  // If these counts leaked into the lesson, the wave would hold more than 15 enemies.
  waveCountKind2 = 7;   // left by an earlier wave
  waveCountKind4 = 3;
  waveSpeedKind1 = 2.5f;
  gruntToughness = 4;
  survivalMode = 1;     // the last game was Survival
  initialActiveEnemies = 0;
  Run(RunTutorialShootStage, nullptr, 20);
  EXPECT_EQ(enemySlotCount, 15);
  EXPECT_EQ(currentGruntImage, grunt9Image);
  EXPECT_EQ(gruntToughness, 1);
  EXPECT_EQ(survivalMode, 1);  // kept as the last game left it
  ASSERT_EQ(records.size(), 20u);
  EXPECT_TRUE(ShowsText(records[0], "Shoot Enemies To Finish Wave!", sx, sy));
  for (int i = 0; i < 15; ++i) {
    EXPECT_EQ(enemyAlive[i], 1) << i;
    EXPECT_EQ(enemyKind[i], Grunt) << i;
  }
  // Counts the whole pool, so an extra enemy beyond the fifteen slots checked above would show up.
  EXPECT_EQ(CountAlive(enemyAlive, enemyPoolSize), 15);
}

TEST_F(TutorialTest, ShootLessonGruntsStandStill) {
  std::vector<float> xs, ys;
  Run(RunTutorialShootStage, [&](const Record& r) {
    if (r.present != 1) return;
    for (int i = 0; i < 15; ++i) {
      xs.push_back(enemyX[i]);
      ys.push_back(enemyY[i]);
    }
  }, 40);
  ASSERT_EQ(xs.size(), 15u);
  for (int i = 0; i < 15; ++i) {
    // Run leaves the lesson at present 40 without clearing the pools, so the arrays still hold
    // that frame and can be compared with the positions from present 1.
    EXPECT_FLOAT_EQ(enemyX[i], xs[i]) << i;
    EXPECT_FLOAT_EQ(enemyY[i], ys[i]) << i;
  }
}

// Aims the mouse at the first live Grunt every frame, with autofire on.
void AimAtAGrunt() {
  // With no Grunt alive the mouse simply stays where it was, which is what happens on the last
  // frame of the lesson.
  for (int i = 0; i < enemySlotCount; ++i) {
    if (enemyAlive[i] == 1) {
      headless::set_mouse(static_cast<int>(enemyX[i]), static_cast<int>(enemyY[i]));
      return;
    }
  }
}

TEST_F(TutorialTest, ShootLessonEndsOnTheFrameTheFifteenthGruntDies) {
  autofireOn = 1;
  AimAtAGrunt();
  // Aims again at frame 0, because the call above may come before the lesson has placed its
  // Grunts.
  headless::at_frame(0, AimAtAGrunt);
  const int presents = Run(RunTutorialShootStage, [](const Record&) { AimAtAGrunt(); });
  ASSERT_TRUE(returned);
  ASSERT_GE(presents, 2);
  EXPECT_EQ(records.back().waveKills, 15);
  EXPECT_EQ(records.back().liveEnemies, 0);
  // The frame before the last must still be short of 15 kills, so the lesson ends on the very
  // frame that reaches the goal. There the living and the killed still add up to 15.
  EXPECT_LT(records[presents - 2].waveKills, 15);
  EXPECT_EQ(records[presents - 2].liveEnemies, 15 - records[presents - 2].waveKills);
}

TEST_F(TutorialTest, ShootLessonWithoutShootingRunsOn) {
  // Giving up at 1500 presents is the expected result: the lesson has not ended on its own by
  // then, and all its targets are still alive.
  const int presents = Run(RunTutorialShootStage, nullptr, 1500);
  EXPECT_FALSE(returned);
  EXPECT_EQ(presents, 1500);
  EXPECT_EQ(records.back().liveEnemies, 15);
}

// Moves the ship onto the first live rescuable.
void ShipToARescuable() {
  // Picks the first living one in slot order, so calling it each frame collects them one after
  // another.
  for (int i = 0; i < rescuableCount; ++i) {
    if (rescuableAlive[i] == 1) {
      playerX = rescuableX[i];
      playerY = rescuableY[i];
      return;
    }
  }
}

TEST_F(TutorialTest, RescueLessonSpawnsFiveAndEndsOnTheFrameTheFifthIsCollected) {
  // Must be reset by the lesson: 9 already exceeds the goal of 5 and would end it at once.
  rescuedCount = 9;  // left by an earlier wave
  int atFirst = -1;
  const int presents = Run(RunTutorialRescueStage, [&](const Record& r) {
    if (r.present == 1) atFirst = r.liveRescuables + r.rescued;  // the ship may touch one at once
    // Waits until present 30, so the lesson is seen running before the ship starts to collect.
    if (r.present >= 30) ShipToARescuable();
  });
  ASSERT_TRUE(returned);
  EXPECT_EQ(atFirst, 5);
  EXPECT_EQ(rescuableCount, 5);
  EXPECT_TRUE(ShowsText(records[0], "Collect Rescuables For Points and Laser Shots!", sx, sy));
  EXPECT_EQ(records.back().rescued, 5);
  ASSERT_GE(presents, 2);
  EXPECT_LT(records[presents - 2].rescued, 5);
  EXPECT_EQ(laserActive, 1);          // three in a row earn the laser, which the next lesson keeps
}

// A goal lesson whose targets vanish without counting ends instead of waiting
// for a kill or rescue that can never come.
TEST_F(TutorialTest, GoalLessonsEndWhenNothingIsLeftToReachTheGoal) {
  struct Case {
    const char* name;
    LessonFn lesson;
    int* alive;
    int size;
  } cases[] = {{"shoot", RunTutorialShootStage, enemyAlive, enemyPoolSize},
               {"rescue", RunTutorialRescueStage, rescuableAlive, rescuablePoolSize}};
  for (const Case& c : cases) {
    const int presents = Run(c.lesson, [&](const Record& r) {
      // Emptied after present 12 was shown, the pool lets the lesson return without another frame.
      // The limit of 100 would end a lesson that kept waiting, but with `returned` false.
      if (r.present == 12) std::fill(c.alive, c.alive + c.size, 0);
    }, 100);
    EXPECT_TRUE(returned) << c.name;
    EXPECT_EQ(presents, 12) << c.name;
  }
}

TEST_F(TutorialTest, PowerupLessonPlacesThreeRestingOrbsThatExpireBeforeItEnds) {
  Open(1024, 768);
  Prepare();
  laserActive = 1;
  std::vector<int> types, xs, ys, vxs, vys;
  int aliveLate = -1;
  const int presents = Run(RunTutorialPowerupStage, [&](const Record& r) {
    // The orbs are copied at the first present, while all three are still there, before the ship
    // is moved away from them.
    if (r.present == 1) {
      for (int j = 0; j < powerUpCapacity; ++j) {
        if (powerUpAlive[j] != 1) continue;
        types.push_back(powerUpType[j]);
        xs.push_back(powerUpX[j]);
        ys.push_back(powerUpY[j]);
        vxs.push_back(powerUpVX[j]);
        vys.push_back(powerUpVY[j]);
      }
      // Park the ship where it touches none of them.
      playerX = 60;
      playerY = 700;
    }
    if (r.present == 590) aliveLate = CountAlive(powerUpAlive, powerUpCapacity);
  });
  EXPECT_EQ(presents, 600);
  ASSERT_EQ(types.size(), 3u);
  for (size_t k = 0; k < 3; ++k) {
    const int t = types[k];
    // The place depends on the type, not on the slot: type 2 sits in the middle at 512, with types
    // 0 and 1 at 352 to either side.
    const int wantX = t == 0 ? 160 : t == 1 ? 864 : 512;
    EXPECT_EQ(xs[k], wantX) << "type " << t;
    EXPECT_EQ(ys[k], 320) << "type " << t;
    EXPECT_EQ(vxs[k], 0);
    EXPECT_EQ(vys[k], 0);
  }
  // Sorted only after the positions were checked, since sorting earlier would break the match
  // between types[k] and xs[k].
  std::sort(types.begin(), types.end());
  EXPECT_EQ(types, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(aliveLate, 0);
  EXPECT_EQ(laserActive, 0);
}

TEST_F(TutorialTest, InvincibleLessonGivesTheLaserAndKeepsTheThreeWayShot) {
  threeWayActive = 1;
  waveCountKind1 = 12;
  Run(RunTutorialInvincibleStage, nullptr, 10);
  EXPECT_EQ(records[0].laser, 1);
  EXPECT_EQ(records[0].threeWay, 1);
  // Exactly five slots although 12 of kind 1 were left over, so the lesson replaces the old
  // counts.
  EXPECT_EQ(enemySlotCount, 5);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(enemyKind[i], Invincible) << i;
  EXPECT_EQ(records.back().liveEnemies, 5);
  EXPECT_FLOAT_EQ(waveSpeedKind4, 0.2f);
}

TEST_F(TutorialTest, DodgeLessonSpawnsOneSpinnerThatFiresFromItsHundredAndFirstFrame) {
  waveCountKind1 = 20;  // counts an earlier wave left
  waveCountKind4 = 3;
  waveCountKind12 = 2;
  laserActive = threeWayActive = 1;
  rescuableCount = 8;
  Run(RunTutorialDodgeStage);
  ASSERT_EQ(records.size(), 800u);
  EXPECT_EQ(enemySlotCount, 1);
  EXPECT_EQ(enemyKind[0], Spinner);
  EXPECT_EQ(records[0].liveEnemies, 1);
  // The lesson's counter does not begin at 1 but is already at 51 in its first frame.
  EXPECT_EQ(records[0].waveFrames, 51);
  EXPECT_EQ(records[0].laser, 0);
  EXPECT_EQ(records[0].threeWay, 0);
  EXPECT_EQ(rescuableCount, 0);
  // Stays 0 if no bullet ever appears, which fails the check against 101.
  int firstBullets = 0;
  for (const Record& r : records) {
    if (r.liveBullets > 0) {
      firstBullets = r.present;
      break;
    }
  }
  EXPECT_EQ(firstBullets, 101);
  EXPECT_EQ(fireIntervalKind9, 6);
  EXPECT_FLOAT_EQ(spinnerSpinStep, 0.4f);
}

TEST_F(TutorialTest, GoodLuckVoicePlaysOnAFreshChannelWithSoundOff) {
  // 44100 samples at 44100 Hz last one second, so the voice is still sounding when the first
  // present counts the voices.
  std::vector<int16_t> pcm(44100, 500);
  const int voice = core::sound_add_pcm(pcm, 1, 44100, false);
  tutorialVoiceSounds[9] = voice;
  const int loop = core::sound_add_pcm(std::vector<int16_t>(4410, 700), 1, 44100, true);
  rescueChannel = alloc_channel();
  // A loop occupies rescueChannel, so a voice that took this channel would silence it. One more
  // active voice with the loop still playing shows that the lesson used another channel.
  play_sound(loop, rescueChannel);
  for (int on : {0, 1}) {
    soundOn = on;
    // Measured anew in each pass, so a voice left from the pass before is part of the base count.
    const int before = core::mixer_active_voices();
    int during = -1;
    Run(RunTutorialGoodLuckStage, [&](const Record& r) {
      if (r.present == 1) during = core::mixer_active_voices();
    }, 2);
    EXPECT_EQ(during, before + 1) << "soundOn " << on;
    EXPECT_EQ(channel_playing(rescueChannel), 1);
    EXPECT_TRUE(ShowsText(records[0], tutorialMessages[9], sx, sy));
  }
}

TEST_F(TutorialTest, MenuRunsTheSevenLessonsInOrderAndReturnsToTheTop) {
  TempSettingsHome home;
  EnsureSettingsFiles();
  progressLevel = 0;
  tutorialMode = 0;
  feedbackOn = 0;
  // Starts away from the centre, so that 320, 240 at the end can only come from the code under
  // test.
  aimCursorX = aimCursorY = 0;
  const int entries[] = {0, 1, 2, 3, 4, 5, 9};
  std::vector<int> order, lengths;
  bool done = false, quit = false;
  headless::set_frame_hook([&](int present) {
    // A menu that never gets through is left by throwing, which EXPECT_NO_THROW reports. The
    // lessons take 2402 frames in all, well below this limit.
    if (present > 6000) throw headless::LeaveLoop{};
    if (tutorialMode == 1) {
      // Finish the two goal lessons at once.
      waveKills = enemySlotCount;
      rescuedCount = rescuableCount;
      int shown = -1;
      for (const std::string& t : headless::last_frame_texts())
        for (int e : entries)
          if (t == tutorialMessages[e]) shown = e;
      // Frames without a lesson text are not counted, so the lengths cover only frames in which a
      // message was shown.
      if (shown < 0) return;
      // A new entry begins whenever the text changes, so a lesson that came back later would
      // appear twice in `order`.
      if (order.empty() || order.back() != shown) {
        order.push_back(shown);
        lengths.push_back(0);
      }
      lengths.back() += 1;
    } else if (!order.empty()) {
      // tutorialMode back at 0 after some lesson was seen means that control has returned to the
      // menu.
      done = true;
    }
    if (done && !quit) {
      // Makes sure that the page is checked and Escape tapped only once; that key is what lets
      // RunMainMenu return.
      quit = true;
      EXPECT_EQ(CurrentMenuPage(), MenuPage::Top);
      headless::tap_key(27);
    }
  });
  // The clicks fall on successive frames, because the second button belongs to the page that the
  // first click opens.
  headless::at_frame(101, [] { headless::click_mouse(435, 85); });   // "Play Fizzwick"
  headless::at_frame(102, [] { headless::click_mouse(435, 325); });  // "Tutorial Mode"
  EXPECT_NO_THROW(RunMainMenu(480, 640, 1, 1));
  headless::set_frame_hook(nullptr);
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4, 5, 9}));
  // The two goal lessons take one frame each because the hook fulfils their goals at once; the
  // other five keep their full length.
  EXPECT_EQ(lengths, (std::vector<int>{300, 1, 1, 600, 500, 800, 200}));
  EXPECT_TRUE(done);
  EXPECT_EQ(tutorialMode, 0);
  EXPECT_FLOAT_EQ(aimCursorX, 320.0f);
  EXPECT_FLOAT_EQ(aimCursorY, 240.0f);
}

}  // namespace
