/*
 * Drives the key, fire button and joystick setup screens on the headless platform and checks the
 * globals they leave behind and the draw calls they present. The fixture stores the calls of each
 * presented frame and then runs the test's own hook for that frame, so input set in a hook can
 * first matter to the frame after it. The key prompts are answered from a pump hook instead, and
 * the setup page is clicked through actions queued before the screen starts. Screens run their own
 * loops, so input must be queued before the call and the recorded frames are read after it
 * returns.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "modes/input_config.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "startup/game_state.h"

namespace {

class InputConfig : public ::testing::Test {
 protected:
  // Some tests call this again in mid-test to start over. It rewinds the headless state and
  // restores the globals, but leaves hooks_ and frames_ as they are; frames recorded later
  // overwrite old ones of the same number.
  void SetUp() override {
    headless::reset();
    seed_random(3);
    ASSERT_EQ(open_graphics(640, 480, 0, 60, 0), 1);
    feedbackOn = 0;
    joyMoveXAxis = "joyX";
    joyMoveYAxis = "joyY";
    joyAimXAxis = "joyZ";
    joyAimYAxis = "joyR";
    joyAxisRange = 1;
    joystickPort = 0;
    joyButtonPause = joyButtonSuicide = 0;
    digitalFireOn = 1;
    aimStickFireOn = 0;
    joyMoveX = joyMoveY = joyAimX = joyAimY = 0;
    // Four distinct values that no test presses, so a button that was left alone can be told from
    // one that was assigned.
    joyFireUpButton = 10, joyFireDownButton = 11, joyFireLeftButton = 12, joyFireRightButton = 13;
    // Recording comes before the hook, so frames_ holds what was drawn before the hook changed any
    // input.
    headless::set_frame_hook([this](int frame) {
      frames_[frame] = headless::last_frame();
      auto hook = hooks_.find(frame);
      if (hook != hooks_.end()) hook->second();
      // The exception unwinds out of the screen's own loop; the no-throw checks around the calls
      // turn it into a failed test instead of a hang.
      if (frame > 1000) throw headless::LeaveLoop{};  // a screen that never ends fails
    });
  }

  // The texts left on screen when the frame was presented (after its last clear).
  std::vector<std::string> Texts(int frame) {
    std::vector<std::string> out;
    // Indexing the map creates an empty entry for a frame that was never presented, so such a
    // frame yields no texts.
    for (const auto& c : frames_[frame]) {
      if (c.op == headless::Op::Clear) out.clear();
      if (c.op == headless::Op::Text) out.push_back(c.text);
    }
    return out;
  }
  bool Shows(int frame, const std::string& text) {
    const auto t = Texts(frame);
    return std::find(t.begin(), t.end(), text) != t.end();
  }
  // The first call of the frame with that op at that place, or nullptr.
  const headless::DrawCall* At(int frame, headless::Op op, float x, float y) {
    // Exact float comparison works because the tests look for whole-number coordinates. The
    // returned pointer aims into frames_ and holds only until that frame number is recorded again.
    for (const auto& c : frames_[frame])
      if (c.op == op && c.x == x && c.y == y) return &c;
    return nullptr;
  }

  std::map<int, std::vector<headless::DrawCall>> frames_;
  // Actions to run once the frame of that number has been presented; numbering starts at 1.
  std::map<int, std::function<void()>> hooks_;
};

// ---------------------------------------------------------------- keys

// Feeds the codes one per prompt, pressing each while its prompt is shown.
void FeedKeys(const std::vector<int>& codes, int* const* globals) {
  // Same order as kKeyGlobals, since one index walks the prompts, the codes and the globals
  // together.
  static const char* const prompts[5] = {"press up key", "press down key", "press left key", "press right key",
                                         "press suicide key"};
  // The hook's call operator is const and the hook may be copied, so the progress counter lives
  // behind a shared pointer that every copy advances.
  auto asked = std::make_shared<int>(0);
  std::vector<int> keys = codes;
  // A prompt counts as answered once its global holds the expected code. The globals must
  // therefore start with other values, or the prompt would be skipped without a key press.
  headless::set_pump_hook([asked, keys, globals](int) {
    while (*asked < 5 && *globals[*asked] == keys[static_cast<std::size_t>(*asked)]) ++*asked;
    if (*asked >= 5) return;
    const auto texts = headless::last_frame_texts();
    // Earlier prompts and answers stay on screen, so only the last text tells which key is being
    // asked for now.
    if (!texts.empty() && texts.back() == prompts[*asked]) headless::tap_key(keys[static_cast<std::size_t>(*asked)]);
  });
}

int* const kKeyGlobals[5] = {&keyUp, &keyDown, &keyLeft, &keyRight, &keySuicide};

TEST_F(InputConfig, ConfigureKeysAsksFiveKeysAndShowsTheAnswers) {
  // Zero matches none of the codes fed below, so FeedKeys cannot take an old value for an answer.
  for (int* g : kKeyGlobals) *g = 0;
  FeedKeys({27, 83, 65, 68, 32}, kKeyGlobals);
  ASSERT_NO_THROW(ConfigureKeys());
  EXPECT_EQ(keyUp, 27) << "Escape is a key like any other here";
  EXPECT_EQ(keyDown, 83);
  EXPECT_EQ(keyLeft, 65);
  EXPECT_EQ(keyRight, 68);
  EXPECT_EQ(keySuicide, 32);
  // Five prompts, one more present after the right and suicide answers, then
  // the full list for 50 frames.
  EXPECT_EQ(headless::frames_presented(), 5 + 2 + 50);
  EXPECT_EQ(Texts(1), (std::vector<std::string>{"press up key"}));
  // The answer is drawn as the character with the key's code, so Escape shows up as the single
  // control character 27.
  EXPECT_EQ(Texts(2), (std::vector<std::string>{"press up key", std::string(1, 27), "press down key"}));
  // Codes 83, 65, 68 and 32 read as S, A, D and a space. Frame 57 is the last one, 5 + 2 + 50.
  const std::vector<std::string> all = {"press up key",    std::string(1, 27), "press down key", "S",
                                        "press left key",  "A",                "press right key", "D",
                                        "press suicide key", " "};
  EXPECT_EQ(Texts(57), all);
  // Prompts stand at x 10 and answers at x 300. The fifth answer at y 140 and the fourth prompt at
  // y 110 are one row of 30 apart.
  const auto* answer = At(57, headless::Op::Text, 300, 140);
  ASSERT_NE(answer, nullptr);
  EXPECT_EQ(answer->text, " ");
  const auto* prompt = At(57, headless::Op::Text, 10, 110);
  ASSERT_NE(prompt, nullptr);
  EXPECT_EQ(prompt->text, "press right key");
}

TEST_F(InputConfig, ConfigureKeysIgnoresAPressMadeBeforeItOpened) {
  for (int* g : kKeyGlobals) *g = 0;
  // If this press were still queued when the first prompt opened, keyUp would become 90 instead of
  // 38.
  headless::tap_key(90);  // pressed in the menu, before the screen
  FeedKeys({38, 40, 37, 39, 17}, kKeyGlobals);
  ASSERT_NO_THROW(ConfigureKeys());
  EXPECT_EQ(keyUp, 38);
  EXPECT_EQ(keySuicide, 17);
}

// ---------------------------------------------------------------- fire buttons

TEST_F(InputConfig, FireButtonsTakeTheHighestHeldAndNeverTwiceTheSame) {
  headless::set_joystick_count(1);
  // Frame 1 asks for up. With 2 and 5 held the higher one wins, so up becomes 5. Button 5 is never
  // released, so the later stages have to pass over it as well.
  hooks_[1] = [] {
    headless::set_joystick_button(0, 2, 1);
    headless::set_joystick_button(0, 5, 1);
  };
  // Both stay held through the down stage: 5 is taken, 2 is free.
  hooks_[3] = [] { headless::set_joystick_button(0, 2, 0); };
  // Left has waited since frame 3 with only the used button 5 held; 7 is the first free one.
  hooks_[4] = [] { headless::set_joystick_button(0, 7, 1); };
  // At the right stage 5 and 7 are both in use, so frame 6 is needed before 9 can be taken.
  hooks_[6] = [] {
    headless::set_joystick_button(0, 7, 0);
    headless::set_joystick_button(0, 9, 1);
  };
  ASSERT_NO_THROW(ConfigureJoyFireButtons());
  EXPECT_EQ(joyFireUpButton, 5);
  EXPECT_EQ(joyFireDownButton, 2);
  EXPECT_EQ(joyFireLeftButton, 7);
  EXPECT_EQ(joyFireRightButton, 9);
  EXPECT_EQ(headless::frames_presented(), 6);
  EXPECT_EQ(Texts(1), std::vector<std::string>{"press fire up key"});
  EXPECT_EQ(Texts(2), std::vector<std::string>{"press fire down key"});
  EXPECT_EQ(Texts(3), std::vector<std::string>{"press fire left key"});
  EXPECT_EQ(Texts(5), std::vector<std::string>{"press fire right key"});
}

TEST_F(InputConfig, FireButtonsHeldUpButtonIsNotTakenForDown) {
  headless::set_joystick_count(1);
  // Up takes 4 after frame 1. Down then sees nothing but 4 and keeps waiting until 6 arrives after
  // frame 8.
  hooks_[1] = [] { headless::set_joystick_button(0, 4, 1); };  // held on and on
  hooks_[8] = [] { headless::set_joystick_button(0, 6, 1); };
  hooks_[12] = [] { headless::tap_key(27); };
  ASSERT_NO_THROW(ConfigureJoyFireButtons());
  EXPECT_EQ(joyFireUpButton, 4);
  EXPECT_EQ(joyFireDownButton, 6) << "down took the up button or never took the new one";
  EXPECT_EQ(joyFireLeftButton, 12) << "left is kept when Escape leaves at its stage";
  EXPECT_EQ(joyFireRightButton, 13);
  // Escape pressed after frame 12 leaves without presenting another frame.
  EXPECT_EQ(headless::frames_presented(), 12);
}

TEST_F(InputConfig, FireButtonsWithoutAJoystickWaitUntilEscape) {
  hooks_[30] = [] { headless::tap_key(27); };
  ASSERT_NO_THROW(ConfigureJoyFireButtons());
  EXPECT_EQ(headless::frames_presented(), 30);
  EXPECT_EQ(joyFireUpButton, 10);
  EXPECT_EQ(joyFireRightButton, 13);
}

// ---------------------------------------------------------------- setup page

constexpr int kExitX = 350, kExitY = 400;

class JoypadSetup : public InputConfig {
 protected:
  // Clicks the points one per frame from the first frame on, then "Exit".
  int Run(const std::vector<std::pair<int, int>>& clicks) {
    // An action queued for frame f runs before frame f + 1 is presented. A value changed by that
    // click is first visible in frame f + 2, because frame f + 1 still shows the old one.
    int f = 0;
    for (const auto& p : clicks) {
      headless::at_frame(f++, [p] { headless::click_mouse(p.first, p.second); });
    }
    headless::at_frame(f, [] { headless::click_mouse(kExitX, kExitY); });
    // The EXPECT form is used because an ASSERT cannot return from a function that has a result.
    EXPECT_NO_THROW(RunJoystickSetupScreen(1, 1));
    return f;
  }
};

TEST_F(JoypadSetup, ShowsThePageAndLeavesByExit) {
  struct Case {
    int joysticks;
    std::string detected;
  };
  for (const Case& c : {Case{0, ""}, Case{1, "1 Controller Detected"}, Case{3, "3 Controllers Detected"}}) {
    SetUp();
    headless::set_joystick_count(c.joysticks);
    hooks_[1] = [] { EXPECT_TRUE(headless::mouse_pointer_visible()); };
    // Hidden beforehand, so the pointer seen in frame 1 must have been switched on by the screen,
    // and it must be hidden again on leaving.
    hide_mouse_pointer();
    const int exitFrame = Run({});
    EXPECT_EQ(headless::frames_presented(), exitFrame + 1);
    // 0.300000012 is the float nearest to 0.3 printed with nine significant digits.
    for (const char* t : {"Dual Analog Joypad Setup", "Movement Stick", "Shooting Stick", "DeadZone: 0.300000012",
                          "Modify Input: ", "Use Port: 0", "Suicide Button:", "Pause Button:", "digital buttons",
                          "digital controls, green if on", "Exit", "joyX", "joyY", "joyZ", "joyR", "1"})
      EXPECT_TRUE(Shows(1, t)) << t;
    const auto* line = At(1, headless::Op::Text, 5, 30);
    if (c.detected.empty()) {
      EXPECT_EQ(line, nullptr);
    } else {
      ASSERT_NE(line, nullptr);
      EXPECT_EQ(line->text, c.detected);
    }
    EXPECT_FALSE(headless::mouse_pointer_visible());
  }
}

TEST_F(JoypadSetup, AxisFieldsCycleThroughTheSevenNames) {
  // Seven clicks plus the exit give eight frames: frame 1 shows the starting name and frame 8 the
  // result of the seventh click.
  std::vector<std::pair<int, int>> clicks(7, {170, 230});
  Run(clicks);
  EXPECT_EQ(joyMoveXAxis, "joyX") << "seven clicks come back to the first name";
  std::vector<std::string> seen;
  for (int f = 1; f <= 8; ++f) {
    const auto* t = At(f, headless::Op::Text, 163, 231);
    ASSERT_NE(t, nullptr);
    seen.push_back(t->text);
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"joyX", "joyY", "joyZ", "joyR", "joyV", "joyU", "joyHat", "joyX"}));
}

TEST_F(JoypadSetup, EachFieldChangesOnlyItsOwnValue) {
  // joyHat is the last name of the cycle, so one click must wrap round to joyX.
  joyMoveYAxis = "joyHat";
  joyAimYAxis = "bogus";  // from a hand-edited file: left alone
  Run({{165, 250}, {365, 230}, {365, 250}});
  EXPECT_EQ(joyMoveXAxis, "joyX");
  EXPECT_EQ(joyMoveYAxis, "joyX");
  EXPECT_EQ(joyAimXAxis, "joyR");
  EXPECT_EQ(joyAimYAxis, "bogus");
}

TEST_F(JoypadSetup, RangeAndPortStepRound) {
  // Three range clicks go 1, 180, 255, 1. The port clicks start at action 3, so the port first
  // changes in frame 5 and has passed 1, 2 and 3 back to 0 by frame 8.
  Run({{215, 300}, {215, 300}, {215, 300}, {220, 330}, {220, 330}, {220, 330}, {220, 330}});
  std::vector<std::string> ranges, ports;
  for (int f = 1; f <= 8; ++f) {
    ranges.push_back(At(f, headless::Op::Text, 214, 300)->text);
    ports.push_back(At(f, headless::Op::Text, 214, 329)->text);
  }
  EXPECT_EQ(ranges, (std::vector<std::string>{"1", "180", "255", "1", "1", "1", "1", "1"}));
  EXPECT_EQ(ports, (std::vector<std::string>{"0", "0", "0", "0", "1", "2", "3", "0"}));
  EXPECT_EQ(joystickPort, 0);
}

TEST_F(JoypadSetup, AnUnknownRangeStepsBackIntoTheCycle) {
  joyAxisRange = 100;
  Run({{215, 300}});
  EXPECT_EQ(joyAxisRange, 1);
}

TEST_F(JoypadSetup, FireModeButtonSwitches) {
  Run({{110, 455}});
  EXPECT_EQ(digitalFireOn, 0);
  EXPECT_EQ(aimStickFireOn, 1);
  // Restores the defaults first; the two flags are set after it because it would overwrite them.
  SetUp();
  digitalFireOn = 0;
  aimStickFireOn = 1;
  Run({{110, 455}});
  EXPECT_EQ(digitalFireOn, 1);
  EXPECT_EQ(aimStickFireOn, 0);
}

TEST_F(JoypadSetup, DigitalButtonsOpensTheFireButtonPrompts) {
  headless::set_joystick_count(1);
  // The click opens the prompts before anything is presented, so frame 1 already shows them.
  // Escape after frame 2 returns to the page, which is back by frame 4.
  hooks_[2] = [] { headless::tap_key(27); };
  headless::at_frame(0, [] { headless::click_mouse(110, 425); });
  headless::at_frame(4, [] { headless::click_mouse(kExitX, kExitY); });
  ASSERT_NO_THROW(RunJoystickSetupScreen(1, 1));
  EXPECT_TRUE(Shows(1, "press fire up key"));
  EXPECT_TRUE(Shows(4, "Dual Analog Joypad Setup"));
  EXPECT_FALSE(Shows(4, "press fire up key"));
  EXPECT_EQ(headless::frames_presented(), 5);
}

TEST_F(JoypadSetup, SticksMoveTheirDotsAndTheHatStaysCentred) {
  headless::set_joystick_count(1);
  headless::set_joystick_axis(0, 'x', 1.0f);
  headless::set_joystick_axis(0, 'y', -0.5f);
  headless::set_joystick_axis(0, 'z', -1.0f);
  joyAimYAxis = "joyHat";
  // Leaves on the first frame, so the stick values and both dots come from a single pass.
  Run({});
  EXPECT_FLOAT_EQ(joyMoveX, 1.0f);
  EXPECT_FLOAT_EQ(joyAimX, -1.0f);
  EXPECT_FLOAT_EQ(joyAimY, 0.0f);
  std::vector<const headless::DrawCall*> dots;
  for (const auto& c : frames_[1])
    if (c.op == headless::Op::Oval) dots.push_back(&c);
  ASSERT_EQ(dots.size(), 2u);
  // The expected places fit a reach of 50 pixels around (150, 150) and (350, 150): x 1.0 gives
  // 200, y -0.5 gives 125, and the aim stick at -1.0 gives 300. The movement dot is drawn first.
  EXPECT_FLOAT_EQ(dots[0]->x, 200);
  EXPECT_FLOAT_EQ(dots[0]->y, 125);
  EXPECT_FLOAT_EQ(dots[1]->x, 300);
  EXPECT_FLOAT_EQ(dots[1]->y, 150);
  EXPECT_EQ(dots[0]->b, 255);
  EXPECT_EQ(dots[0]->r, 0);
}

TEST_F(JoypadSetup, AZeroRangeNeverDividesByZero) {
  headless::set_joystick_count(1);
  headless::set_joystick_axis(0, 'x', 1.0f);
  joyAxisRange = 0;
  Run({});
  const auto* dot = At(1, headless::Op::Oval, 200, 150);
  EXPECT_NE(dot, nullptr) << "a range of 0 reads as 1";
}

TEST_F(JoypadSetup, HoveringAButtonFieldTakesTheHighestHeldButton) {
  headless::set_joystick_count(1);
  headless::set_joystick_button(0, 3, 1);
  headless::set_joystick_button(0, 7, 1);
  // Only the pointer position is set; hovering assigns the button without a click.
  headless::at_frame(0, [] { headless::set_mouse(260, 390); });  // the pause field
  headless::at_frame(2, [] { headless::set_mouse(260, 360); });  // the suicide field
  // With 7 released, 3 is the highest button left for the suicide field, while pause must keep the
  // 7 it took earlier.
  headless::at_frame(3, [] { headless::set_joystick_button(0, 7, 0); });
  headless::at_frame(4, [] { headless::click_mouse(kExitX, kExitY); });
  ASSERT_NO_THROW(RunJoystickSetupScreen(1, 1));
  EXPECT_EQ(joyButtonPause, 7);
  EXPECT_EQ(joyButtonSuicide, 3);
  const auto* red = At(1, headless::Op::Rect, 251, 386);
  ASSERT_NE(red, nullptr);
  EXPECT_EQ(red->r, 255);
  EXPECT_EQ(red->g, 0);
  const auto* black = At(1, headless::Op::Rect, 251, 356);
  ASSERT_NE(black, nullptr);
  EXPECT_EQ(black->r, 0);
}

}  // namespace
