/*
 * Picks the names and the language by which a face is shown, working only on strings and numbers
 * handed in and keeping no state. Names are judged by their characters: UTF-8 is decoded to find
 * ideographs, then a GBK round trip separates Simplified names from other Chinese ones. Those
 * tests drive the choice of a family's Chinese name and its pairing with the family. Language is
 * decided separately, from the family's ending, then the name table's language ids, then the code
 * page bits, the first that answers winning.
 */
#include "fontbuild/FaceNaming.h"

#include <algorithm>

#include "platform/TextCodes.h"

namespace {

bool HasNonAscii(const std::string& text) {
  return std::any_of(text.begin(), text.end(), [](char c) { return static_cast<uint8_t>(c) >= 0x80; });
}

// Whether a name is written in Chinese: a CJK ideograph in it, and no kana or hangul (a Japanese or
// Korean name is no Chinese one, though GBK holds kana).
bool IsChineseName(const std::string& utf8) {
  bool ideograph = false;
  for (size_t at = 0; at < utf8.size();) {
    const auto lead = static_cast<uint8_t>(utf8[at]);
    const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    // The mask keeps the lead byte's payload bits: for E6 96 87, 0xE6 & 0x0F is 6, and two shifts
    // by six bits give 0x6587 (文). The bound on the next loop keeps a sequence cut off at the end
    // from reading past the string.
    char32_t code = length == 1 ? lead : lead & (0x7F >> length);
    for (size_t i = 1; i < length && at + i < utf8.size(); ++i) code = code << 6 | (utf8[at + i] & 0x3F);
    at += length;
    if ((code >= 0x3040 && code <= 0x30FF) || (code >= 0x31F0 && code <= 0x31FF) ||
        (code >= 0x1100 && code <= 0x11FF) || (code >= 0x3130 && code <= 0x318F) ||
        (code >= 0xAC00 && code <= 0xD7AF)) {
      return false;
    }
    if ((code >= 0x4E00 && code <= 0x9FFF) || (code >= 0x3400 && code <= 0x4DBF) ||
        (code >= 0xF900 && code <= 0xFAFF) || (code >= 0x20000 && code <= 0x3FFFF)) {
      ideograph = true;
    }
  }
  return ideograph;
}

FaceLanguage LanguageOfId(uint16_t language) {
  switch (language) {
    case 0x0804:  // China
    case 0x1004:  // Singapore
      return FaceLanguage::kSimplifiedChinese;
    case 0x0404:  // Taiwan
    case 0x0C04:  // Hong Kong
    case 0x1404:  // Macao
      return FaceLanguage::kTraditionalChinese;
    case 0x0411: return FaceLanguage::kJapanese;
    case 0x0412: return FaceLanguage::kKorean;
    default: return FaceLanguage::kUnknown;
  }
}

}  // namespace

std::string PreferredFamilyName(const std::vector<LocalizedName>& names) {
  // The language loop is the outer one, so preference beats table order; an empty text is passed
  // over for the next candidate.
  for (const uint16_t language : {0x0804, 0x0404, 0x0C04, 0x0409}) {
    for (const LocalizedName& name : names) {
      if (name.language == language && !name.text.empty()) return name.text;
    }
  }
  return names.empty() ? std::string() : names.front().text;
}

bool IsSimplifiedChineseName(const std::string& utf8) {
  if (!IsChineseName(utf8)) return false;
  const std::string gbk = Utf8ToGbk(utf8);
  // A character GBK cannot hold does not survive the round trip, so such a name is refused here.
  if (GbkToUtf8(gbk) != utf8) return false;
  bool wide = false;
  for (size_t i = 0; i < gbk.size(); ++i) {
    const auto lead = static_cast<uint8_t>(gbk[i]);
    if (lead < 0x80) continue;
    // A lead byte with nothing after it gets trail 0, which fails the range test below.
    const auto trail = i + 1 < gbk.size() ? static_cast<uint8_t>(gbk[++i]) : 0;
    // 國 is 87F8 in GBK: its lead is below A1, so one such character makes the whole name not
    // Simplified.
    if (lead < 0xA1 || lead > 0xF7 || trail < 0xA1 || trail > 0xFE) return false;
    wide = true;
  }
  return wide;
}

std::string ChineseFamilyName(const std::vector<std::string>& names) {
  // Two passes, so a Simplified name late in the list still wins over an earlier Traditional one.
  for (const std::string& name : names) {
    if (IsSimplifiedChineseName(name)) return name;
  }
  for (const std::string& name : names) {
    if (IsChineseName(name)) return name;
  }
  return {};
}

std::string ChineseNameWithFamily(const std::string& family, const std::vector<std::string>& names) {
  const std::string chinese = ChineseFamilyName(names);
  if (chinese.empty() || chinese == family) return family;
  // A family the platform reports by a Chinese name of its own is that name: the Simplified one instead.
  if (family.empty() || HasNonAscii(family)) return chinese;
  return chinese + "（" + family + "）";
}

FaceLanguage LanguageOfFace(const std::vector<LocalizedName>& names, std::string_view family,
                            uint32_t codePageRange1) {
  const struct {
    const char* mark;
    FaceLanguage language;
  } marks[] = {{" SC", FaceLanguage::kSimplifiedChinese}, {" TC", FaceLanguage::kTraditionalChinese},
               {" HK", FaceLanguage::kTraditionalChinese}, {" JP", FaceLanguage::kJapanese},
               {" KR", FaceLanguage::kKorean}};
  for (const auto& mark : marks) {
    if (family.ends_with(mark.mark)) return mark.language;
  }
  // A face with both Japanese and zh-CN names counts as Simplified Chinese, whatever their order
  // in the table.
  for (const FaceLanguage wanted : {FaceLanguage::kSimplifiedChinese, FaceLanguage::kTraditionalChinese,
                                    FaceLanguage::kJapanese, FaceLanguage::kKorean}) {
    for (const LocalizedName& name : names) {
      if (LanguageOfId(name.language) == wanted) return wanted;
    }
  }
  constexpr uint32_t kJapanese = 1u << 17, kSimplified = 1u << 18, kKorean = 1u << 19, kTraditional = 1u << 20;
  // Only a single bit of the four decides: bits 17 and 18 together give 0x60000, which matches no
  // case and stays unknown.
  switch (codePageRange1 & (kJapanese | kSimplified | kKorean | kTraditional)) {
    case kJapanese: return FaceLanguage::kJapanese;
    case kSimplified: return FaceLanguage::kSimplifiedChinese;
    case kKorean: return FaceLanguage::kKorean;
    case kTraditional: return FaceLanguage::kTraditionalChinese;
    default: return FaceLanguage::kUnknown;
  }
}

const char* FaceLanguageWords(FaceLanguage language) {
  switch (language) {
    case FaceLanguage::kSimplifiedChinese: return "简体中文";
    case FaceLanguage::kTraditionalChinese: return "繁体中文";
    case FaceLanguage::kJapanese: return "日文";
    case FaceLanguage::kKorean: return "韩文";
    case FaceLanguage::kUnknown: break;
  }
  return "";
}
