/*
 * Reads one face out of a TrueType or OpenType file, single or collection, and decides whether a
 * build can use it. Control runs from the disk checks through the face's offset and its table
 * directory to the family names and the code page bits. Offsets taken from the file pass through
 * one bounds-checked reader, so a truncated file ends in a failure value and not in a read past
 * the buffer. The face is filled step by step, so after a failure it may hold some of its fields.
 */
#include "fontbuild/FontFileFace.h"

#include <string_view>

#include "fontbuild/FontBuild.h"
#include "platform/FontNameTable.h"
#include "platform/WorkDirectory.h"
#include "util/FileAccess.h"

namespace {

// Files larger than this are no font a player downloads; the limit keeps a mistaken drop cheap.
constexpr uint64_t kLargestFontFile = 256u << 20;

// Packs four characters as a big-endian U32 read yields them, so "head" is 0x68656164 and compares
// directly with a value from the file. The array length of 5 counts the closing NUL.
constexpr uint32_t Tag(const char (&text)[5]) {
  return uint32_t{static_cast<uint8_t>(text[0])} << 24 | uint32_t{static_cast<uint8_t>(text[1])} << 16 |
         uint32_t{static_cast<uint8_t>(text[2])} << 8 | static_cast<uint8_t>(text[3]);
}

// Big-endian reads that answer nothing past the end of the bytes.
class Reader {
 public:
  explicit Reader(const std::vector<uint8_t>& bytes) : bytes_(bytes) {}
  // The offset is compared first, so the subtraction cannot wrap. With 10 bytes, (8, 2) fits, (8,
  // 3) does not, and (10, 0) does.
  bool Has(uint64_t offset, uint64_t length) const { return offset <= bytes_.size() && length <= bytes_.size() - offset; }
  std::optional<uint32_t> U16(uint64_t at) const {
    if (!Has(at, 2)) return std::nullopt;
    return uint32_t{bytes_[at]} << 8 | bytes_[at + 1];
  }
  std::optional<uint32_t> U32(uint64_t at) const {
    if (!Has(at, 4)) return std::nullopt;
    return uint32_t{bytes_[at]} << 24 | uint32_t{bytes_[at + 1]} << 16 | uint32_t{bytes_[at + 2]} << 8 | bytes_[at + 3];
  }
  // Unchecked, unlike the reads above: call it only for a span that Has accepted.
  const uint8_t* At(uint64_t at) const { return bytes_.data() + at; }

 private:
  // Only a reference, so the vector must outlive the reader and keep its size.
  const std::vector<uint8_t>& bytes_;
};

struct TableSpan {
  uint64_t offset = 0;
  uint64_t length = 0;
};

// The directory has its table count at +4 and 16-byte records from +12, each with a tag, then an
// offset at +8 and a length at +12. Table offsets count from the start of the file, not from
// fontOffset, which matters for collections. A returned span lies wholly inside the file, and
// callers rely on that.
std::optional<TableSpan> FindTable(const Reader& file, uint64_t fontOffset, uint32_t tag) {
  const auto count = file.U16(fontOffset + 4);
  if (!count) return std::nullopt;
  for (uint32_t i = 0; i < *count; ++i) {
    const uint64_t record = fontOffset + 12 + 16 * uint64_t{i};
    const auto recordTag = file.U32(record);
    const auto offset = file.U32(record + 8);
    const auto length = file.U32(record + 12);
    if (!recordTag || !offset || !length) return std::nullopt;
    // A matching record whose span runs past the file is passed over, and the search goes on.
    if (*recordTag == tag && file.Has(*offset, *length)) return TableSpan{*offset, *length};
  }
  return std::nullopt;
}

// The family names (name 1) of Windows' Unicode records with their languages, in table order. A name with
// a broken surrogate is skipped whole, never used cut short.
std::vector<LocalizedName> LocalizedFamilyNames(const Reader& file, const TableSpan& name) {
  std::vector<LocalizedName> names;
  const auto count = file.U16(name.offset + 2);
  const auto strings = file.U16(name.offset + 4);
  if (!count || !strings) return names;
  for (uint32_t i = 0; i < *count; ++i) {
    const uint64_t record = name.offset + 6 + 12 * uint64_t{i};
    const auto platform = file.U16(record);
    const auto encoding = file.U16(record + 2);
    const auto language = file.U16(record + 4);
    const auto nameId = file.U16(record + 6);
    const auto length = file.U16(record + 8);
    const auto offset = file.U16(record + 10);
    // The offset is the record's last field, so once it could be read the five before it could
    // too, and they are dereferenced unchecked below. A cut-off record ends the loop but keeps the
    // names already found.
    if (!offset) break;
    if (*platform != 3 || (*encoding != 1 && *encoding != 10) || *nameId != 1) continue;
    const uint64_t at = name.offset + *strings + *offset;
    // A string reaching outside the table costs only its own record.
    if (at + *length > name.offset + name.length || !file.Has(at, *length)) continue;
    bool complete = false;
    std::string text = Utf16BeToUtf8({file.At(at), *length}, &complete);
    if (complete && !text.empty()) names.push_back({static_cast<uint16_t>(*language), std::move(text)});
  }
  return names;
}

// The 'OS/2' table's ulCodePageRange1 (version 1 on); 0 when the face has none.
uint32_t CodePageRange1(const Reader& file, uint64_t fontOffset);

// The family name (name 1) in Windows' Unicode records: US English first, then any language whose name GBK
// can write, then the first.
std::string FamilyName(const Reader& file, const TableSpan& name) {
  // One pass fills all three candidates, each with its first match. With no names at all the
  // result is empty, which the parser later reports as a blank name.
  std::string english, writable, first;
  for (const LocalizedName& family : LocalizedFamilyNames(file, name)) {
    if (family.language == 0x0409 && english.empty()) english = family.text;
    if (writable.empty() && FaceNameForBuild(family.text)) writable = family.text;
    if (first.empty()) first = family.text;
  }
  if (!english.empty()) return english;
  return !writable.empty() ? writable : first;
}

// Whether UTF-8 text is empty or holds only spaces (ASCII white space, no-break and ideographic spaces).
bool OnlyBlanks(std::string_view text) {
  // Each round strips one blank from the front by its UTF-8 length: 1 byte for ASCII, 2 for
  // U+00A0, 3 for U+3000.
  while (!text.empty()) {
    if (text.find_first_of(" \t\r\n\v\f") == 0) {
      text.remove_prefix(1);
    } else if (text.starts_with("\xc2\xa0")) {
      text.remove_prefix(2);
    } else if (text.starts_with("\xe3\x80\x80")) {
      text.remove_prefix(3);
    } else {
      return false;
    }
  }
  return true;
}

uint32_t CodePageRange1(const Reader& file, uint64_t fontOffset) {
  const std::optional<TableSpan> os2 = FindTable(file, fontOffset, Tag("OS/2"));
  // The two code page fields take 4 bytes each at 78 and 82, hence 86. Version 0 tables do not
  // define them.
  if (!os2 || os2->length < 86) return 0;
  const auto version = file.U16(os2->offset);
  const auto range = file.U32(os2->offset + 78);
  return version && *version >= 1 && range ? *range : 0;
}

}  // namespace

std::optional<BuildFailure> ParseFontFileFace(const std::vector<uint8_t>& bytes, int index, FontFileFace* face) {
  const Reader file(bytes);
  const auto tag = file.U32(0);
  if (!tag) return BuildFailure{.kind = FailureKind::kNotAFontFile};
  uint64_t fontOffset = 0;
  if (*tag == Tag("ttcf")) {
    const auto count = file.U32(8);
    // The product is taken in 64 bits so a huge count cannot wrap. Passing this check also makes
    // the offset read below certain to succeed: for 3 faces, bytes 12 to 23 must exist.
    if (!count || *count == 0 || !file.Has(12, 4 * uint64_t{*count}))
      return BuildFailure{.kind = FailureKind::kNotAFontFile};
    face->faceCount = *count;
    // The negative test comes first, since the cast would turn -1 into a large unsigned number.
    if (index < 0 || static_cast<uint32_t>(index) >= *count) {
      return BuildFailure{.kind = FailureKind::kNoSuchFace, .faceIndex = index, .faceCount = *count};
    }
    fontOffset = *file.U32(12 + 4 * uint64_t(index));
  } else {
    face->faceCount = 1;
    if (index != 0) return BuildFailure{.kind = FailureKind::kNoSuchFace, .faceIndex = index, .faceCount = 1};
  }
  const auto version = file.U32(fontOffset);
  if (!version || (*version != 0x00010000 && *version != Tag("OTTO") && *version != Tag("true"))) {
    return BuildFailure{.kind = FailureKind::kNotAFontFile};
  }
  const std::optional<TableSpan> name = FindTable(file, fontOffset, Tag("name"));
  const std::optional<TableSpan> head = FindTable(file, fontOffset, Tag("head"));
  // The 'cmap' table is only required to be present; its content is not read here.
  if (!name || !head || !FindTable(file, fontOffset, Tag("cmap")))
    return BuildFailure{.kind = FailureKind::kNotAFontFile};
  // Copied, so the face does not depend on the file's bytes afterwards.
  face->head.assign(file.At(head->offset), file.At(head->offset) + head->length);
  face->familyUtf8 = FamilyName(file, *name);
  const std::vector<LocalizedName> names = LocalizedFamilyNames(file, *name);
  face->preferredName = PreferredFamilyName(names);
  if (face->preferredName.empty()) face->preferredName = face->familyUtf8;
  face->language = LanguageOfFace(names, face->familyUtf8, CodePageRange1(file, fontOffset));
  // Names a face could not be asked for by, nor shown as: the platform's C strings end at a NUL.
  if (face->familyUtf8.find('\0') != std::string::npos) return BuildFailure{FailureKind::kFaceNameWithNul};
  if (OnlyBlanks(face->familyUtf8)) return BuildFailure{FailureKind::kFaceNameBlank};
  const std::optional<std::string> gbk = FaceNameForBuild(face->familyUtf8);
  if (!gbk) return BuildFailure{.kind = FailureKind::kFaceNameUnusable};
  face->familyGbk = *gbk;
  return std::nullopt;
}

std::optional<BuildFailure> ReadFontFileFace(const std::string& path, int index, FontFileFace* face) {
  uint64_t size = 0;
  DWORD whyMissing = ERROR_FILE_NOT_FOUND;
  switch (KindOfTarget(path.c_str(), &size, &whyMissing)) {
    case PathKind::kRegular: break;
    case PathKind::kMissing:
      return BuildFailure{.kind = FailureKind::kReadFailed, .subject = path, .systemError = whyMissing};
    default:
      return BuildFailure{.kind = FailureKind::kNotRegularFile, .subject = path};
  }
  // Tested before the buffer is allocated; the limit also keeps the size within int32_t for the
  // comparison below.
  if (size > kLargestFontFile) return BuildFailure{.kind = FailureKind::kNotAFontFile, .subject = path};
  std::vector<uint8_t> bytes(size);
  // An empty file skips the read and is reported by the parser as kNotAFontFile, not as a read
  // failure.
  if (size != 0 && ReadFileBytes(path.c_str(), bytes.data(), 0, size) != static_cast<int32_t>(size)) {
    return BuildFailure{.kind = FailureKind::kReadFailed, .subject = path, .systemError = GetLastError()};
  }
  std::optional<BuildFailure> failure = ParseFontFileFace(bytes, index, face);
  // The parser sees only bytes, so the path is added here.
  if (failure) failure->subject = path;
  return failure;
}
