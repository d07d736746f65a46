// Shared between the stream table and the HTTP client.
#pragma once

#include <vector>

namespace core {
// A reading stream over the given bytes; returns its handle.
int stream_from_bytes(std::vector<unsigned char> data);
}  // namespace core
