#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "TempDir.h"
#include "fontbuild/FontBuild.h"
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

// A directory of its own, a face, and what the build printed and showed, recorded.
class BuildFixture {
 public:
  explicit BuildFixture(const std::string& faceUtf8 = "WenQuanYi Micro Hei") {
    request.faceName = Utf8ToGbk(faceUtf8);
    request.directory = dir.path();
    request.output.text = [this](const char* text) { output += text; };
  }

  std::string FontPath() const { return dir.file("F_FONTJ.vlm"); }

  // The carried assets written into the directory, as a build writes them into its working directory.
  void PlaceAssets() {
    WriteWholeFile(FontPath(), CarriedResource(130));
    WriteWholeFile(dir.file("DATA1"), CarriedResource(131));
    WriteWholeFile(dir.file("DATA2"), CarriedResource(133));
  }
  GlyphPassRequest Pass(int kind, int height) const {
    GlyphPassRequest pass;
    pass.kind = kind;
    pass.height = height;
    pass.faceName = request.faceName;
    pass.fontFilePath = FontPath();
    pass.codeMapPath = dir.file("DATA1");
    pass.variantMapPath = dir.file("DATA2");
    pass.output = &request.output;
    return pass;
  }
  bool RunPass(int kind, int height) { return RunGlyphTablePass(Pass(kind, height), lastPass); }

  TempDir dir;
  FontBuildRequest request;
  std::string output;  // the pass's text, GBK
  TableReport lastPass;
};

// The message boxes shown while it lives, as "caption|text" in UTF-8.
class BoxRecorder {
 public:
  BoxRecorder() {
    boxes().clear();
    SetMessageBoxSink(&Record);
  }
  ~BoxRecorder() { SetMessageBoxSink(nullptr); }
  static std::vector<std::string>& boxes() {
    static std::vector<std::string> shown;
    return shown;
  }

 private:
  static int Record(const char* text, const char* caption, UINT) {
    boxes().push_back(GbkToUtf8(caption) + "|" + GbkToUtf8(text));
    return IDOK;
  }
};
