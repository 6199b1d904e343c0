// The tool's record in a game folder, F_FONTJ.vlm.velmora: which original it kept, which file it
// installed and with what choice, so that the folder's state is told by the files, not by their names.
// A small UTF-8 text a person may read:
//
//   # Velmora font tool: what it did in this game folder. Written by the tool; edits are not kept.
//   [record]
//   format=1
//   version=1.4.0
//   original=<32 hex digits: XXH3-128 of F_FONTJ.vlm.orig>
//   installed=<the same of the F_FONTJ.vlm the tool last installed; empty before the first>
//   pending=<the same of the build about to replace F_FONTJ.vlm>       (only while an install runs)
//   renewing=<the same of the F_FONTJ.vlm becoming the new original>  (only while a game update is taken)
//   [build]
//   face=…             (the choice that built it, in the choice's text form: ChoiceFile.h)
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "fontbuild/BuildFailure.h"
#include "fontbuild/FontBuild.h"

struct InstallRecord {
  std::string version = {};        // of the tool that wrote it
  std::string originalHash = {};   // of the kept original
  std::string installedHash = {};  // of the file last installed; empty: nothing installed yet
  // The journal of a step under way, written before the step touches the folder, so that a run cut short
  // is read as the state before or after it. pending: the build about to replace F_FONTJ.vlm (with its
  // choice below); renewing: the game's changed F_FONTJ.vlm, about to become the kept original.
  std::string pendingHash = {};
  std::string renewingHash = {};
  std::string choice = {};  // the choice's key=value lines (ChoiceFile.h), each ending in '\n'

  bool operator==(const InstallRecord&) const = default;
};

// The record's path beside F_FONTJ.vlm in directory.
std::string RecordFilePathIn(const std::string& directory);

// The record's text, and the record a text holds: nothing when it is not one of ours (another first
// line, a missing or malformed hash).
std::string FormatInstallRecord(const InstallRecord& record);
std::optional<InstallRecord> ParseInstallRecord(std::string_view text);

// The choice a record names: the request's choice text with the face the build drew with (the name a
// font file gives its face, or the installed face the name matched), written through the choice's table.
std::string RecordedChoice(const FontBuildRequest& request, const std::string& faceUtf8);

// What is at the record's name in directory. A link, a folder, a file too big or not a record is not
// ours: it is read as no record and never overwritten.
struct RecordFound {
  enum class Presence { kMissing, kOurs, kNotOurs };
  Presence presence = Presence::kMissing;
  InstallRecord record;                // for kOurs
  std::optional<BuildFailure> reason;  // for kNotOurs: kRecordInTheWay
};
RecordFound ReadInstallRecord(const std::string& directory);

// Writes the record whole (the one replace helper), the tool's version filled in. A file at its name
// that is not ours stays as it was: kRecordInTheWay.
std::optional<BuildFailure> WriteInstallRecord(const std::string& directory, InstallRecord record);
