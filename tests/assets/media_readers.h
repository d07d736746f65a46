// Independent readers for the embedded media: a strict Windows BMP parser
// and an Ogg Vorbis decoder over memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct DecodedBmp {
  std::string error;  // empty when the file is a valid uncompressed BMP
  int width = 0, height = 0, bits = 0;
  std::vector<uint8_t> rgb;  // top-down rows, 3 bytes a pixel
  bool pixelIsBlack(int x, int y) const {
    const uint8_t* p = &rgb[(std::size_t(y) * width + x) * 3];
    return !p[0] && !p[1] && !p[2];
  }
};
DecodedBmp ParseBmp(const unsigned char* data, std::size_t size);

struct DecodedOgg {
  std::string error;  // empty when decoding worked
  int rate = 0, channels = 0;
  std::vector<float> samples;  // interleaved
  std::size_t frames() const { return channels ? samples.size() / channels : 0; }
};
DecodedOgg DecodeOgg(const unsigned char* data, std::size_t size);
