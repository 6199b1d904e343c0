#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "TempDir.h"
#include "app/MainDialogRouting.h"
#include "app/MainDialogTemplate.h"
#include "fontbuild/FontBuild.h"
#include "platform/MessageBoxSink.h"
#include "util/Gbk.h"

namespace {

using namespace main_dialog;

std::string Describe(const PreviewFont& font) {
  return GbkToUtf8(font.faceName) + "/" + std::to_string(font.pixelHeight) + "/" +
         std::to_string(font.weight) + (font.italic ? "/italic" : "") + (font.underline ? "/underline" : "") +
         (font.strikeOut ? "/strikeout" : "") + (font.antialiased ? "/antialiased" : "");
}

// Writes down every action in order; the chooser answers what the test sets.
class RecordingActions : public MainDialogActions {
 public:
  std::vector<std::string> calls;
  std::optional<FontChoice> chooserAnswer;

  void MoveWindowTo(int x, int y) override { Record("move " + std::to_string(x) + "," + std::to_string(y)); }
  void SetControlText(int id, const char* text) override {
    Record("text " + std::to_string(id) + " " + GbkToUtf8(text));
  }
  void SetControlFont(int id, const PreviewFont& font) override {
    Record("font " + std::to_string(id) + " " + Describe(font));
  }
  void SetStaticColours(int id, uint32_t colour) override {
    char hex[16];
    std::snprintf(hex, sizeof hex, "%08X", colour);
    Record("colour " + std::to_string(id) + " " + hex);
  }
  void PaintBackground() override { Record("paint"); }
  void InvalidateAll() override { Record("invalidate"); }
  void UpdateNow() override { Record("update"); }
  std::optional<FontChoice> ChooseFont() override {
    Record("choose");
    return chooserAnswer;
  }
  void SaveFont() override { Record("save"); }
  void Quit(int exitCode) override { Record("quit " + std::to_string(exitCode)); }
  // Every face is usable and complete unless the test says otherwise; the real check has its own tests.
  FaceCheck CheckChosenFace(const std::string& faceNameGbk) override {
    FaceCheck check = checkAnswer.value_or(FaceCheck{});
    if (!checkAnswer) {
      check.verdict = FaceVerdict::kUsable;
      check.family = GbkToUtf8(faceNameGbk);
    }
    check.face = HorizontalFaceName(faceNameGbk);
    return check;
  }
  std::optional<FaceCheck> checkAnswer;
  void AddPreviewFontFile(const std::string& path) override { Record("add font file " + path); }

 private:
  void Record(std::string call) { calls.push_back(std::move(call)); }
};

std::vector<std::string> g_boxes;
int RecordBox(const char* text, const char* caption, UINT /*type*/) {
  g_boxes.push_back(GbkToUtf8(caption) + ": " + GbkToUtf8(text));
  return IDOK;
}

class MainDialogRoutingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_boxes.clear();
    previousSink = SetMessageBoxSink(&RecordBox);
  }
  void TearDown() override { SetMessageBoxSink(previousSink); }

  intptr_t Send(DialogMessage message, uintptr_t wParam = 0, intptr_t lParam = 0) {
    return RouteDialogMessage(message, wParam, lParam, settings, actions);
  }
  intptr_t Command(uintptr_t wParam) { return Send(DialogMessage::Command, wParam); }
  std::string FaceName() const { return std::string(settings.FaceName); }

  BuildSettingsData settings{};
  RecordingActions actions;
  MessageBoxSink previousSink = nullptr;
};

TEST_F(MainDialogRoutingTest, StartPlacesTheWindowAndShowsThePreviewInSongTi) {
  EXPECT_EQ(Send(DialogMessage::InitDialog), 1) << "the focus goes to the first tab stop";
  const std::string firstFont = "宋体/24/100/antialiased";
  EXPECT_EQ(actions.calls, (std::vector<std::string>{
                               "move 200,10",
                               "text -1 古今英雄现在穿越时空汇聚一堂。",
                               "text 1003 为夺取天下的新战争，",
                               "text 1004 已经拉开了帷幕……",
                               "font -1 " + firstFont,
                               "font 1003 " + firstFont,
                               "font 1004 " + firstFont,
                               "update",
                           }));
  EXPECT_EQ(FaceName(), "") << "the preview face is not a choice";
}

TEST_F(MainDialogRoutingTest, MessagesOtherThanCommands) {
  struct Case {
    const char* name;
    DialogMessage message;
    intptr_t lParam;
    intptr_t result;
    std::vector<std::string> calls;
  };
  const std::vector<Case> cases = {
      {"paint", DialogMessage::Paint, 0, 0, {"paint"}},
      {"erase", DialogMessage::EraseBackground, 0, 1, {}},
      {"destroy", DialogMessage::Destroy, 0, 0, {"quit 0"}},
      {"line 1 colours", DialogMessage::ColourStatic, kPreviewLine1, 1, {"colour -1 00CEDEEE"}},
      {"line 2 colours", DialogMessage::ColourStatic, kPreviewLine2, 1, {"colour 1003 00CEDEEE"}},
      {"line 3 colours", DialogMessage::ColourStatic, kPreviewLine3, 1, {"colour 1004 00CEDEEE"}},
      {"other static", DialogMessage::ColourStatic, 1001, 0, {}},
      {"button as static", DialogMessage::ColourStatic, kSaveFontButton, 0, {}},
      {"unknown message", static_cast<DialogMessage>(0x0200), 0, 0, {}},
      {"keyboard message", static_cast<DialogMessage>(0x0100), 27, 0, {}},
  };
  for (const Case& c : cases) {
    actions.calls.clear();
    EXPECT_EQ(Send(c.message, 0, c.lParam), c.result) << c.name;
    EXPECT_EQ(actions.calls, c.calls) << c.name;
  }
  EXPECT_EQ(FaceName(), "");
}

TEST_F(MainDialogRoutingTest, CommandsTakeTheLow16BitsAndIgnoreUnknownOnes) {
  struct Case {
    uintptr_t wParam;
    intptr_t result;
    std::vector<std::string> calls;
  };
  const std::vector<Case> cases = {
      {1, 1, {"quit 0"}},           // IDOK: no control sends it, but it quits
      {2, 1, {"quit 0"}},           // the close box
      {1002, 0, {"save"}},          // 保存字体
      {0x000103EA, 0, {"save"}},    // 1002 with a notification code in the high half
      {0x00050002, 1, {"quit 0"}},  // 2 with a notification code
      {0x000103EB, 0, {}},          // 1003 with a notification code: a static sends no command
      {0, 0, {}},
      {3, 0, {}},
      {999, 0, {}},
      {1001, 0, {}},
      {1003, 0, {}},
      {1004, 0, {}},
      {0xFFFF, 0, {}},
      {0x10000, 0, {}},  // command 0
  };
  for (const Case& c : cases) {
    actions.calls.clear();
    EXPECT_EQ(Command(c.wParam), c.result) << std::hex << c.wParam;
    EXPECT_EQ(actions.calls, c.calls) << std::hex << c.wParam;
  }
  EXPECT_EQ(FaceName(), "");
  EXPECT_TRUE(g_boxes.empty());
}

// The preview carries what a glyph table can hold (face, bold, italic), at 24 pixels; never the size,
// underline, strike-out or colour.
TEST_F(MainDialogRoutingTest, ConfirmedChoiceStoresTheFaceAndItsStyleAndRedrawsThePreviewAt24Pixels) {
  FontChoice choice;
  choice.faceName = "文泉驿微米黑";
  choice.pixelHeight = 96;  // 72 points
  choice.weight = 700;
  choice.italic = true;
  choice.underline = true;
  choice.colour = 0x000000FF;
  actions.chooserAnswer = choice;

  EXPECT_EQ(Command(kChooseFontButton), 0);
  EXPECT_EQ(FaceName(), Utf8ToGbk("文泉驿微米黑"));
  const std::string preview = "文泉驿微米黑/24/700/italic/antialiased";
  EXPECT_EQ(actions.calls, (std::vector<std::string>{"choose", "font -1 " + preview, "font 1003 " + preview,
                                                     "font 1004 " + preview, "invalidate", "update"}));

  // A later choice replaces the face whole: no bytes of a longer earlier name stay behind it.
  choice.faceName = "IPAGothic";
  choice.italic = false;
  choice.underline = false;
  choice.strikeOut = true;
  choice.weight = 400;
  actions.chooserAnswer = choice;
  actions.calls.clear();
  Command(kChooseFontButton);
  EXPECT_EQ(FaceName(), "IPAGothic");
  EXPECT_EQ(std::string(settings.FaceName, sizeof settings.FaceName),
            std::string("IPAGothic") + std::string(247, '\0'));
  EXPECT_EQ(actions.calls.at(1), "font -1 IPAGothic/24/100/antialiased");
  EXPECT_EQ(settings.Weight, 400);
  EXPECT_EQ(settings.Italic, 0);
  EXPECT_TRUE(g_boxes.empty());
}

TEST_F(MainDialogRoutingTest, CancelledChoiceChangesNothing) {
  FontChoice choice;
  choice.faceName = "IPAGothic";
  actions.chooserAnswer = choice;
  Command(kChooseFontButton);

  actions.chooserAnswer.reset();
  actions.calls.clear();
  EXPECT_EQ(Command(kChooseFontButton), 0);
  EXPECT_EQ(actions.calls, std::vector<std::string>{"choose"});
  EXPECT_EQ(FaceName(), "IPAGothic");
  EXPECT_TRUE(g_boxes.empty());
}

TEST_F(MainDialogRoutingTest, FaceTheBuildCouldNotFindAgainIsRefusedWithANotice) {
  std::strcpy(settings.FaceName, "IPAGothic");
  for (const std::string& name : {std::string("나눔고딕"), std::string(256, 'A'), std::string()}) {
    FontChoice choice;
    choice.faceName = name;
    actions.chooserAnswer = choice;
    actions.calls.clear();
    g_boxes.clear();
    EXPECT_EQ(Command(kChooseFontButton), 0);
    EXPECT_EQ(actions.calls, std::vector<std::string>{"choose"}) << name;
    EXPECT_EQ(FaceName(), "IPAGothic") << name;
    EXPECT_EQ(g_boxes, std::vector<std::string>{"提示: 无法使用所选字体的名称，请选择其他字体。"}) << name;
  }
}

TEST_F(MainDialogRoutingTest, FaceWithoutChineseIsRefusedAndFaceLackingSomeIsTakenWithANotice) {
  std::strcpy(settings.FaceName, "IPAGothic");
  FontChoice choice;
  choice.faceName = "DejaVu Sans";
  actions.chooserAnswer = choice;
  for (const FaceVerdict verdict : {FaceVerdict::kNoChinese, FaceVerdict::kNotInstalled}) {
    FaceCheck refused;
    refused.verdict = verdict;
    actions.checkAnswer = refused;
    actions.calls.clear();
    g_boxes.clear();
    Command(kChooseFontButton);
    EXPECT_EQ(FaceName(), "IPAGothic") << "the refused face is not taken";
    EXPECT_EQ(actions.calls, std::vector<std::string>{"choose"});
    ASSERT_EQ(g_boxes.size(), 1u);
    EXPECT_EQ(g_boxes[0].rfind("提示: ", 0), 0u) << g_boxes[0];
    EXPECT_NE(g_boxes[0].find("DejaVu Sans"), std::string::npos) << g_boxes[0];
  }

  FaceCheck lacking;
  lacking.verdict = FaceVerdict::kUsable;
  lacking.family = "AR PL KaitiM GB";
  lacking.lacking = {0xD9DF, 0xB0A1};
  lacking.fallbackFamily = "Noto Sans CJK SC";
  actions.checkAnswer = lacking;
  choice.faceName = "@AR PL KaitiM GB";
  choice.weight = 700;
  choice.italic = true;
  actions.chooserAnswer = choice;
  g_boxes.clear();
  Command(kChooseFontButton);
  EXPECT_EQ(FaceName(), "AR PL KaitiM GB") << "a vertical face is taken as its upright one";
  EXPECT_EQ(settings.Weight, 700);
  EXPECT_EQ(settings.Italic, 1);
  EXPECT_EQ(g_boxes, std::vector<std::string>{"提示: 字体“AR PL KaitiM GB”缺少游戏所用的 2 个字，这些字将用“Noto Sans CJK SC”补上。"});
}

TEST(FaceNameForBuild, KeepsWhatGbkHoldsAndFitsTheSettings) {
  EXPECT_EQ(FaceNameForBuild("WenQuanYi Micro Hei"), "WenQuanYi Micro Hei");
  EXPECT_EQ(FaceNameForBuild("宋体"), std::string("\xCB\xCE\xCC\xE5"));
  EXPECT_EQ(FaceNameForBuild(std::string(255, 'x')), std::string(255, 'x'));
  EXPECT_EQ(FaceNameForBuild(std::string(127, 'x') + "宋体"), std::string(127, 'x') + "\xCB\xCE\xCC\xE5");
  EXPECT_FALSE(FaceNameForBuild(std::string(256, 'x'))) << "no room for the terminating zero";
  EXPECT_FALSE(FaceNameForBuild("Noto \xF0\x9F\x98\x80"));
  EXPECT_FALSE(FaceNameForBuild("Bad \xFF utf-8"));
  EXPECT_FALSE(FaceNameForBuild(""));
  EXPECT_FALSE(FaceNameForBuild("x")) << "a build needs at least two bytes of name";
}

TEST(MainDialogTemplate, PixelLayoutOfTheWindowAndItsControls) {
  const auto expectRect = [](const DialogRect& rect, PixelRect expected, const char* what) {
    const PixelRect pixels = ToPixels(rect);
    EXPECT_EQ(pixels.x, expected.x) << what;
    EXPECT_EQ(pixels.y, expected.y) << what;
    EXPECT_EQ(pixels.width, expected.width) << what;
    EXPECT_EQ(pixels.height, expected.height) << what;
  };
  expectRect(kDialogRect, {0, 0, 1023, 764}, "client area: the 1024 × 768 picture covers it");
  expectRect(kControls[0].rect, {869, 281, 122, 42}, "选择字体");
  expectRect(kControls[1].rect, {278, 579, 620, 26}, "line 1");
  expectRect(kControls[2].rect, {869, 349, 122, 42}, "保存字体");
  expectRect(kControls[3].rect, {278, 644, 620, 26}, "line 3");
  expectRect(kControls[4].rect, {278, 611, 620, 26}, "line 2");
  expectRect({-3, -5, 1, 1}, {-5, -8, 2, 2}, "halves round away from zero");

  EXPECT_EQ(GbkToUtf8(kCaption), "Velmora个性化字体工具  Brightmark");
  EXPECT_EQ(GbkToUtf8(kControls[0].text), "选择字体");
  EXPECT_EQ(GbkToUtf8(kControls[2].text), "保存字体");
  EXPECT_EQ(RedOf(kPreviewTextColour), 238);
  EXPECT_EQ(GreenOf(kPreviewTextColour), 222);
  EXPECT_EQ(BlueOf(kPreviewTextColour), 206);
  EXPECT_TRUE(IsPreviewLine(-1));
  EXPECT_FALSE(IsPreviewLine(1002));
}

// ---- Files dropped onto the window ----

constexpr char kDroppedFont[] = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

// A file the game-font check accepts: the exact size, the code count first; the rest is never read.
void WriteGameFontFile(const std::string& path) {
  WriteWholeFile(path, std::string("\x98\x1E\0\0", 4));
  std::filesystem::resize_file(path, 20113468);
}

TEST_F(MainDialogRoutingTest, ADroppedFontFileIsAChoiceAsIfChosen) {
  ASSERT_EQ(RouteDroppedFile(kDroppedFont, settings, actions), DroppedFile::kFontFile);
  const std::string font = "WenQuanYi Micro Hei/24/100/antialiased";
  EXPECT_EQ(actions.calls, (std::vector<std::string>{std::string("add font file ") + kDroppedFont, "font -1 " + font,
                                                     "font 1003 " + font, "font 1004 " + font, "invalidate",
                                                     "update"}));
  EXPECT_TRUE(g_boxes.empty());
  EXPECT_EQ(FaceName(), "WenQuanYi Micro Hei");
  const FontBuildRequest request = RequestFromSettings(settings, "/out");
  EXPECT_EQ(request.fontFile, kDroppedFont);
  EXPECT_EQ(request.faceIndex, 0);
  EXPECT_EQ(request.faceName, "WenQuanYi Micro Hei");

  // Choosing an installed face afterwards replaces the file.
  actions.chooserAnswer = FontChoice{"AR PL KaitiM GB", 20};
  Command(kChooseFontButton);
  EXPECT_EQ(FaceName(), "AR PL KaitiM GB");
  EXPECT_EQ(RequestFromSettings(settings, "/out").fontFile, "");
}

TEST_F(MainDialogRoutingTest, ADroppedGameFontFileBecomesTheBaseOfTheNextSaves) {
  TempDir dir;
  const std::string game = dir.file("F_FONTJ.vlm");
  WriteGameFontFile(game);
  ASSERT_EQ(RouteDroppedFile(game, settings, actions), DroppedFile::kGameFontFile);
  EXPECT_TRUE(actions.calls.empty()) << "the preview stays";
  ASSERT_EQ(g_boxes.size(), 1u);
  EXPECT_NE(g_boxes[0].find("提示: 以后保存时，以游戏字体文件 " + game + " 为底"), std::string::npos) << g_boxes[0];
  EXPECT_EQ(RequestFromSettings(settings, "/out").baseFontFile, game);
  EXPECT_EQ(FaceName(), "") << "the face is still to be chosen";
}

TEST_F(MainDialogRoutingTest, ADroppedFileOfTheWrongKindSaysWhatIsWrongAndChangesNothing) {
  TempDir dir;
  WriteWholeFile(dir.file("short.vlm"), "far too short");
  WriteGameFontFile(dir.file("count.vlm"));
  WriteWholeFile(dir.file("count.vlm"), std::string("\x99\x1E\0\0", 4) + std::string(20113464, '\0'));
  WriteWholeFile(dir.file("notes.ttf"), "some words, no font");
  const std::vector<std::pair<std::string, std::string>> cases = {
      {dir.file("short.vlm"), "不是游戏的字体文件"},
      {dir.file("count.vlm"), "不是游戏的字体文件"},
      {dir.file("notes.ttf"), "不是字体文件"},
      {dir.file("missing.ttf"), "找不到该文件"},
  };
  std::memcpy(settings.FaceName, "SimSun", 7);
  const BuildSettingsData before = settings;
  for (const auto& [path, words] : cases) {
    SCOPED_TRACE(path);
    g_boxes.clear();
    EXPECT_EQ(RouteDroppedFile(path, settings, actions), DroppedFile::kRefused);
    ASSERT_EQ(g_boxes.size(), 1u);
    EXPECT_EQ(g_boxes[0].rfind("提示: 无法", 0), 0u) << g_boxes[0];
    EXPECT_NE(g_boxes[0].find(words), std::string::npos) << g_boxes[0];
  }
  EXPECT_TRUE(actions.calls.empty());
  EXPECT_EQ(std::memcmp(&before, &settings, sizeof settings), 0);
}

#ifndef _WIN32
// A file's name is shown, never obeyed: its control characters are made visible in the notice.
TEST_F(MainDialogRoutingTest, ADroppedFilesNameIsShownWithItsControlCharactersVisible) {
  TempDir dir;
  const std::string path = dir.file("evil\nname\x1b[2J.ttf");
  WriteWholeFile(path, "some words, no font");
  g_boxes.clear();
  EXPECT_EQ(RouteDroppedFile(path, settings, actions), DroppedFile::kRefused);
  ASSERT_EQ(g_boxes.size(), 1u);
  EXPECT_NE(g_boxes[0].find("evil\\nname\\x1b[2J.ttf"), std::string::npos) << g_boxes[0];
  EXPECT_EQ(g_boxes[0].find('\x1b'), std::string::npos) << g_boxes[0];
}
#endif

}  // namespace
