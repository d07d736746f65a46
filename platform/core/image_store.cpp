// Images and pixmaps kept on the CPU side; a backend turns them into textures.
#include <map>
#include <memory>
#include <utility>

#include "platform/core/backend.h"
#include "platform/platform.h"

namespace {
// Handles are indices + 1 and are never reused, so a stale handle stays dead.
std::vector<std::unique_ptr<core::ImageData>>& images() {
  // Each image is its own heap object, so a pointer from image_get stays valid when the vector
  // grows.
  static std::vector<std::unique_ptr<core::ImageData>> store;
  return store;
}
std::vector<std::unique_ptr<core::Pixmap>>& pixmaps() {
  static std::vector<std::unique_ptr<core::Pixmap>> store;
  return store;
}
// (image, frame) -> the pixmap handed out by lock_image.
std::map<std::pair<int, int>, int>& locks() {
  static std::map<std::pair<int, int>, int> table;
  return table;
}

constexpr int kMaxImageSide = 16384;

bool valid_frame(const core::ImageData* img, int frame) {
  // A null img ends the test early, so the result of image_get can be passed straight in.
  return img && frame >= 0 && frame < static_cast<int>(img->pixels.size());
}
}  // namespace

namespace core {
int image_add(ImageData data) {
  data.alive = true;
  if (data.frames < 1) data.frames = 1;
  // Makes the list match the frame count, cutting extra frames. A missing one becomes an empty
  // vector, which lock_image later fills out with zeros.
  data.pixels.resize(static_cast<std::size_t>(data.frames));
  data.version.resize(static_cast<std::size_t>(data.frames), 1);
  images().push_back(std::make_unique<ImageData>(std::move(data)));
  return static_cast<int>(images().size());
}

ImageData* image_get(int handle) {
  if (handle <= 0 || handle > static_cast<int>(images().size())) return nullptr;
  ImageData* img = images()[static_cast<std::size_t>(handle - 1)].get();
  return img && img->alive ? img : nullptr;
}

// Releases the pixels but keeps the record, marked dead, so that later handles keep their
// positions. Any pixmap still locked from this image goes with it.
void image_free(int handle) {
  ImageData* img = image_get(handle);
  if (!img) return;
  img->alive = false;
  img->pixels.clear();
  img->pixels.shrink_to_fit();
  for (auto it = locks().begin(); it != locks().end();) {
    if (it->first.first == handle) {
      // Calls core::pixmap_free directly, because free_pixmap refuses a handle that is still in
      // the lock table.
      pixmap_free(it->second);
      it = locks().erase(it);
    } else {
      ++it;
    }
  }
}

int pixmap_add(Pixmap p) {
  pixmaps().push_back(std::make_unique<Pixmap>(std::move(p)));
  return static_cast<int>(pixmaps().size());
}

Pixmap* pixmap_get(int handle) {
  if (handle <= 0 || handle > static_cast<int>(pixmaps().size())) return nullptr;
  return pixmaps()[static_cast<std::size_t>(handle - 1)].get();
}

void pixmap_free(int handle) {
  if (handle <= 0 || handle > static_cast<int>(pixmaps().size())) return;
  // Empties the slot without removing it; pixmap_get then returns null for this handle, and
  // freeing it again does nothing.
  pixmaps()[static_cast<std::size_t>(handle - 1)].reset();
}
}  // namespace core

int image_width(int image) {
  auto* img = core::image_get(image);
  return img ? img->width : 0;
}

int image_height(int image) {
  auto* img = core::image_get(image);
  return img ? img->height : 0;
}

void mid_handle_image(int image) {
  if (auto* img = core::image_get(image)) {
    img->handleX = img->width * 0.5f;
    img->handleY = img->height * 0.5f;
  }
}

void set_image_handle(int image, float x, float y) {
  if (auto* img = core::image_get(image)) {
    img->handleX = x;
    img->handleY = y;
  }
}

int create_image(int width, int height, int frames, int flags) {
  if (width <= 0 || height <= 0 || width > kMaxImageSide || height > kMaxImageSide) return 0;
  if (frames < 1 || frames > 1024) return 0;
  core::ImageData data;
  data.width = width;
  data.height = height;
  data.frames = frames;
  data.flags = flags;
  // Every pixel starts as 0, which is black with alpha 0.
  data.pixels.assign(static_cast<std::size_t>(frames),
                     std::vector<uint32_t>(static_cast<std::size_t>(width) * height, 0u));
  if (core::draw_state().autoMidHandle) {
    data.handleX = width * 0.5f;
    data.handleY = height * 0.5f;
  }
  return core::image_add(std::move(data));
}

void free_image(int image) { core::image_free(image); }

// Ignores a handle that is still locked; freeing it would leave lock_image returning a dead pixmap
// for that frame.
void free_pixmap(int pixmap) {
  // A pixmap handed out by lock_image belongs to the lock until unlock_image.
  for (const auto& [key, handle] : locks())
    if (handle == pixmap) return;
  core::pixmap_free(pixmap);
}

int lock_image(int image, int frame) {
  auto* img = core::image_get(image);
  if (!valid_frame(img, frame)) return 0;
  auto key = std::make_pair(image, frame);
  // Locks are not counted: a second lock of the same frame returns the same handle, and a single
  // unlock ends both.
  if (auto it = locks().find(key); it != locks().end()) return it->second;
  core::Pixmap p;
  p.width = img->width;
  p.height = img->height;
  // This is a copy, so edits to the pixmap reach the image only through unlock_image.
  p.rgba = img->pixels[static_cast<std::size_t>(frame)];
  p.rgba.resize(static_cast<std::size_t>(p.width) * p.height, 0u);
  int handle = core::pixmap_add(std::move(p));
  locks()[key] = handle;
  return handle;
}

void unlock_image(int image, int frame) {
  auto key = std::make_pair(image, frame);
  auto it = locks().find(key);
  if (it == locks().end()) return;
  int handle = it->second;
  locks().erase(it);
  auto* img = core::image_get(image);
  auto* p = core::pixmap_get(handle);
  // Pixels go back only if the image is alive and the pixmap still has its exact size; otherwise
  // the edits are dropped.
  if (valid_frame(img, frame) && p && p->width == img->width && p->height == img->height &&
      p->rgba.size() == static_cast<std::size_t>(img->width) * img->height) {
    img->pixels[static_cast<std::size_t>(frame)] = p->rgba;
    // Counts up only when pixels were written back, so an unchanged number means no unlock has
    // altered the frame since.
    img->version[static_cast<std::size_t>(frame)]++;
  }
  // Freed whether or not the pixels were copied, so the handle is dead after the unlock.
  core::pixmap_free(handle);
}
