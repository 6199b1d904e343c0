// A face inside a font file the player has (.ttf, .otf, .ttc, .otc), read by our own code: its
// family name, by which the platform's font creation finds the face once the file is added, and the
// bytes of its 'head' table, by which a created font shows whether it came from this file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "fontbuild/BuildFailure.h"
#include "fontbuild/FaceNaming.h"

struct FontFileFace {
  std::string familyUtf8;      // the family name (name 1) the platform's face names use; English first
  std::string familyGbk;       // the same as a build takes it
  uint32_t faceCount = 0;      // faces in the file (1 for a single font)
  std::vector<uint8_t> head;   // the face's 'head' table
  std::string preferredName;   // the zh-CN family name first, then zh-TW, Hong Kong, English (PreferredFamilyName)
  FaceLanguage language = FaceLanguage::kUnknown;  // what the face is made for (LanguageOfFace)
};

// Face `index` of the file's bytes, or why it is no usable font: kNotAFontFile, kNoSuchFace (table: the
// index asked for; number: the faces the file has), kFaceNameUnusable.
std::optional<BuildFailure> ParseFontFileFace(const std::vector<uint8_t>& file, int index, FontFileFace* face);

// The same for a file on disk; a file that cannot be read gives kReadFailed, one that is not a regular
// file kNotRegularFile. The failures' subject is the path.
std::optional<BuildFailure> ReadFontFileFace(const std::string& path, int index, FontFileFace* face);
