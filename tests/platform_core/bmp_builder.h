// Builds BMP files byte by byte for the decoder tests.
#pragma once

#include <cstdint>
#include <vector>

namespace test {
// Kept in red, green, blue order; make_bmp() writes the bytes as blue, green, red, the order of
// the file format.
struct Rgb {
  uint8_t r, g, b;
};

// Little-endian, as BMP fields are. Overwrites bytes in place, so the buffer must already reach
// past the field; the decoder tests also use it to damage finished files.
inline void put16(std::vector<unsigned char>& v, std::size_t at, uint32_t x) {
  v[at] = x & 0xFF;
  v[at + 1] = (x >> 8) & 0xFF;
}
inline void put32(std::vector<unsigned char>& v, std::size_t at, uint32_t x) {
  for (int i = 0; i < 4; ++i) v[at + static_cast<std::size_t>(i)] = (x >> (8 * i)) & 0xFF;
}

// pixels: top row first. bpp 24 or 32, or 8 with `palette` and `indices`.
inline std::vector<unsigned char> make_bmp(int width, int height, int bpp, const std::vector<Rgb>& pixels,
                                           bool topDown = false, const std::vector<Rgb>& palette = {},
                                           const std::vector<uint8_t>& indices = {}) {
  // Rows are padded to a multiple of 4 bytes: 3 pixels at 24 bits are 72 bits, which gives (72 +
  // 31) / 32 = 3 words or 12 bytes, 3 of them padding.
  const std::size_t stride = ((static_cast<std::size_t>(width) * bpp + 31) / 32) * 4;
  const std::size_t paletteBytes = bpp == 8 ? palette.size() * 4 : 0;
  const std::size_t offset = 14 + 40 + paletteBytes;
  // Zero-filled, so row padding and fields not set below, such as the compression, read as 0.
  std::vector<unsigned char> v(offset + stride * static_cast<std::size_t>(height), 0);
  v[0] = 'B';
  v[1] = 'M';
  put32(v, 2, static_cast<uint32_t>(v.size()));
  put32(v, 10, static_cast<uint32_t>(offset));
  put32(v, 14, 40);
  put32(v, 18, static_cast<uint32_t>(width));
  // A negative height marks a file whose rows are stored top first.
  put32(v, 22, static_cast<uint32_t>(topDown ? -height : height));
  put16(v, 26, 1);
  put16(v, 28, static_cast<uint32_t>(bpp));
  put32(v, 46, bpp == 8 ? static_cast<uint32_t>(palette.size()) : 0);
  for (std::size_t i = 0; i < palette.size() && bpp == 8; ++i) {
    v[54 + i * 4] = palette[i].b;
    v[54 + i * 4 + 1] = palette[i].g;
    v[54 + i * 4 + 2] = palette[i].r;
  }
  for (int y = 0; y < height; ++y) {
    // With height 2 and bottom-up storage, the top row goes to file row 1.
    const int fileRow = topDown ? y : height - 1 - y;
    std::size_t row = offset + stride * static_cast<std::size_t>(fileRow);
    for (int x = 0; x < width; ++x) {
      const std::size_t i = static_cast<std::size_t>(y * width + x);
      if (bpp == 8) {
        v[row + static_cast<std::size_t>(x)] = indices[i];
      } else {
        std::size_t at = row + static_cast<std::size_t>(x) * (bpp / 8);
        v[at] = pixels[i].b;
        v[at + 1] = pixels[i].g;
        v[at + 2] = pixels[i].r;
        if (bpp == 32) v[at + 3] = 0x7F;  // unused byte, must not matter
      }
    }
  }
  return v;
}

inline uint32_t rgba(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  // Red is the lowest byte: rgba(1, 0, 0, 255) is 0xFF000001. Alpha is widened first because 255
  // << 24 does not fit a signed int.
  return r | (g << 8) | (b << 16) | (static_cast<uint32_t>(a) << 24);
}
}  // namespace test
