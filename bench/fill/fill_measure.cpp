#define GL_GLEXT_PROTOTYPES 1
#include "bench/fill/fill_measure.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <SDL.h>

// The GL prototypes above stay declared; the backend's header asks for none.
#undef GL_GLEXT_PROTOTYPES
#include "platform/sdl/sdl_backend.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <thread>
#include <vector>

namespace fill {
namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

struct Vertex {
  float x, y, u, v;
  uint8_t r, g, b, a;
};

// Shapes queued as the renderer queues them and handed to GL 2,048 at a time.
class Batch {
 public:
  void Quad(float cx, float cy, float w, float h, float degrees, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    const double rad = degrees * 3.14159265358979323846 / 180.0;
    const float c = static_cast<float>(std::cos(rad)), s = static_cast<float>(std::sin(rad));
    const float lx[4] = {-w / 2, w / 2, w / 2, -w / 2}, ly[4] = {-h / 2, -h / 2, h / 2, h / 2};
    const float uu[4] = {0, 1, 1, 0}, vv[4] = {0, 0, 1, 1};
    const GLuint first = static_cast<GLuint>(vertices_.size());
    for (int i = 0; i < 4; ++i)
      vertices_.push_back({cx + lx[i] * c - ly[i] * s, cy + lx[i] * s + ly[i] * c, uu[i], vv[i], r, g, b, a});
    const GLuint q[6] = {first, first + 1, first + 2, first, first + 2, first + 3};
    indices_.insert(indices_.end(), q, q + 6);
    if (indices_.size() >= 2048 * 6) {
      Flush();
      glFlush();
    }
  }
  void Flush() {
    if (indices_.empty()) return;
    const Vertex* v = vertices_.data();
    glVertexPointer(2, GL_FLOAT, sizeof(Vertex), &v->x);
    glTexCoordPointer(2, GL_FLOAT, sizeof(Vertex), &v->u);
    glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(Vertex), &v->r);
    glDrawRangeElements(GL_TRIANGLES, 0, static_cast<GLuint>(vertices_.size() - 1),
                        static_cast<GLsizei>(indices_.size()), GL_UNSIGNED_INT, indices_.data());
    vertices_.clear();
    indices_.clear();
  }

 private:
  std::vector<Vertex> vertices_;
  std::vector<GLuint> indices_;
};

GLuint MakeTexture(int side, bool disc) {
  std::vector<uint32_t> px(static_cast<size_t>(side) * side);
  uint32_t seed = 12345;
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      seed = seed * 1664525u + 1013904223u;
      uint32_t p;
      if (disc) {
        const float dx = x + 0.5f - side / 2.0f, dy = y + 0.5f - side / 2.0f;
        p = dx * dx + dy * dy < side * side / 4.0f ? 0xFFC0A080u : 0u;
      } else {
        p = seed | 0xFF000000u;  // a texture of noise, as a feedback layer is
      }
      px[static_cast<size_t>(y) * side + x] = p;
    }
  GLuint t = 0;
  glGenTextures(1, &t);
  glBindTexture(GL_TEXTURE_2D, t);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, side, side, 0, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  return t;
}

class Bench {
 public:
  explicit Bench(const MeasureOptions& o) : o_(o) {}

  // Draws mixed frames like the game's, each timed and set against the
  // floor the costs give for what it drew (without a present).
  void Check(const Costs& costs) {
    SaveState();
    SetUp();
    const float s = static_cast<float>(o_.width) / 640.0f;
    struct Mix {
      const char* name;
      std::function<void()> draw;
    };
    auto sprites = [&](int kind, int side, int n) {
      Kind(kind);
      Queue(kind, side, n);
    };
    auto layers = [&] {
      sprites(census::kUntextured, 0, 1);
      sprites(census::kTextured, 0, 1);
      Mapping(1024, 1024);
      sprites(census::kBigTexture, 0, 1);
      glBindTexture(GL_TEXTURE_2D, copyTex_);
      glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, 1024, 1024);
      ScreenMapping();
    };
    const Mix mixes[] = {
        {"play: three layers, the copy, 300 + 200 + 60 sprites",
         [&] {
           layers();
           sprites(census::kTextured, static_cast<int>(30 * s), 300);
           sprites(census::kAdditive, static_cast<int>(16 * s), 200);
           sprites(census::kTextured, 8, 60);
         }},
        {"warp-in: darkening, 400 additive glows of 100 px",
         [&] {
           sprites(census::kUntextured, 0, 1);
           sprites(census::kAdditive, 100, 400);
         }},
        {"name entry: a clear, 100 additive blobs",
         [&] {
           glClear(GL_COLOR_BUFFER_BIT);
           sprites(census::kAdditive, static_cast<int>(128 * s), 100);
         }},
    };
    std::printf("model check (drawn and timed here, %s, no present):\n", o_.paced ? "one frame each 1/60 s" : "back to back");
    for (const Mix& m : mixes) {
      fizz_probe_reset();
      m.draw();
      const double floor = FrameFloor(*fizz_probe_current(), costs, false).Total();
      const double ms = o_.paced ? PacedMs(m.draw) : MedianMs(RepsFor(m.draw), m.draw);
      std::printf("  %-55s %7.2f ms, floor %7.2f ms, ratio %.2f\n", m.name, ms, floor, ms / floor);
    }
    TearDown();
    RestoreState();
    fizz_probe_reset();
  }

  Costs Run() {
    SaveState();
    SetUp();
    Costs c;
    char config[200];
    int dw = 0, dh = 0;
    SDL_GL_GetDrawableSize(SDL_GL_GetCurrentWindow(), &dw, &dh);
    const char* driver = SDL_GetCurrentVideoDriver();
    std::snprintf(config, sizeof config, "driver %s screen %dx%d drawable %dx%d%s", driver ? driver : "?", o_.width,
                  o_.height, dw, dh, o_.paced ? " paced" : " unpaced");
    c.config = config;
    MeasureFramePasses(c);
    for (int k = 0; k < census::kKinds; ++k) {
      for (int p = 0; p < kPoints; ++p) {
        // The big-texture kind is only ever the full layer; its sprites are
        // the additive ones.
        if (k == census::kBigTexture && p < kPoints - 1) {
          c.area[k][p] = c.area[census::kAdditive][p];
          c.ms[k][p] = c.ms[census::kAdditive][p];
          continue;
        }
        if (p == kPoints - 1) continue;  // the full-screen shapes: below
        const int side = kSpriteSides[p];
        MeasureShapes(k, side, c.syncMs, c.area[k][p], c.ms[k][p]);
        if (o_.verbose)
          std::printf("  %-11s %-6s %9.0f px  %9.2f us\n", kKindNames[k], side ? std::to_string(side).c_str() : "full",
                      c.area[k][p], c.ms[k][p] * 1000);
      }
    }
    c.clearMsPerPixel = MeasureClear();
    TearDown();
    RestoreState();
    fizz_probe_reset();
    return c;
  }

 private:
  const MeasureOptions& o_;
  GLint drawFbo_ = 0, readFbo_ = 0;
  GLuint canvasTex_ = 0, canvasFbo_ = 0, small_ = 0, big_ = 0, copyTex_ = 0;
  int canvasW_ = 0, canvasH_ = 0;
  Batch batch_;
  uint32_t seed_ = 99;

  float Random(float lo, float hi) {
    seed_ = seed_ * 1664525u + 1013904223u;
    return lo + (hi - lo) * static_cast<float>(seed_ >> 8) / static_cast<float>(1u << 24);
  }

  void SaveState() {
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawFbo_);
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readFbo_);
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
  }

  void RestoreState() {
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glPopClientAttrib();
    glPopAttrib();
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(drawFbo_));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(readFbo_));
  }

  void SetUp() {
    canvasW_ = std::max(1024, o_.width);
    canvasH_ = std::max(1024, o_.height);
    glGenTextures(1, &canvasTex_);
    glBindTexture(GL_TEXTURE_2D, canvasTex_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, canvasW_, canvasH_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glGenFramebuffers(1, &canvasFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, canvasFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, canvasTex_, 0);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    small_ = MakeTexture(128, true);
    big_ = MakeTexture(1024, false);
    copyTex_ = MakeTexture(1024, false);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_LIGHTING);
    glDisable(GL_ALPHA_TEST);
    glShadeModel(GL_FLAT);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    ScreenMapping();
  }

  void TearDown() {
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(drawFbo_));
    glDeleteFramebuffers(1, &canvasFbo_);
    GLuint t[4] = {canvasTex_, small_, big_, copyTex_};
    glDeleteTextures(4, t);
  }

  void Mapping(int w, int h) {
    glViewport(0, 0, w, h);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, w, h, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
  }
  void ScreenMapping() { Mapping(o_.width, o_.height); }

  void Kind(int kind) {
    glEnable(GL_BLEND);
    if (kind == census::kUntextured) {
      glDisable(GL_TEXTURE_2D);
      glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    } else {
      glEnable(GL_TEXTURE_2D);
      glEnableClientState(GL_TEXTURE_COORD_ARRAY);
      glBindTexture(GL_TEXTURE_2D, kind == census::kBigTexture ? big_ : small_);
    }
    if (kind == census::kAdditive || kind == census::kBigTexture) glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    else glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  }

  // Queues `count` shapes of the kind: sprites of `side` pixels at random
  // places and turns, wholly on the screen; side 0 the kind's full-screen
  // shape (the darkening, a backdrop, the 1024 x 1024 layer).
  void Queue(int kind, int side, int count) {
    const float w = static_cast<float>(o_.width), h = static_cast<float>(o_.height);
    const float diag = std::sqrt(w * w + h * h);
    for (int i = 0; i < count; ++i) {
      const uint8_t r = static_cast<uint8_t>(Random(64, 255)), g = static_cast<uint8_t>(Random(64, 255));
      if (side > 0) {
        const float m = side * 0.75f;
        batch_.Quad(Random(m, w - m), Random(m, h - m), static_cast<float>(side), static_cast<float>(side),
                    Random(0, 360), r, g, 200, static_cast<uint8_t>(Random(128, 255)));
      } else if (kind == census::kUntextured) {
        batch_.Quad(w / 2, h / 2, w, h, 0, 0, 0, 0, 102);
      } else if (kind == census::kBigTexture) {
        batch_.Quad(512, 512, 1024 * 1.1f, 1024 * 1.1f, 10, r, g, 200, 128);
      } else {
        batch_.Quad(w / 2, h / 2, diag * 1.2f, diag * 1.2f, Random(0, 360), r, g, 200, 51);
      }
    }
    batch_.Flush();
  }

  // Median milliseconds of a sample of `work`, each sample run `reps`
  // times with the rasteriser finished before and after.
  double MedianMs(int reps, const std::function<void()>& work) {
    std::vector<double> t;
    for (int s = 0; s < o_.samples; ++s) {
      glFinish();
      const auto start = Clock::now();
      for (int r = 0; r < reps; ++r) work();
      glFinish();
      t.push_back(Ms(start, Clock::now()) / reps);
    }
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
  }

  // Median milliseconds of `work` run once each 1/60 s, finished each time.
  double PacedMs(const std::function<void()>& work) {
    std::vector<double> t;
    auto next = Clock::now();
    for (int f = 0; f < std::max(20, o_.samples * 4); ++f) {
      glFinish();
      const auto start = Clock::now();
      work();
      glFinish();
      t.push_back(Ms(start, Clock::now()));
      next += std::chrono::microseconds(16667);
      std::this_thread::sleep_until(next);
    }
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
  }

  // How many repetitions of one run of `work` fill a sample.
  int RepsFor(const std::function<void()>& work) {
    glFinish();
    const auto start = Clock::now();
    work();
    glFinish();
    const double once = std::max(Ms(start, Clock::now()), 0.001);
    return std::clamp(static_cast<int>(o_.sampleMs / once), 1, 100000);
  }

  // Sprites are timed many to a pass, as the game draws them: back to back
  // in bulk, or paced, in passes of a few milliseconds one each 1/60 s, less
  // the round trip of a finished pass of next to nothing (`sync`).
  void MeasureShapes(int kind, int side, double sync, double& area, double& ms) {
    // Enough shapes per run that each GL call carries a full chunk, or in a
    // paced pass, about the work of a busy frame.
    const int perRun = o_.paced ? (side <= 16 ? 4096 : side <= 50 ? 1024 : side <= 100 ? 300 : 80)
                                : (side <= 16 ? 8192 : side <= 50 ? 4096 : side <= 100 ? 2048 : 512);
    auto run = [&] {
      Kind(kind);
      Queue(kind, side, perRun);
    };
    area = AreaOf(kind, run);
    if (o_.paced) {
      ms = std::max(PacedMs(run) - sync, 0.0) / perRun;
    } else {
      const int reps = RepsFor(run);
      ms = MedianMs(reps, run) / perRun;
    }
  }

  // The area of one shape `draw` makes, from the census.
  double AreaOf(int kind, const std::function<void()>& draw) {
    fizz_probe_reset();
    draw();
    const census::FrameCensus* c = fizz_probe_current();
    double pixels = 0;
    long long shapes = 0;
    for (const auto& b : c->fill[kind]) {
      pixels += b.pixels;
      shapes += b.shapes;
    }
    fizz_probe_reset();
    return shapes ? pixels / static_cast<double>(shapes) : 0;
  }

  // The full-screen shapes, the copy and the present as the game's frames
  // meet them: one frame after another of the game's shape (darkening,
  // backdrop, the 1024 x 1024 layer drawn from its own texture, the copy of
  // the canvas into that texture, a full-screen additive pass, the present),
  // each pass finished before the next and timed alone. A pass finds the
  // canvas and its texture as the frame's other passes and the copy leave
  // them, in memory other cores have just written; paced, one frame each
  // 1/60 s as the game presents them, the rasteriser's threads idle between
  // frames as they do in the game. The passes are taken less
  // the round trip of a finished pass of next to nothing (a frame's passes
  // share their waits); the copy and the present, which are a frame's
  // waits, are taken whole.
  void MeasureFramePasses(Costs& c) {
    struct Pass {
      int kind;  // the kind whose full-screen point it gives, or -1
      std::function<void()> draw;
      std::vector<double> ms;
    };
    auto full = [this](int kind) {
      return [this, kind] {
        if (kind == census::kBigTexture) Mapping(1024, 1024);
        Kind(kind);
        Queue(kind, 0, 1);
        ScreenMapping();
      };
    };
    const GLuint layerTexture = big_;
    std::vector<Pass> passes = {
        {census::kUntextured, full(census::kUntextured), {}},
        {census::kTextured, full(census::kTextured), {}},
        {census::kBigTexture, full(census::kBigTexture), {}},
        // The copy into the texture's own storage, as the platform makes it.
        {-2, [layerTexture] {
           glBindTexture(GL_TEXTURE_2D, layerTexture);
           glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, 1024, 1024);
         }, {}},
        {census::kAdditive, full(census::kAdditive), {}},
        {-3, [this] {
           Kind(census::kUntextured);
           Queue(census::kUntextured, 4, 1);
         }, {}},
        {-4, [this] { Present(); }, {}},
    };
    for (Pass& p : passes)
      if (p.kind >= 0) c.area[p.kind][kPoints - 1] = AreaOf(p.kind, p.draw);
    SDL_GL_SetSwapInterval(0);
    const int frames = std::max(20, o_.samples * 8);
    glBindFramebuffer(GL_FRAMEBUFFER, canvasFbo_);
    glFinish();
    auto next = Clock::now();
    for (int frame = 0; frame < frames; ++frame) {
      for (Pass& p : passes) {
        const auto start = Clock::now();
        p.draw();
        glFinish();
        p.ms.push_back(Ms(start, Clock::now()));
      }
      next += std::chrono::microseconds(16667);
      if (o_.paced) std::this_thread::sleep_until(next);
    }
    auto median = [](std::vector<double> v) {
      std::sort(v.begin(), v.end());
      return v[v.size() / 2];
    };
    const double sync = median(passes[5].ms);
    for (Pass& p : passes)
      if (p.kind >= 0) c.ms[p.kind][kPoints - 1] = std::max(median(p.ms) - sync, 0.0);
    c.copyMsPerPixel = median(passes[3].ms) / (1024.0 * 1024.0);
    c.presentMs = median(passes[6].ms);
    c.syncMs = sync;
  }

  double MeasureClear() {
    const double ms = MedianMs(40, [] { glClear(GL_COLOR_BUFFER_BIT); });
    if (o_.verbose) std::printf("  canvas clear %d x %d: %.3f ms\n", canvasW_, canvasH_, ms);
    return ms / (static_cast<double>(canvasW_) * canvasH_);
  }

  // The least a present does: the screen area of the canvas to the window,
  // letterboxed, with only the bars (if any) cleared, and the swap.
  void Present() {
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    int dw = 0, dh = 0;
    SDL_GL_GetDrawableSize(window, &dw, &dh);
    const sdl::Letterbox b = sdl::letterbox(dw, dh, o_.width, o_.height);
    const bool same = b.w == o_.width && b.h == o_.height;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, canvasFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    sdl::clear_bars(dw, dh, b);
    glBlitFramebuffer(0, 0, o_.width, o_.height, b.x, b.y, b.x + b.w, b.y + b.h, GL_COLOR_BUFFER_BIT,
                      same ? GL_NEAREST : GL_LINEAR);
    SDL_GL_SwapWindow(window);
    glBindFramebuffer(GL_FRAMEBUFFER, canvasFbo_);
  }
};

}  // namespace

Costs Measure(const MeasureOptions& options) { return Bench(options).Run(); }

void CheckModel(const Costs& costs, const MeasureOptions& options) { Bench(options).Check(costs); }

Costs LoadOrMeasure(const char* path, int width, int height, std::string* source) {
  Costs c;
  if (path && *path && LoadCosts(c, path)) {
    if (source) *source = path;
    return c;
  }
  MeasureOptions o;
  o.width = width;
  o.height = height;
  o.samples = 3;
  o.sampleMs = 15;
  o.paced = false;  // for frames timed back to back
  if (source) *source = "measured now";
  return Measure(o);
}

void PrintCosts(const Costs& c) {
  std::printf("fill costs (%s)\n", c.config.c_str());
  std::printf("  %-12s %-6s %10s %12s %14s\n", "kind", "shape", "pixels", "us/shape", "Mpixels/ms");
  for (int k = 0; k < census::kKinds; ++k)
    for (int p = 0; p < kPoints; ++p) {
      if (k == census::kBigTexture && p < kPoints - 1) continue;
      const std::string shape = p < kPoints - 1 ? std::to_string(kSpriteSides[p]) + " px" : "full";
      std::printf("  %-12s %-6s %10.0f %12.2f %14.3f\n", kKindNames[k], shape.c_str(), c.area[k][p], c.ms[k][p] * 1000,
                  c.ms[k][p] > 0 ? c.area[k][p] / c.ms[k][p] / 1e6 : 0.0);
    }
  std::printf("  copy 1024 x 1024:  %.3f ms\n", c.copyMsPerPixel * 1024 * 1024);
  std::printf("  canvas clear:      %.3f ms per million pixels\n", c.clearMsPerPixel * 1e6);
  std::printf("  present:           %.3f ms\n", c.presentMs);
  std::printf("  (a finished pass of next to nothing: %.3f ms; the full-screen figures are without it)\n", c.syncMs);
}

}  // namespace fill
