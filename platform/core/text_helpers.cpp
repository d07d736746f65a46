// Text helpers: every index is clamped to the text, so no call reads past it.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>

#include "platform/platform.h"

Text string_from_int(long long value) { return std::to_string(value); }

Text string_from_float(double value) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.9g", value);
  return buf;
}

Text string_from_char(int code) { return Text(1, static_cast<char>(code & 0xFF)); }

namespace {
bool is_blank(unsigned char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

int digit_value(unsigned char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 99;
}
}  // namespace

int string_to_int(const Text& text) {
  std::size_t i = 0, n = text.size();
  while (i < n && is_blank(static_cast<unsigned char>(text[i]))) ++i;
  bool negative = false;
  if (i < n && (text[i] == '-' || text[i] == '+')) {
    negative = text[i] == '-';
    ++i;
  }
  int base = 10;
  if (i < n && text[i] == '$') {
    base = 16;
    ++i;
  } else if (i < n && text[i] == '%') {
    base = 2;
    ++i;
  }
  // The magnitude saturates just past the int range; the sign picks the end.
  const int64_t limit = static_cast<int64_t>(INT_MAX) + 1;
  int64_t magnitude = 0;
  for (; i < n; ++i) {
    int d = digit_value(static_cast<unsigned char>(text[i]));
    if (d >= base) break;
    magnitude = std::min(magnitude * base + d, limit);
  }
  if (negative) return static_cast<int>(-magnitude);  // -limit is INT_MIN
  return static_cast<int>(std::min<int64_t>(magnitude, INT_MAX));
}

Text string_concat(const Text& a, const Text& b) { return a + b; }

int string_compare(const Text& a, const Text& b) {
  int c = a.compare(b);  // bytes compare as unsigned
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

int string_find(const Text& text, const Text& sub, int start) {
  const int len = static_cast<int>(text.size());
  start = std::clamp(start, 0, len);
  auto pos = text.find(sub, static_cast<std::size_t>(start));
  return pos == Text::npos ? -1 : static_cast<int>(pos);
}

Text string_slice(const Text& text, int start, int end) {
  const int len = static_cast<int>(text.size());
  start = std::clamp(start, 0, len);
  end = std::clamp(end, 0, len);
  if (end <= start) return {};
  return text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start));
}

Text string_mid(const Text& text, int start, int count) {
  // The characters at 1-based positions start .. start + count - 1 that exist.
  const int64_t len = static_cast<int64_t>(text.size());
  int64_t first = static_cast<int64_t>(start) - 1;
  int64_t last = count < 0 ? len : first + count;  // one past
  first = std::clamp<int64_t>(first, 0, len);
  last = std::clamp<int64_t>(last, 0, len);
  if (last <= first) return {};
  return text.substr(static_cast<std::size_t>(first), static_cast<std::size_t>(last - first));
}

Text string_replace_all(const Text& text, const Text& from, const Text& to) {
  if (from.empty()) return text;
  Text out;
  std::size_t pos = 0;
  for (;;) {
    std::size_t hit = text.find(from, pos);
    if (hit == Text::npos) break;
    out.append(text, pos, hit - pos);
    out += to;
    pos = hit + from.size();
  }
  out.append(text, pos, Text::npos);
  return out;
}

Text string_upper(const Text& text) {
  Text out = text;
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

Text string_lower(const Text& text) {
  Text out = text;
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}
