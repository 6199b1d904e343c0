#pragma once

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "TempDir.h"
#include "fontbuild/CarriedData.h"
#include "fontbuild/FontBuild.h"
#include "platform/MessageBoxSink.h"
#include "platform/TextCodes.h"
#include "platform/Win32.h"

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
    WriteWholeFile(FontPath(), std::string(CarriedData(kFontFileResource)));
    WriteWholeFile(dir.file("DATA1"), std::string(CarriedData(kCodeMapResource)));
    WriteWholeFile(dir.file("DATA2"), std::string(CarriedData(kVariantMapResource)));
  }
  // A pass over the directory's font file, read into memory and written back when the pass succeeded.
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
  bool RunInMemory(GlyphPassRequest pass) {
    std::string file = ReadWholeFile(FontPath());
    std::vector<uint8_t> image(file.begin(), file.end());
    image.resize(image.size() + 4, 0);
    pass.image = image.data();
    if (!RunGlyphTablePass(pass, lastPass)) return false;
    WriteWholeFile(FontPath(), std::string(image.begin(), image.end() - 4));
    return true;
  }
  // The window's pass over F_FONTJ.vlm in the directory, as BuildSettings describes it.
  bool RunPass(int kind, int height) {
    SetBuildDirectory(dir.path().c_str());
    BuildSettingsData& settings = BuildSettings;
    settings = BuildSettingsData{};
    std::memcpy(settings.FaceName, request.faceName.c_str(),
                std::min(request.faceName.size(), sizeof settings.FaceName - 1));
    settings.FontKind = kind;
    settings.FontHeight = height;
    std::snprintf(settings.CodeMapPath, sizeof settings.CodeMapPath, "%s", dir.file("DATA1").c_str());
    std::snprintf(settings.VariantMapPath, sizeof settings.VariantMapPath, "%s", dir.file("DATA2").c_str());
    const bool written = BuildGlyphTable(&lastPass, &request.output);
    SetBuildDirectory(nullptr);
    return written;
  }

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
