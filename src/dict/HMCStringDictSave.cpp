// The writer of the dictionary text format.
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <memory>

#include "dict/DictInternal.h"
#include "dict/HMCStringDict.h"
#include "platform/Win32.h"
#include "util/FileAccess.h"
#include "util/SystemTimeShift.h"

using namespace dict_internal;

namespace {

constexpr const char* kWriterVersion = "Ver.0.19";
// The header's clock runs eight hours ahead of UTC.
constexpr int kHeaderClockOffsetHours = 8;
// Markers, line breaks and an eight-digit number around the three strings of one entry.
constexpr uint64_t kEntryOverhead = kNumberMarker.size() + 2 + kEngStart.size() + 2 + kEngEnd.size() +
                                    kChiStart.size() + 2 + kChiEnd.size() + kRemarkStart.size() + 2 +
                                    kRemarkEnd.size();
static_assert(kEntryOverhead + 8 == 161);

uint64_t DecimalDigits(uint32_t value) {
  uint64_t digits = 1;
  while (value >= 10) {
    value /= 10;
    ++digits;
  }
  return digits;
}

uint32_t StoredLength(const char* text, uint32_t length) { return text == nullptr ? 0 : length; }

char* Append(char* out, std::string_view piece) {
  std::memcpy(out, piece.data(), piece.size());
  return out + piece.size();
}

char* Append(char* out, const Marker& marker) { return Append(out, marker.text); }

char* Append(char* out, const char* text, uint32_t length) {
  if (text != nullptr && length != 0) std::memcpy(out, text, length);
  return out + StoredLength(text, length);
}

}  // namespace

int HMCStringDict::SaveToTXTFileA(const char* path) {
  if (path == nullptr) return 0;

  // The exact size of the body; a body the writes cannot report as a count is refused.
  uint64_t bodySize = 0;
  for (uint32_t i = 0; i < Count; ++i) {
    const HMCStringDictEntry& entry = Entries[i];
    bodySize += kEntryOverhead + (DecimalDigits(i) < 8 ? 8 : DecimalDigits(i)) +
                StoredLength(entry.ENG, entry.ENGLen) + StoredLength(entry.CHI, entry.CHILen) +
                StoredLength(entry.Remark00, entry.Remark00Len);
    if (bodySize > 0x7FFFFFFFu - 1024) return 0;
  }

  std::unique_ptr<char[]> body(new char[bodySize + 1]);
  char* out = body.get();
  for (uint32_t i = 0; i < Count; ++i) {
    const HMCStringDictEntry& entry = Entries[i];
    out = Append(out, kNumberMarker);
    out += std::snprintf(out, 16, "%08" PRIu32 "\r\n", i);
    out = Append(out, kEngStart);
    out = Append(out, entry.ENG, entry.ENGLen);
    out = Append(out, "\r\n");
    out = Append(out, kEngEnd);
    out = Append(out, kChiStart);
    out = Append(out, entry.CHI, entry.CHILen);
    out = Append(out, "\r\n");
    out = Append(out, kChiEnd);
    out = Append(out, kRemarkStart);
    out = Append(out, entry.Remark00, entry.Remark00Len);
    out = Append(out, "\r\n");
    out = Append(out, kRemarkEnd);
  }
  *out = '\0';

  SYSTEMTIME utc;
  GetSystemTime(&utc);
  const SYSTEMTIME stamp = ShiftHours(utc, kHeaderClockOffsetHours);
  char header[1024];
  std::snprintf(header, sizeof header,
                "Hollowmere HMCStringDict::SaveToTXTFileA %s %04d-%02d-%02d %02d:%02d:%02d\r\n\r\n\r\n",
                kWriterVersion, stamp.wYear, stamp.wMonth, stamp.wDay, stamp.wHour, stamp.wMinute,
                stamp.wSecond);

  // Each piece is appended on its own; saving never truncates an existing file.
  int result = WriteFileBytes(path, header, -1, 0, OPEN_ALWAYS);
  if (bodySize != 0) result += WriteFileBytes(path, body.get(), -1, bodySize, OPEN_ALWAYS);
  result += WriteFileBytes(path, kTrailer.data(), -1, 0, OPEN_ALWAYS);
  return result;
}
