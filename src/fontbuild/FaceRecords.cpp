#include "fontbuild/FaceRecords.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <optional>

#include "fontbuild/FaceCheck.h"
#include "fontbuild/FaceFont.h"
#include "platform/FontNameTable.h"
#include "platform/GlyphSources.h"
#include "platform/TextCodes.h"
#include "util/SharedWork.h"

namespace {

constexpr int kRecordHeight = 24;

std::vector<uint8_t> TableOf(HDC dc, const char (&tag)[5]) {
  const DWORD name = static_cast<DWORD>(tag[0]) | static_cast<DWORD>(tag[1]) << 8 | static_cast<DWORD>(tag[2]) << 16 |
                     static_cast<DWORD>(tag[3]) << 24;
  const DWORD size = GetFontData(dc, name, 0, nullptr, 0);
  if (size == GDI_ERROR || size == 0) return {};
  std::vector<uint8_t> bytes(size);
  if (GetFontData(dc, name, 0, bytes.data(), size) != size) return {};
  return bytes;
}

// The characters a face is asked about: those the build draws, or without carried data its hanzi.
const std::vector<uint32_t>& CharactersAsked() {
  static const std::vector<uint32_t> characters = [] {
    std::vector<uint32_t> drawn = CharactersTheBuildDraws();
    return drawn.empty() ? HanziTheBuildDraws() : drawn;
  }();
  return characters;
}

// The record of an installed family as the build would draw it; nothing when the build would not take it.
std::optional<FaceRecord> ReadInstalledFace(const std::string& family) {
  const std::string gbk = Utf8ToGbk(family);
  if (gbk.empty() || GbkToUtf8(gbk) != family) return std::nullopt;
  const SelectedFaceFont font(gbk, kRecordHeight);
  if (font.dc == nullptr || !IsOwnFace(font.font, gbk)) return std::nullopt;
  FaceRecord record = ReadFaceRecord(font.dc, family, CharactersAsked());
  if (std::none_of(record.held.begin(), record.held.end(), IsHanzi)) return std::nullopt;
  return record;
}

}  // namespace

FaceRecord ReadFaceRecord(HDC dc, const std::string& family, const std::vector<uint32_t>& characters) {
  FaceRecord record;
  record.family = family;
  record.names = FamilyNamesInNameTable(TableOf(dc, "name"));
  if (const std::optional<Os2Fields> os2 = ReadOs2Table(TableOf(dc, "OS/2"))) {
    record.codePages = os2->codePageRange1;
    record.panoseFamilyType = os2->panoseFamilyType;
    record.panoseSerifStyle = os2->panoseSerifStyle;
  }
  record.held = CharactersOfFace(dc, characters);
  return record;
}

std::vector<FaceRecord> InstalledFaceRecords() {
  // Reading a face means creating a font of it: records are kept by family for the life of the process,
  // so that the check, each table's pass and the previews read each face once. The faces not read yet
  // are read on every core.
  static std::mutex mutex;
  static auto* known = new std::map<std::string, std::optional<FaceRecord>>();  // outlives its users
  const std::vector<std::string> families = ListFacesHolding(HanziTheBuildDraws());
  std::vector<std::string> unread;
  {
    std::lock_guard<std::mutex> lock(mutex);
    for (const std::string& family : families) {
      if (known->count(family) == 0) unread.push_back(family);
    }
  }
  std::vector<std::optional<FaceRecord>> read(unread.size());
  ForEachOnCores(unread.size(), [&](size_t i) { read[i] = ReadInstalledFace(unread[i]); });
  std::vector<FaceRecord> records;
  std::lock_guard<std::mutex> lock(mutex);
  for (size_t i = 0; i < unread.size(); ++i) known->try_emplace(unread[i], std::move(read[i]));
  for (const std::string& family : families) {
    if (const std::optional<FaceRecord>& record = known->at(family)) records.push_back(*record);
  }
  return records;
}
