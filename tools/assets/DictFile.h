// Writing a map as a dictionary text with the dictionary's own writer, reproducibly.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

namespace assets {

// Key and value byte strings (GBK); the file holds them in key order.
using DictEntries = std::vector<std::pair<std::string, std::string>>;

// Two-byte code as a key or value: lead byte first.
std::string CodeBytes(uint16_t code);

// The moment written into generated headers in place of the clock, so that two runs give the same bytes:
// 2000-01-01 00:00:00 UTC.
inline constexpr std::time_t kHeaderTime = 946684800;

// Adds the entries to an HMCStringDict and writes it with SaveToTXTFileA to path (replacing any file
// there), then puts `stamp` into the header line in place of the clock reading the writer took. Throws on
// failure, and when a key repeats.
void WriteDictionary(const std::string& path, const DictEntries& entries, std::time_t stamp);

}  // namespace assets
