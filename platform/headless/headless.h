// Test controls of the headless backend: the platform operations run with no
// window, draw calls are recorded per frame, input is scripted, the clock is
// virtual (each present advances it by one 60 Hz frame) and the mixer runs
// with no device.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace headless {

enum class Op { Image, ImageRect, Text, Rect, Oval, Line, Point, Clear, Grab };

struct DrawCall {
  Op op;
  int image = 0;        // Image, ImageRect, Grab
  int frame = 0;
  std::string text;     // Text
  float x = 0, y = 0;   // position (Line: start)
  float w = 0, h = 0;   // ImageRect, Rect, Oval; Line: end point in (w, h)
  float rotation = 0;
  float scaleX = 1, scaleY = 1;
  int r = 255, g = 255, b = 255;
  float alpha = 1;
  int blend = 3;
  float lineWidth = 1;
};

// Calls since the last present (the frame being drawn).
const std::vector<DrawCall>& current_frame();
// Calls of the frame finished by the last present.
const std::vector<DrawCall>& last_frame();
// Every text drawn in the last finished frame, in order.
std::vector<std::string> last_frame_texts();
int frames_presented();
// Number of presents made with sync 0 (no waiting).
int unpaced_presents();

// Called at the end of every present_frame with the count of presents so far.
// A test may throw from it to leave a blocking loop.
void set_frame_hook(std::function<void(int frame)> hook);

// Thrown by tests from the frame hook to leave a loop; game code never catches it.
struct LeaveLoop {};

// Scripted input. Presses count for key_hit and set the held state until
// release; type_char queues a character for next_char.
void press_key(int code);
void release_key(int code);
void tap_key(int code);  // press then release
void type_char(int code);
void set_mouse(int x, int y);
void press_mouse(int button);
void release_mouse(int button);
void click_mouse(int x, int y, int button = 1);  // move, press, release
void set_joystick_count(int count);
void set_joystick_axis(int port, char axis, float value);  // axis: 'x','y','z','r','u','v'
void set_joystick_button(int port, int button, int down);

// Virtual clock.
void set_uptime_ms(int ms);

// Open graphics state.
bool graphics_open();
int graphics_depth();
std::string window_title();

// Recorded GL calls of the render-to-texture class, as "Name(args)" strings.
const std::vector<std::string>& gl_log();

// Puts every piece of backend state back to a fresh start (between tests):
// graphics closed, input cleared, frames and hooks reset, images kept.
void reset();

}  // namespace headless
