#pragma once

#include <string>
#include <vector>

#include "TempDir.h"
#include "fontbuild/CarriedData.h"
#include "fontbuild/FontBuild.h"
#include "platform/MessageBoxSink.h"
#include "platform/TextCodes.h"
#include "platform/Win32.h"

// A font file's bytes as a pass takes them in memory: with 4 zero bytes behind.
inline std::vector<uint8_t> PassImage(const std::string& file) {
  std::vector<uint8_t> image(file.begin(), file.end());
  image.resize(image.size() + 4, 0);
  return image;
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
    std::vector<uint8_t> image = PassImage(ReadWholeFile(FontPath()));
    pass.image = image.data();
    if (!RunGlyphTablePass(pass, lastPass)) return false;
    WriteWholeFile(FontPath(), std::string(image.begin(), image.end() - 4));
    return true;
  }
  // A pass of that table and height over the directory's font file, as RunInMemory runs it.
  bool RunPass(int kind, int height) { return RunInMemory(Pass(kind, height)); }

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
    boxes().push_back(std::string(caption) + "|" + text);
    return IDOK;
  }
};
