// The key and joypad screens. They place everything in screen pixels (at
// larger sizes they keep to the upper-left 640 x 480) and change only the
// configuration globals; the menus that open them save afterwards.
#include "modes/input_config.h"

#include "modes/backgrounds.h"
#include "platform/platform.h"
#include "startup/draw_helpers.h"
#include "startup/game_state.h"
#include "startup/pools.h"

namespace {

constexpr int kEscape = 27;
constexpr int kAxisNameCount = 7;  // joyX, joyY, joyZ, joyR, joyV, joyU, joyHat

// ------------------------------------------------------------ keys
struct KeyPrompt {
  const char* text;
  int* key;
};

void DrawKeyRows(const KeyPrompt* prompts, int answered, int shown) {
  for (int i = 0; i < shown; ++i) {
    const float y = static_cast<float>(20 + 30 * i);
    draw_text(prompts[i].text, 10, y);
    if (i < answered) draw_text(string_from_char(*prompts[i].key), 300, y);
  }
}

// A key the game can read back: the platform's codes are 1..255, so anything
// else is waited past rather than stored as a key that never reads as held.
int WaitForUsableKey() {
  for (;;) {
    flush_keys();
    const int code = wait_any_key();
    if (code >= 1 && code <= 255) return code;
  }
}

// ------------------------------------------------------------ joypad page
// The reader an axis name picks; false for a name that is none of the seven.
bool ReadAxis(const Text& name, int port, float& value) {
  if (name == "joyX") value = joystick_axis_x(port);
  else if (name == "joyY") value = joystick_axis_y(port);
  else if (name == "joyZ") value = joystick_axis_z(port);
  else if (name == "joyR") value = joystick_axis_r(port);
  else if (name == "joyV") value = joystick_axis_v(port);
  else if (name == "joyU") value = joystick_axis_u(port);
  else if (name == "joyHat") value = joystick_hat(port);
  else return false;
  return true;
}

const char* const kAxisNames[kAxisNameCount] = {"joyX", "joyY", "joyZ", "joyR", "joyV", "joyU", "joyHat"};

// The following axis name ("joyHat" wraps to "joyX"); other texts stay.
void NextAxisName(Text& name) {
  for (int i = 0; i < kAxisNameCount; ++i) {
    if (name == kAxisNames[i]) {
      name = kAxisNames[(i + 1) % kAxisNameCount];
      return;
    }
  }
}

bool Hovered(int x, int y, int w, int h) { return RectsOverlap(mouse_x(), mouse_y(), 0, 0, x, y, w, h) == 1; }

// A white 50 x 20 frame filled black (or red) inside, with its text.
void ValueField(float x, float y, const Text& text, float tx, float ty, bool red = false) {
  set_draw_color(255, 255, 255);
  draw_rect(x, y, 50, 20);
  if (red) {
    set_draw_color(255, 0, 0);
  } else {
    set_draw_color(0, 0, 0);
  }
  draw_rect(x + 1, y + 1, 48, 18);
  set_draw_color(255, 255, 255);
  set_draw_scale(0.5f, 0.5f);
  draw_text(text, tx, ty);
}

// While the pointer is over the field its inside turns red and every held
// button of port 0 is taken, so the highest held number wins.
void ButtonField(float x, float y, int& button, float tx, float ty) {
  if (Hovered(static_cast<int>(x), static_cast<int>(y), 50, 20)) {
    set_draw_scale(1, 1);
    for (int b = 0; b <= 32; ++b)
      if (joystick_button_down(b, 0) == 1) button = b;
    ValueField(x, y, string_from_int(button), tx, ty, true);
  } else {
    ValueField(x, y, string_from_int(button), tx, ty);
  }
}

void StickBox(float x, float dotX, float dotY) {
  set_draw_color(255, 0, 0);
  draw_rect(x, 100, 110, 110);
  set_draw_color(0, 0, 0);
  draw_rect(x + 1, 101, 108, 108);
  set_draw_color(0, 0, 255);
  draw_oval(dotX, dotY, 10, 10);
}

}  // namespace

int ConfigureKeys() {
  const KeyPrompt prompts[5] = {{"press up key", &keyUp},
                                {"press down key", &keyDown},
                                {"press left key", &keyLeft},
                                {"press right key", &keyRight},
                                {"press suicide key", &keySuicide}};
  for (int k = 0; k < 5; ++k) {
    ClearScreen();
    DrawKeyRows(prompts, k, k + 1);
    present_frame(-1);
    *prompts[k].key = WaitForUsableKey();
    draw_text(string_from_char(*prompts[k].key), 300, static_cast<float>(20 + 30 * k));
    if (k >= 3) present_frame(-1);
  }
  for (int f = 0; f < 50; ++f) {
    DrawKeyRows(prompts, 5, 5);
    present_frame(-1);
    ClearScreen();
  }
  return 0;
}

int ConfigureJoyFireButtons() {
  count_joysticks();  // looks for a device again when none was found so far
  flush_joystick(0);
  ClearScreen();
  const char* const prompts[4] = {"press fire up key", "press fire down key", "press fire left key",
                                  "press fire right key"};
  int* const buttons[4] = {&joyFireUpButton, &joyFireDownButton, &joyFireLeftButton, &joyFireRightButton};
  int taken[4] = {-1, -1, -1, -1};
  for (int stage = 0; stage < 4; ++stage) {
    bool done = false;
    while (!done) {
      draw_text(prompts[stage], 10, 20);
      present_frame(-1);
      ClearScreen();
      for (int b = 0; b < 32; ++b) {
        if (joystick_button_down(b, 0) != 1) continue;
        bool earlier = false;
        for (int s = 0; s < stage; ++s) earlier = earlier || taken[s] == b;
        if (earlier) continue;
        *buttons[stage] = b;
        taken[stage] = b;
        flush_joystick(0);
        done = true;
      }
      if (key_hit(kEscape)) return 0;
    }
  }
  return 0;
}

int RunJoystickSetupScreen(float scaleX, float scaleY) {
  const int found = count_joysticks();
  float angle = static_cast<float>(rand_int_range(0, 350));
  float scale = 15;
  bool leaving = false;
  while (!leaving) {
    show_mouse_pointer();
    backdropAlpha = 0.1f;
    angle += 0.05f;
    if (angle > 359) angle = 0;
    scale += 0.08f;
    if (feedbackOn == 1) DrawBackground(scaleX, scaleY, scale, angle, 100, 0, 255, 320, 240);
    DrawMenuFeedbackBackground(scaleX, scaleY, scale, angle, 100, 0, 255);

    ReadAxis(joyMoveXAxis, joystickPort, joyMoveX);
    ReadAxis(joyMoveYAxis, joystickPort, joyMoveY);
    ReadAxis(joyAimXAxis, joystickPort, joyAimX);
    ReadAxis(joyAimYAxis, joystickPort, joyAimY);

    ResetDrawState();
    set_draw_scale(0.5f, 0.5f);
    draw_text("Dual Analog Joypad Setup", 5, 5);
    if (found == 1) draw_text("1 Controller Detected", 5, 30);
    else if (found > 1) draw_text(string_from_int(found) + " Controllers Detected", 5, 30);
    draw_text("Movement Stick", 100, 85);
    draw_text("Shooting Stick", 300, 85);
    draw_text("X Axis: ", 100, 230);
    draw_text("Y Axis: ", 100, 250);
    draw_text("X Axis: ", 300, 230);
    draw_text("Y Axis: ", 300, 250);
    draw_text("DeadZone: " + string_from_float(joyDeadZone), 100, 270);
    draw_text("Modify Input: ", 100, 300);
    draw_text("Use Port: " + string_from_int(joystickPort), 100, 330);
    draw_text("Suicide Button:", 100, 360);
    draw_text("Pause Button:", 100, 390);

    set_draw_color(255, 255, 255);
    if (MenuButton("digital buttons", 100, 420, 160, 20, scaleX) == 1) ConfigureJoyFireButtons();
    if (digitalFireOn == 1) set_draw_color(0, 255, 0);
    else set_draw_color(255, 255, 255);
    if (MenuButton("digital controls, green if on", 100, 450, 160, 20, scaleX) == 1) {
      if (digitalFireOn == 1) {
        digitalFireOn = 0;
        aimStickFireOn = 1;
      } else {
        aimStickFireOn = 0;
        digitalFireOn = 1;
      }
    }
    set_draw_color(255, 255, 255);
    set_draw_scale(1, 1);

    // A hand-edited range of 0 or below must not divide by zero.
    const float range = JoyAxisDivisor();
    StickBox(100, 150 + 50 * joyMoveX / range, 150 + 50 * joyMoveY / range);
    StickBox(300, 350 + 50 * joyAimX / range, 150 + 50 * joyAimY / range);

    ValueField(160, 225, joyMoveXAxis, 163, 231);
    ValueField(160, 245, joyMoveYAxis, 163, 250);
    ValueField(360, 225, joyAimXAxis, 363, 231);
    ValueField(360, 245, joyAimYAxis, 363, 250);
    ValueField(210, 295, string_from_int(joyAxisRange), 214, 300);
    ValueField(210, 325, string_from_int(joystickPort), 214, 329);
    ValueField(345, 395, "Exit", 350, 400);

    // One press is read once: mouse_hit forgets it when asked, so the fields
    // share the press reading taken here, in the fields' order.
    const bool press = mouse_hit(1) > 0;
    auto inside = [press](int x, int y) { return press && Hovered(x, y, 50, 20); };
    if (inside(160, 225)) NextAxisName(joyMoveXAxis);
    if (inside(160, 245)) NextAxisName(joyMoveYAxis);
    if (inside(360, 225)) NextAxisName(joyAimXAxis);
    if (inside(360, 245)) NextAxisName(joyAimYAxis);
    ButtonField(250, 385, joyButtonPause, 260, 389);
    ButtonField(250, 355, joyButtonSuicide, 260, 359);
    if (inside(210, 295)) {
      if (joyAxisRange == 1) joyAxisRange = 180;
      else if (joyAxisRange == 180) joyAxisRange = 255;
      else joyAxisRange = 1;  // 255, and any value a hand-edited file left
    }
    if (inside(210, 325)) {
      joystickPort += 1;
      if (joystickPort > 3) joystickPort = 0;
    }
    if (inside(345, 395)) leaving = true;

    present_frame(-1);
    DimScreen(scaleX, scaleY);
    ResetDrawState();
  }
  hide_mouse_pointer();
  return 0;
}
