// Ogg Vorbis decoded whole to 16-bit PCM at load, read through vorbisfile's
// callbacks straight from memory.
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/core/core_controls.h"
#include "platform/platform.h"

namespace {
struct Memory {
  const unsigned char* data;
  std::size_t size;
  std::size_t pos = 0;
};

size_t mem_read(void* ptr, size_t size, size_t count, void* src) {
  auto* m = static_cast<Memory*>(src);
  if (size == 0) return 0;
  size_t n = std::min(count, (m->size - m->pos) / size);
  if (n == 0) return 0;  // empty data has no pointer to copy from
  std::memcpy(ptr, m->data + m->pos, n * size);
  m->pos += n * size;
  return n;
}

int mem_seek(void* src, ogg_int64_t offset, int whence) {
  auto* m = static_cast<Memory*>(src);
  ogg_int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? static_cast<ogg_int64_t>(m->pos)
                                                                 : static_cast<ogg_int64_t>(m->size);
  if (whence != SEEK_SET && whence != SEEK_CUR && whence != SEEK_END) return -1;
  ogg_int64_t to = base + offset;
  if (to < 0 || to > static_cast<ogg_int64_t>(m->size)) return -1;
  m->pos = static_cast<std::size_t>(to);
  return 0;
}

long mem_tell(void* src) { return static_cast<long>(static_cast<Memory*>(src)->pos); }

int mem_close(void*) { return 0; }  // the bytes belong to the caller

// The longest sound kept: ten minutes of 48 kHz audio.
constexpr std::size_t kMaxFrames = 10u * 60u * 48000u;
}  // namespace

int load_sound(const Text& path, int flags) {
  std::vector<unsigned char> bytes;
  if (!read_resource(path, bytes)) {
    std::fprintf(stderr, "load_sound: cannot read \"%s\"\n", path.c_str());
    return 0;
  }
  Memory mem{bytes.data(), bytes.size()};
  OggVorbis_File vf;
  ov_callbacks cb{mem_read, mem_seek, mem_close, mem_tell};
  if (ov_open_callbacks(&mem, &vf, nullptr, 0, cb) != 0) {
    std::fprintf(stderr, "load_sound: \"%s\" is not Ogg Vorbis\n", path.c_str());
    return 0;
  }
  vorbis_info* info = ov_info(&vf, -1);
  if (!info || info->channels < 1 || info->rate <= 0) {
    ov_clear(&vf);
    return 0;
  }
  const int srcChannels = info->channels;
  const int outChannels = srcChannels == 1 ? 1 : 2;
  const long rate = info->rate;
  // More than two channels: the front left and right are kept.
  const int rightIndex = srcChannels == 3 || srcChannels >= 5 ? 2 : 1;

  std::vector<int16_t> pcm;
  ogg_int64_t total = ov_pcm_total(&vf, -1);
  if (total > 0 && static_cast<std::size_t>(total) <= kMaxFrames)
    pcm.reserve(static_cast<std::size_t>(total) * static_cast<std::size_t>(outChannels));
  std::vector<int16_t> buf(4096u * static_cast<std::size_t>(srcChannels));
  bool ok = true;
  int section = 0;
  for (;;) {
    long got = ov_read(&vf, reinterpret_cast<char*>(buf.data()), static_cast<int>(buf.size() * 2), 0, 2, 1, &section);
    if (got == 0) break;
    if (got == OV_HOLE) continue;  // a gap in the data: decoding goes on after it
    if (got < 0) {
      ok = false;
      break;
    }
    vorbis_info* now = ov_info(&vf, section);
    if (!now || now->channels != srcChannels) {  // a chained stream of another shape ends the sound
      break;
    }
    const std::size_t frames = static_cast<std::size_t>(got) / 2 / static_cast<std::size_t>(srcChannels);
    for (std::size_t f = 0; f < frames; ++f) {
      const int16_t* in = buf.data() + f * static_cast<std::size_t>(srcChannels);
      pcm.push_back(in[0]);
      if (outChannels == 2) pcm.push_back(in[rightIndex]);
    }
    if (pcm.size() / static_cast<std::size_t>(outChannels) >= kMaxFrames) break;
  }
  ov_clear(&vf);
  if (!ok || pcm.empty()) {
    std::fprintf(stderr, "load_sound: \"%s\": damaged Ogg Vorbis data\n", path.c_str());
    return 0;
  }
  return core::sound_add_pcm(std::move(pcm), outChannels, static_cast<int>(rate), (flags & 1) != 0);
}
