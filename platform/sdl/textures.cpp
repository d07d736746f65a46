// Textures of images and fonts. Core owns the pixels; a texture is built on
// first use on each graphics (so images and fonts survive a change of
// window) and rebuilt when core's pixel version of the frame moves on.
#include <array>
#include <unordered_map>

#include "platform/core/backend.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_backend.h"

namespace sdl {
namespace {

struct FrameTexture {
  GLuint name = 0;
  int sequence = -1;        // graphics the name belongs to
  uint32_t version = 0;     // core pixel version last uploaded (or superseded)
  int width = 0, height = 0;
  bool flipped = false;
  bool filtered = true;
  bool filterOverride = false;  // set by create_gl_image_frame
};

struct FontTexture {
  int sequence = -1;
  FontAtlas atlas;
};

std::unordered_map<int, std::vector<FrameTexture>> gImages;
std::unordered_map<int, FontTexture> gFonts;

void set_filter(bool filtered) {
  GLint f = filtered ? GL_LINEAR : GL_NEAREST;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, f);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

// Makes sure t names a live texture of the current graphics, bound.
void bind_fresh(FrameTexture& t) {
  int seq = display().sequence;
  if (t.sequence != seq || t.name == 0) {
    // A name from an older context means nothing here; never delete it.
    t.name = 0;
    glGenTextures(1, &t.name);
    t.sequence = seq;
  }
  glBindTexture(GL_TEXTURE_2D, t.name);
}

void upload(FrameTexture& t, const uint32_t* rgba, int w, int h) {
  bind_fresh(t);
  set_filter(t.filtered);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  t.width = w;
  t.height = h;
  t.flipped = false;
}

FrameTexture* frame_record(int image, int frame, core::ImageData*& data) {
  data = core::image_get(image);
  if (!data || !data->alive) {
    // The image was freed: let its textures go with it.
    auto it = gImages.find(image);
    if (it != gImages.end()) {
      for (auto& t : it->second)
        if (t.name && t.sequence == display().sequence) glDeleteTextures(1, &t.name);
      gImages.erase(it);
    }
    return nullptr;
  }
  if (frame < 0 || frame >= data->frames) return nullptr;
  auto& frames = gImages[image];
  if (static_cast<int>(frames.size()) != data->frames) frames.assign(data->frames, FrameTexture{});
  return &frames[frame];
}

// Sets alpha to 1 in a rectangle of a texture. A grab is a picture of what
// the player saw: opaque wherever the screen was drawn, black included,
// whatever alpha the canvas holds there (the darkening leaves it near 0.4).
void make_opaque(GLuint texture, int x, int y, int w, int h) {
  Display& d = display();
  GLuint fbo = 0;
  d.fbo.GenFramebuffers(1, &fbo);
  d.fbo.BindFramebuffer(kFramebuffer, fbo);
  d.fbo.FramebufferTexture2D(kFramebuffer, kColorAttachment0, GL_TEXTURE_2D, texture, 0);
  if (d.fbo.CheckFramebufferStatus(kFramebuffer) == kFramebufferComplete) {
    GLfloat previous[4];
    glGetFloatv(GL_COLOR_CLEAR_VALUE, previous);
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, w, h);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(previous[0], previous[1], previous[2], previous[3]);
  }
  d.fbo.BindFramebuffer(kFramebuffer, d.canvasFbo);
  d.fbo.DeleteFramebuffers(1, &fbo);
}

uint32_t core_version(const core::ImageData& d, int frame) {
  return frame < static_cast<int>(d.version.size()) ? d.version[frame] : 0;
}

}  // namespace

TextureRef image_texture(int image, int frame) {
  core::ImageData* d = nullptr;
  FrameTexture* t = frame_record(image, frame, d);
  if (!t || d->width <= 0 || d->height <= 0) return {};
  uint32_t v = core_version(*d, frame);
  bool current = t->name != 0 && t->sequence == display().sequence;
  if (!current || t->version != v) {
    if (!t->filterOverride) t->filtered = (d->flags & 2) != 0;
    std::vector<uint32_t> blank;
    const uint32_t* px = nullptr;
    if (frame < static_cast<int>(d->pixels.size()) &&
        d->pixels[frame].size() >= static_cast<size_t>(d->width) * d->height) {
      px = d->pixels[frame].data();
    } else {
      blank.assign(static_cast<size_t>(d->width) * d->height, 0);
      px = blank.data();
    }
    upload(*t, px, d->width, d->height);
    t->version = v;
  }
  return {t->name, t->flipped, t->filtered, t->width, t->height};
}

bool texture_grab_from_canvas(int image, int frame, int dstX, int dstY, int srcX, int srcY, int w, int h) {
  core::ImageData* d = nullptr;
  FrameTexture* t = frame_record(image, frame, d);
  if (!t) return false;
  // Start from a texture of the right size, then copy the canvas over it.
  image_texture(image, frame);
  glBindTexture(GL_TEXTURE_2D, t->name);
  if (w > 0 && h > 0) {
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, dstX, dstY, srcX, srcY, w, h);
    make_opaque(t->name, dstX, dstY, w, h);
  }
  t->flipped = true;
  // The texture is now newer than core's pixels: do not upload them over it
  // until core changes them again.
  t->version = core_version(*d, frame);
  return true;
}

bool texture_from_pixels(int image, const uint32_t* rgba, int width, int height, bool filtered) {
  core::ImageData* d = nullptr;
  FrameTexture* t = frame_record(image, 0, d);
  if (!t) return false;
  t->filtered = filtered;
  t->filterOverride = true;
  upload(*t, rgba, width, height);
  t->version = core_version(*d, 0);
  return true;
}

void texture_replaced_from_canvas(GLuint name, int width, int height) {
  int seq = display().sequence;
  for (auto& [handle, frames] : gImages) {
    for (auto& t : frames) {
      if (t.name == name && t.sequence == seq) {
        t.flipped = false;
        t.width = width;
        t.height = height;
      }
    }
  }
}

const FontAtlas* font_atlas(int font) {
  core::FontData* f = core::font_get(font);
  if (!f) return nullptr;
  FontTexture& ft = gFonts[font];
  int seq = display().sequence;
  if (ft.sequence == seq && ft.atlas.name != 0) return &ft.atlas;

  // Shelf packing: glyphs left to right in rows of the tallest glyph.
  const int atlasW = 1024;
  int penX = 1, penY = 1, rowH = 0;
  struct Place { int x, y; };
  std::array<Place, 256> place{};
  for (int c = 0; c < 256; ++c) {
    const core::Glyph& g = f->glyphs[c];
    if (g.width <= 0 || g.height <= 0) continue;
    if (penX + g.width + 1 > atlasW) {
      penX = 1;
      penY += rowH + 1;
      rowH = 0;
    }
    place[c] = {penX, penY};
    penX += g.width + 1;
    if (g.height > rowH) rowH = g.height;
  }
  int atlasH = 1;
  while (atlasH < penY + rowH + 1) atlasH *= 2;
  std::vector<uint32_t> px(static_cast<size_t>(atlasW) * atlasH, 0x00FFFFFFu);
  ft.atlas.boxes.assign(256, GlyphBox{0, 0, 0, 0});
  for (int c = 0; c < 256; ++c) {
    const core::Glyph& g = f->glyphs[c];
    if (g.width <= 0 || g.height <= 0) continue;
    if (g.coverage.size() < static_cast<size_t>(g.width) * g.height) continue;
    for (int y = 0; y < g.height; ++y)
      for (int x = 0; x < g.width; ++x) {
        uint32_t a = g.coverage[static_cast<size_t>(y) * g.width + x];
        // White with the glyph's coverage as alpha; the draw colour tints it.
        px[static_cast<size_t>(place[c].y + y) * atlasW + place[c].x + x] = 0x00FFFFFFu | (a << 24);
      }
    ft.atlas.boxes[c] = {static_cast<float>(place[c].x) / atlasW, static_cast<float>(place[c].y) / atlasH,
                         static_cast<float>(place[c].x + g.width) / atlasW,
                         static_cast<float>(place[c].y + g.height) / atlasH};
  }
  ft.atlas.name = 0;
  glGenTextures(1, &ft.atlas.name);
  glBindTexture(GL_TEXTURE_2D, ft.atlas.name);
  set_filter(true);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, atlasW, atlasH, 0, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  ft.sequence = seq;
  return &ft.atlas;
}

void textures_forget_all() {
  gImages.clear();
  gFonts.clear();
}

}  // namespace sdl

// ---------------------------------------------------------------- platform operations

int create_gl_image_frame(int image, int pixmap, int flags) {
  core::Pixmap* p = core::pixmap_get(pixmap);
  if (!p || !sdl::graphics_open()) return 0;
  if (p->rgba.size() < static_cast<size_t>(p->width) * p->height || p->width <= 0 || p->height <= 0) return 0;
  sdl::renderer_flush();
  return sdl::texture_from_pixels(image, p->rgba.data(), p->width, p->height, (flags & 2) != 0) ? 1 : 0;
}

unsigned image_gl_texture(int image, int frame) {
  if (!sdl::graphics_open()) return 0;
  sdl::renderer_flush();
  return sdl::image_texture(image, frame).name;
}

int graphics_sequence() { return sdl::display().sequence; }
