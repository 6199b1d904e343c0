// The writer of the dictionary text format.
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string_view>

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

// The file as it was before a save, so that a failed save can leave it so.
struct PriorFile {
  bool existed = false;
  uint64_t size = 0;
};

// Learns the file's length, or creates it empty when it is missing; nothing when neither can be done
// (a file that cannot be written, a missing directory). A file of exactly 4 GiB - 1 bytes reads as an
// unknown length and is refused too.
std::optional<PriorFile> OpenForSave(const char* path) {
  SetFileAttributesA(path, FILE_ATTRIBUTE_NORMAL);  // as each write does: the read-only mark goes
  HANDLE file = CreateFileA(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file != INVALID_HANDLE_VALUE) {
    DWORD high = 0;
    const DWORD low = GetFileSize(file, &high);
    CloseHandle(file);
    if (low == INVALID_FILE_SIZE && high == 0) return std::nullopt;
    return PriorFile{true, (static_cast<uint64_t>(high) << 32) | low};
  }
  // Made here, exclusively: only then is it ours to remove after a failure.
  file = CreateFileA(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, CREATE_NEW,
                     FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return std::nullopt;
  CloseHandle(file);
  return PriorFile{false, 0};
}

// Cuts the file back to its length before the save, or removes it when the save made it.
void RestoreAfterFailedSave(const char* path, const PriorFile& prior) {
  if (!prior.existed) {
    DeleteFileA(path);
    return;
  }
  HANDLE file = CreateFileA(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  const auto low = static_cast<DWORD>(prior.size & 0xFFFFFFFFu);
  const auto expectedHigh = static_cast<LONG>(prior.size >> 32);
  LONG high = expectedHigh;
  // Only at the old end: a pointer left at the start would empty the file.
  if (SetFilePointer(file, static_cast<LONG>(low), &high, FILE_BEGIN) == low && high == expectedHigh) {
    SetEndOfFile(file);
  }
  CloseHandle(file);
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

  // Each piece is appended on its own; saving never truncates what was in the file before. A piece
  // that is not written whole fails the save (-1), and the file goes back to its length before, so
  // that the texts already in it still load.
  const std::optional<PriorFile> prior = OpenForSave(path);
  if (!prior) return -1;
  const std::string_view pieces[] = {header, std::string_view(body.get(), bodySize), kTrailer};
  int result = 0;
  for (const std::string_view piece : pieces) {
    if (piece.empty()) continue;
    const int32_t written = WriteFileBytes(path, piece.data(), -1, piece.size(), OPEN_ALWAYS);
    if (written < 0 || static_cast<size_t>(written) != piece.size()) {
      RestoreAfterFailedSave(path, *prior);
      return -1;
    }
    result += written;
  }
  return result;
}
