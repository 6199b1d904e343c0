/*
 * Keeps a small text record beside the font file, holding a version, hashes and the build choice.
 * WriteInstallRecord formats a record and replaces the file, but first calls ReadInstallRecord, so
 * that a path found to hold something other than a valid record is left alone. Reading checks the
 * kind of path and the size before it parses, and reports what fails as not ours.
 * FormatInstallRecord and ParseInstallRecord must agree on the layout.
 */
#include "fontbuild/InstallRecord.h"

#include <vector>

#include "fontbuild/ChoiceFile.h"
#include "platform/Paths.h"
#include "platform/Win32.h"
#include "platform/WorkDirectory.h"
#include "util/FileAccess.h"
#include "util/FileReplace.h"

#ifndef VELMORA_VERSION
#define VELMORA_VERSION "0.0.0"
#endif

namespace {

constexpr char kRecordSuffix[] = ".velmora";
// This line is also the signature: the parser compares it exactly, so changing one character makes
// existing records count as not ours.
constexpr char kFirstLine[] =
    "# Velmora font tool: what it did in this game folder. Written by the tool; edits are not kept.";
constexpr size_t kMaxRecordBytes = 64 * 1024;  // a record is a few hundred bytes
constexpr size_t kHashDigits = 32;

bool IsHash(std::string_view text) {
  // Upper-case digits are refused, so hashes have to be stored in lower case.
  return text.size() == kHashDigits && text.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

BuildFailure InTheWay(const std::string& path) {
  return {.kind = FailureKind::kRecordInTheWay, .subject = path};
}

}  // namespace

std::string RecordFilePathIn(const std::string& directory) {
  return FontFilePathIn(directory) + kRecordSuffix;
}

std::string FormatInstallRecord(const InstallRecord& record) {
  // The installed line is written even when its hash is empty, which the parser accepts. The
  // choice comes last because everything after [build] is read back as choice text.
  return std::string(kFirstLine) + "\n[record]\nformat=1\nversion=" + record.version +
         "\noriginal=" + record.originalHash + "\ninstalled=" + record.installedHash + "\n" +
         (record.pendingHash.empty() ? "" : "pending=" + record.pendingHash + "\n") +
         (record.renewingHash.empty() ? "" : "renewing=" + record.renewingHash + "\n") + "[build]\n" +
         record.choice;
}

std::optional<InstallRecord> ParseInstallRecord(std::string_view text) {
  std::vector<std::string_view> lines;
  for (size_t at = 0; at < text.size();) {
    size_t end = text.find('\n', at);
    // A last line without a newline still counts as a line.
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(at, end - at);
    // An editor's line ends, however many carriage returns it left: a value never ends in one.
    while (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    at = end + 1;
  }
  if (lines.size() < 2 || lines[0] != kFirstLine || lines[1] != "[record]") return std::nullopt;
  InstallRecord record;
  bool format = false;
  bool original = false;
  size_t i = 2;
  for (; i < lines.size() && lines[i] != "[build]"; ++i) {
    const std::string_view line = lines[i];
    const size_t equals = line.find('=');
    // Lines without an equals sign are skipped, as are unknown keys below, rather than making the
    // record invalid.
    if (equals == std::string_view::npos) continue;
    const std::string_view key = line.substr(0, equals);
    const std::string_view value = line.substr(equals + 1);
    if (key == "format") {
      format = value == "1";
    } else if (key == "version") {
      record.version = value;
    } else if (key == "original") {
      if (!IsHash(value)) return std::nullopt;
      record.originalHash = value;
      original = true;
    } else if (key == "installed" || key == "pending" || key == "renewing") {
      // Unlike the original hash, these three may be empty, but a value that is present must be a
      // whole hash.
      if (!value.empty() && !IsHash(value)) return std::nullopt;
      (key == "installed" ? record.installedHash : key == "pending" ? record.pendingHash : record.renewingHash) =
          value;
    }
  }
  if (!format || !original) return std::nullopt;
  // Without a [build] line, i is already past the end and the choice stays empty. Blank lines are
  // dropped, and each line kept ends in exactly one newline.
  for (++i; i < lines.size(); ++i) {
    if (lines[i].empty()) continue;
    record.choice += lines[i];
    record.choice += '\n';
  }
  return record;
}

std::string RecordedChoice(const FontBuildRequest& request, const std::string& faceUtf8) {
  BuildChoice choice = ParseChoice(request.choiceText).choice;
  choice.face = faceUtf8;
  return FormatChoice(choice, ChoiceKeys::kBuild);
}

RecordFound ReadInstallRecord(const std::string& directory) {
  const std::string path = RecordFilePathIn(directory);
  uint64_t size = 0;
  RecordFound found;
  switch (KindOfPath(path.c_str(), &size)) {
    case PathKind::kMissing:
      return found;
    case PathKind::kRegular:
      break;
    default:
      found.presence = RecordFound::Presence::kNotOurs;
      found.reason = InTheWay(path);
      return found;
  }
  // A file over the limit is not read at all: the buffer stays empty and the record unset, so it
  // is refused below just like a short read or a failed parse.
  std::string text(size <= kMaxRecordBytes ? size : 0, '\0');
  std::optional<InstallRecord> record;
  if (size <= kMaxRecordBytes &&
      ReadFileBytes(path.c_str(), text.data(), 0, size) == static_cast<int32_t>(size))
    record = ParseInstallRecord(text);
  if (!record) {
    found.presence = RecordFound::Presence::kNotOurs;
    found.reason = InTheWay(path);
    return found;
  }
  found.presence = RecordFound::Presence::kOurs;
  found.record = std::move(*record);
  return found;
}

// Nothing is merged from the record already there, so the caller must pass every field it wants
// kept; only the version is overwritten here.
std::optional<BuildFailure> WriteInstallRecord(const std::string& directory, InstallRecord record) {
  const RecordFound found = ReadInstallRecord(directory);
  if (found.presence == RecordFound::Presence::kNotOurs) return found.reason;
  record.version = VELMORA_VERSION;
  const std::string path = RecordFilePathIn(directory);
  const std::string text = FormatInstallRecord(record);
  DWORD error = 0;
  if (ReplaceFileWith(path, text.data(), static_cast<uint32_t>(text.size()), &error)) return std::nullopt;
  return BuildFailure{.kind = FailureKind::kWriteFailed, .subject = path, .systemError = error};
}
