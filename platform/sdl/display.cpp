// The window (or desktop full screen), its OpenGL context and the canvas
// framebuffer the game draws into; presenting and frame pacing.
#include <time.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/core/backend.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_backend.h"

namespace sdl {
namespace {

Display gDisplay;
std::string gTitle = "Fizzwick";
bool gSdlStarted = false;

constexpr long long kFrameNs = 1000000000LL / 60;
long long gNextDeadline = 0;  // CLOCK_MONOTONIC ns of the next paced present

long long now_ns() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

// Waits until the next 1/60 s deadline. Deadlines advance by exactly one
// frame, so rounding never accumulates; after a long stall (loading, a
// dragged window) the schedule restarts instead of racing to catch up.
void wait_for_deadline() {
  long long now = now_ns();
  if (gNextDeadline == 0 || now - gNextDeadline > 4 * kFrameNs) gNextDeadline = now;
  gNextDeadline += kFrameNs;
  if (gNextDeadline <= now) return;
  timespec ts{static_cast<time_t>(gNextDeadline / 1000000000LL), static_cast<long>(gNextDeadline % 1000000000LL)};
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {
  }
}

// Some drivers and compositors accept a swap interval and then do not wait.
// When paced swaps keep coming back much faster than 60 Hz, the timer takes
// over, so the game never runs fast.
int gQuickSwaps = 0;
long long gLastPacedSwap = 0;
void watch_vsync(Display& d) {
  long long now = now_ns();
  long long sinceLast = gLastPacedSwap ? now - gLastPacedSwap : kFrameNs;
  gLastPacedSwap = now;
  if (sinceLast < kFrameNs * 3 / 4) {
    if (++gQuickSwaps >= 30) {
      d.vsyncPacing = false;
      gNextDeadline = 0;
    }
  } else {
    gQuickSwaps = 0;
  }
}

std::string gFailure;  // why the last open_graphics failed

bool fail(std::string why) {
  gFailure = std::move(why);
  return false;
}

std::string env(const char* name) {
  const char* v = SDL_getenv(name);
  return v ? v : "";
}

// No display to show a window on: say where SDL looked and how to get one.
bool fail_no_display(const std::string& detail) {
  const std::string x11 = env("DISPLAY"), wayland = env("WAYLAND_DISPLAY");
  std::string where;
  if (x11.empty() && wayland.empty()) {
    where = "neither DISPLAY nor WAYLAND_DISPLAY is set";
  } else {
    where = "nothing answers at";
    if (!x11.empty()) where += " DISPLAY=" + x11;
    if (!x11.empty() && !wayland.empty()) where += " or";
    if (!wayland.empty()) where += " WAYLAND_DISPLAY=" + wayland;
  }
  if (!detail.empty()) where += "; " + detail;
  return fail("no display could be opened (" + where +
              "): start it from an X11 or Wayland desktop, or set DISPLAY or WAYLAND_DISPLAY to a running display "
              "server");
}

bool fail_no_opengl(const std::string& detail) {
  return fail("the display has no usable OpenGL (" + detail +
              "): install the OpenGL driver of the graphics card, or Mesa's (libgl1-mesa-dri)");
}

// Starts SDL's video on a driver that puts a window where someone sees it:
// X11 or Wayland where their variables name a server, else the console's
// KMS/DRM. Left to itself SDL would fall back to its offscreen driver, and a
// game nobody can see would wait for ever at its first screen; probing
// Wayland with no compositor named would also make libwayland write to
// standard error. The tests name the offscreen driver in SDL_VIDEODRIVER,
// and whatever that names is taken as asked for.
bool start_video() {
  const std::string named = env("SDL_VIDEODRIVER");
  if (!named.empty()) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
    return fail_no_display("SDL_VIDEODRIVER=" + named + ": " + SDL_GetError());
  }
  std::vector<const char*> drivers;
  if (!env("DISPLAY").empty()) drivers.push_back("x11");
  if (!env("WAYLAND_DISPLAY").empty()) drivers.push_back("wayland");
  drivers.push_back("kmsdrm");
  for (const char* driver : drivers) {
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, driver, SDL_HINT_OVERRIDE);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
  }
  return fail_no_display("");
}

bool start_sdl() {
  if (gSdlStarted) return true;
  // The graphics driver writes files of its own (a shader cache) from here on.
  core::ignore_file_size_signal();
  if (SDL_Init(SDL_INIT_EVENTS) != 0) return fail(std::string("SDL does not start: ") + SDL_GetError());
  if (!start_video()) {
    SDL_Quit();
    return false;
  }
  // Controllers and audio are optional: the game runs without them.
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
    std::fprintf(stderr, "Game controllers unavailable: %s\n", SDL_GetError());
  gSdlStarted = true;
  install_event_pump();
  audio_start();
  return true;
}

template <class F>
bool load(F& slot, const char* name, const char* extName) {
  slot = reinterpret_cast<F>(SDL_GL_GetProcAddress(name));
  if (!slot) slot = reinterpret_cast<F>(SDL_GL_GetProcAddress(extName));
  return slot != nullptr;
}

bool load_fbo_functions(FboFunctions& f) {
  bool ok = load(f.GenFramebuffers, "glGenFramebuffers", "glGenFramebuffersEXT");
  ok = load(f.DeleteFramebuffers, "glDeleteFramebuffers", "glDeleteFramebuffersEXT") && ok;
  ok = load(f.BindFramebuffer, "glBindFramebuffer", "glBindFramebufferEXT") && ok;
  ok = load(f.FramebufferTexture2D, "glFramebufferTexture2D", "glFramebufferTexture2DEXT") && ok;
  ok = load(f.CheckFramebufferStatus, "glCheckFramebufferStatus", "glCheckFramebufferStatusEXT") && ok;
  ok = load(f.BlitFramebuffer, "glBlitFramebuffer", "glBlitFramebufferEXT") && ok;
  return ok;
}

constexpr GLenum kReadFramebuffer = 0x8CA8;    // GL_READ_FRAMEBUFFER
constexpr GLenum kDrawFramebuffer = 0x8CA9;    // GL_DRAW_FRAMEBUFFER

// The canvas: a 32-bit RGBA texture, like a window's back buffer at depth 32
// with destination alpha. Every blend mode writes its alpha with the same
// factors as its colour (the darkening pulls it toward 0.4, opaque drawing
// sets it to 1), and the render target's copy carries that alpha into the
// feedback texture, where it weighs each texel of the next redraw; with
// alpha fixed at 1 the redraw would feed the layer's tint back at full
// strength and flood the screen. At least as large as the largest render
// target, so a 1024 x 1024 copy never reads outside it.
bool create_canvas(Display& d) {
  d.canvasWidth = std::max(1024, d.width);
  d.canvasHeight = std::max(1024, d.height);
  GLint maxSize = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
  if (d.canvasWidth > maxSize || d.canvasHeight > maxSize) {
    return fail(std::to_string(d.width) + " x " + std::to_string(d.height) + " is larger than the OpenGL driver allows");
  }
  glGenTextures(1, &d.canvasTexture);
  glBindTexture(GL_TEXTURE_2D, d.canvasTexture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, d.canvasWidth, d.canvasHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glBindTexture(GL_TEXTURE_2D, 0);
  d.fbo.GenFramebuffers(1, &d.canvasFbo);
  d.fbo.BindFramebuffer(kFramebuffer, d.canvasFbo);
  d.fbo.FramebufferTexture2D(kFramebuffer, kColorAttachment0, GL_TEXTURE_2D, d.canvasTexture, 0);
  if (d.fbo.CheckFramebufferStatus(kFramebuffer) != kFramebufferComplete) {
    return fail_no_opengl("an RGBA framebuffer object is not supported");
  }
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  return true;
}

void destroy_window(Display& d) {
  if (d.context) {
    renderer_context_lost();
    SDL_GL_DeleteContext(d.context);
  }
  if (d.window) SDL_DestroyWindow(d.window);
  d.window = nullptr;
  d.context = nullptr;
  d.canvasFbo = d.canvasTexture = 0;
  d.swapInterval = -1;
}

void set_swap_interval(Display& d, int interval) {
  if (d.swapInterval == interval) return;
  SDL_GL_SetSwapInterval(interval);
  d.swapInterval = interval;
}

}  // namespace

void clear_bars(int dw, int dh, const Letterbox& b) {
  if (b.w >= dw && b.h >= dh) return;
  glEnable(GL_SCISSOR_TEST);
  if (b.x > 0 || b.x + b.w < dw) {
    glScissor(0, 0, b.x, dh);
    glClear(GL_COLOR_BUFFER_BIT);
    glScissor(b.x + b.w, 0, dw - b.x - b.w, dh);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  if (b.y > 0 || b.y + b.h < dh) {
    glScissor(0, 0, dw, b.y);
    glClear(GL_COLOR_BUFFER_BIT);
    glScissor(0, b.y + b.h, dw, dh - b.y - b.h);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  glDisable(GL_SCISSOR_TEST);
}


Display& display() { return gDisplay; }
bool graphics_open() { return gDisplay.context != nullptr; }

void window_to_canvas(int wx, int wy, int& cx, int& cy) {
  const Display& d = gDisplay;
  cx = wx;
  cy = wy;
  if (!d.window) return;
  int ww = 0, wh = 0, dw = 0, dh = 0;
  SDL_GetWindowSize(d.window, &ww, &wh);
  SDL_GL_GetDrawableSize(d.window, &dw, &dh);
  if (ww <= 0 || wh <= 0) return;
  Letterbox b = letterbox(dw, dh, d.width, d.height);
  if (b.w <= 0 || b.h <= 0) return;
  // Window points to drawable pixels (high-DPI), then through the letterbox.
  double px = (wx + 0.5) * dw / ww, py = (wy + 0.5) * dh / wh;
  double topY = dh - (b.y + b.h);  // the box's top edge measured from the top
  cx = static_cast<int>(std::floor((px - b.x) * d.width / b.w));
  cy = static_cast<int>(std::floor((py - topY) * d.height / b.h));
}

}  // namespace sdl

// ---------------------------------------------------------------- platform operations

void set_app_title(const Text& title) {
  sdl::gTitle = title;
  if (sdl::gDisplay.window) SDL_SetWindowTitle(sdl::gDisplay.window, title.c_str());
}

int open_graphics(int width, int height, int depth, int hertz, int flags) {
  (void)hertz;  // the game always runs at 60 frames a second
  (void)flags;
  using namespace sdl;
  Display& d = gDisplay;
  gFailure.clear();
  if (width <= 0 || height <= 0) {
    fail("no screen has the size " + std::to_string(width) + " x " + std::to_string(height));
    return 0;
  }
  if (!start_sdl()) return 0;
  destroy_window(d);

  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  // No alpha is asked of the window (SDL's default): the canvas holds the
  // alpha the game draws with. A driver may still give the window one; the
  // present then makes it opaque.

  Uint32 windowFlags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED, w = width, h = height;
  SDL_DisplayMode desktop;
  if (depth != 0) {
    windowFlags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // Made at the desktop's size from the start: without a window manager
    // (a bare X server) nobody would resize it, and the canvas would be
    // letterboxed into a window larger than the real one.
    if (SDL_GetDesktopDisplayMode(0, &desktop) == 0 && desktop.w > 0 && desktop.h > 0) {
      x = y = 0;
      w = desktop.w;
      h = desktop.h;
    }
  }
  d.window = SDL_CreateWindow(sdl::gTitle.c_str(), x, y, w, h, windowFlags);
  if (!d.window) {
    // With a display at hand, what SDL cannot do is find OpenGL for it.
    fail_no_opengl(std::string("no OpenGL window: ") + SDL_GetError());
    return 0;
  }
  d.context = SDL_GL_CreateContext(d.window);
  if (!d.context) {
    fail_no_opengl(std::string("no OpenGL context: ") + SDL_GetError());
    destroy_window(d);
    return 0;
  }
  SDL_GL_MakeCurrent(d.window, d.context);
  GLint windowAlphaBits = 0;
  glGetIntegerv(GL_ALPHA_BITS, &windowAlphaBits);
  d.windowHasAlpha = windowAlphaBits > 0;
  if (!load_fbo_functions(d.fbo)) {
    fail_no_opengl("framebuffer objects are not supported");
    destroy_window(d);
    return 0;
  }
  d.width = width;
  d.height = height;
  d.depth = depth;
  if (!create_canvas(d)) {
    destroy_window(d);
    return 0;
  }
  ++d.sequence;  // textures of earlier graphics are rebuilt on first use

  // Vertical sync paces the game only on a 60 Hz display; anywhere else a
  // timer does, so game speed never follows the monitor.
  SDL_DisplayMode mode;
  int displayIndex = SDL_GetWindowDisplayIndex(d.window);
  d.vsyncPacing = displayIndex >= 0 && SDL_GetCurrentDisplayMode(displayIndex, &mode) == 0 &&
                  mode.refresh_rate >= 59 && mode.refresh_rate <= 61;
  set_swap_interval(d, 0);

  renderer_context_created();
  set_screen_projection();
  gNextDeadline = 0;
  gQuickSwaps = 0;
  gLastPacedSwap = 0;
  SDL_ShowWindow(d.window);
  return 1;
}

Text graphics_failure() { return sdl::gFailure; }

void close_main_graphics() {
  sdl::renderer_flush();
  sdl::destroy_window(sdl::gDisplay);
}

int graphics_width() { return sdl::graphics_open() ? sdl::gDisplay.width : 0; }
int graphics_height() { return sdl::graphics_open() ? sdl::gDisplay.height : 0; }

void present_frame(int sync) {
  using namespace sdl;
  Display& d = gDisplay;
  if (!graphics_open()) return;
  renderer_flush();

  // Show the screen area of the canvas, letterboxed in the drawable.
  int dw = 0, dh = 0;
  SDL_GL_GetDrawableSize(d.window, &dw, &dh);
  Letterbox b = letterbox(dw, dh, d.width, d.height);
  d.fbo.BindFramebuffer(kReadFramebuffer, d.canvasFbo);
  d.fbo.BindFramebuffer(kDrawFramebuffer, 0);
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, dw, dh);
  // The blit covers the letterbox; only the bars beside it, where the
  // drawable is not of the screen's shape, are cleared to black. Clearing
  // the whole window first would fill it twice on a software rasteriser.
  const bool bars = b.w < dw || b.h < dh;
  GLfloat previous[4];
  if (bars || d.windowHasAlpha) {
    glGetFloatv(GL_COLOR_CLEAR_VALUE, previous);
    glClearColor(0, 0, 0, 1);
  }
  if (bars) clear_bars(dw, dh, b);
  bool sameSize = b.w == d.width && b.h == d.height;
  d.fbo.BlitFramebuffer(0, 0, d.width, d.height, b.x, b.y, b.x + b.w, b.y + b.h, GL_COLOR_BUFFER_BIT,
                        sameSize ? GL_NEAREST : GL_LINEAR);
  if (d.windowHasAlpha) {
    // The blit brought the canvas alpha along; a compositor would show the
    // desktop through it. What the player sees is opaque.
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  }
  if (bars || d.windowHasAlpha) glClearColor(previous[0], previous[1], previous[2], previous[3]);

  bool paced = sync != 0;
  set_swap_interval(d, paced && d.vsyncPacing ? 1 : 0);
  if (paced && !d.vsyncPacing) wait_for_deadline();
  SDL_GL_SwapWindow(d.window);
  if (!paced) gNextDeadline = 0;
  if (paced && d.vsyncPacing) watch_vsync(d);

  // Back to the canvas with the normal screen mapping; it keeps its pixels.
  d.fbo.BindFramebuffer(kFramebuffer, d.canvasFbo);
  set_screen_projection();
  core::pump_events();
}

void show_mouse_pointer() { SDL_ShowCursor(SDL_ENABLE); }
void hide_mouse_pointer() { SDL_ShowCursor(SDL_DISABLE); }
