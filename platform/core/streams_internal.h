// Shared between the stream table and the HTTP client.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/platform.h"

namespace core {
// The bytes of a regular file (or a link to one), at most `cap` of them;
// false, with errno set, for anything else.
bool read_regular_file(const Text& path, std::vector<unsigned char>& out, std::size_t cap);

// A reading stream over the given bytes; returns its handle.
int stream_from_bytes(std::vector<unsigned char> data);
}  // namespace core
