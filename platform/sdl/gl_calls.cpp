// The OpenGL 1.x calls of the render-to-texture class. Each one draws what is
// queued first, so GL sees the work in the order the game asked for it.
#include <GL/glu.h>

#include "platform/platform.h"
#include "platform/sdl/sdl_backend.h"

namespace sdl {
namespace {

bool ready() {
  if (!graphics_open()) return false;
  renderer_flush();
  return true;
}

GLuint gBound = 0;  // the texture the class bound last

void Viewport(int x, int y, int w, int h) {
  if (ready()) glViewport(x, y, w, h);
}
void MatrixModeProjection() {
  if (ready()) glMatrixMode(GL_PROJECTION);
}
void MatrixModeModelView() {
  if (ready()) glMatrixMode(GL_MODELVIEW);
}
void LoadIdentity() {
  if (ready()) glLoadIdentity();
}
void Ortho(double l, double r, double b, double t, double n, double f) {
  if (ready()) glOrtho(l, r, b, t, n, f);
}
void Ortho2D(double l, double r, double b, double t) {
  if (ready()) gluOrtho2D(l, r, b, t);
}
void Scalef(float x, float y, float z) {
  if (ready()) glScalef(x, y, z);
}
void Translatef(float x, float y, float z) {
  if (ready()) glTranslatef(x, y, z);
}
void BindTexture2D(unsigned texture) {
  if (!ready()) return;
  gBound = texture;
  glBindTexture(GL_TEXTURE_2D, texture);
}
void CopyTexImage2D(int x, int y, int w, int h) {
  if (!ready()) return;
  // Drawing flushed just now may have bound its own texture: the copy goes
  // to the one the class bound. It reads the canvas framebuffer, which is
  // bound for all drawing.
  glBindTexture(GL_TEXTURE_2D, gBound);
  // A texture that already has this size and 8-bit RGBA storage (the
  // feedback target always has) gets the same pixels in place: a full copy
  // would also reallocate its 4 MB every frame.
  GLint tw = 0, th = 0, format = 0;
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &tw);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &th);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &format);
  if (tw == w && th == h && (format == GL_RGBA8 || format == GL_RGBA)) {
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, x, y, w, h);
  } else {
    glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, x, y, w, h, 0);
  }
  texture_replaced_from_canvas(gBound, w, h);
}
void ClearColor(float r, float g, float b, float a) {
  if (ready()) glClearColor(r, g, b, a);
}
void ClearColorBuffer() {
  if (ready()) glClear(GL_COLOR_BUFFER_BIT);
}

const GlCalls kCalls = {Viewport,  MatrixModeProjection, MatrixModeModelView, LoadIdentity,
                        Ortho,     Ortho2D,              Scalef,              Translatef,
                        BindTexture2D, CopyTexImage2D,   ClearColor,          ClearColorBuffer};

}  // namespace
}  // namespace sdl

const GlCalls& platform_gl() { return sdl::kCalls; }
