/*
 * Runs the pause menu headless against scripted input and inspects what it drew, which globals it
 * changed, whether it wrote the settings file and what the mixer plays. Input is queued by frame
 * number before Run() is called, because the menu loop returns only when the menu closes.
 * Meanwhile the fixture's frame hook records the texts of the presented frames, which Shows()
 * looks up afterwards. Options, channels and spark pools are globals, so the table-driven tests
 * call SetUp() again for each row.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "modes/pause_menu.h"
#include "platform/core/backend.h"
#include "platform/core/core_controls.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "startup/assets.h"
#include "startup/game_state.h"
#include "startup/pools.h"
#include "startup/settings.h"
#include "tests/startup/temp_settings_home.h"

namespace {

// The click point of a pause-menu button at logical row y (scale pair 1).
struct Point {
  int x, y;
};
// Five pixels inside the button's top left corner: Row(80) gives (435, 85).
Point Row(int y) { return {435, y + 5}; }

// A looping mono ramp: sample i is base + slope * i. Played alone, the mixed
// output shows the channel's volume (first sample / base) and rate (step
// between samples / slope / volume).
int RampSound(int base, int slope) {
  std::vector<int16_t> pcm(20000);
  // The slope counts sixteenths: 16 raises the ramp by 1 per sample and 1600 by 100. With base
  // 1000 and slope 1600 the value leaves the int16_t range from sample 318 on, so a measurement
  // has to stay near the start.
  for (std::size_t i = 0; i < pcm.size(); ++i) pcm[i] = static_cast<int16_t>(base + slope * static_cast<int>(i) / 16);
  return core::sound_add_pcm(std::move(pcm), 1, core::kMixRate, true);
}

// Gives each test a known set of options, a 640 x 480 window and a frame hook. A test that
// installs its own frame hook gives up the recording, hooks_ and the 2000-frame limit that this
// one provides.
class PauseMenu : public ::testing::Test {
 protected:
  void SetUp() override {
    headless::reset();
    seed_random(11);
    EnsureSettingsFiles();
    soundOn = 1;
    musicOn = 1;
    shrapnelLevel = 1;
    feedbackOn = 1;
    autofireOn = 0;
    showFps = 0;
    joystickOn = joystickInGame = 0;
    hideCursorLines = 0;
    gameOver = 0;
    fireHoldoff = 0;
    waveNumber = 1;
    ASSERT_EQ(open_graphics(640, 480, 0, 60, 0), 1);
    headless::set_frame_hook([this](int frame) {
      // Recorded before the test's own hook for the frame runs.
      frames_[frame] = headless::last_frame_texts();
      auto hook = hooks_.find(frame);
      if (hook != hooks_.end()) hook->second();
      if (frame > 2000) throw headless::LeaveLoop{};  // a menu that never closes fails
    });
  }
  void TearDown() override {
    // The channel variables are globals that outlive the fixture. A looping ramp left playing
    // could add to the voices that a later test measures.
    for (int* ch : {&gameMusicChannel, &rescueDyingChannel, &zapChannel}) stop_channel(*ch);
  }

  // Clicks the points, one per frame, from the first frame on; returns the
  // number of the frame after the last click's.
  int Clicks(const std::vector<Point>& points, int from = 0) {
    // Only queues the clicks; they happen during Run(). Two points with from = 2 are clicked at
    // frames 2 and 3, and 4 is returned.
    int f = from;
    for (const Point p : points) {
      // The point is captured by value because the lambda runs long after this loop has ended.
      headless::at_frame(f, [p] { headless::click_mouse(p.x, p.y); });
      ++f;
    }
    return f;
  }
  // Escape goes down once `frame` presents are made.
  void EscapeAt(int frame) {
    headless::at_frame(frame, [] { headless::press_key(27); });
  }
  // The assertion leaves Run() alone, not the calling test, so the checks after a failed run are
  // still carried out.
  void Run(float sx = 1, float sy = 1) { ASSERT_NO_THROW(RunPauseMenu(sx, sy)); }

  bool Shows(int frame, const std::string& text) {
    // Looking up a frame that was never presented inserts an empty list, so the answer is then
    // false. A check that a text is absent therefore needs another check that the frame was drawn.
    const auto& t = frames_[frame];
    return std::find(t.begin(), t.end(), text) != t.end();
  }
  void RemoveSettings() { std::filesystem::remove(home_.path(".settings.dat")); }

  TempSettingsHome home_;
  // Texts drawn, by the number of the frame that showed them.
  std::map<int, std::vector<std::string>> frames_;
  // Extra actions of a test, by the number of the frame after which they run.
  std::map<int, std::function<void()>> hooks_;
};

TEST_F(PauseMenu, ShowsTheButtonsAndTheTitleButNoJoystickRowsWithoutAJoystick) {
  joystickOn = joystickInGame = 1;  // left over: no joystick is attached now
  EscapeAt(2);
  Run();
  // Escape goes down after two presents and the menu closes without a third.
  EXPECT_EQ(headless::frames_presented(), 2);
  for (const char* text : {"Resume", "Sound On/Off", "Music On/Off", "No Shrapnel", "Some Shrapnel", "Feedback On/Off",
                           "Autofire On/Off", "Show FPS On/Off", "Hide Cursor Lines", "Configure Keys",
                           "Exit to menu", "Pause"})
    EXPECT_TRUE(Shows(1, text)) << text;
  EXPECT_FALSE(Shows(1, "Configure joystick"));
  EXPECT_FALSE(Shows(1, "Joystick On/Off"));
  EXPECT_EQ(joystickOn, 0);
  EXPECT_EQ(joystickInGame, 0);
  // SetUp() cleared the counter, so the 50 was set by the menu.
  EXPECT_EQ(fireHoldoff, 50);
  EXPECT_EQ(gameOver, 0);
}

TEST_F(PauseMenu, OffersTheJoystickRowsWithAJoystick) {
  headless::set_joystick_count(1);
  EscapeAt(1);
  Run();
  EXPECT_TRUE(Shows(1, "Configure joystick"));
  EXPECT_TRUE(Shows(1, "Joystick On/Off"));
}

TEST_F(PauseMenu, FreezesTheGameFrameCentredOnTheCornerAndFreesItOnClosing) {
  // Replaces the 640 x 480 window of SetUp() with one of 1024 x 768, which is the factor 1.6
  // passed to Run() below in both directions.
  headless::reset();
  ASSERT_EQ(open_graphics(1024, 768, 0, 60, 0), 1);
  draw_rect(10, 10, 5, 5);  // the game frame drawn so far
  // Leftover scale, rotation and blend would distort the frozen picture if the menu did not set
  // its own; the hook below expects scale 1, rotation 0 and alpha blending.
  set_draw_scale(3, 3);     // and the state its last drawing left
  set_draw_rotation(45);
  set_blend_mode(BLEND_LIGHT);
  int snapshot = 0;
  headless::set_frame_hook([&](int frame) {
    const auto& calls = headless::last_frame();
    if (frame == 1) {
      auto image = std::find_if(calls.begin(), calls.end(),
                                [](const headless::DrawCall& c) { return c.op == headless::Op::Image; });
      // A failed assertion leaves just this lambda. The snapshot then stays 0, which the check
      // after Run() reports.
      ASSERT_NE(image, calls.end());
      snapshot = image->image;
      EXPECT_EQ(image->x, 0);
      EXPECT_EQ(image->y, 0);
      EXPECT_EQ(image->scaleX, 1);
      EXPECT_EQ(image->rotation, 0);
      EXPECT_EQ(image->blend, BLEND_ALPHA);
      EXPECT_EQ(image_width(snapshot), 1024);
      EXPECT_EQ(image_height(snapshot), 768);
      auto grab = std::find_if(calls.begin(), calls.end(),
                               [](const headless::DrawCall& c) { return c.op == headless::Op::Grab; });
      // The picture must come from a grab of the screen made in the same frame.
      EXPECT_NE(grab, calls.end());
    }
  });
  EscapeAt(1);
  Run(1.6f, 1.6f);
  ASSERT_NE(snapshot, 0);
  // The width of an image that has been freed reads as 0.
  EXPECT_EQ(image_width(snapshot), 0) << "the frozen picture is kept after the menu closed";
}

TEST_F(PauseMenu, RepeatedPausesKeepNoPictures) {
  std::vector<int> seen;
  headless::set_frame_hook([&](int) {
    // An image as wide as the window is taken to be the frozen game frame.
    for (const auto& c : headless::last_frame())
      if (c.op == headless::Op::Image && image_width(c.image) == 640) seen.push_back(c.image);
  });
  for (int i = 0; i < 3; ++i) {
    // The count of presented frames runs on from one pause to the next, so Escape is placed
    // relative to it; each pause then presents one frame.
    headless::at_frame(headless::frames_presented() + 1, [] { headless::press_key(27); });
    Run();
    // Without the release and the flush the key would still count as down when the next pause
    // opens.
    headless::release_key(27);
    flush_keys();
  }
  // Three pauses of one frame each draw three pictures, and none may still exist.
  ASSERT_EQ(seen.size(), 3u);
  for (int image : seen) EXPECT_EQ(image_width(image), 0);
}

TEST_F(PauseMenu, EscapeAfterTheQuitKeyNoLongerCloses) {
  // Key 106 goes down at frame 1, Escape at 3 and the click on "Resume" comes at 8. Clicks()
  // returned 9, so a menu that ignores Escape has presented 8 frames; one closed by Escape would
  // have presented 3.
  headless::at_frame(1, [] { headless::press_key(106); });
  EscapeAt(3);
  int click = Clicks({Row(50)}, 8);  // "Resume"
  Run();
  EXPECT_EQ(gameOver, 1);
  EXPECT_EQ(headless::frames_presented(), click - 1) << "Escape closed the menu after the quit key";
}

TEST_F(PauseMenu, ResumeAndExitToMenu) {
  struct Case {
    Point button;
    int gameOver;
  };
  for (const Case c : {Case{Row(50), 0}, Case{Row(450), 1}}) {
    SetUp();
    // With the file gone beforehand, its absence afterwards shows that closing wrote nothing.
    RemoveSettings();
    Clicks({c.button}, 2);
    Run();
    EXPECT_EQ(headless::frames_presented(), 2);
    EXPECT_EQ(gameOver, c.gameOver);
    EXPECT_FALSE(home_.exists(".settings.dat")) << "closing saved the settings";
  }
}

// Each option button flips its option and saves all settings at once.
TEST_F(PauseMenu, OptionButtonsToggleAndSave) {
  struct Case {
    int row;
    int* option;
    int before, after;
  };
  // The rows 160 and 190 are two buttons for one option: the first sets shrapnelLevel to 0 and the
  // second to 1. The other rows flip their option, and most are tried in both directions.
  const Case cases[] = {
      {80, &soundOn, 1, 0},         {80, &soundOn, 0, 1},        {110, &musicOn, 1, 0},
      {160, &shrapnelLevel, 1, 0},  {190, &shrapnelLevel, 0, 1}, {220, &feedbackOn, 1, 0},
      {220, &feedbackOn, 0, 1},     {270, &autofireOn, 0, 1},    {270, &autofireOn, 1, 0},
      {300, &showFps, 0, 1},        {300, &showFps, 1, 0},       {330, &hideCursorLines, 0, 1},
      {330, &hideCursorLines, 1, 0}};
  for (const Case& c : cases) {
    SetUp();
    *c.option = c.before;
    // SetUp() ensures the settings files, so the file must go before its presence can prove that
    // the button saved.
    RemoveSettings();
    const int next = Clicks({Row(c.row)});
    // The click comes at frame 0 and Escape at frame 2, so the menu still draws after the option
    // has changed.
    EscapeAt(next + 1);
    Run();
    EXPECT_EQ(*c.option, c.after) << "row " << c.row;
    EXPECT_TRUE(home_.exists(".settings.dat")) << "row " << c.row << " did not save";
  }
}

TEST_F(PauseMenu, AutofireSwitchedOnBurstsAtThePointer) {
  // Empties the shared spark pools, so that the counts below belong to this one burst.
  for (int e = 0; e < sparkEmitterCapacity; ++e) {
    sparkEmitterBusy[e] = 0;
    for (int p = 0; p < sparkParticleCapacity; ++p) sparkAlive[e][p] = 0;
  }
  Clicks({Point{440, 275}});
  EscapeAt(2);
  Run();
  EXPECT_EQ(autofireOn, 1);
  int busy = 0, sparks = 0;
  for (int e = 0; e < sparkEmitterCapacity; ++e) {
    if (!sparkEmitterBusy[e]) continue;
    ++busy;
    for (int p = 0; p < sparkParticleCapacity; ++p) {
      if (!sparkAlive[e][p]) continue;
      ++sparks;
      // The sparks must still sit on the click point: the menu may start them but not move them.
      EXPECT_FLOAT_EQ(sparkX[e][p], 440);
      EXPECT_FLOAT_EQ(sparkY[e][p], 275);
    }
  }
  EXPECT_EQ(busy, 1);
  EXPECT_EQ(sparks, 100);
}

TEST_F(PauseMenu, JoystickButtonSwitchesAndCentresTheAim) {
  headless::set_joystick_count(1);
  joystickOn = 1;
  aimCursorX = aimCursorY = 3;
  // Clicks (435, 365), while at scale 1.6 the button's corner is at (688, 576), so the click must
  // miss it.
  Clicks({Row(360)});
  EscapeAt(2);
  Run(1.6f, 1.6f);  // the button's box is in screen pixels, its place scaled
  EXPECT_EQ(joystickOn, 1) << "clicked at the unscaled row";

  SetUp();
  headless::set_joystick_count(1);
  joystickOn = 1;
  joystickInGame = 1;
  aimCursorX = aimCursorY = 3;
  // 430 and 360 times 1.6 are 688 and 576, so the click lands at (693, 581), five pixels inside
  // the scaled button.
  Clicks({{static_cast<int>(430 * 1.6f) + 5, static_cast<int>(360 * 1.6f) + 5}});
  EscapeAt(2);
  Run(1.6f, 1.6f);
  EXPECT_EQ(joystickOn, 0);
  // The aim moves from (3, 3) to (512, 384), the middle of a 1024 x 768 screen.
  EXPECT_FLOAT_EQ(aimCursorX, 320 * 1.6f);
  EXPECT_FLOAT_EQ(aimCursorY, 240 * 1.6f);

  SetUp();
  headless::set_joystick_count(1);
  joystickInGame = 1;
  Clicks({Row(360)});
  EscapeAt(2);
  Run();
  EXPECT_EQ(joystickOn, 1);
  // Switching the joystick on also clears joystickInGame, which was 1 before the click.
  EXPECT_EQ(joystickInGame, 0);
}

TEST_F(PauseMenu, ConfigureKeysStoresTheKeysAndSaves) {
  RemoveSettings();
  const int keys[5] = {87, 83, 65, 68, 88};
  const char* const prompts[5] = {"press up key", "press down key", "press left key", "press right key",
                                  "press suicide key"};
  int* const globals[5] = {&keyUp, &keyDown, &keyLeft, &keyRight, &keySuicide};
  // Cleared first, so that a global equal to its key proves that the prompt stored it.
  for (int* g : globals) *g = 0;
  int asked = 0;
  // Answers the prompts from inside the event pump, since the menu is waiting for a key and the
  // test body cannot run. A key is tapped only while the last text drawn is the prompt it belongs
  // to.
  headless::set_pump_hook([&](int) {
    // While a prompt shows and its key is not taken, keep pressing it: the
    // screen flushes the keyboard before it waits.
    while (asked < 5 && *globals[asked] == keys[asked]) ++asked;
    if (asked >= 5) return;
    const auto texts = headless::last_frame_texts();
    if (!texts.empty() && texts.back() == prompts[asked]) headless::tap_key(keys[asked]);
  });
  Clicks({Row(420)});
  headless::set_frame_hook([&](int frame) {
    if (frame > 200) throw headless::LeaveLoop{};
    // Escape is pressed only if all five keys were taken by frame 70. Otherwise the menu stays
    // open until the 200-frame limit throws and Run() fails.
    if (asked == 5 && frame == 70) headless::press_key(27);
  });
  Run();
  EXPECT_EQ(keyUp, 87);
  EXPECT_EQ(keyDown, 83);
  EXPECT_EQ(keyLeft, 65);
  EXPECT_EQ(keyRight, 68);
  EXPECT_EQ(keySuicide, 88);
  EXPECT_TRUE(home_.exists(".settings.dat"));
}

TEST_F(PauseMenu, ConfigureJoystickOpensTheSetupPageAndSaves) {
  headless::set_joystick_count(1);
  RemoveSettings();
  // The two clicks fall on frames 0 and 1, so frame 2 is the one looked at for the setup page's
  // title.
  Clicks({Row(390), {350, 400}});  // the button, then "Exit" on the setup page
  EscapeAt(4);
  Run();
  EXPECT_TRUE(Shows(2, "Dual Analog Joypad Setup"));
  EXPECT_TRUE(home_.exists(".settings.dat"));
  EXPECT_FALSE(headless::mouse_pointer_visible());
}

// ---------------------------------------------------------------- sound

TEST_F(PauseMenu, GameMusicPausesForTheFirstFrameThenPlaysOn) {
  const int track = RampSound(1000, 16);
  gameMusicChannel = play_sound(track, 0);
  std::map<int, int> playing;
  // The hooks sample the channel during the run; after it, only the final state could be seen.
  hooks_[1] = [&] { playing[1] = channel_playing(gameMusicChannel); };
  hooks_[2] = [&] { playing[2] = channel_playing(gameMusicChannel); };
  EscapeAt(3);
  Run();
  EXPECT_EQ(playing[1], 0);
  EXPECT_EQ(playing[2], 1);
  EXPECT_EQ(channel_playing(gameMusicChannel), 1);
}

TEST_F(PauseMenu, ResumeInTheFirstFrameLeavesTheMusicPlaying) {
  gameMusicChannel = play_sound(RampSound(1000, 16), 0);
  Clicks({Row(50)});
  Run();
  // The click is there before the first present, so the menu closes without drawing. The pause
  // that lasts for the first frame must be undone on this way out as well.
  EXPECT_EQ(headless::frames_presented(), 0);
  EXPECT_EQ(channel_playing(gameMusicChannel), 1) << "the game music stayed paused after the menu";
}

TEST_F(PauseMenu, SoundSwitchedOnPlaysTheConfirmationCutAtTheFrameEnd) {
  soundOn = 0;
  rescueDyingSound = RampSound(100, 1);
  rescueDyingChannel = alloc_channel();
  // Stays -1 if frame 1 never comes, which differs from both a stopped and a playing channel.
  int during = -1;
  hooks_[1] = [&] { during = channel_playing(rescueDyingChannel); };
  Clicks({Row(80)});
  EscapeAt(2);
  Run();
  EXPECT_EQ(soundOn, 1);
  EXPECT_EQ(during, 1);
  EXPECT_EQ(channel_playing(rescueDyingChannel), 0);
}

TEST_F(PauseMenu, MusicSwitchedOffStopsTheGameTrack) {
  gameMusicChannel = play_sound(RampSound(1000, 16), 0);
  Clicks({Row(110)});
  EscapeAt(2);
  Run();
  EXPECT_EQ(musicOn, 0);
  EXPECT_EQ(channel_playing(gameMusicChannel), 0);
}

// Music switched on restarts the wave's track: rave before wave 25 at rate
// 0.33 and volume 1, techno from wave 25 at rate 0.5 and volume 0.7.
TEST_F(PauseMenu, MusicSwitchedOnPlaysTheTrackOfTheWave) {
  struct Case {
    int wave;
    int base;
    float rate, volume;
  };
  // Both ramps rise by 100 per sample but start at 1000 and 2000, so the wrong track shows up as a
  // volume that is off by a factor of two.
  raveSound = RampSound(1000, 1600);
  technoSound = RampSound(2000, 1600);
  for (const Case c : {Case{10, 1000, 0.33f, 1.0f}, Case{24, 1000, 0.33f, 1.0f}, Case{25, 2000, 0.5f, 0.7f},
                       Case{30, 2000, 0.5f, 0.7f}}) {
    SetUp();
    musicOn = 0;
    waveNumber = c.wave;
    // A fresh channel, so that a changed handle proves that the menu started a track.
    const int old = gameMusicChannel = alloc_channel();
    Clicks({Row(110)});
    EscapeAt(2);
    Run();
    EXPECT_EQ(musicOn, 1);
    ASSERT_NE(gameMusicChannel, old) << "wave " << c.wave;
    ASSERT_EQ(channel_playing(gameMusicChannel), 1);
    ASSERT_EQ(core::mixer_active_voices(), 1) << "another sound would blur the measure";
    // Room for 64 stereo frames, left and right interleaved.
    std::vector<int16_t> out(2 * 64);
    core::mixer_render(out.data(), 64);
    // The ramp's first sample is its base, so for wave 25 an output of 1400 over 2000 gives the
    // volume 0.7.
    const float volume = out[0] / static_cast<float>(c.base);
    // Index 120 is the left sample of frame 60. At rate 0.5 and volume 0.7 the output rises by 100
    // * 0.5 * 0.7 = 35 per frame, and dividing by the volume and by 100 gives back the rate 0.5.
    const float step = (out[2 * 60] - out[0]) / 60.0f;
    EXPECT_NEAR(volume, c.volume, 0.01f) << "wave " << c.wave;
    EXPECT_NEAR(step / volume / 100.0f, c.rate, 0.01f) << "wave " << c.wave;
    // The looping track would otherwise count as a second voice in the next case.
    stop_channel(gameMusicChannel);
  }
}

}  // namespace
