// The tables of an OpenType or TrueType face read straight from its file's bytes, a collection's faces
// included: what the platform's font-data call answers, without opening the face in FreeType.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace sfnt {

// Where face `index` of the file keeps its table directory, and how long that directory is. Nothing for
// a file that is no sfnt font or collection (a compressed or bitmap font), or a face it does not hold.
// The index's bits above the lowest 16 (a variable font's named instance) do not move the tables.
struct Directory {
  size_t offset = 0;
  size_t size = 0;  // the offset table and its table records
};
std::optional<Directory> FindDirectory(std::span<const uint8_t> file, int index);

// The bytes of table `tag` (four characters, the first in the high byte) of face `index`: the first
// record of that tag with a length that lies within the file, as FreeType looks tables up. Nothing when
// the face has no such table.
std::optional<std::span<const uint8_t>> FindTable(std::span<const uint8_t> file, int index, uint32_t tag);

}  // namespace sfnt
