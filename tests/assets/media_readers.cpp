/*
 * Turns an embedded BMP or Ogg Vorbis file, given as bytes in memory, into plain pixels or samples
 * that can be compared. ParseBmp checks each header field before it uses it and stops at the first
 * one that fails, with the reason in error. DecodeOgg hands vorbisfile the callbacks Read, Seek
 * and Tell, which share one Memory cursor over the caller's bytes. Neither function takes
 * ownership of the input.
 */
#include "media_readers.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>

namespace {
// The top byte is widened before its shift; as an int, a value of 128 or more would be shifted
// into the sign bit.
uint32_t U32(const unsigned char* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }
uint16_t U16(const unsigned char* p) { return uint16_t(p[0] | p[1] << 8); }
}  // namespace

DecodedBmp ParseBmp(const unsigned char* d, std::size_t size) {
  DecodedBmp b;
  if (size < 54 || d[0] != 'B' || d[1] != 'M') return b.error = "not a BMP", b;
  if (U32(d + 2) != size) return b.error = "file size field does not match", b;
  uint32_t offset = U32(d + 10);
  if (U32(d + 14) != 40) return b.error = "not a BITMAPINFOHEADER", b;
  int32_t w = int32_t(U32(d + 18)), h = int32_t(U32(d + 22));
  if (w <= 0 || h <= 0) return b.error = "bad dimensions", b;
  if (U16(d + 26) != 1) return b.error = "planes must be 1", b;
  int bits = U16(d + 28);
  if (bits != 24 && bits != 8) return b.error = "unsupported depth", b;
  if (U32(d + 30) != 0) return b.error = "compressed", b;
  // A colour count of 0 in an 8-bit file means the full 256 entries. Each entry takes 4 bytes
  // after the 54 header bytes.
  uint32_t paletteEntries = bits == 8 ? (U32(d + 46) ? U32(d + 46) : 256) : 0;
  if (paletteEntries > 256 || offset < 54 + paletteEntries * 4) return b.error = "bad palette", b;
  // Rows are padded to 4 bytes: 3 pixels of 24 bits give (72 + 31) / 32 = 3 words, so 12 bytes for
  // 9 bytes of colour.
  std::size_t row = ((std::size_t(w) * bits + 31) / 32) * 4;
  if (size < offset + row * h) return b.error = "pixel data truncated", b;
  b.width = w, b.height = h, b.bits = bits;
  b.rgb.resize(std::size_t(w) * h * 3);
  for (int y = 0; y < h; y++) {
    // The file stores the bottom row first, so output row 0 reads stored row h - 1.
    const unsigned char* src = d + offset + std::size_t(h - 1 - y) * row;
    for (int x = 0; x < w; x++) {
      uint8_t* out = &b.rgb[(std::size_t(y) * w + x) * 3];
      if (bits == 24) {
        out[0] = src[x * 3 + 2], out[1] = src[x * 3 + 1], out[2] = src[x * 3];
      } else {
        // Size and part of the pixels are already filled in here, so callers must look at error
        // first.
        if (src[x] >= paletteEntries) return b.error = "index outside palette", b;
        const unsigned char* pal = d + 54 + src[x] * 4;
        out[0] = pal[2], out[1] = pal[1], out[2] = pal[0];
      }
    }
  }
  return b;
}

namespace {
struct Memory {
  const unsigned char* data;
  std::size_t size, pos;
};
// Follows fread: it copies what is left when less remains than was asked for, and returns whole
// items, not bytes.
std::size_t Read(void* ptr, std::size_t size, std::size_t n, void* src) {
  auto* m = static_cast<Memory*>(src);
  std::size_t want = size * n, left = m->size - m->pos, got = std::min(want, left);
  std::memcpy(ptr, m->data + m->pos, got);
  m->pos += got;
  return size ? got / size : 0;
}
int Seek(void* src, ogg_int64_t off, int whence) {
  auto* m = static_cast<Memory*>(src);
  ogg_int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? ogg_int64_t(m->pos) : ogg_int64_t(m->size);
  ogg_int64_t to = base + off;
  // The position just past the last byte is allowed, since seeking to the end is how a length is
  // measured.
  if (to < 0 || to > ogg_int64_t(m->size)) return -1;
  m->pos = std::size_t(to);
  return 0;
}
long Tell(void* src) { return long(static_cast<Memory*>(src)->pos); }
}  // namespace

DecodedOgg DecodeOgg(const unsigned char* data, std::size_t size) {
  DecodedOgg o;
  Memory m{data, size, 0};
  OggVorbis_File vf;
  // There is no close callback because the bytes belong to the caller.
  ov_callbacks cb{Read, Seek, nullptr, Tell};
  if (ov_open_callbacks(&m, &vf, nullptr, 0, cb) != 0) return o.error = "not an Ogg Vorbis stream", o;
  vorbis_info* vi = ov_info(&vf, -1);
  o.rate = int(vi->rate);
  o.channels = vi->channels;
  for (;;) {
    float** pcm;
    int section;
    long n = ov_read_float(&vf, &pcm, 4096, &section);
    // Samples decoded before the error stay in the result.
    if (n < 0) {
      o.error = "decode error";
      break;
    }
    if (n == 0) break;
    for (long i = 0; i < n; i++)
      for (int c = 0; c < o.channels; c++) o.samples.push_back(pcm[c][i]);
  }
  ov_clear(&vf);
  return o;
}
