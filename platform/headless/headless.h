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
  float x = 0, y = 0;   // position (Line: start; Grab: the area's top-left)
  float w = 0, h = 0;   // ImageRect, Rect, Oval; Line: end point in (w, h)
  float rotation = 0;
  float scaleX = 1, scaleY = 1;
  int r = 255, g = 255, b = 255;
  float alpha = 1;
  int blend = 3;
  float lineWidth = 1;
};

// Every drawing operation, clear_screen and grab_image is recorded with the
// drawing state in force, whether graphics are open or not; opening graphics
// empties the frame being drawn. grab_pixmap returns opaque black pixels.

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

// Thrown by tests from a hook or a queued action to leave a loop; game code
// never catches it.
struct LeaveLoop {};

// Scripted input. Presses count for key_hit and set the held state until
// release; type_char queues a character for next_char (a Backspace or Return
// press queues 8 or 13 there too). type_text types its characters in order,
// "\b" as a Backspace press and "\r" as a Return press, as a burst of typing
// between two frames.
void press_key(int code);
void release_key(int code);
void tap_key(int code);  // press then release
void type_char(int code);
void type_text(const std::string& text);
void set_mouse(int x, int y);
void press_mouse(int button);
void release_mouse(int button);
void click_mouse(int x, int y, int button = 1);  // move, press, release
void set_joystick_count(int count);
void set_joystick_axis(int port, char axis, float value);  // axis: 'x','y','z','r','u','v'
void set_joystick_button(int port, int button, int down);

// Queues an action (usually scripted input) for the event pump: it runs at the
// first pump once frames_presented() >= frame, so at_frame(0, ...) runs at the
// next input query. Actions for the same frame run in the order queued.
void at_frame(int frame, std::function<void()> action);

// Called by every event pump with the number of pumps since the last present.
// A loop that polls input without presenting (wait_any_key, a blocking
// request) can be fed or left from here (throw LeaveLoop{}).
void set_pump_hook(std::function<void(int pumpsSinceFrame)> hook);

// Virtual clock: starts at 0 and advances 1000/60 ms per present, carried
// exactly (16, 17, 17, 16, ...), so 60 presents add exactly 1000 ms.
void set_uptime_ms(int ms);

// Open graphics state. window_title() is the title of the open window ("" when
// none is open); graphics_open() holds from a successful open to its close.
bool graphics_open();
int graphics_depth();
int graphics_hertz();
std::string window_title();
// The next open_graphics fails (returns 0, leaving no graphics open).
void fail_next_open_graphics();

// State of the mouse pointer (visible at start and after reset).
bool mouse_pointer_visible();

// Recorded GL calls of the render-to-texture class, one string per call, in
// order; numbers are written as printf "%g" writes them, with no spaces:
//   Viewport(x,y,w,h)                     MatrixMode(PROJECTION)
//   MatrixMode(MODELVIEW)                 LoadIdentity()
//   Ortho(l,r,b,t,n,f)                    Ortho2D(l,r,b,t)
//   Scalef(x,y,z)                         Translatef(x,y,z)
//   BindTexture2D(texture)                CopyTexImage2D(x,y,w,h)
//   ClearColor(r,g,b,a)                   ClearColorBuffer()
// e.g. "Viewport(0,0,1024,1024)", "Ortho2D(0,640,480,0)",
// "ClearColor(1,0,0,0.501961)". Kept until reset() or clear_gl_log().
const std::vector<std::string>& gl_log();
void clear_gl_log();

// Puts all backend state back to a fresh start (between tests):
// graphics closed, title empty, input cleared, frames, counters, clock, hooks,
// queued actions and the GL log reset, pointer visible; the drawing state back
// to its defaults except the font, the mask colour and the automatic mid
// handle. Images, fonts and sounds are kept, and graphics_sequence() keeps
// counting up so no texture of an earlier run looks current.
void reset();

}  // namespace headless
