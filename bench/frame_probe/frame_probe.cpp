// The frame probe: stands in front of a few SDL, GL and C library entry points
// of an unchanged program, either preloaded (LD_PRELOAD=libfizz_frame_probe.so)
// or linked into a benchmark, and
//  - times every buffer swap (SDL_GL_SwapWindow) and the sleeps of the thread
//    that swaps, so a frame's cost is its interval minus the pacing wait;
//  - counts what each frame asks the rasteriser to fill (frame_census.h);
//  - notes mouse presses and key presses as the program receives them, and a
//    mark each time the process gets SIGUSR1, so a script driving the program
//    can tell its scenes apart in the log.
// With FIZZ_PROBE_LOG=path it writes one line per frame and per event there
// (the format is in the file's first lines). FIZZ_PROBE_CENSUS=0 leaves the
// counting out, so only the times are taken.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#include <SDL.h>
#include <dlfcn.h>
#include <signal.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unordered_map>

#include "bench/frame_probe/frame_census.h"

namespace {

// Defines functions under the library's own names, so the program's calls land here first, and
// forwards each to the real one found by Real. Draw calls are measured through CountTriangles,
// FetchSource and ClippedTriangleArea into gCurrent, while texture and framebuffer calls fill the
// size tables that glClear reads later. SDL_GL_SwapWindow closes a frame: it copies gCurrent to
// gLast, logs it and zeroes the per-frame counters, so what is recorded belongs to the swap that
// follows. Only the mark counter and the swapping thread's id are atomic; the other shared state
// is plain and unlocked, so GL calls are expected from one thread.
long long NowNs() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

// RTLD_NEXT searches the objects loaded after this one, so the lookup gives the library's function
// and not the probe's own of the same name, which would call itself without end. A missing
// function aborts, as there is nothing to forward the call to.
template <class F>
F Real(const char* name) {
  void* p = dlsym(RTLD_NEXT, name);
  if (!p) {
    std::fprintf(stderr, "frame probe: %s not found behind the probe\n", name);
    std::abort();
  }
  return reinterpret_cast<F>(p);
}
// Makes a static local named real, so the lookup runs on the wrapper's first call only; decltype
// gives the pointer the wrapped function's exact signature.
#define FIZZ_REAL(name) static const auto real = Real<decltype(&name)>(#name)

// gCurrent collects the frame being drawn and gLast keeps the finished one. Both are assigned in
// place, so references held by Timed and pointers handed out below stay valid across swaps.
census::FrameCensus gCurrent, gLast;
bool gCensusOn = true;
long long gProbeNs = 0;  // time the counting took in the current frame

// The thread that swaps; only its sleeps are pacing.
std::atomic<long> gMainTid{0};
long ThisTid() { return static_cast<long>(syscall(SYS_gettid)); }
// Until the first swap the stored id is 0, which matches no thread, so earlier sleeps pass through
// uncounted.
bool OnMainThread() { return gMainTid.load(std::memory_order_relaxed) == ThisTid(); }
// Nanoseconds slept since the last swap. Each addition is guarded by OnMainThread, so a worker's
// sleep neither counts as pacing nor races on this plain counter.
long long gSleepNs = 0;

// Texture and framebuffer sizes, to size canvas clears.
struct Size {
  int w = 0, h = 0;
};
// Keyed by texture name; holds the level 0 size last given to glTexImage2D or glCopyTexImage2D.
std::unordered_map<GLuint, Size> gTextureSize;
// Keyed by framebuffer name; holds a copy of the size its colour texture had when it was attached.
std::unordered_map<GLuint, Size> gFramebufferSize;

// ---------------------------------------------------------------- log

FILE* gLog = nullptr;
long long gStartNs = 0;
// The number of swaps finished so far, so events before the first swap carry 0.
long long gFrame = 0;
// Stays 0 until the first swap has ended, which LogFrame reads as having no interval yet.
long long gLastSwapEndNs = 0;
std::atomic<int> gMarksRaised{0};
// Frames to trace call by call (FIZZ_PROBE_TRACE=first,count): each timed
// call is logged as "T frame start duration name" (microseconds).
long long gTraceFirst = -1, gTraceLast = -1;
// FIZZ_PROBE_TRACE_FINISH=1: in the traced frames every draw call waits for
// its pixels (glFinish), so the trace shows what each one costs to fill.
bool gTraceFinish = false;
int gMarksLogged = 0;

// Only counts, because stdio must not be called from a signal handler; LogMarks writes the line at
// the next swap.
void OnMark(int) { gMarksRaised.fetch_add(1, std::memory_order_relaxed); }

void WriteHeader() {
  std::fprintf(gLog,
               "# fizz frame probe 2; times in microseconds since start (CLOCK_MONOTONIC %lld ns)\n"
               "# F frame t_end interval sleep swap probe draws drawable_w drawable_h screen_w screen_h copies "
               "copy_px canvas_clears clear_px window_clears blits blit_px, then for kinds untextured textured "
               "additive big_texture and buckets of area <=16 <=256 <=2500 <=10000 <=40000 more: shapes pixels; then the time "
               "spent in draw calls, copies, blits, clears and glFlush\n"
               "# M frame t (SIGUSR1 mark)   C frame t button (mouse press)   K frame t keysym (key press)\n"
               "# T frame start duration call (FIZZ_PROBE_TRACE=first,count: the timed calls of those frames)\n",
               gStartNs);
}

// Runs as the library is loaded. Without a log path it returns early, so no tracing is set up and
// SIGUSR1 keeps whatever action it had.
__attribute__((constructor)) void StartProbe() {
  gStartNs = NowNs();
  // atoi gives 0 for text that is not a number, so such a value turns the counting off as 0 does;
  // an unset variable leaves it on.
  if (const char* c = std::getenv("FIZZ_PROBE_CENSUS")) gCensusOn = std::atoi(c) != 0;
  const char* path = std::getenv("FIZZ_PROBE_LOG");
  if (!path || !*path) return;
  gLog = std::fopen(path, "w");
  if (!gLog) {
    std::fprintf(stderr, "frame probe: cannot write %s\n", path);
    return;
  }
  WriteHeader();
  std::fflush(gLog);
  if (const char* t = std::getenv("FIZZ_PROBE_TRACE")) {
    long long first = 0, count = 1;
    // The count may be left out: "5" traces frame 5 alone, "5,3" traces frames 5 to 7. A count
    // below 1 is raised to 1.
    if (std::sscanf(t, "%lld,%lld", &first, &count) >= 1) {
      gTraceFirst = first;
      gTraceLast = first + std::max(count, 1LL) - 1;
    }
    const char* finish = std::getenv("FIZZ_PROBE_TRACE_FINISH");
    gTraceFinish = finish && *finish && std::strcmp(finish, "0") != 0;
  }
  struct sigaction sa {};
  sa.sa_handler = OnMark;
  // Lets restartable system calls of the program resume after a mark instead of failing with
  // EINTR.
  sa.sa_flags = SA_RESTART;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGUSR1, &sa, nullptr);
}

__attribute__((destructor)) void StopProbe() {
  if (gLog) std::fclose(gLog);
  // Calls that still arrive during exit test this pointer, so after the close they write nothing.
  gLog = nullptr;
}

long long Micros(long long ns) { return (ns - gStartNs) / 1000; }

void LogEvent(char tag, long long value) {
  if (!gLog) return;
  std::fprintf(gLog, "%c %lld %lld %lld\n", tag, gFrame, Micros(NowNs()), value);
}

// Needs an open log, which the caller checks. The raised count is read once, so a mark arriving
// during the loop waits for the next swap; two marks between swaps give two lines with the same
// frame number.
void LogMarks() {
  const int raised = gMarksRaised.load(std::memory_order_relaxed);
  for (; gMarksLogged < raised; ++gMarksLogged) std::fprintf(gLog, "M %lld %lld\n", gFrame, Micros(NowNs()));
}

// Reads gLast, gSleepNs and gProbeNs, so the swap must copy the frame before calling this and zero
// the counters only afterwards. ParseFrame in frame_report.cpp reads the fields by position, so a
// change of order here must be made there too.
void LogFrame(long long endNs, long long swapNs) {
  const census::FrameCensus& c = gLast;
  // The first frame has no earlier swap to measure from and gets 0; frame_report leaves out frames
  // with no positive interval.
  const long long interval = gLastSwapEndNs ? endNs - gLastSwapEndNs : 0;
  std::fprintf(gLog, "F %lld %lld %lld %lld %lld %lld %lld %d %d %d %d %d %.0f %d %.0f %d %d %.0f", gFrame,
               Micros(endNs), interval / 1000, gSleepNs / 1000, swapNs / 1000, gProbeNs / 1000, c.drawCalls,
               c.drawableW, c.drawableH, c.screenW, c.screenH, c.copies, c.copyPixels, c.canvasClears,
               c.clearPixels, c.windowClears, c.blits, c.blitPixels);
  for (const auto& kind : c.fill)
    for (const auto& b : kind) std::fprintf(gLog, " %lld %.0f", b.shapes, b.pixels);
  // These timers come last because ParseFrame checks the stream before reading them, so a line
  // that ends before them is still accepted.
  std::fprintf(gLog, " %.0f %.0f %.0f %.0f %.0f\n", c.drawUs, c.copyUs, c.blitUs, c.clearUs, c.flushUs);
  // Flushed for each frame, so the finished lines are in the file even if the program is killed.
  std::fflush(gLog);
}

// With tracing off both bounds are -1 while gFrame starts at 0, so this stays false.
bool Tracing() { return gLog && gFrame >= gTraceFirst && gFrame <= gTraceLast; }

// Adds the time from its making to its end to one of the census's timers.
struct Timed {
  double& sink;
  const char* name;
  // Read as the object is made, so wrappers create it after their counting and right before the
  // real call; the counting then stays out of the call's time.
  long long start = NowNs();
  Timed(double& s, const char* n) : sink(s), name(n) {}
  // Runs at the end of the wrapper's scope, so a glFinish placed after the real call is included
  // in the measured time.
  ~Timed() {
    const long long end = NowNs();
    sink += (end - start) / 1000.0;
    if (Tracing()) std::fprintf(gLog, "T %lld %lld %lld %s\n", gFrame, Micros(start), (end - start) / 1000, name);
  }
};

// ---------------------------------------------------------------- counting shapes

// Area of a triangle clipped to the rectangle [x0, x1] x [y0, y1].
double ClippedTriangleArea(const float (&tri)[3][2], const float (&rect)[4]) {
  const float x0 = rect[0], y0 = rect[1], x1 = rect[2], y1 = rect[3];
  bool inside = true;
  for (const auto& p : tri)
    if (p[0] < x0 || p[0] > x1 || p[1] < y0 || p[1] > y1) inside = false;
  // Halves the absolute sum of the cross products, so either winding gives a positive area. For
  // (0,0), (10,0), (0,10) the sum is 100 and the area 50.
  auto shoelace = [](const float (*p)[2], int n) {
    double a = 0;
    for (int i = 0; i < n; ++i) {
      const float* q = p[i];
      const float* r = p[(i + 1) % n];
      a += static_cast<double>(q[0]) * r[1] - static_cast<double>(r[0]) * q[1];
    }
    return std::fabs(a) / 2;
  };
  if (inside) return shoelace(tri, 3);
  // Sutherland-Hodgman against the four edges.
  float a[9][2], b[9][2];
  int n = 3;
  for (int i = 0; i < 3; ++i) {
    a[i][0] = tri[i][0];
    a[i][1] = tri[i][1];
  }
  // Cutting a convex polygon by one edge adds at most one corner, so 3 corners grow to at most 7
  // and fit the arrays. With a rectangle from 0 to 100 both ways, the triangle (90,0), (110,0),
  // (90,20) is cut at x = 100 into four corners, and its area falls from 200 to 150. A polygon
  // wholly outside an edge leaves n at 0 and ends the loop.
  for (int edge = 0; edge < 4 && n > 0; ++edge) {
    const int axis = edge & 1;                 // 0: x, 1: y
    const bool keepAbove = edge < 2;           // x >= x0, y >= y0; then x <= x1, y <= y1
    const float bound = edge == 0 ? x0 : edge == 1 ? y0 : edge == 2 ? x1 : y1;
    auto in = [&](const float* p) { return keepAbove ? p[axis] >= bound : p[axis] <= bound; };
    int m = 0;
    for (int i = 0; i < n; ++i) {
      const float* cur = a[i];
      const float* prev = a[(i + n - 1) % n];
      const bool ci = in(cur), pi = in(prev);
      if (ci != pi) {
        // The divisor can't be zero: one end is inside the bound and the other outside, so they
        // differ on this axis.
        const float t = (bound - prev[axis]) / (cur[axis] - prev[axis]);
        b[m][0] = prev[0] + t * (cur[0] - prev[0]);
        b[m][1] = prev[1] + t * (cur[1] - prev[1]);
        // Set exactly, so rounding in the interpolation can't leave the new corner slightly off
        // the edge.
        b[m][axis] = bound;
        ++m;
      }
      // The crossing point is stored before the current corner, which keeps the corners in outline
      // order as the shoelace sum needs.
      if (ci) {
        b[m][0] = cur[0];
        b[m][1] = cur[1];
        ++m;
      }
    }
    n = m;
    std::memcpy(a, b, sizeof(float) * 2 * static_cast<size_t>(n));
  }
  return n >= 3 ? shoelace(a, n) : 0.0;
}

struct VertexSource {
  const char* base = nullptr;
  int stride = 0;
  float m[16];      // projection x model-view, column-major
  float vp[4];      // viewport x, y, w, h
  float rect[4];    // viewport as x0, y0, x1, y1
  int kind = census::kUntextured;

  // Takes z as 0 and w as 1, then maps clip coordinates to window pixels. With a viewport at 0
  // that is 640 wide, cx / cw = 0.5 gives (0.5 + 1) * 640 / 2 = 480.
  void Window(GLuint index, float& x, float& y) const {
    const float* v = reinterpret_cast<const float*>(base + static_cast<size_t>(index) * stride);
    const float X = v[0], Y = v[1];
    const float cx = m[0] * X + m[4] * Y + m[12];
    const float cy = m[1] * X + m[5] * Y + m[13];
    float cw = m[3] * X + m[7] * Y + m[15];
    // Avoids dividing by zero for a point with no usable w.
    if (cw == 0) cw = 1;
    x = vp[0] + (cx / cw + 1) * vp[2] / 2;
    y = vp[1] + (cy / cw + 1) * vp[3] / 2;
  }
};

// The GL state a draw call fills with: where its vertices are, how they
// map to the window, and which kind of fill it is. False when the vertices
// are not in a client-side float array (nothing this program draws).
bool FetchSource(VertexSource& s) {
  if (!glIsEnabled(GL_VERTEX_ARRAY)) return false;
  GLint buffer = 0, type = 0, size = 0, stride = 0;
  glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &buffer);
  glGetIntegerv(GL_VERTEX_ARRAY_TYPE, &type);
  glGetIntegerv(GL_VERTEX_ARRAY_SIZE, &size);
  glGetIntegerv(GL_VERTEX_ARRAY_STRIDE, &stride);
  // With a buffer bound the array pointer is an offset into that buffer and not an address, so it
  // must not be read here.
  if (buffer != 0 || type != GL_FLOAT || size < 2) return false;
  void* p = nullptr;
  glGetPointerv(GL_VERTEX_ARRAY_POINTER, &p);
  if (!p) return false;
  s.base = static_cast<const char*>(p);
  // GL uses stride 0 for tightly packed vertices; the real step is then the size of one vertex,
  // such as 8 bytes for two floats.
  s.stride = stride ? stride : size * static_cast<int>(sizeof(float));
  float proj[16], mv[16];
  glGetFloatv(GL_PROJECTION_MATRIX, proj);
  glGetFloatv(GL_MODELVIEW_MATRIX, mv);
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) {
      float v = 0;
      // Both matrices are column-major, so element (r, c) is at c * 4 + r and the model-view
      // transform is applied first.
      for (int k = 0; k < 4; ++k) v += proj[k * 4 + r] * mv[c * 4 + k];
      s.m[c * 4 + r] = v;
    }
  GLint vp[4];
  glGetIntegerv(GL_VIEWPORT, vp);
  for (int i = 0; i < 4; ++i) s.vp[i] = static_cast<float>(vp[i]);
  s.rect[0] = s.vp[0];
  s.rect[1] = s.vp[1];
  s.rect[2] = s.vp[0] + s.vp[2];
  s.rect[3] = s.vp[1] + s.vp[3];

  GLint texture = 0;
  // The comma expression asks for the bound texture only when both texturing and texture
  // coordinates are enabled; texture 0 counts as untextured.
  const bool textured = glIsEnabled(GL_TEXTURE_2D) && glIsEnabled(GL_TEXTURE_COORD_ARRAY) &&
                        (glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture), texture != 0);
  GLint dst = GL_ZERO;
  const bool blend = glIsEnabled(GL_BLEND);
  if (blend) glGetIntegerv(GL_BLEND_DST_RGB, &dst);
  if (!textured) {
    s.kind = census::kUntextured;
  } else {
    GLint w = 0, h = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
    // Size is tested before blending, so a large texture drawn additively counts as big. The limit
    // is on the texel count, so 1024 x 256 reaches it just as 512 x 512 does. The widening keeps
    // the product from overflowing.
    if (static_cast<long long>(w) * h >= 512LL * 512) s.kind = census::kBigTexture;
    else if (blend && dst == GL_ONE) s.kind = census::kAdditive;
    else s.kind = census::kTextured;
  }
  return true;
}

// Counts the shapes of a triangle list: a run of triangles that share their
// first vertex is one shape (a quad's two halves, an oval's fan).
template <class IndexAt>
void CountTriangles(GLsizei count, IndexAt indexAt) {
  VertexSource s;
  if (!FetchSource(s)) return;
  census::Fill* fills = gCurrent.fill[s.kind];
  double shapeArea = 0;
  bool open = false;
  GLuint shapeFirst = 0;
  // Books the shape gathered so far under the bucket of its total area, not of its single
  // triangles. A shape clipped away entirely has area 0 and isn't counted.
  auto close = [&] {
    if (open && shapeArea > 0) {
      census::Fill& f = fills[census::BucketOf(shapeArea)];
      ++f.shapes;
      f.pixels += shapeArea;
    }
    shapeArea = 0;
    open = false;
  };
  // The bound drops an incomplete triangle at the end of the list, as GL does.
  for (GLsizei t = 0; t + 2 < count; t += 3) {
    const GLuint i0 = indexAt(t), i1 = indexAt(t + 1), i2 = indexAt(t + 2);
    // Indices 0,1,2 and 0,2,3 both start at 0, so a quad's halves add up to one shape; a different
    // first index closes it and starts the next.
    if (!open || i0 != shapeFirst) {
      close();
      open = true;
      shapeFirst = i0;
    }
    float tri[3][2];
    s.Window(i0, tri[0][0], tri[0][1]);
    s.Window(i1, tri[1][0], tri[1][1]);
    s.Window(i2, tri[2][0], tri[2][1]);
    shapeArea += ClippedTriangleArea(tri, s.rect);
  }
  // The last shape has no successor to close it.
  close();
}

void CountElements(GLenum mode, GLsizei count, GLenum type, const void* indices) {
  // Counted before the early return, so the number of draw calls stays right with the census off
  // or for modes that aren't measured.
  ++gCurrent.drawCalls;
  if (!gCensusOn || mode != GL_TRIANGLES || !indices) return;
  const long long start = NowNs();
  if (type == GL_UNSIGNED_INT) {
    const GLuint* ix = static_cast<const GLuint*>(indices);
    CountTriangles(count, [ix](GLsizei i) { return ix[i]; });
  } else if (type == GL_UNSIGNED_SHORT) {
    const GLushort* ix = static_cast<const GLushort*>(indices);
    CountTriangles(count, [ix](GLsizei i) { return static_cast<GLuint>(ix[i]); });
  } else if (type == GL_UNSIGNED_BYTE) {
    const GLubyte* ix = static_cast<const GLubyte*>(indices);
    CountTriangles(count, [ix](GLsizei i) { return static_cast<GLuint>(ix[i]); });
  }
  // Covers the GL state queries as well as the arithmetic, so the whole cost of counting can be
  // taken out of the frame.
  gProbeNs += NowNs() - start;
}

// ---------------------------------------------------------------- framebuffer calls

using BlitFn = void(APIENTRY*)(GLint, GLint, GLint, GLint, GLint, GLint, GLint, GLint, GLbitfield, GLenum);
using FramebufferTextureFn = void(APIENTRY*)(GLenum, GLenum, GLenum, GLuint, GLint);
BlitFn gRealBlit = nullptr, gRealBlitExt = nullptr;
FramebufferTextureFn gRealFbTexture = nullptr, gRealFbTextureExt = nullptr;

void CountBlit(GLint sx0, GLint sy0, GLint sx1, GLint sy1, GLint dx0, GLint dy0, GLint dx1, GLint dy1) {
  ++gCurrent.blits;
  // A mirrored blit has its corners swapped, hence the absolute value; the cast makes the product
  // a double before it can overflow.
  gCurrent.blitPixels += std::fabs(static_cast<double>(dx1 - dx0) * (dy1 - dy0));
  // The source rectangle is stored as the screen size, and the last blit in a frame wins.
  gCurrent.screenW = std::abs(sx1 - sx0);
  gCurrent.screenH = std::abs(sy1 - sy0);
}

void NoteFramebufferTexture(GLenum target, GLenum attachment, GLuint texture) {
  if (attachment != GL_COLOR_ATTACHMENT0) return;
  GLint fbo = 0;
  // GL_FRAMEBUFFER binds both targets, so any target other than the read one is looked up through
  // the draw binding.
  glGetIntegerv(target == GL_READ_FRAMEBUFFER ? GL_READ_FRAMEBUFFER_BINDING : GL_DRAW_FRAMEBUFFER_BINDING, &fbo);
  auto it = gTextureSize.find(texture);
  // The size is copied, not linked. A texture whose size was never seen changes nothing here.
  if (it != gTextureSize.end()) gFramebufferSize[static_cast<GLuint>(fbo)] = it->second;
}

void APIENTRY ProbeBlit(GLint a, GLint b, GLint c, GLint d, GLint e, GLint f, GLint g, GLint h, GLbitfield m,
                        GLenum filter) {
  CountBlit(a, b, c, d, e, f, g, h);
  Timed t(gCurrent.blitUs, "blit");
  gRealBlit(a, b, c, d, e, f, g, h, m, filter);
}
void APIENTRY ProbeBlitExt(GLint a, GLint b, GLint c, GLint d, GLint e, GLint f, GLint g, GLint h, GLbitfield m,
                           GLenum filter) {
  CountBlit(a, b, c, d, e, f, g, h);
  Timed t(gCurrent.blitUs, "blit");
  gRealBlitExt(a, b, c, d, e, f, g, h, m, filter);
}
void APIENTRY ProbeFbTexture(GLenum target, GLenum attachment, GLenum textarget, GLuint texture, GLint level) {
  NoteFramebufferTexture(target, attachment, texture);
  gRealFbTexture(target, attachment, textarget, texture, level);
}
void APIENTRY ProbeFbTextureExt(GLenum target, GLenum attachment, GLenum textarget, GLuint texture, GLint level) {
  NoteFramebufferTexture(target, attachment, texture);
  gRealFbTextureExt(target, attachment, textarget, texture, level);
}

}  // namespace

// ---------------------------------------------------------------- the entry points

extern "C" {

const census::FrameCensus* fizz_probe_current() { return &gCurrent; }
const census::FrameCensus* fizz_probe_last_frame() { return &gLast; }
// Clears the counts only; the texture and framebuffer sizes, frame number and pending times are
// kept.
void fizz_probe_reset() {
  gCurrent = census::FrameCensus{};
  gLast = census::FrameCensus{};
}
void fizz_probe_enable_census(int on) { gCensusOn = on != 0; }

void glDrawRangeElements(GLenum mode, GLuint start, GLuint end, GLsizei count, GLenum type, const GLvoid* indices) {
  FIZZ_REAL(glDrawRangeElements);
  CountElements(mode, count, type, indices);
  Timed t(gCurrent.drawUs, "draw");
  real(mode, start, end, count, type, indices);
  // Runs before t is destroyed, so the wait for the pixels is charged to this draw.
  if (gTraceFinish && Tracing()) glFinish();
}

void glDrawElements(GLenum mode, GLsizei count, GLenum type, const GLvoid* indices) {
  FIZZ_REAL(glDrawElements);
  CountElements(mode, count, type, indices);
  Timed t(gCurrent.drawUs, "draw");
  real(mode, count, type, indices);
  if (gTraceFinish && Tracing()) glFinish();
}

void glDrawArrays(GLenum mode, GLint first, GLsizei count) {
  FIZZ_REAL(glDrawArrays);
  ++gCurrent.drawCalls;
  if (gCensusOn && mode == GL_TRIANGLES) {
    const long long start = NowNs();
    // Vertex numbers run on without repeats here, so each triangle starts with a new one and
    // counts as a shape of its own.
    CountTriangles(count, [first](GLsizei i) { return static_cast<GLuint>(first + i); });
    gProbeNs += NowNs() - start;
  }
  Timed t(gCurrent.drawUs, "draw");
  real(mode, first, count);
  if (gTraceFinish && Tracing()) glFinish();
}

void glCopyTexImage2D(GLenum target, GLint level, GLenum internalformat, GLint x, GLint y, GLsizei width,
                      GLsizei height, GLint border) {
  FIZZ_REAL(glCopyTexImage2D);
  ++gCurrent.copies;
  gCurrent.copyPixels += static_cast<double>(width) * height;
  // Other levels and targets are ignored, as only level 0 gives the size a canvas has.
  if (target == GL_TEXTURE_2D && level == 0) {
    GLint texture = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
    gTextureSize[static_cast<GLuint>(texture)] = {width, height};
  }
  Timed t(gCurrent.copyUs, "copy");
  real(target, level, internalformat, x, y, width, height, border);
}

void glCopyTexSubImage2D(GLenum target, GLint level, GLint xoffset, GLint yoffset, GLint x, GLint y, GLsizei width,
                         GLsizei height) {
  FIZZ_REAL(glCopyTexSubImage2D);
  // Writes into existing storage, so the copy is counted but the recorded texture size stays as it
  // was.
  ++gCurrent.copies;
  gCurrent.copyPixels += static_cast<double>(width) * height;
  Timed t(gCurrent.copyUs, "copy");
  real(target, level, xoffset, yoffset, x, y, width, height);
}

void glTexImage2D(GLenum target, GLint level, GLint internalformat, GLsizei width, GLsizei height, GLint border,
                  GLenum format, GLenum type, const GLvoid* pixels) {
  FIZZ_REAL(glTexImage2D);
  if (target == GL_TEXTURE_2D && level == 0) {
    GLint texture = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
    gTextureSize[static_cast<GLuint>(texture)] = {width, height};
  }
  real(target, level, internalformat, width, height, border, format, type, pixels);
}

void glClear(GLbitfield mask) {
  FIZZ_REAL(glClear);
  if (mask & GL_COLOR_BUFFER_BIT) {
    GLint fbo = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &fbo);
    if (fbo == 0) {
      ++gCurrent.windowClears;
    } else {
      ++gCurrent.canvasClears;
      double w = 0, h = 0;
      // glClear ignores the viewport, so the attached texture's size is preferred and the viewport
      // is only a fallback when no size is known.
      auto it = gFramebufferSize.find(static_cast<GLuint>(fbo));
      if (it != gFramebufferSize.end()) {
        w = it->second.w;
        h = it->second.h;
      } else {
        GLint vp[4];
        glGetIntegerv(GL_VIEWPORT, vp);
        w = vp[2];
        h = vp[3];
      }
      if (glIsEnabled(GL_SCISSOR_TEST)) {
        GLint box[4];
        glGetIntegerv(GL_SCISSOR_BOX, box);
        // The scissor box does limit a clear. On a canvas 640 wide, a box at x = 600 of width 100
        // leaves 640 - 600 = 40; a box wholly outside gives 0.
        w = std::max(0.0, std::min<double>(box[0] + box[2], w) - std::max(box[0], 0));
        h = std::max(0.0, std::min<double>(box[1] + box[3], h) - std::max(box[1], 0));
      }
      gCurrent.clearPixels += w * h;
    }
  }
  Timed t(gCurrent.clearUs, "clear");
  real(mask);
}

void glBlitFramebuffer(GLint a, GLint b, GLint c, GLint d, GLint e, GLint f, GLint g, GLint h, GLbitfield m,
                       GLenum filter) {
  FIZZ_REAL(glBlitFramebuffer);
  CountBlit(a, b, c, d, e, f, g, h);
  Timed t(gCurrent.blitUs, "blit");
  real(a, b, c, d, e, f, g, h, m, filter);
}

void glFramebufferTexture2D(GLenum target, GLenum attachment, GLenum textarget, GLuint texture, GLint level) {
  FIZZ_REAL(glFramebufferTexture2D);
  NoteFramebufferTexture(target, attachment, texture);
  real(target, attachment, textarget, texture, level);
}

void glFlush() {
  FIZZ_REAL(glFlush);
  Timed t(gCurrent.flushUs, "flush");
  real();
}

// Framebuffer entry points that a program looks up at run time come back as
// the probe's, so their calls are counted too.
void* SDL_GL_GetProcAddress(const char* proc) {
  FIZZ_REAL(SDL_GL_GetProcAddress);
  void* p = real(proc);
  if (!p || !proc) return p;
  if (!std::strcmp(proc, "glBlitFramebuffer")) {
    // The real pointer is stored before the probe's address is returned, so the program can't call
    // the replacement while its target is still null.
    gRealBlit = reinterpret_cast<BlitFn>(p);
    return reinterpret_cast<void*>(&ProbeBlit);
  }
  if (!std::strcmp(proc, "glBlitFramebufferEXT")) {
    gRealBlitExt = reinterpret_cast<BlitFn>(p);
    return reinterpret_cast<void*>(&ProbeBlitExt);
  }
  if (!std::strcmp(proc, "glFramebufferTexture2D")) {
    gRealFbTexture = reinterpret_cast<FramebufferTextureFn>(p);
    return reinterpret_cast<void*>(&ProbeFbTexture);
  }
  if (!std::strcmp(proc, "glFramebufferTexture2DEXT")) {
    gRealFbTextureExt = reinterpret_cast<FramebufferTextureFn>(p);
    return reinterpret_cast<void*>(&ProbeFbTextureExt);
  }
  return p;
}

void SDL_GL_SwapWindow(SDL_Window* window) {
  FIZZ_REAL(SDL_GL_SwapWindow);
  // Stored at each swap, so the sleep wrappers follow the thread that swapped last.
  gMainTid.store(ThisTid(), std::memory_order_relaxed);
  int dw = 0, dh = 0;
  SDL_GL_GetDrawableSize(window, &dw, &dh);
  gCurrent.drawableW = dw;
  gCurrent.drawableH = dh;
  const long long start = NowNs();
  real(window);
  const long long end = NowNs();
  if (Tracing()) std::fprintf(gLog, "T %lld %lld %lld swap\n", gFrame, Micros(start), (end - start) / 1000);
  // Done even without a log, as fizz_probe_last_frame serves callers linked with the probe.
  gLast = gCurrent;
  ++gFrame;
  if (gLog) {
    LogMarks();
    LogFrame(end, end - start);
  }
  gCurrent = census::FrameCensus{};
  gSleepNs = 0;
  gProbeNs = 0;
  // Taken before the log was written, so the writing time falls into the next frame's interval.
  gLastSwapEndNs = end;
}

int SDL_PollEvent(SDL_Event* event) {
  FIZZ_REAL(SDL_PollEvent);
  const int got = real(event);
  // SDL accepts a null event just to ask whether one is pending, so there may be nothing to read.
  if (got && event && gLog) {
    // Held keys send repeated key-down events; only the first press is logged.
    if (event->type == SDL_MOUSEBUTTONDOWN) LogEvent('C', event->button.button);
    else if (event->type == SDL_KEYDOWN && !event->key.repeat) LogEvent('K', event->key.keysym.sym);
  }
  return got;
}

int clock_nanosleep(clockid_t clock, int flags, const struct timespec* request, struct timespec* remain) {
  FIZZ_REAL(clock_nanosleep);
  if (!OnMainThread()) return real(clock, flags, request, remain);
  const long long start = NowNs();
  const int r = real(clock, flags, request, remain);
  // Adds the time actually slept and not the time requested, so a sleep that overruns or is cut
  // short by a signal is measured as it was.
  gSleepNs += NowNs() - start;
  return r;
}

int nanosleep(const struct timespec* request, struct timespec* remain) {
  FIZZ_REAL(nanosleep);
  if (!OnMainThread()) return real(request, remain);
  const long long start = NowNs();
  const int r = real(request, remain);
  gSleepNs += NowNs() - start;
  return r;
}

int usleep(useconds_t usec) {
  FIZZ_REAL(usleep);
  if (!OnMainThread()) return real(usec);
  const long long start = NowNs();
  const int r = real(usec);
  gSleepNs += NowNs() - start;
  return r;
}

}  // extern "C"
