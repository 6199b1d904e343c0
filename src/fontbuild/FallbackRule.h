// The default order of the faces that draw what the chosen face lacks: one rule over what the installed
// faces' own tables say of them, so that every platform that reads the same tables chooses the same faces.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The style of a Chinese face, as its names or its PANOSE class tell it. Serif is a face told only as
// having serifs (a Latin name such as "Noto Serif CJK", or its PANOSE class), not as Song.
enum class FaceKind { kUnknown, kKai, kSong, kFangSong, kHei, kSerif };

// What the rule knows of one face, read from the face's own tables.
struct FaceRecord {
  std::string family;              // UTF-8: the name the face is listed and asked for by
  std::vector<std::string> names;  // UTF-8: every family name its 'name' table carries, in any language
  uint32_t codePages = 0;          // OS/2 ulCodePageRange1
  uint8_t panoseFamilyType = 0;    // PANOSE bFamilyType (2: Latin text)
  uint8_t panoseSerifStyle = 0;    // PANOSE bSerifStyle
  std::vector<uint32_t> held;      // GBK codes of the characters the build draws that it holds, ascending
};

// Its kind: from its family names in any language first (仿宋/FangSong; 楷/Kai; 宋/Song/Sung/明/Ming/
// Mincho; 黑/Hei/Gothic/Sans; Serif), then from its PANOSE serif style (serif: Serif; sans serif: Hei),
// else unknown.
FaceKind KindOfFace(const FaceRecord& face);

// The installed faces (families) in the order they supply what `chosen` lacks (`lacking`: GBK codes,
// ascending): faces of the chosen face's kind first (all in one group when its kind is unknown), then
// the others; within each group, faces declaring code page 936 first, then 950, then the rest; then by
// how many of the lacking characters each holds, most first; then by family name in byte order. The
// chosen face itself, and a family named twice, appear once at most (never the chosen).
std::vector<std::string> DefaultFallbackFaces(const FaceRecord& chosen, const std::vector<FaceRecord>& installed,
                                              const std::vector<uint32_t>& lacking);
