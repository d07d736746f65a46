// The contract between the pure core of the platform layer and a backend
// (sdl/ or headless/). Core owns the data (images, fonts, drawing state,
// input state, audio mixer, files, text, random numbers); a backend owns the
// window, the renderer, the event source and the clock.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace core {

// ---------------------------------------------------------------- images
struct ImageData {
  int width = 0, height = 0, frames = 1;
  int flags = -1;              // -1: masked and filtered
  float handleX = 0, handleY = 0;
  // RGBA8 (byte order r, g, b, a in memory) per frame; masked images carry
  // alpha 0 where the source pixel was the mask colour.
  std::vector<std::vector<uint32_t>> pixels;
  // Bumped whenever pixels change on the CPU side, so a backend knows to
  // re-upload. A backend that writes a frame's texture itself (grab_image)
  // keeps its own record that the texture is newer.
  std::vector<uint32_t> version;
  bool alive = true;
};
// Adds an image and returns its handle (> 0).
int image_add(ImageData data);
ImageData* image_get(int handle);  // nullptr for 0, unknown or freed
void image_free(int handle);
// Decodes a BMP (24-bit or 8-bit palette; 32-bit accepted). Masked: black
// (0,0,0) becomes alpha 0. Returns false with a message for malformed data.
bool decode_bmp(const std::vector<unsigned char>& bytes, bool masked, ImageData& out, std::string& error);

// ---------------------------------------------------------------- pixmaps
struct Pixmap {
  int width = 0, height = 0;
  std::vector<uint32_t> rgba;  // top row first
};
int pixmap_add(Pixmap p);
Pixmap* pixmap_get(int handle);
void pixmap_free(int handle);

// ---------------------------------------------------------------- fonts
struct Glyph {
  int width = 0, height = 0;     // bitmap size
  int bearingX = 0, bearingY = 0; // offset of the bitmap's top-left from the pen (x) and baseline (y, up)
  int advance = 0;
  std::vector<uint8_t> coverage; // width * height, top row first
};
struct FontData {
  int pixelSize = 0;
  int ascent = 0;       // baseline below the text's top
  int lineHeight = 0;
  std::array<Glyph, 256> glyphs;  // one per Latin-1 character
};
int font_add(FontData data);
FontData* font_get(int handle);
int current_font();  // set by set_image_font

// ---------------------------------------------------------------- drawing state
struct DrawState {
  int blend = 3;
  int r = 255, g = 255, b = 255;
  float alpha = 1;
  float rotation = 0;
  float scaleX = 1, scaleY = 1;
  float lineWidth = 1;
  int font = 0;
  int maskR = 0, maskG = 0, maskB = 0;
  bool autoMidHandle = false;
};
DrawState& draw_state();

// ---------------------------------------------------------------- input
// Fed by the backend's event source; the input queries of platform.h read it.
// A key event: the key itself (the backend's number for the physical key,
// 1 to 511, whatever it types; 0 for a key of no known number), and the game
// codes it reads as (generic, and sided for the modifiers; 0 for none). False
// for an auto-repeat of a key held since before the last flush, which types
// nothing: the backend drops the text that comes with it.
bool input_key_event(int physical, int generic, int sided, bool down, bool repeat);
// The same for a key whose physical number is its game code (the headless
// backend's keys).
bool input_key(int code, bool down, bool repeat);
// A typed character (printable Latin-1; anything else is dropped).
void input_char(int code);
void input_mouse_move(int x, int y);
void input_mouse_button(int button, bool down);
void input_reset();
// Joystick state: ports in order of attachment.
void input_set_joystick_count(int count);
void input_set_joystick_axis(int port, int axis, float value);  // 0 x,1 y,2 z,3 r,4 u,5 v
void input_set_joystick_button(int port, int button, bool down);
// Installed by the backend: handles pending window events (called by every
// input query and while an HTTP request waits).
void set_event_pump(void (*pump)());
void pump_events();
// Returns the code of a key pressed since the last call, or 0 (wait_any_key).
int input_take_any_press();

// ---------------------------------------------------------------- audio
// The mixer is driven by the backend's audio device (or by tests): it fills
// interleaved stereo 16-bit frames at 44,100 Hz.
void mixer_render(int16_t* out, int frames);
constexpr int kMixRate = 44100;

// ---------------------------------------------------------------- files
// A write past a file-size limit (ulimit -f) would end the process by
// SIGXFSZ; with the signal ignored it fails with EFBIG, as a write to a full
// disk fails, and the game goes on without what it could not save. Called
// before the first write of the game and of the libraries a backend starts.
// A handler someone installed is left in place.
void ignore_file_size_signal();

}  // namespace core
