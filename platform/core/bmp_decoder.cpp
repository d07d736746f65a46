// BMP decoding (24-bit, 8-bit palette, 32-bit) into RGBA frames, and load_image.
// Every offset and size is checked against the data before it is read: a
// malformed file is an error message, never a read past the buffer.
#include <cstdio>
#include <utility>

#include "platform/core/backend.h"
#include "platform/platform.h"

namespace {
// Turns BMP bytes into a single RGBA frame and registers it as an image. load_image reads the
// resource, hands the bytes to decode_bmp and returns the handle that core::image_add gives, or 0
// after printing the reason to stderr. decode_bmp checks the headers, the masks, the palette and
// the extent of the pixels in that order, and fills its output only after the last check, so a
// failed decode leaves it untouched. The small read helpers do no range checks of their own and
// rely on a size test made before each call.
constexpr int64_t kMaxSide = 16384;

uint32_t rd16(const std::vector<unsigned char>& b, std::size_t at) { return b[at] | (b[at + 1] << 8); }
uint32_t rd32(const std::vector<unsigned char>& b, std::size_t at) {
  // Each byte is widened to unsigned before its shift; as a promoted int, a byte of 128 or more
  // shifted by 24 would run into the sign bit.
  return static_cast<uint32_t>(b[at]) | (static_cast<uint32_t>(b[at + 1]) << 8) |
         (static_cast<uint32_t>(b[at + 2]) << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

// The channels must already be within 0 to 255, or they would spill into their neighbours. With
// masked set only exact black becomes transparent; 1, 0, 0 stays opaque.
uint32_t pack(uint32_t r, uint32_t g, uint32_t b, bool masked) {
  uint32_t a = (masked && r == 0 && g == 0 && b == 0) ? 0u : 255u;
  return r | (g << 8) | (b << 16) | (a << 24);  // bytes r, g, b, a in memory
}

// Position and width of a channel mask, for 32-bit bit-field images.
struct Field {
  int shift = 0;
  uint32_t max = 0;
};
// Counts the zero bits below the mask and keeps what is left as the largest value: 0x7C00 gives
// shift 10 and max 31.
Field field_of(uint32_t mask) {
  Field f;
  // A zero mask has no set bit to stop the loop below, so it must leave here; extract then reads
  // the channel as 0.
  if (mask == 0) return f;
  while (!(mask & 1u)) {
    mask >>= 1;
    ++f.shift;
  }
  f.max = mask;
  return f;
}
uint32_t extract(uint32_t px, Field f) {
  if (f.max == 0) return 0;
  // Scales to 0..255 with rounding: 16 of 31 gives (4080 + 15) / 31 = 132. The product is 64-bit
  // because max can take up to 32 bits.
  return static_cast<uint32_t>((static_cast<uint64_t>((px >> f.shift) & f.max) * 255u + f.max / 2) / f.max);
}
}  // namespace

namespace core {
bool decode_bmp(const std::vector<unsigned char>& bytes, bool masked, ImageData& out, std::string& error) {
  const std::size_t size = bytes.size();
  // With at least 26 bytes the fixed reads up to offset 25 are in range, and size - 14 below
  // cannot wrap.
  if (size < 14 + 12) return error = "BMP: file too short for its headers", false;
  if (bytes[0] != 'B' || bytes[1] != 'M') return error = "BMP: missing 'BM' signature", false;
  const uint32_t pixelOffset = rd32(bytes, 10);
  const uint32_t dibSize = rd32(bytes, 14);
  if (dibSize < 12 || dibSize > size - 14) return error = "BMP: bad info header size", false;

  int64_t width, height;
  uint32_t planes, bpp, compression = 0, colorsUsed = 0;
  std::size_t paletteEntry = 4;
  if (dibSize == 12) {  // OS/2 core header
    width = static_cast<int16_t>(rd16(bytes, 18));
    height = static_cast<int16_t>(rd16(bytes, 20));
    planes = rd16(bytes, 22);
    bpp = rd16(bytes, 24);
    paletteEntry = 3;
  } else {
    if (dibSize < 40) return error = "BMP: bad info header size", false;
    width = static_cast<int32_t>(rd32(bytes, 18));
    height = static_cast<int32_t>(rd32(bytes, 22));
    planes = rd16(bytes, 26);
    bpp = rd16(bytes, 28);
    compression = rd32(bytes, 30);
    colorsUsed = rd32(bytes, 46);
  }
  const bool topDown = height < 0;
  // Held in 64 bits, so even -2147483648 negates without overflow and is then refused by the range
  // check.
  if (topDown) height = -height;
  if (planes != 1) return error = "BMP: plane count is not 1", false;
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide)
    return error = "BMP: image size out of range", false;
  if (bpp != 8 && bpp != 24 && bpp != 32) return error = "BMP: only 8, 24 and 32 bits per pixel are read", false;

  // Channel masks: 24-bit and plain 32-bit are B, G, R bytes.
  Field fr = field_of(0x00FF0000u), fg = field_of(0x0000FF00u), fb = field_of(0x000000FFu);
  if (compression == 3 && bpp == 32) {  // bit fields
    // A header of 52 bytes or more holds the masks inside itself at offset 54; a shorter one is
    // followed by them, which for 40 bytes is offset 54 as well.
    std::size_t at = dibSize >= 52 ? 14 + 40 : 14 + dibSize;
    if (at + 12 > size) return error = "BMP: bit-field masks past the end", false;
    fr = field_of(rd32(bytes, at));
    fg = field_of(rd32(bytes, at + 4));
    fb = field_of(rd32(bytes, at + 8));
  } else if (compression != 0) {
    return error = "BMP: compressed images are not read", false;
  }

  // Stays empty for 24 and 32 bits. Entries are stored as B, G, R, with a fourth byte skipped when
  // paletteEntry is 4, and reading also stops where the pixels begin.
  std::vector<uint32_t> palette;
  if (bpp == 8) {
    // Zero means a full palette, and a one-byte index cannot reach past entry 255.
    if (colorsUsed == 0 || colorsUsed > 256) colorsUsed = 256;
    std::size_t at = 14 + dibSize + (compression == 3 && dibSize == 40 ? 12 : 0);
    // A short palette is read as far as it goes; missing entries are black.
    for (uint32_t i = 0; i < colorsUsed && at + paletteEntry <= size && at + paletteEntry <= pixelOffset;
         ++i, at += paletteEntry)
      palette.push_back(pack(bytes[at + 2], bytes[at + 1], bytes[at], masked));
    if (palette.empty()) return error = "BMP: palette missing", false;
  }

  // Rows are padded to a multiple of 4 bytes: 3 pixels at 24 bits are 9 bytes, and (72 + 31) / 32
  // * 4 gives 12.
  const uint64_t stride = ((static_cast<uint64_t>(width) * bpp + 31) / 32) * 4;
  const uint64_t needed = stride * static_cast<uint64_t>(height);
  // pixelOffset > size has to be tested before the subtraction, which would otherwise wrap to a
  // huge value and let the size test pass.
  if (pixelOffset < 14 + dibSize || pixelOffset > size || needed > size - pixelOffset)
    return error = "BMP: pixel data out of the file", false;

  const uint32_t black = pack(0, 0, 0, masked);
  std::vector<uint32_t> px(static_cast<std::size_t>(width * height));
  for (int64_t row = 0; row < height; ++row) {
    const std::size_t src = pixelOffset + static_cast<std::size_t>(stride * static_cast<uint64_t>(row));
    // Rows normally run from the bottom up: in an image 3 high, file row 0 lands on y = 2.
    const int64_t y = topDown ? row : height - 1 - row;
    uint32_t* dst = px.data() + y * width;
    for (int64_t x = 0; x < width; ++x) {
      if (bpp == 8) {
        unsigned idx = bytes[src + static_cast<std::size_t>(x)];
        dst[x] = idx < palette.size() ? palette[idx] : black;
      } else if (bpp == 24) {
        std::size_t at = src + static_cast<std::size_t>(x) * 3;
        dst[x] = pack(bytes[at + 2], bytes[at + 1], bytes[at], masked);
      } else {
        // Bits outside the three masks are ignored, so alpha comes from pack alone.
        uint32_t v = rd32(bytes, src + static_cast<std::size_t>(x) * 4);
        dst[x] = pack(extract(v, fr), extract(v, fg), extract(v, fb), masked);
      }
    }
  }

  out.width = static_cast<int>(width);
  out.height = static_cast<int>(height);
  out.frames = 1;
  out.pixels.clear();
  out.pixels.push_back(std::move(px));
  out.version.assign(1, 1);
  return true;
}
}  // namespace core

int load_image(const Text& path, int flags) {
  std::vector<unsigned char> bytes;
  if (!read_resource(path, bytes)) {
    std::fprintf(stderr, "load_image: cannot read \"%s\"\n", path.c_str());
    return 0;
  }
  core::ImageData img;
  std::string error;
  const bool masked = (flags & 1) != 0;  // -1 carries every flag
  if (!core::decode_bmp(bytes, masked, img, error)) {
    std::fprintf(stderr, "load_image: \"%s\": %s\n", path.c_str(), error.c_str());
    return 0;
  }
  img.flags = flags;
  if (core::draw_state().autoMidHandle) {
    img.handleX = img.width * 0.5f;
    img.handleY = img.height * 0.5f;
  }
  return core::image_add(std::move(img));
}
