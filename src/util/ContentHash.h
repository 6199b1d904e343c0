// A file's fingerprint: XXH3-128 (xxHash), written as 32 lower-case hex digits, high half first as
// xxHash's own tools print it. Used to tell a game font file from another without keeping a copy.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

std::string ContentHash(const void* data, size_t size);

// The fingerprint of the whole regular file at path, read in pieces; nothing when it cannot be read.
// The caller makes sure path is no link (the read would follow it).
std::optional<std::string> FileContentHash(const std::string& path);
