/*
 * Writes key and value pairs through HMCStringDict, then rewrites the saved file with a fixed time
 * in its header. WriteDictionary fills the dictionary, saves it, reads the file back, checks its
 * length and overwrites the stamp at the end of the first line. Without that last step the same
 * entries would give different bytes on each run.
 */
#include "DictFile.h"

#include <cstdio>
#include <fstream>
#include <stdexcept>

#include "dict/HMCStringDict.h"
#include "platform/Win32.h"
#include "util/SystemTimeShift.h"

namespace assets {

namespace {

// The writer's header clock runs eight hours ahead of UTC; so does the stamp put in its place.
constexpr int kHeaderClockOffsetHours = 8;
// "YYYY-MM-DD HH:MM:SS" closes the header's first line.
constexpr size_t kStampLength = 19;

// Opening at the end makes tellg return the file size, which sets the buffer length before the
// read from the start.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) throw std::runtime_error("cannot read back " + path);
  std::string bytes(static_cast<size_t>(in.tellg()), '\0');
  in.seekg(0);
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!in) throw std::runtime_error("cannot read back " + path);
  return bytes;
}

// Works from UTC, so the time zone of the machine has no influence. kHeaderTime, midnight on
// 2000-01-01, comes out as "2000-01-01 08:00:00".
std::string FormatStamp(std::time_t stamp) {
  std::tm utc{};
  gmtime_r(&stamp, &utc);
  SYSTEMTIME time{};
  time.wYear = static_cast<WORD>(utc.tm_year + 1900);
  time.wMonth = static_cast<WORD>(utc.tm_mon + 1);
  time.wDay = static_cast<WORD>(utc.tm_mday);
  time.wHour = static_cast<WORD>(utc.tm_hour);
  time.wMinute = static_cast<WORD>(utc.tm_min);
  time.wSecond = static_cast<WORD>(utc.tm_sec);
  const SYSTEMTIME shown = ShiftHours(time, kHeaderClockOffsetHours);
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", shown.wYear, shown.wMonth, shown.wDay,
                shown.wHour, shown.wMinute, shown.wSecond);
  return text;
}

}  // namespace

std::string CodeBytes(uint16_t code) {
  return {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
}

void WriteDictionary(const std::string& path, const DictEntries& entries, std::time_t stamp) {
  HMCStringDict dict;
  for (const auto& [key, value] : entries) {
    // Keys and values go in as C strings, so a zero byte inside one would cut it short.
    if (dict.AddA(key.c_str(), value.c_str(), "") == nullptr)
      throw std::runtime_error("the dictionary refused a key");
  }
  // A repeated key does not raise Count, so a count below the number of entries reveals it.
  if (dict.Count != entries.size()) {
    throw std::runtime_error("the dictionary holds " + std::to_string(dict.Count) + " of " +
                             std::to_string(entries.size()) + " entries: keys repeat");
  }
  // The writer appends to what is there.
  std::remove(path.c_str());
  const int savedBytes = dict.SaveToTXTFileA(path.c_str());
  std::string written = ReadAll(path);
  // The length the writer reports must match the file on disk; this catches a short or failed
  // save.
  if (savedBytes <= 0 || written.size() != static_cast<size_t>(savedBytes))
    throw std::runtime_error("cannot write " + path);
  const size_t lineEnd = written.find("\r\n");
  // The second test keeps lineEnd - kStampLength from wrapping round below zero.
  if (lineEnd == std::string::npos || lineEnd < kStampLength)
    throw std::runtime_error(path + " has no header line");
  // The new stamp is as long as the old one, so the rest of the file keeps its place.
  written.replace(lineEnd - kStampLength, kStampLength, FormatStamp(stamp));
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(written.data(), static_cast<std::streamsize>(written.size()));
  if (!out) throw std::runtime_error("cannot write " + path);
}

}  // namespace assets
