// Renderer benchmark: 20,000 rotated, tinted, alpha-blended sprites and 500
// text glyphs per frame at 1024 x 768, drawn by the batched renderer and by
// one immediate-mode glBegin/glEnd per sprite; plus the cost of the render
// target's 1024 x 1024 canvas copy. The batched frame is also set against the
// fill model's floor for what it drew (fill costs measured first, or read
// from the file given as the first argument). Runs on SDL's offscreen driver
// unless SDL_VIDEODRIVER says otherwise.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/fill/fill_measure.h"
#include "bench/fill/fill_model.h"
#include "bench/frame_probe/frame_census.h"
#include "platform/core/backend.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_backend.h"

namespace {

constexpr int kSprites = 20000;
constexpr int kGlyphLines = 10;  // 10 lines of 50 characters: 500 glyphs

struct Sprite {
  float x, y, angle, spin, scale;
  int r, g, b;
  float alpha;
};

std::vector<Sprite> make_sprites() {
  seed_random(1234);
  std::vector<Sprite> s(kSprites);
  for (auto& p : s) {
    p.x = static_cast<float>(rand_real_range(0, 1024));
    p.y = static_cast<float>(rand_real_range(0, 768));
    p.angle = static_cast<float>(rand_real_range(0, 360));
    p.spin = static_cast<float>(rand_real_range(-5, 5));
    p.scale = static_cast<float>(rand_real_range(0.5, 1.5));
    p.r = rand_int_range(64, 255);
    p.g = rand_int_range(64, 255);
    p.b = rand_int_range(64, 255);
    p.alpha = static_cast<float>(rand_real_range(0.3, 1.0));
  }
  return s;
}

// A filtered, masked disc of side x side pixels, handle at its centre.
int make_sprite_image(int side) {
  core::ImageData d;
  d.width = d.height = side;
  d.flags = -1;
  d.handleX = d.handleY = side / 2.0f;
  d.pixels.assign(1, std::vector<uint32_t>(static_cast<size_t>(side) * side));
  float r = side / 2.0f - 0.5f;
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      float dx = x + 0.5f - side / 2.0f, dy = y + 0.5f - side / 2.0f;
      bool inside = dx * dx + dy * dy < r * r;
      d.pixels[0][static_cast<size_t>(y) * side + x] = inside ? 0xFFFFFFFFu : 0x00000000u;
    }
  d.version.assign(1, 1);
  return core::image_add(std::move(d));
}

const std::string kLine = "The quick brown fox jumps over the lazy dog 012345";  // 50 characters

void draw_text_block() {
  set_draw_rotation(0);
  set_draw_scale(1, 1);
  set_draw_color(255, 255, 255);
  set_draw_alpha(1);
  for (int i = 0; i < kGlyphLines; ++i) draw_text(kLine, 20, 20.0f + i * 24);
}

void step(std::vector<Sprite>& sprites) {
  for (auto& p : sprites) p.angle += p.spin;
}

void batched_frame(int image, std::vector<Sprite>& sprites) {
  clear_screen();
  set_blend_mode(BLEND_ALPHA);
  for (const auto& p : sprites) {
    set_draw_rotation(p.angle);
    set_draw_scale(p.scale, p.scale);
    set_draw_color(p.r, p.g, p.b);
    set_draw_alpha(p.alpha);
    draw_image(image, p.x, p.y);
  }
  draw_text_block();
}

// What a renderer without batching does: a matrix and a glBegin/glEnd per sprite.
void immediate_frame(int image, std::vector<Sprite>& sprites) {
  const float h = image_width(image) / 2.0f;
  clear_screen();
  set_blend_mode(BLEND_ALPHA);
  unsigned tex = image_gl_texture(image, 0);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, tex);
  glDisableClientState(GL_VERTEX_ARRAY);
  glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  glDisableClientState(GL_COLOR_ARRAY);
  for (const auto& p : sprites) {
    glColor4ub(static_cast<GLubyte>(p.r), static_cast<GLubyte>(p.g), static_cast<GLubyte>(p.b),
               static_cast<GLubyte>(p.alpha * 255));
    glPushMatrix();
    glTranslatef(p.x, p.y, 0);
    glRotatef(p.angle, 0, 0, 1);
    glScalef(p.scale, p.scale, 1);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0); glVertex2f(-h, -h);
    glTexCoord2f(1, 0); glVertex2f(h, -h);
    glTexCoord2f(1, 1); glVertex2f(h, h);
    glTexCoord2f(0, 1); glVertex2f(-h, h);
    glEnd();
    glPopMatrix();
  }
  draw_text_block();
}

double seconds_since(std::chrono::steady_clock::time_point t) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

// Milliseconds of one frame (drawn, presented, finished by the GPU).
template <class F>
double frame_ms(F frame) {
  auto start = std::chrono::steady_clock::now();
  frame();
  present_frame(0);
  glFinish();
  return seconds_since(start) * 1000.0;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  if (!open_graphics(1024, 768, 0, 60, 0)) {
    std::fprintf(stderr, "cannot open graphics\n");
    return 1;
  }
  std::printf("renderer: %s\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  const fill::Costs costs = fill::LoadOrMeasure(argc > 1 ? argv[1] : nullptr, 1024, 768);
  int font = load_image_font("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 16, 4);
  if (!font) std::printf("no DejaVu font: text left out\n");
  set_image_font(font);
  auto sprites = make_sprites();
  for (int side : {16, 8}) {
    int image = make_sprite_image(side);
    // The two renderers take turns frame by frame, so a busy machine slows
    // both alike; the medians of the frame times give the rates.
    auto batchedFrame = [&] { step(sprites); batched_frame(image, sprites); };
    auto immediateFrame = [&] { step(sprites); immediate_frame(image, sprites); };
    frame_ms(batchedFrame);  // warm up: textures, glyph atlas
    frame_ms(immediateFrame);
    std::vector<double> batchedMs, immediateMs, ratios;
    double floorMs = 0;
    auto start = std::chrono::steady_clock::now();
    while (seconds_since(start) < 5.0 || batchedMs.size() < 5) {
      batchedMs.push_back(frame_ms(batchedFrame));
      floorMs = fill::FrameFloor(*fizz_probe_last_frame(), costs).Total();
      ratios.push_back(batchedMs.back() / floorMs);
      immediateMs.push_back(frame_ms(immediateFrame));
    }
    double batched = 1000.0 / median(batchedMs);
    double immediate = 1000.0 / median(immediateMs);
    std::printf("%d sprites of %d x %d (scaled 0.5-1.5) + %d glyphs at 1024 x 768\n", kSprites, side, side,
                kGlyphLines * 50);
    std::printf("  batched:                 %8.1f fps (floor %.2f ms, ratio %.2f)\n", batched, floorMs,
                median(ratios));
    std::printf("  one glBegin per sprite:  %8.1f fps\n", immediate);
    std::printf("  ratio:                   %8.1f x %s\n", batched / immediate,
                batched >= 5 * immediate ? "(target >= 5x met)" : "(target >= 5x NOT met)");
  }

  // The render target's copy: one 1024 x 1024 CopyTexImage2D per frame.
  int target = create_image(1024, 1024, 1, 2);
  int pix = lock_image(target, 0);
  create_gl_image_frame(target, pix, 2);
  unsigned tex = image_gl_texture(target, 0);
  const GlCalls& gl = platform_gl();
  gl.BindTexture2D(tex);
  gl.CopyTexImage2D(0, 0, 1024, 1024);
  glFinish();
  const int copies = 200;
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < copies; ++i) {
    gl.BindTexture2D(tex);
    gl.CopyTexImage2D(0, 0, 1024, 1024);
    glFinish();
  }
  double ms = seconds_since(start) * 1000.0 / copies;
  std::printf("1024 x 1024 CopyTexImage2D: %.3f ms per frame (%.1f %% of a 60 Hz frame)\n", ms, ms / (1000.0 / 60) * 100);

  // Pacing: present_frame(-1) should hold 60 frames a second.
  clear_screen();
  present_frame(-1);
  const int paced = 120;
  start = std::chrono::steady_clock::now();
  for (int i = 0; i < paced; ++i) present_frame(-1);
  std::printf("present_frame(-1): %.2f fps over %d frames\n", paced / seconds_since(start), paced);
  close_main_graphics();
  return 0;
}
