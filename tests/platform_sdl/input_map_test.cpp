/*
 * Checks the conversions that turn SDL's input values into the ones the game reads: keys into
 * numeric codes, UTF-8 text into Latin-1 codes, controller axes into slots and floats, and a
 * drawable size into the centred box that holds the canvas. The functions are called directly with
 * literal values, with no window opened and no event queued. Larger sets of inputs sit in tables
 * that a loop walks, and the failure messages name the input concerned. The tests share no state,
 * so their order does not matter.
 */
#include <gtest/gtest.h>

#include "platform/sdl/input_map.h"
#include "platform/sdl/sdl_backend.h"

namespace {

// One table row: a key as SDL reports it and the two codes expected for it. A sided value of 0
// means the key has no separate left or right code; 0 in both means the key is not mapped.
struct KeyCase {
  SDL_Keycode key;
  SDL_Scancode scancode;
  int generic;
  int sided;
};

TEST(GameKeyCodes, MapsTheKeysTheGameReads) {
  // The rows sample the ends of the runs: letters 65 to 90, keypad digits 96 to 105, function keys
  // 112 to 123. Zero gets its own rows because SDL orders it after 9, so plain offset arithmetic
  // from 1 would give it the wrong code. Both Enter keys share 13.
  const KeyCase cases[] = {
      {SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, 8, 0},
      {SDLK_TAB, SDL_SCANCODE_TAB, 9, 0},
      {SDLK_RETURN, SDL_SCANCODE_RETURN, 13, 0},
      {SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, 13, 0},
      {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, 27, 0},
      {SDLK_SPACE, SDL_SCANCODE_SPACE, 32, 0},
      {SDLK_PAGEUP, SDL_SCANCODE_PAGEUP, 33, 0},
      {SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN, 34, 0},
      {SDLK_END, SDL_SCANCODE_END, 35, 0},
      {SDLK_HOME, SDL_SCANCODE_HOME, 36, 0},
      {SDLK_LEFT, SDL_SCANCODE_LEFT, 37, 0},
      {SDLK_UP, SDL_SCANCODE_UP, 38, 0},
      {SDLK_RIGHT, SDL_SCANCODE_RIGHT, 39, 0},
      {SDLK_DOWN, SDL_SCANCODE_DOWN, 40, 0},
      {SDLK_INSERT, SDL_SCANCODE_INSERT, 45, 0},
      {SDLK_DELETE, SDL_SCANCODE_DELETE, 46, 0},
      {SDLK_0, SDL_SCANCODE_0, 48, 0},
      {SDLK_9, SDL_SCANCODE_9, 57, 0},
      {SDLK_a, SDL_SCANCODE_A, 65, 0},
      {SDLK_m, SDL_SCANCODE_M, 77, 0},
      {SDLK_z, SDL_SCANCODE_Z, 90, 0},
      {SDLK_KP_0, SDL_SCANCODE_KP_0, 96, 0},
      {SDLK_KP_1, SDL_SCANCODE_KP_1, 97, 0},
      {SDLK_KP_9, SDL_SCANCODE_KP_9, 105, 0},
      {SDLK_KP_MULTIPLY, SDL_SCANCODE_KP_MULTIPLY, 106, 0},
      {SDLK_KP_PLUS, SDL_SCANCODE_KP_PLUS, 107, 0},
      {SDLK_KP_MINUS, SDL_SCANCODE_KP_MINUS, 109, 0},
      {SDLK_KP_PERIOD, SDL_SCANCODE_KP_PERIOD, 110, 0},
      {SDLK_KP_DIVIDE, SDL_SCANCODE_KP_DIVIDE, 111, 0},
      {SDLK_F1, SDL_SCANCODE_F1, 112, 0},
      {SDLK_F12, SDL_SCANCODE_F12, 123, 0},
      {SDLK_SEMICOLON, SDL_SCANCODE_SEMICOLON, 186, 0},
      {SDLK_EQUALS, SDL_SCANCODE_EQUALS, 187, 0},
      {SDLK_COMMA, SDL_SCANCODE_COMMA, 188, 0},
      {SDLK_MINUS, SDL_SCANCODE_MINUS, 189, 0},
      {SDLK_PERIOD, SDL_SCANCODE_PERIOD, 190, 0},
      {SDLK_SLASH, SDL_SCANCODE_SLASH, 191, 0},
      {SDLK_BACKQUOTE, SDL_SCANCODE_GRAVE, 192, 0},
      {SDLK_LEFTBRACKET, SDL_SCANCODE_LEFTBRACKET, 219, 0},
      {SDLK_BACKSLASH, SDL_SCANCODE_BACKSLASH, 220, 0},
      {SDLK_RIGHTBRACKET, SDL_SCANCODE_RIGHTBRACKET, 221, 0},
      {SDLK_QUOTE, SDL_SCANCODE_APOSTROPHE, 222, 0},
      {SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, 16, 160},
      {SDLK_RSHIFT, SDL_SCANCODE_RSHIFT, 16, 161},
      {SDLK_LCTRL, SDL_SCANCODE_LCTRL, 17, 162},
      {SDLK_RCTRL, SDL_SCANCODE_RCTRL, 17, 163},
      {SDLK_LALT, SDL_SCANCODE_LALT, 18, 164},
      {SDLK_RALT, SDL_SCANCODE_RALT, 18, 165},
      {SDLK_PAUSE, SDL_SCANCODE_PAUSE, 19, 0},
      {SDLK_CAPSLOCK, SDL_SCANCODE_CAPSLOCK, 20, 0},
      // Keys the game has no code for read 0.
      {SDLK_PRINTSCREEN, SDL_SCANCODE_PRINTSCREEN, 0, 0},
      {SDLK_F13, SDL_SCANCODE_F13, 0, 0},
      {SDLK_MENU, SDL_SCANCODE_MENU, 0, 0},
      // A non-Latin layout: the symbol is unknown, the position decides.
      {0x0444 /* Cyrillic ef */, SDL_SCANCODE_A, 65, 0},
      {0x00E9 /* e acute on the digit row */, SDL_SCANCODE_2, 50, 0},
      {0x00E0 /* a grave */, SDL_SCANCODE_0, 48, 0},
  };
  for (const KeyCase& c : cases) {
    sdl::GameKeyCodes k = sdl::game_key_codes(c.key, c.scancode);
    // The number is printed beside the name because SDL may have no name for a key.
    EXPECT_EQ(k.generic, c.generic) << "key " << SDL_GetKeyName(c.key) << " (" << c.key << ")";
    EXPECT_EQ(k.sided, c.sided) << "key " << c.key;
  }
}

TEST(GameKeyCodes, SymbolWinsOverPosition) {
  // On an AZERTY keyboard the key at Q's place types A: the game reads A.
  EXPECT_EQ(sdl::game_key_codes(SDLK_a, SDL_SCANCODE_Q).generic, 65);
  // The reverse case: Q typed at A's place gives 81, the code of Q. Position decides only when the
  // symbol has no code of its own.
  EXPECT_EQ(sdl::game_key_codes(SDLK_q, SDL_SCANCODE_A).generic, 81);
}

// Characters that cannot be represented are dropped one by one, without losing their neighbours or
// leaving a placeholder.
TEST(TypedCharacters, DecodesUtf8ToLatin1Codes) {
  struct Case {
    std::string utf8;
    std::vector<int> codes;
  };
  // C3 BF gives (3 << 6) | 0x3F = 0xFF, while C4 80 gives 0x100 and no longer fits. C0 A1 would
  // work out to 0x21 but is an invalid longer spelling of it. Some literals are split because a
  // hex escape swallows following hex digits: without the split, the "a" after \x80 would become
  // part of the number.
  const Case cases[] = {
      {"abc", {97, 98, 99}},
      {"\xC3\xA9", {0xE9}},                  // e acute
      {"\xC3\xBF", {0xFF}},                  // y diaeresis, the last Latin-1 code
      {"\xC4\x80", {}},                      // U+0100: beyond one byte
      {"\xE2\x82\xAC" "x", {'x'}},           // euro sign dropped, the rest kept
      {"\xF0\x9F\x98\x80" "!", {'!'}},       // an emoji dropped
      {"\xC0\xA1", {}},                      // overlong form of '!'
      {"\x80" "a", {'a'}},                   // stray continuation byte
      {"\xC3", {}},                          // cut short
      {"a\tb\x7F", {'a', 'b'}},              // control characters dropped
      {"\xC2\xA0", {0xA0}},                  // no-break space is printable
  };
  // Comparing whole vectors checks count and order as well as values. The message gives the
  // length, since the bytes may not be printable.
  for (const Case& c : cases) EXPECT_EQ(sdl::typed_characters(c.utf8), c.codes) << "input of " << c.utf8.size() << " bytes";
}

TEST(JoystickAxes, SticksAndTriggersLandOnTheGameAxes) {
  // The slots follow the order x, y, z, r, then the two triggers. The invalid axis gives -1, which
  // a caller has to rule out before using the result as an index.
  EXPECT_EQ(sdl::joystick_axis_slot(SDL_CONTROLLER_AXIS_LEFTX), 0);
  EXPECT_EQ(sdl::joystick_axis_slot(SDL_CONTROLLER_AXIS_LEFTY), 1);
  EXPECT_EQ(sdl::joystick_axis_slot(SDL_CONTROLLER_AXIS_RIGHTX), 2);
  EXPECT_EQ(sdl::joystick_axis_slot(SDL_CONTROLLER_AXIS_RIGHTY), 3);
  EXPECT_EQ(sdl::joystick_axis_slot(SDL_CONTROLLER_AXIS_TRIGGERLEFT), 4);
  EXPECT_EQ(sdl::joystick_axis_slot(SDL_CONTROLLER_AXIS_TRIGGERRIGHT), 5);
  EXPECT_EQ(sdl::joystick_axis_slot(SDL_CONTROLLER_AXIS_INVALID), -1);
}

TEST(JoystickAxes, ValuesStayWithinMinusOneToOne) {
  EXPECT_FLOAT_EQ(sdl::joystick_axis_value(0), 0.0f);
  EXPECT_FLOAT_EQ(sdl::joystick_axis_value(32767), 1.0f);
  EXPECT_FLOAT_EQ(sdl::joystick_axis_value(-32768), -1.0f);  // not -1.00003
  // Dividing by 32767 makes the positive end exactly 1, so the midpoint comes out near 0.50002.
  // The negative end has one step more and needs the limit checked above.
  EXPECT_NEAR(sdl::joystick_axis_value(16384), 0.5f, 0.001f);
}

TEST(Letterbox, FitsTheScreenAspectCentred) {
  // dw and dh are the drawable's size in pixels, cw and ch the canvas size; want is the box inside
  // the drawable.
  struct Case {
    int dw, dh, cw, ch;
    sdl::Letterbox want;
  };
  // The smaller of the two scales wins. For 1920 x 1080 they are 3 and 2.25, so the box is 1440 x
  // 1080 and starts at (1920 - 1440) / 2 = 240. An empty drawable gives an empty box.
  const Case cases[] = {
      {640, 480, 640, 480, {0, 0, 640, 480}},
      {1920, 1080, 640, 480, {240, 0, 1440, 1080}},   // bars left and right
      {1024, 1024, 1024, 768, {0, 128, 1024, 768}},   // bars top and bottom
      {1280, 960, 640, 480, {0, 0, 1280, 960}},       // high-DPI: twice the pixels
      {0, 0, 640, 480, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    sdl::Letterbox b = sdl::letterbox(c.dw, c.dh, c.cw, c.ch);
    EXPECT_EQ(b.x, c.want.x) << c.dw << "x" << c.dh;
    EXPECT_EQ(b.y, c.want.y) << c.dw << "x" << c.dh;
    EXPECT_EQ(b.w, c.want.w) << c.dw << "x" << c.dh;
    EXPECT_EQ(b.h, c.want.h) << c.dw << "x" << c.dh;
  }
}

}  // namespace
