// Shared state of the SDL backend's pieces (display, renderer, textures,
// events, audio). Internal to platform/sdl.
#pragma once

#define GL_GLEXT_PROTOTYPES 0
#include <SDL.h>
#include <SDL_opengl.h>

#include <cstdint>
#include <vector>

namespace sdl {

// Framebuffer entry points, loaded from the context (core since GL 3.0, or
// the EXT extension on older drivers).
struct FboFunctions {
  void (APIENTRY* GenFramebuffers)(GLsizei, GLuint*) = nullptr;
  void (APIENTRY* DeleteFramebuffers)(GLsizei, const GLuint*) = nullptr;
  void (APIENTRY* BindFramebuffer)(GLenum, GLuint) = nullptr;
  void (APIENTRY* FramebufferTexture2D)(GLenum, GLenum, GLenum, GLuint, GLint) = nullptr;
  GLenum (APIENTRY* CheckFramebufferStatus)(GLenum) = nullptr;
  void (APIENTRY* BlitFramebuffer)(GLint, GLint, GLint, GLint, GLint, GLint, GLint, GLint, GLbitfield,
                                   GLenum) = nullptr;
};

constexpr GLenum kFramebuffer = 0x8D40;          // GL_FRAMEBUFFER
constexpr GLenum kColorAttachment0 = 0x8CE0;     // GL_COLOR_ATTACHMENT0
constexpr GLenum kFramebufferComplete = 0x8CD5;  // GL_FRAMEBUFFER_COMPLETE

struct Display {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  int width = 0, height = 0;   // requested canvas size
  int depth = 0;
  GLuint canvasFbo = 0, canvasTexture = 0;
  int canvasWidth = 0, canvasHeight = 0;  // allocated size, >= 1024 x 1024
  int sequence = 0;            // bumped per successful open
  bool vsyncPacing = false;    // display runs at 60 Hz: pace by the swap
  int swapInterval = -1;       // what the context currently has
  bool windowHasAlpha = false; // the window's own framebuffer has an alpha channel
  FboFunctions fbo;
};
Display& display();
bool graphics_open();

// Where the canvas lands in the window's drawable, in drawable pixels
// (origin bottom-left, as GL sees it).
struct Letterbox {
  int x = 0, y = 0, w = 0, h = 0;
};
Letterbox letterbox(int drawableW, int drawableH, int canvasW, int canvasH);
// Clears, in the current clear colour, the bars of the bound drawable that
// the letterbox leaves uncovered (left and right, or above and below); no
// bars, nothing cleared.
void clear_bars(int drawableW, int drawableH, const Letterbox& box);
// Window coordinates (SDL points, origin top-left) to canvas pixels.
void window_to_canvas(int wx, int wy, int& cx, int& cy);

// ---------------------------------------------------------------- renderer
// Queues vertices; draws them when texture, blend or the GL state around
// them changes.
void renderer_flush();
// Forget cached GL state after a context change or foreign GL calls.
void renderer_context_created();
void renderer_context_lost();
// Restores the normal screen mapping: viewport 0,0,w,h and y down.
void set_screen_projection();

// ---------------------------------------------------------------- textures
struct TextureRef {
  GLuint name = 0;
  bool flipped = false;   // rows bottom-up (copied from the canvas)
  bool filtered = true;
  int width = 0, height = 0;
};
// The texture of an image frame on the current graphics, built or updated
// on demand. name 0 when the image or frame does not exist.
TextureRef image_texture(int image, int frame);
// The glyph atlas of a font on the current graphics.
struct GlyphBox {
  float u0, v0, u1, v1;
};
struct FontAtlas {
  GLuint name = 0;
  std::vector<GlyphBox> boxes;  // 256 entries
};
const FontAtlas* font_atlas(int font);
// The render target's copy replaced the texture called name with a canvas
// area of width x height. It draws upside down into the canvas, so the
// copied rows read top-down like an uploaded image.
void texture_replaced_from_canvas(GLuint name, int width, int height);
// grab_image: the frame's texture now holds a canvas area, rows bottom-up.
// Copies the canvas rectangle (srcX, srcY) w x h (GL rows) to (dstX, dstY)
// of the texture.
bool texture_grab_from_canvas(int image, int frame, int dstX, int dstY, int srcX, int srcY, int w, int h);
// create_gl_image_frame: frame 0 built from rgba rows (top row first).
bool texture_from_pixels(int image, const uint32_t* rgba, int width, int height, bool filtered);
void textures_forget_all();

// ---------------------------------------------------------------- events, audio
void install_event_pump();
void audio_start();
void audio_stop();

}  // namespace sdl
