/*
 * Finds a table's bytes in a font file held in memory, be it a single font or a collection.
 * FindTable has FindDirectory locate and bounds-check the chosen face's table directory, then
 * walks its records. Nothing is copied: the result is a view into the caller's bytes and lasts
 * only as long as they do.
 */
#include "platform/posix/SfntTables.h"

namespace sfnt {

namespace {

// Big-endian, without a bounds check: the caller must first make sure that four bytes exist at the
// position.
uint32_t ReadU32(std::span<const uint8_t> data, size_t at) {
  return static_cast<uint32_t>(data[at]) << 24 | static_cast<uint32_t>(data[at + 1]) << 16 |
         static_cast<uint32_t>(data[at + 2]) << 8 | data[at + 3];
}
uint16_t ReadU16(std::span<const uint8_t> data, size_t at) {
  return static_cast<uint16_t>(data[at] << 8 | data[at + 1]);
}

constexpr uint32_t Tag(const char (&name)[5]) {
  return static_cast<uint32_t>(name[0]) << 24 | static_cast<uint32_t>(name[1]) << 16 |
         static_cast<uint32_t>(name[2]) << 8 | static_cast<uint32_t>(name[3]);
}

bool IsFontVersion(uint32_t version) {
  return version == 0x00010000 || version == Tag("OTTO") || version == Tag("true");
}

constexpr size_t kOffsetTableBytes = 12, kTableRecordBytes = 16;

}  // namespace

std::optional<Directory> FindDirectory(std::span<const uint8_t> file, int index) {
  if (index < 0 || file.size() < kOffsetTableBytes) return std::nullopt;
  // The low 16 bits pick the face; FreeType puts a variable font's named instance above them.
  const uint32_t faceInFile = static_cast<uint32_t>(index) & 0xFFFF;
  size_t offset = 0;
  if (ReadU32(file, 0) == Tag("ttcf")) {
    const uint32_t faces = ReadU32(file, 8);
    // Face 2 needs 12 + 3 × 4 = 24 bytes, as its offset is read at 20.
    if (faceInFile >= faces || file.size() < 12 + (size_t{faceInFile} + 1) * 4) return std::nullopt;
    offset = ReadU32(file, 12 + size_t{faceInFile} * 4);
  } else if (faceInFile != 0) {
    return std::nullopt;
  }
  // Comparing the offset first keeps the unsigned subtraction from wrapping.
  if (offset > file.size() || file.size() - offset < kOffsetTableBytes || !IsFontVersion(ReadU32(file, offset)))
    return std::nullopt;
  const size_t size = kOffsetTableBytes + size_t{ReadU16(file, offset + 4)} * kTableRecordBytes;
  if (file.size() - offset < size) return std::nullopt;
  return Directory{offset, size};
}

std::optional<std::span<const uint8_t>> FindTable(std::span<const uint8_t> file, int index, uint32_t tag) {
  const std::optional<Directory> directory = FindDirectory(file, index);
  if (!directory) return std::nullopt;
  for (size_t at = directory->offset + kOffsetTableBytes; at < directory->offset + directory->size;
       at += kTableRecordBytes) {
    if (ReadU32(file, at) != tag) continue;
    // Record offsets count from the start of the file, even in a collection, so directory->offset
    // is not added.
    const size_t offset = ReadU32(file, at + 8), length = ReadU32(file, at + 12);
    // A record that points past the end is passed over, as FreeType passes it over when it loads the face.
    if (length == 0 || offset > file.size() || file.size() - offset < length) continue;
    return file.subspan(offset, length);
  }
  return std::nullopt;
}

}  // namespace sfnt
