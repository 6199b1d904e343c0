// How the window names a face to the player: its Simplified Chinese name where it has one, each name
// once; and, for a face of a collection, which language it is made for.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A family name of a face's 'name' table with the Windows language it is given for.
struct LocalizedName {
  uint16_t language = 0;  // 0x0804 zh-CN, 0x0404 zh-TW, 0x0C04 zh-HK, 0x0409 en-US, ...
  std::string text;       // UTF-8
};

// The name to show from a table's family names: zh-CN, then zh-TW, then Hong Kong, then US English,
// then the first; empty when there is none.
std::string PreferredFamilyName(const std::vector<LocalizedName>& names);

// Whether a name is written in Simplified Chinese: every double-byte character of it in GB2312's area.
bool IsSimplifiedChineseName(const std::string& utf8);

// A family's Chinese name among its names (no languages known): a Simplified one first, else any other
// that is not ASCII; empty when none.
std::string ChineseFamilyName(const std::vector<std::string>& names);

// A face as the window names it: its Chinese name with the family after it ("文泉驿微米黑（WenQuanYi
// Micro Hei）"), the family alone when it has no Chinese name or is that name.
std::string ChineseNameWithFamily(const std::string& family, const std::vector<std::string>& names);

// What a face of a collection is made for.
enum class FaceLanguage : uint8_t { kUnknown, kSimplifiedChinese, kTraditionalChinese, kJapanese, kKorean };

// From the family's own mark (" SC", " TC", " HK", " JP", " KR" at its end, as the CJK super-families
// name their faces), else the languages of the table's localised family names, else the one East Asian
// code page of
// the 'OS/2' table's ulCodePageRange1 (bits 17–20: 932, 936, 949, 950).
FaceLanguage LanguageOfFace(const std::vector<LocalizedName>& names, std::string_view family,
                            uint32_t codePageRange1);

// "简体中文", "繁体中文", "日文", "韩文"; empty for kUnknown.
const char* FaceLanguageWords(FaceLanguage language);
