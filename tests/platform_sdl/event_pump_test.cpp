// The SDL event pump feeding the game's input queries, with events pushed
// into SDL's queue as the window system would deliver them.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "platform/platform.h"

namespace {

// Tests run against a live window because the input queries read SDL's own queue. A failed ASSERT
// in SetUp skips the test body, while TearDown still runs.
class EventPumpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(open_graphics(640, 480, 0, 60, 0), 1);
    flush_keys();
    flush_mouse();
  }
  void TearDown() override { close_main_graphics(); }
  // SDL hands back the window whose GL context is current on this thread, so the call depends on
  // graphics being open.
  SDL_Window* window() { return SDL_GL_GetCurrentWindow(); }
};

// Fills in both the symbol and the scancode, since key mapping looks at the two together. SDL
// copies the event into its queue, so the local may go out of scope. A failed ASSERT in here
// leaves this helper but not the calling test.
void push_key(SDL_Keycode key, SDL_Scancode scancode, bool down, bool repeat = false) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.repeat = repeat ? 1 : 0;
  e.key.keysym.sym = key;
  e.key.keysym.scancode = scancode;
  ASSERT_EQ(SDL_PushEvent(&e), 1);
}

TEST_F(EventPumpTest, KeysReachTheGameUnderItsCodes) {
  push_key(SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, true);
  push_key(SDLK_KP_MULTIPLY, SDL_SCANCODE_KP_MULTIPLY, true);
  // No pump call comes first: the query itself has to take in the waiting events. Left Shift sets
  // two codes, 16 for either Shift and 160 for the left one, while 161 for the right one stays up.
  EXPECT_EQ(key_down(16), 1);
  EXPECT_EQ(key_down(160), 1);
  EXPECT_EQ(key_down(161), 0);
  EXPECT_EQ(key_hit(106), 1);
  push_key(SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, false);
  EXPECT_EQ(key_down(16), 0);
  EXPECT_EQ(key_down(160), 0);
}

TEST_F(EventPumpTest, TypedTextBecomesCharacters) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  // SDL's text field holds 32 bytes, so these four and the terminator fit. The pair C3 A9 decodes
  // to (3 << 6) | 0x29 = 0xE9, so one event yields three characters, and then 0 reports that none
  // are left.
  std::strcpy(e.text.text, "h\xC3\xA9!");  // h, e acute, !
  ASSERT_EQ(SDL_PushEvent(&e), 1);
  EXPECT_EQ(next_char(), 'h');
  EXPECT_EQ(next_char(), 0xE9);
  EXPECT_EQ(next_char(), '!');
  EXPECT_EQ(next_char(), 0);
}

void push_text(const char* utf8) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  std::strcpy(e.text.text, utf8);
  ASSERT_EQ(SDL_PushEvent(&e), 1);
}

// SDL gives characters as text and Backspace and Return as keys; the game
// reads them in one queue, in the order they were typed.
TEST_F(EventPumpTest, BackspaceAndReturnComeInTypingOrder) {
  push_text("ab");
  push_key(SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, true);
  push_key(SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, true, true);  // held: it repeats
  push_key(SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, false);
  push_text("c");
  push_key(SDLK_RETURN, SDL_SCANCODE_RETURN, true);
  push_key(SDLK_RETURN, SDL_SCANCODE_RETURN, true, true);
  for (int expected : {int('a'), int('b'), 8, 8, int('c'), 13, 0}) EXPECT_EQ(next_char(), expected);
  EXPECT_EQ(key_hit(8), 1);
  EXPECT_EQ(key_hit(13), 1);
}

// A letter held as a text field opens (its repeats come as a key event and
// its text) types nothing until it is pressed again.
TEST_F(EventPumpTest, AKeyHeldThroughAFlushTypesNothing) {
  push_key(SDLK_w, SDL_SCANCODE_W, true);
  push_text("w");
  EXPECT_EQ(next_char(), 'w');
  flush_keys();
  push_key(SDLK_w, SDL_SCANCODE_W, true, true);
  push_text("w");
  push_key(SDLK_x, SDL_SCANCODE_X, true);  // another key, pressed after the flush
  push_text("x");
  push_key(SDLK_w, SDL_SCANCODE_W, true, true);
  push_text("w");
  EXPECT_EQ(next_char(), 'x');
  EXPECT_EQ(next_char(), 0);
  push_key(SDLK_w, SDL_SCANCODE_W, false);
  push_key(SDLK_w, SDL_SCANCODE_W, true);
  push_text("w");
  push_key(SDLK_w, SDL_SCANCODE_W, true, true);
  push_text("w");
  EXPECT_EQ(next_char(), 'w');
  EXPECT_EQ(next_char(), 'w');
  EXPECT_EQ(next_char(), 0);
}

// What a text field reads when keys are held through the flush it opens
// with, pressed after it, or mixed with other events, with key and text
// events in the order the window system delivers them. Keys are named by
// position: on a German layout the key right of L types "ö" and the one
// beside left Shift "<", and neither has a game code.
struct HeldKey {
  SDL_Keycode sym;
  SDL_Scancode scancode;
  const char* text;  // nullptr: the key types by its key event (Backspace, Return)
};
const HeldKey kA{SDLK_a, SDL_SCANCODE_A, "a"};
const HeldKey kB{SDLK_b, SDL_SCANCODE_B, "b"};
const HeldKey kOUmlaut{0xF6, SDL_SCANCODE_SEMICOLON, "\xC3\xB6"};
const HeldKey kLess{SDLK_LESS, SDL_SCANCODE_NONUSBACKSLASH, "<"};
const HeldKey kBackspace{SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, nullptr};
const HeldKey kReturn{SDLK_RETURN, SDL_SCANCODE_RETURN, nullptr};
const HeldKey kKeypadEnter{SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, nullptr};
const HeldKey kShift{SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, nullptr};

void push_motion(int x) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = 10;
  ASSERT_EQ(SDL_PushEvent(&e), 1);
}

// One press or auto-repeat of a key, with its text right after (or after a
// mouse motion).
void press(const HeldKey& k, bool repeat, const char* text = nullptr, bool motionBetween = false) {
  push_key(k.sym, k.scancode, true, repeat);
  if (motionBetween) push_motion(repeat ? 7 : 3);
  if (const char* t = text ? text : k.text) push_text(t);
}
void release(const HeldKey& k) { push_key(k.sym, k.scancode, false); }

std::vector<int> read_all() {
  std::vector<int> out;
  while (int c = next_char()) out.push_back(c);
  return out;
}

// A key pressed before the flush and held through it: its auto-repeats and
// their text come after.
void held_through_flush(const HeldKey& k, bool motionBetween = false) {
  press(k, false);
  read_all();  // what it typed before the field opened
  flush_keys();
  for (int i = 0; i < 3; ++i) press(k, true, nullptr, motionBetween);
}

struct FieldCase {
  const char* name;
  std::function<void()> events;
  std::vector<int> typed;
};
void PrintTo(const FieldCase& c, std::ostream* os) { *os << c.name; }
class TextFieldEvents : public EventPumpTest, public ::testing::WithParamInterface<FieldCase> {};

TEST_P(TextFieldEvents, TypeWhatThePlayerTypedAfterTheFlush) {
  GetParam().events();
  EXPECT_EQ(read_all(), GetParam().typed);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextFieldEvents,
    ::testing::Values(
        FieldCase{"LetterHeld", [] { held_through_flush(kA); }, {}},
        FieldCase{"LayoutLetterHeld", [] { held_through_flush(kOUmlaut); }, {}},
        FieldCase{"KeyBesideShiftHeld", [] { held_through_flush(kLess); }, {}},
        FieldCase{"BackspaceHeld", [] { held_through_flush(kBackspace); }, {}},
        FieldCase{"ReturnHeld", [] { held_through_flush(kReturn); }, {}},
        FieldCase{"MotionBetweenRepeatAndText", [] { held_through_flush(kLess, true); }, {}},
        FieldCase{"ModifierHeldThenALetter",
                  [] {
                    press(kShift, false);
                    flush_keys();
                    press(kShift, true);
                    // Its repeat may even come between b and b's text.
                    push_key(kB.sym, kB.scancode, true);
                    press(kShift, true);
                    push_text("B");
                  },
                  {'B'}},
        // A held modifier repeating between a held key's repeat and its text
        // does not let that text through either.
        FieldCase{"ModifierRepeatBetweenRepeatAndText",
                  [] {
                    press(kShift, false);
                    press(kLess, false, ">");
                    read_all();
                    flush_keys();
                    push_key(kLess.sym, kLess.scancode, true, true);
                    press(kShift, true);
                    push_text(">");
                  },
                  {}},
        FieldCase{"HeldReleasedPressedAgain",
                  [] {
                    held_through_flush(kOUmlaut);
                    release(kOUmlaut);
                    press(kOUmlaut, false);
                    release(kOUmlaut);
                  },
                  {0xF6}},
        FieldCase{"PressedAfterTheFlushWithAMotionBetween", [] {
                    flush_keys();
                    press(kLess, false, nullptr, true);
                  }, {'<'}},
        FieldCase{"TypingOrder",
                  [] {
                    flush_keys();
                    for (const HeldKey* k : {&kA, &kBackspace, &kB, &kReturn, &kKeypadEnter}) {
                      press(*k, false);
                      release(*k);
                    }
                  },
                  {'a', 8, 'b', 13, 13}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EventPumpTest, MouseReadsInCanvasPixelsThroughTheLetterbox) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  // At 640 x 480 the window matches the canvas, with scale 1 and no bars, so positions pass
  // through unchanged.
  e.motion.x = 123;
  e.motion.y = 45;
  ASSERT_EQ(SDL_PushEvent(&e), 1);
  EXPECT_EQ(mouse_x(), 123);
  EXPECT_EQ(mouse_y(), 45);

  // A window twice as wide shows the canvas in its middle half.
  SDL_SetWindowSize(window(), 1280, 480);
  int w = 0, h = 0;
  // SDL_SetWindowSize reports no result, so the size is read back before the expectations below
  // rely on it.
  SDL_GetWindowSize(window(), &w, &h);
  if (w != 1280) GTEST_SKIP() << "this video driver does not resize windows";
  // The height allows scale 1 only, which leaves bars of (1280 - 640) / 2 = 320 pixels at each
  // side. Window x 330 is therefore canvas x 10, and y has no offset.
  e.motion.x = 320 + 10;
  e.motion.y = 20;
  ASSERT_EQ(SDL_PushEvent(&e), 1);
  EXPECT_EQ(mouse_x(), 10);
  EXPECT_EQ(mouse_y(), 20);

  SDL_Event b{};
  b.type = SDL_MOUSEBUTTONDOWN;
  // SDL numbers the right button 3, while the game's queries know it as 2.
  b.button.button = SDL_BUTTON_RIGHT;
  b.button.state = SDL_PRESSED;
  // 959 - 320 = 639, the last canvas column. No motion event precedes this press, so the position
  // must come from the button event itself.
  b.button.x = 320 + 639;
  b.button.y = 479;
  ASSERT_EQ(SDL_PushEvent(&b), 1);
  EXPECT_EQ(mouse_hit(2), 1);
  EXPECT_EQ(mouse_down(2), 1);
  EXPECT_EQ(mouse_x(), 639);
  EXPECT_EQ(mouse_y(), 479);
}

TEST_F(EventPumpTest, WithoutControllersNoJoysticks) {
  EXPECT_EQ(count_joysticks(), 0);
  // Asking an empty port reads as released and centred instead of failing.
  EXPECT_EQ(joystick_button_down(0, 0), 0);
  EXPECT_EQ(joystick_axis_z(0), 0.0f);
}

// A virtual game controller with both sticks, both triggers and the face
// buttons; SDL maps its axes in the order of the mask.
int attach_pad(const char* name) {
  SDL_VirtualJoystickDesc desc;
  // Zeroing first leaves the optional callbacks null; SDL also checks the version field when it
  // attaches the device.
  SDL_zero(desc);
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  desc.naxes = 6;
  desc.nbuttons = 4;
  // Six low bits announce axes 0 to 5, and the four low bits below announce buttons 0 to 3,
  // matching the two counts above. The result is a device index, negative on failure.
  desc.axis_mask = 0x3F;
  desc.button_mask = 0x0F;
  desc.name = name;
  return SDL_JoystickAttachVirtualEx(&desc);
}

TEST_F(EventPumpTest, ControllersTakePortsInOrderOfAttachment) {
  // The offscreen window never has the keyboard focus; SDL would hold back
  // controller input from an unfocused program.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  int a = attach_pad("first pad");
  if (a < 0) GTEST_SKIP() << "no virtual joysticks: " << SDL_GetError();
  // Device indexes shift as devices come and go, but the instance ID stays with the pad, so later
  // steps identify it by that.
  SDL_JoystickID idA = SDL_JoystickGetDeviceInstanceID(a);
  // This query must come before the lookup below: it makes the pump open the pad, and SDL finds a
  // joystick by instance ID only once it is open.
  ASSERT_EQ(count_joysticks(), 1);
  SDL_Joystick* ja = SDL_JoystickFromInstanceID(idA);
  ASSERT_NE(ja, nullptr) << "the pump opens the controller";
  SDL_JoystickSetVirtualAxis(ja, SDL_CONTROLLER_AXIS_RIGHTX, 16384);
  SDL_JoystickSetVirtualAxis(ja, SDL_CONTROLLER_AXIS_RIGHTY, -32768);
  SDL_JoystickSetVirtualAxis(ja, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
  SDL_JoystickSetVirtualButton(ja, SDL_CONTROLLER_BUTTON_B, 1);
  // 16384 / 32767 is just over 0.5. The right stick reads through z and r, and the right trigger
  // through v.
  EXPECT_NEAR(joystick_axis_z(0), 0.5f, 0.01f);
  EXPECT_FLOAT_EQ(joystick_axis_r(0), -1.0f);
  EXPECT_NEAR(joystick_axis_v(0), 1.0f, 0.01f);
  EXPECT_EQ(joystick_button_down(SDL_CONTROLLER_BUTTON_B, 0), 1);
  EXPECT_EQ(joystick_button_down(SDL_CONTROLLER_BUTTON_A, 0), 0);
  // A button number beyond those the pad has reads as released.
  EXPECT_EQ(joystick_button_down(50, 0), 0);

  int b = attach_pad("second pad");
  ASSERT_GE(b, 0);
  SDL_JoystickID idB = SDL_JoystickGetDeviceInstanceID(b);
  ASSERT_EQ(count_joysticks(), 2);
  SDL_Joystick* jb = SDL_JoystickFromInstanceID(idB);
  ASSERT_NE(jb, nullptr);
  SDL_JoystickSetVirtualAxis(jb, SDL_CONTROLLER_AXIS_LEFTX, -32768);
  EXPECT_FLOAT_EQ(joystick_axis_x(1), -1.0f);
  // Moving the second pad's stick must not leak into port 0.
  EXPECT_FLOAT_EQ(joystick_axis_x(0), 0.0f);

  // The first pad goes: the second moves to port 0, port 1 reads nothing.
  ASSERT_EQ(SDL_JoystickDetachVirtual(SDL_JoystickGetDeviceInstanceID(0) == idA ? 0 : 1), 0);
  EXPECT_EQ(count_joysticks(), 1);
  // The -1 set on the second pad now shows at port 0, and the first pad's z and B values are gone
  // with it.
  EXPECT_FLOAT_EQ(joystick_axis_x(0), -1.0f);
  EXPECT_FLOAT_EQ(joystick_axis_z(0), 0.0f);
  EXPECT_EQ(joystick_button_down(SDL_CONTROLLER_BUTTON_B, 0), 0);
  EXPECT_FLOAT_EQ(joystick_axis_z(1), 0.0f);
  SDL_JoystickDetachVirtual(0);
  EXPECT_EQ(count_joysticks(), 0);
}

TEST(EventPumpQuit, ClosingTheWindowEndsTheProgramCleanly) {
  // The threadsafe style starts the test binary afresh for the child, so the child does not
  // inherit a process in which SDL may already have threads running.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The exit code tells the outcomes apart: 0 when the quit event ends the program, 3 when
  // graphics did not open, 4 when the query returned as if nothing had happened.
  EXPECT_EXIT(
      {
        if (open_graphics(320, 220, 0, 60, 0) != 1) std::_Exit(3);
        SDL_Event e{};
        e.type = SDL_QUIT;
        SDL_PushEvent(&e);
        key_hit(27);   // any input query handles the pending events
        std::_Exit(4);  // not reached
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(Uptime, CountsMillisecondsForward) {
  int a = uptime_ms();
  SDL_Delay(30);
  int b = uptime_ms();
  // The lower bound sits 5 ms under the delay to allow for clock granularity, and the wide upper
  // bound tolerates a busy machine.
  EXPECT_GE(b - a, 25);
  EXPECT_LT(b - a, 5000);
  EXPECT_GT(a, 0);
}

}  // namespace
