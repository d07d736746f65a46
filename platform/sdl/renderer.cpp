// The batched 2D renderer: images, text and shapes become textured, tinted
// triangles in one client-side vertex array, drawn with one call whenever the
// texture or the blend mode changes (or before any other GL work). Vertices
// are in canvas pixels; the current GL projection and model-view apply, so
// the render target's flipped mapping works unchanged.
#include <algorithm>
#include <cmath>

#include "platform/core/backend.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_backend.h"

namespace sdl {
namespace {

struct Vertex {
  float x, y;
  float u, v;
  uint8_t r, g, b, a;
};

struct Batch {
  std::vector<Vertex> vertices;
  std::vector<GLuint> indices;  // triangles; quads share their corners
  GLuint texture = 0;  // 0: untextured
  int blend = 3;
};
Batch gBatch;

struct Colour {
  uint8_t r, g, b, a;
};

uint8_t clamp_byte(int v) { return static_cast<uint8_t>(std::clamp(v, 0, 255)); }

Colour draw_colour() {
  const core::DrawState& s = core::draw_state();
  float a = std::clamp(s.alpha, 0.0f, 1.0f);
  return {clamp_byte(s.r), clamp_byte(s.g), clamp_byte(s.b), static_cast<uint8_t>(std::lround(a * 255.0f))};
}

// Scale, then rotate (clockwise on screen, y down), then move to the origin.
struct Transform {
  float ox, oy, sx, sy, c, s;
  Transform(float x, float y, bool scaled = true) {
    const core::DrawState& st = core::draw_state();
    ox = x;
    oy = y;
    sx = scaled ? st.scaleX : 1.0f;
    sy = scaled ? st.scaleY : 1.0f;
    if (st.rotation == 0) {
      c = 1;
      s = 0;
    } else {
      double rad = st.rotation * 3.14159265358979323846 / 180.0;
      c = static_cast<float>(std::cos(rad));
      s = static_cast<float>(std::sin(rad));
    }
  }
  void apply(float lx, float ly, float& x, float& y) const {
    lx *= sx;
    ly *= sy;
    x = ox + lx * c - ly * s;
    y = oy + lx * s + ly * c;
  }
};

// A batch is handed to GL in chunks of about this many indices (2,048
// quads). A software rasterizer only starts filling pixels once commands are
// flushed, so a frame-sized batch would leave its raster threads idle while
// the CPU builds and sets up the whole frame; chunk by chunk, filling one
// chunk overlaps building the next. On hardware the flushes cost little.
constexpr size_t kChunkIndices = 2048 * 6;

void begin(GLuint texture, int indexCount) {
  int blend = core::draw_state().blend;
  if (blend < 1 || blend > 5) blend = 3;
  if (!gBatch.vertices.empty()) {
    if (gBatch.texture != texture || gBatch.blend != blend) {
      renderer_flush();
    } else if (gBatch.indices.size() + static_cast<size_t>(std::max(indexCount, 0)) > kChunkIndices) {
      renderer_flush();
      if (graphics_open()) glFlush();
    }
  }
  if (gBatch.vertices.capacity() == 0) {
    gBatch.vertices.reserve(kChunkIndices);
    gBatch.indices.reserve(kChunkIndices * 3 / 2);
  }
  gBatch.texture = texture;
  gBatch.blend = blend;
}

// Adds a vertex and returns its index in the batch.
GLuint push(float x, float y, float u, float v, Colour c) {
  gBatch.vertices.push_back({x, y, u, v, c.r, c.g, c.b, c.a});
  return static_cast<GLuint>(gBatch.vertices.size() - 1);
}

void triangle(GLuint a, GLuint b, GLuint c) {
  gBatch.indices.push_back(a);
  gBatch.indices.push_back(b);
  gBatch.indices.push_back(c);
}

// Corners in order top-left, top-right, bottom-right, bottom-left.
void quad(const float* xy, const float* uv, Colour c) {
  GLuint first = static_cast<GLuint>(gBatch.vertices.size());
  for (int i = 0; i < 4; ++i) push(xy[i * 2], xy[i * 2 + 1], uv[i * 2], uv[i * 2 + 1], c);
  triangle(first, first + 1, first + 2);
  triangle(first, first + 2, first + 3);
}

void local_quad(const Transform& t, float x0, float y0, float x1, float y1, const float* uv, Colour c) {
  float xy[8];
  t.apply(x0, y0, xy[0], xy[1]);
  t.apply(x1, y0, xy[2], xy[3]);
  t.apply(x1, y1, xy[4], xy[5]);
  t.apply(x0, y1, xy[6], xy[7]);
  quad(xy, uv, c);
}

const float kNoUv[8] = {0, 0, 0, 0, 0, 0, 0, 0};

void apply_blend(int mode) {
  switch (mode) {
    case BLEND_MASK:
      glDisable(GL_BLEND);
      glEnable(GL_ALPHA_TEST);
      glAlphaFunc(GL_GREATER, 0.5f);
      break;
    case BLEND_SOLID:
      glDisable(GL_BLEND);
      glDisable(GL_ALPHA_TEST);
      break;
    case BLEND_LIGHT:
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE);
      glDisable(GL_ALPHA_TEST);
      break;
    case BLEND_SHADE:
      // Multiply; transparent texels must not darken what lies below.
      glEnable(GL_BLEND);
      glBlendFunc(GL_DST_COLOR, GL_ZERO);
      glEnable(GL_ALPHA_TEST);
      glAlphaFunc(GL_GREATER, 0.0f);
      break;
    default:
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      glDisable(GL_ALPHA_TEST);
      break;
  }
}

bool drawing_possible() { return graphics_open(); }

void draw_textured(int image, float x, float y, float w, float h, bool stretched, int frame) {
  if (!drawing_possible()) return;
  core::ImageData* d = core::image_get(image);
  if (!d || !d->alive || d->width <= 0 || d->height <= 0) return;
  TextureRef tex = image_texture(image, frame);
  if (!tex.name) return;
  float iw = static_cast<float>(d->width), ih = static_cast<float>(d->height);
  float kx = stretched ? w / iw : 1.0f, ky = stretched ? h / ih : 1.0f;
  float hx = d->handleX * kx, hy = d->handleY * ky;
  float dw = iw * kx, dh = ih * ky;
  float vTop = tex.flipped ? 1.0f : 0.0f, vBottom = tex.flipped ? 0.0f : 1.0f;
  float uv[8] = {0, vTop, 1, vTop, 1, vBottom, 0, vBottom};
  begin(tex.name, 6);
  local_quad(Transform(x, y), -hx, -hy, dw - hx, dh - hy, uv, draw_colour());
}

}  // namespace

void renderer_flush() {
  if (gBatch.vertices.empty()) return;
  if (!graphics_open()) {
    gBatch.vertices.clear();
    gBatch.indices.clear();
    return;
  }
  apply_blend(gBatch.blend);
  if (gBatch.texture) {
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, gBatch.texture);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  } else {
    glDisable(GL_TEXTURE_2D);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  }
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_COLOR_ARRAY);
  const Vertex* v = gBatch.vertices.data();
  glVertexPointer(2, GL_FLOAT, sizeof(Vertex), &v->x);
  glTexCoordPointer(2, GL_FLOAT, sizeof(Vertex), &v->u);
  glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(Vertex), &v->r);
  // Every shape has one colour, so flat shading draws the same pixels and
  // spares the rasterizer interpolating it.
  glShadeModel(GL_FLAT);
  // Giving the index range spares GL a scan of the indices to find it.
  glDrawRangeElements(GL_TRIANGLES, 0, static_cast<GLuint>(gBatch.vertices.size() - 1),
                      static_cast<GLsizei>(gBatch.indices.size()), GL_UNSIGNED_INT, gBatch.indices.data());
  glShadeModel(GL_SMOOTH);
  gBatch.vertices.clear();
  gBatch.indices.clear();
}

void renderer_context_created() {
  gBatch.vertices.clear();
  gBatch.indices.clear();
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_LIGHTING);
  glShadeModel(GL_SMOOTH);
}

void renderer_context_lost() {
  gBatch.vertices.clear();
  gBatch.indices.clear();
}

void set_screen_projection() {
  const Display& d = display();
  glViewport(0, 0, d.width, d.height);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(0, d.width, d.height, 0, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
}

}  // namespace sdl

using sdl::Transform;

// ---------------------------------------------------------------- platform operations

void clear_screen() {
  if (!sdl::graphics_open()) return;
  sdl::renderer_flush();
  GLfloat previous[4];
  glGetFloatv(GL_COLOR_CLEAR_VALUE, previous);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glClearColor(previous[0], previous[1], previous[2], previous[3]);
}

void draw_image(int image, float x, float y, int frame) { sdl::draw_textured(image, x, y, 0, 0, false, frame); }

void draw_image_rect(int image, float x, float y, float width, float height, int frame) {
  sdl::draw_textured(image, x, y, width, height, true, frame);
}

void draw_text(const Text& text, float x, float y) {
  if (!sdl::graphics_open() || text.empty()) return;
  int font = core::current_font();
  core::FontData* f = core::font_get(font);
  const sdl::FontAtlas* atlas = sdl::font_atlas(font);
  if (!f || !atlas) return;
  sdl::begin(atlas->name, static_cast<int>(text.size()) * 6);
  Transform t(x, y);
  sdl::Colour c = sdl::draw_colour();
  float pen = 0;
  for (unsigned char ch : text) {
    const core::Glyph& g = f->glyphs[ch];
    const sdl::GlyphBox& b = atlas->boxes[ch];
    if (g.width > 0 && g.height > 0) {
      float left = pen + g.bearingX, top = static_cast<float>(f->ascent - g.bearingY);
      float uv[8] = {b.u0, b.v0, b.u1, b.v0, b.u1, b.v1, b.u0, b.v1};
      sdl::local_quad(t, left, top, left + g.width, top + g.height, uv, c);
    }
    pen += g.advance;
  }
}

void draw_rect(float x, float y, float width, float height) {
  if (!sdl::graphics_open()) return;
  sdl::begin(0, 6);
  sdl::local_quad(Transform(x, y), 0, 0, width, height, sdl::kNoUv, sdl::draw_colour());
}

void draw_oval(float x, float y, float width, float height) {
  if (!sdl::graphics_open()) return;
  Transform t(x, y);
  float rx = width / 2, ry = height / 2;
  float px = std::fabs(rx * t.sx), py = std::fabs(ry * t.sy);
  int segments = std::clamp(static_cast<int>((px + py) * 1.5f), 12, 180);
  sdl::begin(0, segments * 3);
  sdl::Colour c = sdl::draw_colour();
  float cx, cy;
  t.apply(rx, ry, cx, cy);
  const double step = 2 * 3.14159265358979323846 / segments;
  GLuint centre = sdl::push(cx, cy, 0, 0, c);
  GLuint first = 0, previous = 0;
  for (int i = 0; i < segments; ++i) {
    float nx, ny;
    t.apply(rx + rx * static_cast<float>(std::cos(step * i)), ry + ry * static_cast<float>(std::sin(step * i)), nx, ny);
    GLuint v = sdl::push(nx, ny, 0, 0, c);
    if (i == 0) first = v;
    else sdl::triangle(centre, previous, v);
    previous = v;
  }
  sdl::triangle(centre, previous, first);
}

void draw_line(float x, float y, float x2, float y2, int drawLastPixel) {
  if (!sdl::graphics_open()) return;
  Transform t(x, y);
  // The line runs between pixel centres; it covers the first pixel and, when
  // asked, the last one, and is line-width pixels thick (not scaled).
  float ax, ay, bx, by;
  t.apply(0, 0, ax, ay);
  t.apply(x2 - x, y2 - y, bx, by);
  ax += 0.5f; ay += 0.5f; bx += 0.5f; by += 0.5f;
  float dx = bx - ax, dy = by - ay;
  float len = std::sqrt(dx * dx + dy * dy);
  float ux = 1, uy = 0;
  if (len > 0) {
    ux = dx / len;
    uy = dy / len;
  }
  float half = std::max(core::draw_state().lineWidth, 1.0f) / 2;
  float startX = ax - ux * 0.5f, startY = ay - uy * 0.5f;
  float endExtra = drawLastPixel ? 0.5f : -0.5f;
  if (len == 0 && !drawLastPixel) return;
  float endX = bx + ux * endExtra, endY = by + uy * endExtra;
  float nx = -uy * half, ny = ux * half;
  float xy[8] = {startX + nx, startY + ny, endX + nx, endY + ny, endX - nx, endY - ny, startX - nx, startY - ny};
  sdl::begin(0, 6);
  sdl::quad(xy, sdl::kNoUv, sdl::draw_colour());
}

void plot_point(float x, float y) {
  if (!sdl::graphics_open()) return;
  float xy[8] = {x, y, x + 1, y, x + 1, y + 1, x, y + 1};
  sdl::begin(0, 6);
  sdl::quad(xy, sdl::kNoUv, sdl::draw_colour());
}

void grab_image(int image, int x, int y, int frame) {
  if (!sdl::graphics_open()) return;
  core::ImageData* d = core::image_get(image);
  if (!d || !d->alive) return;
  sdl::renderer_flush();
  const sdl::Display& disp = sdl::display();
  int w = d->width, h = d->height;
  int glY = disp.height - y - h;  // the area's bottom row in GL terms
  // Clip to the canvas; the texture keeps what it had outside.
  int sx0 = std::max(x, 0), sy0 = std::max(glY, 0);
  int sx1 = std::min(x + w, disp.canvasWidth), sy1 = std::min(glY + h, disp.canvasHeight);
  sdl::texture_grab_from_canvas(image, frame, sx0 - x, sy0 - glY, sx0, sy0, std::max(0, sx1 - sx0),
                                std::max(0, sy1 - sy0));
}

int grab_pixmap(int x, int y, int width, int height) {
  if (width <= 0 || height <= 0) return 0;
  core::Pixmap p;
  p.width = width;
  p.height = height;
  p.rgba.assign(static_cast<size_t>(width) * height, 0xFF000000u);
  if (sdl::graphics_open()) {
    sdl::renderer_flush();
    const sdl::Display& disp = sdl::display();
    int glY = disp.height - y - height;
    int sx0 = std::max(x, 0), sy0 = std::max(glY, 0);
    int sx1 = std::min(x + width, disp.canvasWidth), sy1 = std::min(glY + height, disp.canvasHeight);
    if (sx1 > sx0 && sy1 > sy0) {
      int cw = sx1 - sx0, ch = sy1 - sy0;
      std::vector<uint32_t> block(static_cast<size_t>(cw) * ch);
      glPixelStorei(GL_PACK_ALIGNMENT, 4);
      glReadPixels(sx0, sy0, cw, ch, GL_RGBA, GL_UNSIGNED_BYTE, block.data());
      for (int r = 0; r < ch; ++r) {
        int glRow = sy0 + r;
        int row = height - 1 - (glRow - glY);  // pixmap rows run top to bottom
        for (int c = 0; c < cw; ++c)
          p.rgba[static_cast<size_t>(row) * width + (sx0 - x) + c] = block[static_cast<size_t>(r) * cw + c] | 0xFF000000u;
      }
    }
  }
  return core::pixmap_add(std::move(p));
}
