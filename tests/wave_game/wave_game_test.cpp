/*
 * Plays games of PlayWaveGame without a display and checks what the presented frames showed. Play
 * installs a frame hook that turns each present into a Shot, lets the test script input or change
 * the game's globals, and leaves the loop by throwing once enough has been seen. Tests then search
 * the shots with First or read the call log of the fake world. Since game state and fakes are
 * shared between tests, SetUp puts the switches and the fake world back first.
 */
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "modes/wave_game.h"
#include "startup/assets.h"
#include "startup/game_state.h"
#include "startup/pools.h"
#include "tests/player/player_fixture.h"
#include "tests/wave_game/wave_world_fakes.h"

namespace {

// What one presented frame showed and left behind.
struct Shot {
  // Keeps counting from 1 through waves and deaths, so with a single Play the record of present n
  // is shots[n - 1]. `frames` restarts on a life loss and can repeat.
  int present = 0;
  int wave = 0;
  int frames = 0;
  int cleared = 0;
  int score = 0;
  int lives = 0;
  int multiplier = 0;
  int active = 0;
  int invincible = 0;
  std::vector<std::string> texts;
  std::vector<std::string> messages;
};

class WaveGameTest : public PlayerTest {
 protected:
  void SetUp() override {
    PlayerTest::SetUp();
    // The fake world outlives a test, so its leftovers go first. The five live enemies have to be
    // set after this; they keep an ordinary wave from clearing.
    ResetFakeWorld();
    fakeWorld().liveEnemies = 5;
    turboMode = 0;
    feedbackOn = 0;
    torvelMode = 0;
    waveFeedbackOn = 0;
    showFps = 0;
    headless::set_mouse(320, 100);
  }

  // Plays a game from startWave; `each` runs after every present with the
  // frame's record and may script input or change state; the game is left
  // (by throwing) once `stop` says so or after `limit` presents.
  void Play(int startWave, const std::function<void(const Shot&)>& each,
            const std::function<bool(const Shot&)>& stop = nullptr, int limit = 3000) {
    headless::set_frame_hook([&](int present) {
      Shot s;
      s.present = present;
      s.wave = waveNumber;
      s.frames = waveFrames;
      s.cleared = waveCleared;
      s.score = score;
      s.lives = lives;
      s.multiplier = multiplier;
      s.active = playerActive;
      s.invincible = playerInvincible;
      s.texts = headless::last_frame_texts();
      s.messages = LiveMessages();
      // Stored before `each` runs, so a record shows the frame as presented, and a value scripted
      // in `each` first appears in a later record.
      shots.push_back(s);
      if (each) each(s);
      // `stop` is asked after `each`, so the last frame can still be scripted. The throw unwinds
      // out of PlayWaveGame and leaves the globals as they were for the test's checks.
      if ((stop && stop(s)) || present >= limit) throw headless::LeaveLoop{};
    });
    try {
      PlayWaveGame(sx, sy, startWave);
      // Reached when the game ends by itself. A run cut short by `stop` or by the limit leaves
      // this false, which is how the end-of-game tests recognise a real ending.
      returned = true;
    } catch (const headless::LeaveLoop&) {
      returned = false;
    }
    headless::set_frame_hook(nullptr);
  }

  // Earliest matching record, or null. The pointer goes into `shots`, so it holds until the next
  // Play or clear changes that vector.
  const Shot* First(const std::function<bool(const Shot&)>& pred) const {
    for (const Shot& s : shots)
      if (pred(s)) return &s;
    return nullptr;
  }

  std::vector<Shot> shots;
  bool returned = false;
};

// Frame 1 is present 41, so frame 60 is present 100. By the stop at frame 60 that frame's updates
// have run: 49 frozen frames (1 to 49) and 11 live ones (50 to 60) add up to the 60
// UpdateRescuables calls, which go on through both phases.
TEST_F(WaveGameTest, IntroAnnouncesTheWaveAndTheNextStepThenActivatesTheShip) {
  Play(3, nullptr, [](const Shot& s) { return s.frames >= 60; });
  // The warp-in presents 40 frames before the wave's first frame.
  const Shot* first = First([](const Shot& s) { return s.frames == 1; });
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->present, 41);
  const Shot* title = First([](const Shot& s) { return Contains(s.texts, "Wave 3"); });
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->frames, 10);
  const Shot* hint = First([](const Shot& s) { return Contains(s.texts, "2x Multi At 50"); });
  ASSERT_NE(hint, nullptr);
  EXPECT_EQ(hint->frames, 45);
  const Shot* active = First([](const Shot& s) { return s.active == 1; });
  ASSERT_NE(active, nullptr);
  EXPECT_EQ(active->frames, 50);
  // The world stands still through the intro: the enemies act from frame 50.
  EXPECT_EQ(CountCalls("UpdateEnemies"), 11);
  EXPECT_EQ(CountCalls("DrawEnemiesFrozen"), 49);
  EXPECT_EQ(CountCalls("UpdateRescuables"), 60);
}

TEST_F(WaveGameTest, MultiplierHintTextFollowsTheCurrentStep) {
  struct Case {
    int multiplier;
    const char* text;
  } cases[] = {{2, "4x Multi At 500"}, {4, "10x Multi At 2000"}, {10, "Multiplier Max!"}};
  for (const Case& c : cases) {
    shots.clear();
    Play(3, [&](const Shot& s) {
      // Set after the first frame's present, because game start puts the multiplier back to 1, and
      // well before the hint appears in frame 45.
      if (s.frames == 1) multiplier = c.multiplier;
    }, [](const Shot& s) { return s.frames >= 46; });
    const Shot* hint = First([&](const Shot& s) { return Contains(s.texts, c.text); });
    ASSERT_NE(hint, nullptr) << c.text;
    EXPECT_EQ(hint->frames, 45);
  }
}

TEST_F(WaveGameTest, FrameRunsItsStepsInTheFixedOrder) {
  std::vector<std::string> intro, play;
  Play(3, [&](const Shot& s) {
    // Clearing the log at one present and copying it at the next isolates one frame's calls: 19 to
    // 20 is an intro frame with the world frozen, 59 to 60 one of live play.
    if (s.frames == 19) fakeWorld().log.clear();
    if (s.frames == 20) intro = fakeWorld().log;
    if (s.frames == 59) fakeWorld().log.clear();
    if (s.frames == 60) play = fakeWorld().log;
  }, [](const Shot& s) { return s.frames >= 60; });
  EXPECT_EQ(intro, (std::vector<std::string>{"DrawBackground", "UpdateRescuables", "DrawEnemiesFrozen",
                                             "DrawDriftSpawnlingsFrozen", "DrawAimedSpawnlingsFrozen",
                                             "DrawMediumAsteroidsFrozen", "DrawSmallAsteroidsFrozen",
                                             "UpdateWarpEffect"}));
  EXPECT_EQ(play, (std::vector<std::string>{"DrawBackground", "UpdateRescuables", "UpdateEnemies",
                                            "UpdateLaunchedShots", "UpdateDriftSpawnlings",
                                            "UpdateAimedSpawnlings", "UpdateMediumAsteroids",
                                            "UpdateSmallAsteroids", "UpdateWarpEffect"}));
}

TEST_F(WaveGameTest, DrawnLayersComeInFrameOrder) {
  std::vector<headless::DrawCall> calls;
  Play(3, [&](const Shot& s) {
    if (s.frames == 60) calls = headless::last_frame();
  }, [](const Shot& s) { return s.frames >= 60; });
  // Index of the first matching draw call, or -1. Later calls paint over earlier ones, so a lower
  // index means a lower layer.
  auto indexOf = [&](const std::function<bool(const headless::DrawCall&)>& p) {
    for (int i = 0; i < static_cast<int>(calls.size()); ++i)
      if (p(calls[i])) return i;
    return -1;
  };
  int hud = indexOf([](const headless::DrawCall& c) { return c.op == headless::Op::Text && c.text == "Score: 0"; });
  int star = indexOf([](const headless::DrawCall& c) { return c.op == headless::Op::Point; });
  int hint = indexOf([](const headless::DrawCall& c) {
    return c.op == headless::Op::Text && c.text == "Grab Lots Of Gold For Laser Shots!";
  });
  int marker = indexOf([](const headless::DrawCall& c) { return c.op == headless::Op::Oval; });
  int cursor = indexOf([](const headless::DrawCall& c) { return c.op == headless::Op::Image && c.image == mouseImage; });
  int ship = indexOf([](const headless::DrawCall& c) { return c.op == headless::Op::Image && c.image == blueFlatImage; });
  // A missing layer's -1 would satisfy a less-than check by itself, so presence is required before
  // order is compared.
  ASSERT_GE(hud, 0);
  ASSERT_GE(hint, 0);
  ASSERT_GE(marker, 0);
  ASSERT_GE(cursor, 0);
  ASSERT_GE(ship, 0);
  if (star >= 0) {
    EXPECT_LT(hud, star);
  }
  EXPECT_LT(hud, hint);
  EXPECT_LT(hint, marker);
  EXPECT_LT(marker, cursor);
  EXPECT_LT(cursor, ship);
}

// Wave 50 with feedbackOn set has two calls that the wave 3 frame above lacks: the belt before the
// background and the feedback layer after it. The comparison stops at these first three entries.
TEST_F(WaveGameTest, FeedbackLayerAndAsteroidBeltJoinTheFrameWhenAsked) {
  feedbackOn = 1;
  std::vector<std::string> play;
  Play(50, [&](const Shot& s) {
    if (s.frames == 1) playerInvincible = 1;
    if (s.frames == 59) fakeWorld().log.clear();
    if (s.frames == 60) play = fakeWorld().log;
  }, [](const Shot& s) { return s.frames >= 60; });
  ASSERT_GE(play.size(), 3u);
  EXPECT_EQ(play[0], "UpdateAsteroidBelt");
  EXPECT_EQ(play[1], "DrawBackground");
  EXPECT_EQ(play[2], "DrawGameFeedbackBackground");
}

// One clear scenario. Each bonus is count * multiplier * 10 * difficulty: wave 8 with 150 hits at
// step 2 and difficulty 3 pays 150 * 2 * 10 * 3 = 9000, then 11 * 2 * 10 * 3 = 660 for the
// collected.
struct ClearCase {
  int wave;
  int nextWaveAfter;  // presents from the clearing frame to the next wave's first present
  int difficulty, hits, collected;
  int multiplier;  // the step those hits reach
};

class WaveClearTest : public WaveGameTest, public ::testing::WithParamInterface<ClearCase> {};

// Checks offsets from the clearing present: message and invincibility at 50, hits bonus at 100,
// collected bonus at 150. Wave 50 adds a life bonus at 200, so its next wave comes at 251 instead
// of 201.
TEST_P(WaveClearTest, ClearSequencePaysItsBonusesThenStartsTheNextWave) {
  const ClearCase c = GetParam();
  difficulty = c.difficulty;
  fakeWorld().liveEnemies = 0;
  Play(c.wave, [&](const Shot& s) {
    if (s.wave == c.wave && s.frames == 1) {
      shotHitsThisLife = c.hits;
      collectedThisLife = c.collected;
    }
  }, [&](const Shot& s) { return s.wave != c.wave && s.present > 0 && s.frames >= 1; });
  const Shot* cleared = First([](const Shot& s) { return s.cleared == 1; });
  ASSERT_NE(cleared, nullptr);
  EXPECT_EQ(cleared->frames, 50);
  // Record k presents after the clearing one; the index works because Play stores one shot per
  // present, numbered from 1.
  auto at = [&](int k) -> const Shot& { return shots[static_cast<std::size_t>(cleared->present - 1 + k)]; };
  EXPECT_FALSE(Contains(at(49).messages, "Wave Clear!"));
  EXPECT_TRUE(Contains(at(50).messages, "Wave Clear!"));
  EXPECT_EQ(at(49).invincible, 0);
  EXPECT_EQ(at(50).invincible, 1);
  EXPECT_EQ(at(99).multiplier, c.multiplier);
  int base = at(99).score;
  EXPECT_EQ(at(100).score - base, c.hits * c.multiplier * 10 * c.difficulty);
  EXPECT_TRUE(Contains(at(100).messages, "Shot "));
  EXPECT_EQ(at(150).score - at(149).score, c.collected * c.multiplier * 10 * c.difficulty);
  // Nothing else is paid in between.
  EXPECT_EQ(at(149).score, at(100).score);
  EXPECT_TRUE(Contains(at(150).messages, "Collected "));
  if (c.wave == 50) {
    // Large bonuses may have brought extra lives by now; the bonus counts them.
    ASSERT_EQ(at(200).lives, at(199).lives);
    // 1200 hits at step 10 and difficulty 3 pay 360000, past the first extra life at 200000, hence
    // at least 4 lives and not exactly 4.
    EXPECT_GE(at(199).lives, 4);
    EXPECT_EQ(at(200).score - at(199).score, at(199).lives * 1000);
    EXPECT_TRUE(Contains(at(200).messages, "Life Bonus x1000"));
  }
  const Shot* next = First([&](const Shot& s) { return s.wave == c.wave + 1; });
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->present - cleared->present, c.nextWaveAfter);
  EXPECT_EQ(next->invincible, 0);
  EXPECT_EQ(next->score, at(c.nextWaveAfter - 1).score);  // the score carries over
}

INSTANTIATE_TEST_SUITE_P(Waves, WaveClearTest, ::testing::Values(ClearCase{3, 201, 2, 40, 7, 1}, ClearCase{50, 251, 2, 40, 7, 1},
                                           ClearCase{8, 201, 3, 150, 11, 2}, ClearCase{9, 201, 1, 520, 3, 4},
                                           ClearCase{50, 251, 3, 1200, 5, 10}),
                         [](const ::testing::TestParamInfo<ClearCase>& i) {
                           // Wave 50 appears twice and GoogleTest needs unique names, so the
                           // multiplier is added: Wave50Multi1 and Wave50Multi10.
                           return "Wave" + std::to_string(i.param.wave) + "Multi" +
                                  std::to_string(i.param.multiplier);
                         });

// The fake reports 0 + 4 enemies against a waveCountKind4 of 4. Nothing is left beyond that
// number, so the wave clears although enemyCount is not zero.
TEST_F(WaveGameTest, WaveWithOnlyInvinciblesClearsAtFrameFifty) {
  fakeWorld().liveEnemies = 0;
  fakeWorld().invincibles = 4;
  Play(3, nullptr, [](const Shot& s) { return s.frames >= 60; });
  const Shot* cleared = First([](const Shot& s) { return s.cleared == 1; });
  ASSERT_NE(cleared, nullptr);
  EXPECT_EQ(cleared->frames, 50);
}

// Here enemyCount is -1 + 4 = 3, below the 4 in waveCountKind4, so the clear check has to accept
// fewer enemies and not just an equal count.
TEST_F(WaveGameTest, WaveWhoseInvincibleWasShotDownStillClears) {
  fakeWorld().invincibles = 4;
  fakeWorld().liveEnemies = -1;  // every other enemy dead and one Invincible killed by side shots
  Play(3, nullptr, [](const Shot& s) { return s.frames >= 60; });
  const Shot* cleared = First([](const Shot& s) { return s.cleared == 1; });
  ASSERT_NE(cleared, nullptr);
  EXPECT_EQ(cleared->frames, 50);
}

TEST_F(WaveGameTest, WaveWithEnemiesLeftStaysUncleared) {
  fakeWorld().liveEnemies = 1;
  Play(3, nullptr, [](const Shot& s) { return s.frames >= 300; });
  EXPECT_EQ(First([](const Shot& s) { return s.cleared == 1; }), nullptr);
}

class CountdownTest : public WaveGameTest, public ::testing::WithParamInterface<int> {};

TEST_P(CountdownTest, RescueWaveCountsDownAndClearsAfterFrameFourHundred) {
  const int wave = GetParam();
  fakeWorld().liveEnemies = 7;  // enemy counts play no part on these waves
  Play(wave, nullptr, [](const Shot& s) { return s.frames >= 402; });
  // Each digit with the first frame that shows it. The steps are uneven: 100 frames from 5 to 4,
  // then 50 between the others.
  const std::pair<const char*, int> steps[] = {{"5", 50}, {"4", 150}, {"3", 200}, {"2", 250}, {"1", 300}};
  for (const auto& [text, frame] : steps) {
    const Shot* shown = First([&](const Shot& s) { return Contains(s.messages, text) && s.frames > 1; });
    ASSERT_NE(shown, nullptr) << text;
    EXPECT_EQ(shown->frames, frame) << text;
  }
  const Shot* title = First([](const Shot& s) { return Contains(s.texts, "Bonus!!!"); });
  ASSERT_NE(title, nullptr);
  const Shot* cleared = First([](const Shot& s) { return s.cleared == 1; });
  ASSERT_NE(cleared, nullptr);
  EXPECT_EQ(cleared->frames, 401);
}

INSTANTIATE_TEST_SUITE_P(Waves, CountdownTest, ::testing::Values(11, 21, 31, 41));

int Added(const std::vector<Shot>& shots, const std::string& text) {
  // Counts the frames on which one more copy of the message appeared.
  int adds = 0, before = 0;
  for (const Shot& s : shots) {
    int now = static_cast<int>(std::count(s.messages.begin(), s.messages.end(), text));
    // Comparing copies instead of presence also counts a message that arrives while an older one
    // is still live. A falling count means one has gone and adds nothing.
    if (now > before) adds += now - before;
    before = now;
  }
  return adds;
}

TEST_F(WaveGameTest, MultiplierStepsAtHundredFiveHundredAndThousandHitsAnnouncedOnce) {
  std::vector<int> multipliers;
  Play(3, [&](const Shot& s) {
    // Each pair puts the hits one short of a step and then exactly on it a frame later: 99 leaves
    // the multiplier at 1, 100 moves it to 2.
    if (s.frames == 60) shotHitsThisLife = 99;
    if (s.frames == 61) shotHitsThisLife = 100;
    if (s.frames == 70) shotHitsThisLife = 499;
    if (s.frames == 71) shotHitsThisLife = 500;
    if (s.frames == 80) shotHitsThisLife = 999;
    if (s.frames == 81) shotHitsThisLife = 1000;
  }, [](const Shot& s) { return s.frames >= 100; });
  auto multiplierAt = [&](int frame) {
    return First([&](const Shot& s) { return s.frames == frame; })->multiplier;
  };
  // A frame's record is taken at its present; the step follows after it.
  EXPECT_EQ(multiplierAt(61), 1);
  EXPECT_EQ(multiplierAt(62), 2);
  EXPECT_EQ(multiplierAt(71), 2);
  EXPECT_EQ(multiplierAt(72), 4);
  EXPECT_EQ(multiplierAt(82), 10);
  EXPECT_EQ(Added(shots, "score Multiplier x2"), 1);
  EXPECT_EQ(Added(shots, "score Multiplier x4"), 1);
  EXPECT_EQ(Added(shots, "score Multiplier x10"), 1);
}

TEST_F(WaveGameTest, StepIsAnnouncedAgainOnTheNextWaveButNotAfterADeath) {
  fakeWorld().liveEnemies = 0;
  bool died = false;
  Play(3, [&](const Shot& s) {
    // LoseLife sets waveFrames back to 0, so wave 3 reaches frame 55 twice; `died` separates the
    // pass before the death from the one after it.
    if (s.wave == 3 && s.frames == 55 && !died) shotHitsThisLife = 150;
    if (s.wave == 3 && s.frames == 60 && !died) {
      died = true;
      playerDied = 1;  // the fake life loss restarts the intro with no hits
    }
    if (s.wave == 3 && died && s.frames == 55) shotHitsThisLife = 150;
  }, [](const Shot& s) { return s.wave == 4 && s.frames >= 5; });
  ASSERT_TRUE(died);
  EXPECT_EQ(CountCalls("LoseLife"), 1);
  // Once on wave 3 (a death does not renew it), once more on wave 4.
  EXPECT_EQ(Added(shots, "score Multiplier x2"), 2);
  const Shot* again = nullptr;
  // Carried across the wave change, so a copy still live from wave 3 is not taken for the new
  // announcement.
  int before = 0;
  for (const Shot& s : shots) {
    int now = static_cast<int>(std::count(s.messages.begin(), s.messages.end(), "score Multiplier x2"));
    if (s.wave == 4 && now > before && !again) again = &s;
    before = now;
  }
  ASSERT_NE(again, nullptr);
  // Announced at the end of the new wave's first frame, so first seen in the second.
  EXPECT_EQ(again->frames, 2);
}

// The score for the first extra life and the distance between later ones. Difficulty 1 gives
// 100000, 300000, 500000, 700000 and so on.
struct LifeCase {
  int difficulty, first, step;
};

class ExtraLifeTest : public WaveGameTest, public ::testing::WithParamInterface<LifeCase> {};

TEST_P(ExtraLifeTest, ThresholdGivesOneLifePerFrameAndRisesByTheDifficultyStep) {
  const LifeCase c = GetParam();
  difficulty = c.difficulty;
  std::vector<int> thresholds;
  Play(3, [&](const Shot& s) {
    if (s.frames == 60) score = c.first - 1;
    if (s.frames == 61) score = c.first;
    // At difficulty 1 this is 100000 + 3 * 200000 = 700000, which reaches 300000, 500000 and
    // 700000. The threshold left afterwards is 900000, or first + 4 * step.
    if (s.frames == 70) score = c.first + 3 * c.step;  // three thresholds at once
    thresholds.push_back(nextExtraLifeScore);
  }, [](const Shot& s) { return s.frames >= 80; });
  auto livesAt = [&](int frame) { return First([&](const Shot& s) { return s.frames == frame; })->lives; };
  EXPECT_EQ(livesAt(61), 4);
  EXPECT_EQ(livesAt(62), 5);
  EXPECT_TRUE(Contains(First([](const Shot& s) { return s.frames == 62; })->messages, "1-UP"));
  // The score set after frame 70's present passes three thresholds: one life
  // in each of frames 71, 72 and 73.
  EXPECT_EQ(livesAt(70), 5);
  EXPECT_EQ(livesAt(71), 6);
  EXPECT_EQ(livesAt(72), 7);
  EXPECT_EQ(livesAt(73), 8);
  EXPECT_EQ(livesAt(79), 8);
  EXPECT_EQ(nextExtraLifeScore, c.first + 4 * c.step);
}

INSTANTIATE_TEST_SUITE_P(Difficulties, ExtraLifeTest,
                         ::testing::Values(LifeCase{1, 100000, 200000}, LifeCase{2, 200000, 400000},
                                           LifeCase{3, 200000, 1000000}),
                         [](const ::testing::TestParamInfo<LifeCase>& i) {
                           return "Difficulty" + std::to_string(i.param.difficulty);
                         });

// The next threshold would be 2147000000 + 1000000 = 2148000000, above the largest int, so it has
// to stop at 2147483647. The score sits on that same value, so the test also shows that a
// threshold at the limit grants no further lives.
TEST_F(WaveGameTest, ExtraLifeThresholdNearTheIntLimitDoesNotOverflow) {
  difficulty = 3;
  Play(3, [&](const Shot& s) {
    if (s.frames == 60) {
      nextExtraLifeScore = 2147000000;
      score = 2147483647;
    }
  }, [](const Shot& s) { return s.frames >= 70; });
  EXPECT_EQ(nextExtraLifeScore, 2147483647);
  EXPECT_EQ(lives, 5);  // one life, then the threshold is out of reach
}

TEST_F(WaveGameTest, KeypadMultiplyEndsTheGameAtOnceWithoutEndScreens) {
  Play(3, [&](const Shot& s) {
    // The key goes down after frame 60's present and takes effect in frame 61. No `stop` is given,
    // so the run has to end through the game itself.
    if (s.frames == 60) headless::tap_key(106);
  });
  EXPECT_TRUE(returned);
  EXPECT_EQ(shots.back().frames, 61);  // that frame still ran to its present
  EXPECT_EQ(CountCalls("RunGameOverScreen"), 0);
  EXPECT_EQ(CountCalls("RunGameCompleteScreen"), 0);
  EXPECT_EQ(CountCalls("EnterArcadeHighScore"), 0);
  EXPECT_EQ(gameOver, 1);
  EXPECT_FLOAT_EQ(aimCursorX, 320.0f);
  EXPECT_EQ(fakeWorld().log.back(), "ClearAllEntities");
}

TEST_F(WaveGameTest, LosingTheLastLifeShowsGameOverAndNameEntry) {
  Play(3, [&](const Shot& s) {
    if (s.frames == 60) {
      // From 0 the fake LoseLife goes to -1 and sets gameOver, endedByNoLives and enterHighScore;
      // the screen and name entry expected below follow from those flags.
      lives = 0;
      playerDied = 1;
    }
  });
  EXPECT_TRUE(returned);
  EXPECT_EQ(CountCalls("LoseLife"), 1);
  EXPECT_EQ(CountCalls("RunGameOverScreen"), 1);
  EXPECT_EQ(CountCalls("RunGameCompleteScreen"), 0);
  EXPECT_EQ(CountCalls("EnterArcadeHighScore"), 1);
}

TEST_F(WaveGameTest, CompletedCampaignUnwindsEveryWaveAndShowsTheCompleteScreen) {
  fakeWorld().liveEnemies = 0;
  // The fake SetUpWave ends the game when waveNumber is 6. With no live enemies, waves 3 to 5
  // clear without any scripted input.
  fakeWorld().completeAtWave = 6;
  Play(3, nullptr);
  EXPECT_TRUE(returned);
  EXPECT_EQ(CountCalls("SetUpWave"), 4);  // waves 3, 4, 5, and 6 which ends it
  EXPECT_EQ(CountCalls("RunGameCompleteScreen"), 1);
  EXPECT_EQ(CountCalls("EnterArcadeHighScore"), 1);
  // The wave whose set-up ended the game shows only its warp-in.
  int wave6 = static_cast<int>(std::count_if(shots.begin(), shots.end(), [](const Shot& s) { return s.wave == 6; }));
  EXPECT_EQ(wave6, 40);
  EXPECT_EQ(shots.back().wave, 6);
}

TEST_F(WaveGameTest, PauseOpensTheMenuAndItsExitEndsWithoutNameEntry) {
  fakeWorld().pauseMenuExits = true;
  Play(3, [&](const Shot& s) {
    if (s.frames == 60) headless::tap_key(27);
  });
  EXPECT_TRUE(returned);
  EXPECT_EQ(fakeWorld().pauseMenuCalls, 1);
  EXPECT_EQ(pauseDebounce, 99);
  EXPECT_EQ(CountCalls("EnterArcadeHighScore"), 0);
}

TEST_F(WaveGameTest, PauseThenDeathThenSuicideCloseTheFrame) {
  std::vector<std::string> tail;
  int armedAt = -1;
  Play(3, [&](const Shot& s) {
    if (s.frames == 60 && armedAt < 0) {
      // Kept as a present number because the life loss resets waveFrames, so the frame after this
      // one cannot be found by its frame number.
      armedAt = s.present;
      fakeWorld().log.clear();
      // Raised together between two presents, so the next frame has to handle all three and the
      // log shows their order.
      pauseRequested = 1;
      playerDied = 1;
      suicideRequested = 1;
    } else if (armedAt > 0 && s.present == armedAt + 1) {
      tail = fakeWorld().log;
    }
  }, [&](const Shot& s) { return armedAt > 0 && s.present > armedAt + 1; });
  ASSERT_GE(tail.size(), 4u);
  std::vector<std::string> last(tail.end() - 4, tail.end());
  EXPECT_EQ(last, (std::vector<std::string>{"UpdateWarpEffect", "RunPauseMenu", "LoseLife", "LoseLivesBySuicide"}));
  EXPECT_EQ(playerDied, 0);
  EXPECT_EQ(suicideRequested, 0);
  EXPECT_EQ(pauseRequested, 0);
}

TEST_F(WaveGameTest, DeathDuringTheClearSequenceDoesNotCancelIt) {
  fakeWorld().liveEnemies = 0;
  int clearedAt = -1;
  Play(3, [&](const Shot& s) {
    if (s.wave == 3 && s.cleared == 1 && clearedAt < 0) clearedAt = s.present;
    // Falls between the Wave Clear message at 50 and the hits bonus at 100. The death resets
    // waveFrames, so arriving on time shows that the clear sequence does not count by it.
    if (clearedAt > 0 && s.present == clearedAt + 80) playerDied = 1;
  }, [](const Shot& s) { return s.wave == 4 && s.frames >= 1; });
  ASSERT_GT(clearedAt, 0);
  EXPECT_EQ(CountCalls("LoseLife"), 1);
  // The wave stays cleared through the replayed intro and the next wave comes
  // on time, 201 presents after the clearing frame.
  for (const Shot& s : shots) {
    if (s.wave == 3 && s.present >= clearedAt) {
      EXPECT_EQ(s.cleared, 1) << s.present;
    }
  }
  const Shot* next = First([](const Shot& s) { return s.wave == 4; });
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->present - clearedAt, 201);
}

TEST_F(WaveGameTest, TurboModePresentsPlayFramesWithoutWaiting) {
  turboMode = 1;
  Play(3, nullptr, [](const Shot& s) { return s.frames >= 30; });
  // The 40 warp-in frames stay paced; the 30 play frames do not wait.
  EXPECT_EQ(headless::unpaced_presents(), 30);
  EXPECT_EQ(headless::frames_presented(), 70);
}

TEST_F(WaveGameTest, GameStartResetsTheCarriedState) {
  // These values differ from what a new game starts with, so a reset that did not happen would
  // show. Difficulty 2 matters for loopLevel: it drops to 1 here but is kept at difficulty 3.
  score = 999;
  lives = 1;
  multiplier = 4;
  shotHitsThisLife = 700;
  threeWayActive = 1;
  difficulty = 2;
  loopLevel = 3;
  Play(7, nullptr, [](const Shot& s) { return s.frames >= 1; });
  EXPECT_EQ(score, 0);
  EXPECT_EQ(lives, 4);
  EXPECT_EQ(multiplier, 1);
  EXPECT_EQ(shotHitsThisLife, 0);
  EXPECT_EQ(threeWayActive, 0);
  EXPECT_EQ(loopLevel, 1);
  EXPECT_EQ(nextExtraLifeScore, 200000);
  EXPECT_EQ(waveNumber, 7);
  EXPECT_EQ(enemySlotCount, 100);
  // Set-up before spawning, enemies before rescuables.
  const auto& log = fakeWorld().log;
  // Index of the first call with that name, or the log's size if there was none.
  auto pos = [&](const char* n) { return std::find(log.begin(), log.end(), n) - log.begin(); };
  EXPECT_LT(pos("ClearAllEntities"), pos("SetUpWave"));
  EXPECT_LT(pos("SetUpWave"), pos("SpawnWave"));
  EXPECT_LT(pos("SpawnWave"), pos("SpawnRescuables"));
}

TEST_F(WaveGameTest, NextWaveSpawnsRescuablesBeforeEnemies) {
  fakeWorld().liveEnemies = 0;
  Play(3, nullptr, [](const Shot& s) { return s.wave == 4; });
  const auto& log = fakeWorld().log;
  // `base()` points one past the element found, so this is the last call's index plus one, or 0 if
  // absent; the shared offset leaves the comparisons intact. The last calls are wanted because the
  // log still holds those of wave 3, which spawned enemies first.
  auto last = [&](const char* n) { return std::find(log.rbegin(), log.rend(), n).base() - log.begin(); };
  EXPECT_EQ(CountCalls("SetUpWave"), 2);
  EXPECT_LT(last("SetUpWave"), last("SpawnRescuables"));
  EXPECT_LT(last("SpawnRescuables"), last("SpawnWave"));
}

// Starts from the same loopLevel as the reset test, so the difference comes from the difficulty.
// The first extra life is at 200000 for difficulties 2 and 3 alike; their later steps differ.
TEST_F(WaveGameTest, InsaneKeepsItsLoopLevel) {
  difficulty = 3;
  loopLevel = 3;
  Play(3, nullptr, [](const Shot& s) { return s.frames >= 1; });
  EXPECT_EQ(loopLevel, 3);
  EXPECT_EQ(nextExtraLifeScore, 200000);
}

}  // namespace
