#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "TempDir.h"
#include "fontbuild/FontBuild.h"
#include "fontbuild/PassOutput.h"
#include "platform/MessageBoxSink.h"
#include "platform/Win32.h"
#include "util/Gbk.h"

// The bytes of a DATA resource the test binary carries.
inline std::string CarriedResource(uint32_t identifier) {
  HMODULE module = GetModuleHandleA(nullptr);
  HRSRC resource = FindResourceA(module, MAKEINTRESOURCEA(identifier), "DATA");
  if (resource == nullptr) return {};
  HGLOBAL loaded = LoadResource(module, resource);
  const auto* bytes = static_cast<const char*>(LockResource(loaded));
  std::string copy(bytes, SizeofResource(module, resource));
  FreeResource(loaded);
  return copy;
}

// What the pass printed and which boxes the job showed (converted to UTF-8).
struct Recorded {
  std::string output;
  std::vector<std::string> boxes;  // "caption|text"
};
inline Recorded g_recorded;

inline void RecordText(const char* text) { g_recorded.output += text; }
inline int RecordBox(const char* text, const char* caption, UINT) {
  g_recorded.boxes.push_back(GbkToUtf8(caption) + "|" + GbkToUtf8(text));
  return IDOK;
}

// A build directory of its own, a face chosen, and the pass's output and boxes recorded.
class BuildFixture {
 public:
  explicit BuildFixture(const std::string& faceUtf8 = "WenQuanYi Micro Hei") {
    SetBuildDirectory(dir.path().c_str());
    ChooseFace(faceUtf8);
    SetPassOutput(&RecordText, nullptr);
    SetMessageBoxSink(&RecordBox);
    g_recorded = Recorded{};
  }
  ~BuildFixture() {
    SetBuildDirectory(nullptr);
    SetPassOutput(nullptr, nullptr);
    SetMessageBoxSink(nullptr);
  }
  static void ChooseFace(const std::string& faceUtf8) {
    std::memset(BuildSettings.FaceName, 0, sizeof BuildSettings.FaceName);
    const std::string gbk = Utf8ToGbk(faceUtf8);
    std::memcpy(BuildSettings.FaceName, gbk.data(), gbk.size());
  }
  std::string FontPath() const { return dir.file("F_FONTJ.vlm"); }

  // Writes the carried assets into the directory and points the settings at the maps, as the job does.
  void PlaceAssets() {
    WriteWholeFile(FontPath(), CarriedResource(130));
    std::strcpy(BuildSettings.CodeMapPath, dir.file("DATA1").c_str());
    std::strcpy(BuildSettings.VariantMapPath, dir.file("DATA2").c_str());
    WriteWholeFile(BuildSettings.CodeMapPath, CarriedResource(131));
    WriteWholeFile(BuildSettings.VariantMapPath, CarriedResource(133));
  }
  void RunPass(int kind, int height) {
    BuildSettings.FontKind = kind;
    BuildSettings.FontHeight = height;
    BuildGlyphTable(&lastPass);
  }

  TempDir dir;
  TableReport lastPass;
};
