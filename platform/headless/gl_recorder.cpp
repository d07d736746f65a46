// The OpenGL calls of the render-to-texture class, recorded as text in
// headless::gl_log() (formats listed in headless.h).
#include <cstdio>
#include <string>

#include "platform/headless/headless_state.h"
#include "platform/platform.h"

using headless::detail::state;

namespace {

// Appends one number as printf "%g" writes it.
void append_number(std::string& out, double v) {
  char buf[32];
  const int n = std::snprintf(buf, sizeof buf, "%g", v);
  out.append(buf, static_cast<std::size_t>(n));
}

void log_call(const char* name, std::initializer_list<double> args) {
  std::string entry = name;
  entry += '(';
  bool first = true;
  for (double v : args) {
    if (!first) entry += ',';
    first = false;
    append_number(entry, v);
  }
  entry += ')';
  state().glLog.push_back(std::move(entry));
}

void gl_viewport(int x, int y, int w, int h) { log_call("Viewport", {double(x), double(y), double(w), double(h)}); }
void gl_matrix_mode_projection() { state().glLog.emplace_back("MatrixMode(PROJECTION)"); }
void gl_matrix_mode_modelview() { state().glLog.emplace_back("MatrixMode(MODELVIEW)"); }
void gl_load_identity() { log_call("LoadIdentity", {}); }
void gl_ortho(double l, double r, double b, double t, double n, double f) { log_call("Ortho", {l, r, b, t, n, f}); }
void gl_ortho_2d(double l, double r, double b, double t) { log_call("Ortho2D", {l, r, b, t}); }
void gl_scalef(float x, float y, float z) { log_call("Scalef", {x, y, z}); }
void gl_translatef(float x, float y, float z) { log_call("Translatef", {x, y, z}); }
void gl_bind_texture_2d(unsigned texture) { log_call("BindTexture2D", {double(texture)}); }
void gl_copy_tex_image_2d(int x, int y, int w, int h) {
  log_call("CopyTexImage2D", {double(x), double(y), double(w), double(h)});
}
void gl_clear_color(float r, float g, float b, float a) { log_call("ClearColor", {r, g, b, a}); }
void gl_clear_color_buffer() { log_call("ClearColorBuffer", {}); }

constexpr GlCalls kRecordingCalls = {
    gl_viewport,    gl_matrix_mode_projection, gl_matrix_mode_modelview, gl_load_identity,
    gl_ortho,       gl_ortho_2d,               gl_scalef,                gl_translatef,
    gl_bind_texture_2d, gl_copy_tex_image_2d,  gl_clear_color,           gl_clear_color_buffer,
};

}  // namespace

const GlCalls& platform_gl() { return kRecordingCalls; }

namespace headless {

const std::vector<std::string>& gl_log() { return detail::state().glLog; }
void clear_gl_log() { detail::state().glLog.clear(); }

}  // namespace headless
