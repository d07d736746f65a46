// The platform layer: every operation the game calls on the system, under the
// names the game uses. The game includes only this header; SDL, OpenGL,
// FreeType, vorbisfile, libpng and libcurl stay behind it.
//
// Conventions
// - Text is std::string holding one character per byte (Latin-1): every file,
//   score record and HTTP body the game handles is one byte per character.
// - Objects (images, fonts, sounds, channels, streams, pixmaps) are int
//   handles; 0 means none. A handle stays valid for the whole run unless the
//   operation that frees it says otherwise.
// - Positions are canvas pixels, y growing downwards; angles are degrees,
//   0 pointing right, growing clockwise on the screen.
// - Drawing state set by one call stays in force for every later draw until it
//   is changed.
// - Every input query first handles pending window events.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

using Text = std::string;

// ---------------------------------------------------------------- application
// The title the next window opens with (and the current window, if open).
void set_app_title(const Text& title);

// ---------------------------------------------------------------- display
// Opens the window (depth 0) or a desktop full screen (depth 32) of
// width x height canvas pixels. Returns 1 on success, 0 when it cannot be
// opened (the caller reports and exits). Opening new graphics closes the old.
// The real backend opens only a window someone can see: with no display to
// show it on, or no usable OpenGL there, it fails.
int open_graphics(int width, int height, int depth, int hertz, int flags);
// Why the last open_graphics failed, as one sentence for the player that
// says what to do about it; empty after a success.
Text graphics_failure();
void close_main_graphics();
int graphics_width();
int graphics_height();
// -1: paced to 60 frames a second; 0: without waiting. The canvas keeps its
// pixels after a present.
void present_frame(int sync);
void clear_screen();

// ---------------------------------------------------------------- drawing state
enum BlendMode { BLEND_MASK = 1, BLEND_SOLID = 2, BLEND_ALPHA = 3, BLEND_LIGHT = 4, BLEND_SHADE = 5 };
void set_blend_mode(int mode);
int get_blend_mode();
void set_draw_color(int r, int g, int b);
void set_draw_alpha(float alpha);  // clamped to 0..1
void set_draw_rotation(float degrees);
void set_draw_scale(float sx, float sy);
void set_line_width(float pixels);
void set_mask_color(int r, int g, int b);
void set_image_font(int font);

// ---------------------------------------------------------------- drawing
void draw_image(int image, float x, float y, int frame = 0);
void draw_image_rect(int image, float x, float y, float width, float height, int frame = 0);
void draw_text(const Text& text, float x, float y);
int text_width(const Text& text);  // unscaled pixels in the current font
int text_height();                 // unscaled line height of the current font
void draw_rect(float x, float y, float width, float height);
void draw_oval(float x, float y, float width, float height);
void draw_line(float x, float y, float x2, float y2, int drawLastPixel = 1);
void plot_point(float x, float y);

// ---------------------------------------------------------------- images and fonts
void set_auto_mid_handle(int on);
// flags -1: masked (black transparent) and filtered. Returns 0 when the data
// is missing or not a readable BMP.
int load_image(const Text& path, int flags = -1);
int image_width(int image);
int image_height(int image);
void mid_handle_image(int image);
void set_image_handle(int image, float x, float y);
int create_image(int width, int height, int frames = 1, int flags = -1);
// Copies the canvas area whose top-left corner is (x, y) into the frame.
void grab_image(int image, int x, int y, int frame = 0);
void free_image(int image);
int grab_pixmap(int x, int y, int width, int height);
int save_pixmap_png(int pixmap, const Text& path, int level);  // 1 when written (whole, as a write stream)
void free_pixmap(int pixmap);
// style 4 = smoothed glyphs.
int load_image_font(const Text& path, int pixelSize, int style);

// Render-to-texture support (used by the render-to-texture class only).
int lock_image(int image, int frame = 0);  // a 32-bit RGBA pixmap of the frame
void unlock_image(int image, int frame = 0);
// Makes frame 0 of image a texture built from pixmap for the current graphics.
int create_gl_image_frame(int image, int pixmap, int flags);
// The GL texture name of the image's frame on the current graphics, built on
// demand (0 in the headless backend).
unsigned image_gl_texture(int image, int frame = 0);
// Bumped each time new graphics open; textures belong to one sequence.
int graphics_sequence();

// The OpenGL 1.x calls the render-to-texture class makes. Each wrapper first
// flushes queued drawing so the order of GL work is the order of the calls.
// The headless backend records them instead.
struct GlCalls {
  void (*Viewport)(int x, int y, int w, int h);
  void (*MatrixModeProjection)();
  void (*MatrixModeModelView)();
  void (*LoadIdentity)();
  void (*Ortho)(double l, double r, double b, double t, double n, double f);
  void (*Ortho2D)(double l, double r, double b, double t);
  void (*Scalef)(float x, float y, float z);
  void (*Translatef)(float x, float y, float z);
  void (*BindTexture2D)(unsigned texture);
  void (*CopyTexImage2D)(int x, int y, int w, int h);  // level 0, GL_RGBA, no border
  void (*ClearColor)(float r, float g, float b, float a);
  void (*ClearColorBuffer)();
};
const GlCalls& platform_gl();

// ---------------------------------------------------------------- embedded data
// Registered data opens as "incbin::" + name with every loader. The data must
// stay valid for the run (it lives in the executable).
void incbin_register(const Text& name, const void* data, std::size_t size);
// The bytes behind "incbin::name" or a file path; false when there are none.
bool read_resource(const Text& path, std::vector<unsigned char>& out);

// ---------------------------------------------------------------- keyboard
// Key codes: 8 Backspace, 9 Tab, 13 Return, 16 Shift, 17 Ctrl, 18 Alt,
// 19 Pause, 20 Caps Lock, 27 Escape, 32 space, 33 Page Up, 34 Page Down,
// 35 End, 36 Home, 37-40 arrows (left, up, right, down), 45 Insert,
// 46 Delete, 48-57 digits, 65-90 letters, 96-105 keypad digits,
// 106 keypad *, 107 keypad +, 109 keypad -, 110 keypad ., 111 keypad /,
// 112-123 F1-F12, 186 ;, 187 =, 188 ,, 189 -, 190 ., 191 /, 192 `, 219 [,
// 220 \, 221 ], 222 ', 160/161 left/right Shift, 162/163 left/right Ctrl,
// 164/165 left/right Alt. A code outside the table reads 0.
int key_hit(int code);   // presses since the last query of that key, then reset
int key_down(int code);  // 1 while held
// Next typed code, 0 when none: a character, or 8 for Backspace (a held one
// repeats) and 13 for Return, all in the order they were typed.
int next_char();
int wait_any_key();      // waits for a key press and returns its code
// Clears presses, held states and typed codes; a key held through it types
// nothing until it is released.
void flush_keys();

// ---------------------------------------------------------------- mouse
int mouse_x();  // canvas pixels
int mouse_y();
int mouse_hit(int button);   // 1 left, 2 right, 3 middle: presses since last asked
int mouse_down(int button);
void flush_mouse();          // clears presses and held states
void show_mouse_pointer();
void hide_mouse_pointer();

// ---------------------------------------------------------------- joysticks
// Game controllers in order of attachment, ports from 0. A port or button
// outside what is attached reads 0. Axes read -1..1, 0 at rest.
int count_joysticks();
int joystick_button_down(int button, int port);
float joystick_axis_x(int port);
float joystick_axis_y(int port);
float joystick_axis_z(int port);
float joystick_axis_r(int port);
float joystick_axis_u(int port);
float joystick_axis_v(int port);
float joystick_hat(int port);  // always 0
void flush_joystick(int port);  // no effect

// ---------------------------------------------------------------- audio
// flags 1: loops. Returns 0 when the data is missing or not Ogg Vorbis.
int load_sound(const Text& path, int flags);
int alloc_channel();  // a new idle channel, volume 1, rate 1
// On a channel: replaces what plays there, keeping its volume and rate, and
// returns that channel. With 0: a new channel at volume 1, rate 1.
int play_sound(int sound, int channel = 0);
void stop_channel(int channel);
void pause_channel(int channel);
void resume_channel(int channel);
void set_channel_volume(int channel, float volume);  // 1 as recorded, up to 2
void set_channel_rate(int channel, float rate);      // speed factor
int channel_playing(int channel);

// ---------------------------------------------------------------- files
int change_dir(const Text& path);                 // 1 on success
int create_dir(const Text& path, int recurse = 0);  // 1 on success (or present)
int create_file(const Text& path);                // an empty file, emptying a regular one
int file_type(const Text& path);                  // 0 missing, 1 file, 2 folder
// The settings folder: $XDG_DATA_HOME/VA_01demo/ (default
// ~/.local/share/VA_01demo/), with a trailing slash, always absolute: a
// relative XDG_DATA_HOME is ignored, and a relative, empty or missing HOME
// gives way to the home folder of the password database. "" when the game is
// to keep no files: there is no home at all, or another user could choose
// what is in the folder (it or a folder above it is another user's, or one
// anyone may change without the sticky bit /tmp has).
Text settings_dir();
// Why settings_dir() is "" (one line, for the player), or "".
Text settings_dir_refusal();
// An exclusive lock on a file (the one a link leads to), held over a read of
// it and the save that replaces it: another process taking the same lock
// waits until it is let go, and then locks the file that save wrote. Waits
// at most waitMs. 0 when it cannot be had (no such file, no locks on that
// file system, or the wait ran out: errno ETIMEDOUT); the caller then goes on
// without it. A process that ends lets go of its locks.
int lock_file(const Text& path, int waitMs);
void unlock_file(int lock);

// ---------------------------------------------------------------- streams
// Reading streams read a file (path, or "incbin::" + name) or an HTTP body.
// Only a regular file (or a link to one) is read, and never more than its
// first MiB: a pipe, a device or a folder opens no stream.
// A file opened for writing is written to a temporary file beside it and
// renamed over it when closed, so a crash never leaves half a file; opening
// one also removes the temporary files that interrupted writes left in that
// folder, but never one another process is still writing. Through a
// symbolic link the file it leads to is replaced and the link stays. A
// write past a file-size limit fails as on a full disk. When a stream
// cannot be opened, or a close reports failure, errno tells why.
int open_file_read(const Text& path);
int open_file_write(const Text& path);
// "http::" + host[:port] + path: a GET with exactly "GET " + path +
// " HTTP/1.0", "Host: " + host and an empty line; a stream at the body, or 0
// when the host cannot be reached, the status is not 2xx or the time limits
// run out. open_stream_write behaves the same (nothing is sent but the GET).
int open_stream_read(const Text& url);
int open_stream_write(const Text& url);
// The limits of every later request, in milliseconds: to connect, and in all
// (defaults 1500 and 3000). A request that runs out of time gives 0.
void set_http_time_limits(long connectMs, long totalMs);
// Bytes up to LF or a NUL byte, CR dropped; "" at the end. A NUL ends the
// line as a line feed would: what follows it starts the next line.
Text stream_read_line(int stream);
void stream_write_line(int stream, const Text& text);  // text then CR LF
int stream_eof(int stream);
int stream_close(int stream);  // 1 when everything written reached the file

void print_line(const Text& text);

// ---------------------------------------------------------------- text
Text string_from_int(long long value);
Text string_from_float(double value);  // nine significant digits
Text string_from_char(int code);        // the low byte of code
int string_to_int(const Text& text);    // blanks, sign, digits; "$" hex, "%" binary; saturates
Text string_concat(const Text& a, const Text& b);
int string_compare(const Text& a, const Text& b);  // 0 equal, <0, >0
int string_find(const Text& text, const Text& sub, int start = 0);  // 0-based, -1 absent
Text string_slice(const Text& text, int start, int end);  // 0-based, clamped
Text string_mid(const Text& text, int start, int count = -1);  // 1-based, clamped
Text string_replace_all(const Text& text, const Text& from, const Text& to);
Text string_upper(const Text& text);
Text string_lower(const Text& text);

// ---------------------------------------------------------------- lists
template <class T> using List = std::vector<T>;
template <class T> inline void list_clear(List<T>& l) { l.clear(); }
template <class T> inline int list_count(const List<T>& l) { return static_cast<int>(l.size()); }
template <class T> inline void list_add_last(List<T>& l, T v) { l.push_back(std::move(v)); }

// ---------------------------------------------------------------- random
void seed_random(int seed);
int rand_int_range(int a, int b);                // inclusive, either order
double rand_real_range(double a, double b);

// ---------------------------------------------------------------- maths and time
double sin_degrees(double degrees);
double cos_degrees(double degrees);
double atan2_degrees(double y, double x);  // -180..180
double sqrt_double(double v);
double pow_double(double base, double exponent);
int uptime_ms();  // milliseconds since the machine started
