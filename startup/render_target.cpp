/*
 * Redirects 2D drawing into an image by drawing on the canvas and copying the pixels.
 * BeginTextureTarget records the target in module state and flips the projection, the caller
 * draws, and EndTextureTarget copies into the recorded texture. One target can therefore be open
 * at a time. InitRenderFile has to run first, as it makes the image that EndTextureTarget draws.
 */
#include "startup/render_target.h"

#include "platform/platform.h"

namespace {
int renderTargetImage = 0;     // image whose frame 0 is the current target
unsigned renderTargetFrame = 0;  // its GL texture on the graphics it was begun on
int renderTargetWidth = 0;
int renderTargetHeight = 0;
int renderDummyImage = 0;
}  // namespace

void InitRenderFile() {
  // A nonzero handle marks the work as done; if creation gave 0, a later call tries again.
  if (renderDummyImage != 0) return;
  renderDummyImage = create_image(1, 1, 1, -1);
}

int tRender::Initialise() {
  print_line("tRender : Initialise OK");
  return 1;
}

int tRender::Create(int width, int height, int flags) {
  const int image = create_image(width, height, 1, flags);
  const int pixmap = lock_image(image, 0);
  create_gl_image_frame(image, pixmap, flags);
  unlock_image(image, 0);
  print_line("tRender : Create OK");
  return image;
}

int tRender::SetRenderViewport(int x, int y, int width, int height, int flipped) {
  const GlCalls& gl = platform_gl();
  const double gw = graphics_width(), gh = graphics_height();
  gl.Viewport(x, y, width, height);
  gl.MatrixModeProjection();
  gl.LoadIdentity();
  if (flipped == 0) {
    gl.Ortho(x, gw, gh, y, -1, 1);
    gl.MatrixModeModelView();
    gl.LoadIdentity();
  } else {
    // Upside down, so the bottom-up texture copy shows the drawing upright.
    gl.Ortho2D(x, gw, gh, y);
    // OpenGL applies the last transform first, so y has gh subtracted and is then negated: with gh
    // 600, y 100 becomes -500 and then 500.
    gl.Scalef(1, -1, 1);
    gl.Translatef(0, static_cast<float>(-gh), 0);
    gl.MatrixModeModelView();
  }
  return 1;
}

int tRender::BeginTextureTarget(int image, int useImageSize) {
  if (useImageSize != 0) {
    renderTargetWidth = image_width(image);
    renderTargetHeight = image_height(image);
  } else {
    renderTargetWidth = graphics_width();
    renderTargetHeight = graphics_height();
  }
  renderTargetImage = image;
  renderTargetFrame = image_gl_texture(image, 0);
  SetRenderViewport(0, 0, renderTargetWidth, renderTargetHeight, 1);
  return 1;
}

int tRender::ClearTarget(uint32_t argb) {
  const GlCalls& gl = platform_gl();
  // Example: 0x80FF4000 gives alpha 128/255, red 1, green 64/255 and blue 0.
  gl.ClearColor(((argb >> 16) & 0xFF) / 255.0f, ((argb >> 8) & 0xFF) / 255.0f, (argb & 0xFF) / 255.0f,
                ((argb >> 24) & 0xFF) / 255.0f);
  gl.ClearColorBuffer();
  return 0;
}

int tRender::EndTextureTarget() {
  const GlCalls& gl = platform_gl();
  // The copy replaces the bound texture, so the bind has to come first.
  gl.BindTexture2D(renderTargetFrame);
  gl.CopyTexImage2D(0, 0, renderTargetWidth, renderTargetHeight);
  SetRenderViewport(0, 0, graphics_width(), graphics_height(), 0);
  draw_image_rect(renderDummyImage, -2000, -2000, 1, 1, 0);
  return 1;
}

int tRender::BeginBackBuffer() {
  if (renderTargetImage != 0) platform_gl().BindTexture2D(renderTargetFrame);
  SetRenderViewport(0, 0, graphics_width(), graphics_height(), 0);
  return 1;
}

int tRender::UnbindTexture() {
  platform_gl().BindTexture2D(0);
  return 1;
}
