/*
 * Drives the main window's message routing without a window. Messages go through
 * RouteDialogMessage and its companions with plain settings, a WindowState and a RecordingActions,
 * which logs what the router asks for and answers dialogs from members the test has set. Message
 * boxes are diverted into g_boxes, so tests compare the text a player would read. Many cases use
 * real files in a TempDir and read them back. State carries over from one command to the next
 * within a test, so the logs are cleared before the step being checked.
 */
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "AsAnotherUser.h"
#include "TempDir.h"
#include "app/BuildSettings.h"
#include "app/MainDialogRouting.h"
#include "app/MainDialogTemplate.h"
#include "app/SaveCommand.h"
#include "fontbuild/FontBuild.h"
#include "fontbuild/GameFolder.h"
#include "fontbuild/InstallRecord.h"
#include "platform/MessageBoxSink.h"
#include "platform/TextCodes.h"
#include "util/ContentHash.h"

namespace {

using namespace main_dialog;

// Joins the fields into one string such as "宋体/24/100/antialiased". A flag adds its word when set,
// so comparing the string also shows that no underline or strike-out came along.
std::string Describe(const PreviewFont& font) {
  return font.faceName + "/" + std::to_string(font.pixelHeight) + "/" +
         std::to_string(font.weight) + (font.italic ? "/italic" : "") + (font.underline ? "/underline" : "") +
         (font.strikeOut ? "/strikeout" : "") + (font.antialiased ? "/antialiased" : "");
}

// Writes down every action in order; the chooser answers what the test sets.
class RecordingActions : public MainDialogActions {
 public:
  std::vector<std::string> calls;
  // An empty optional stands for a cancelled dialog, here and in the other answers below.
  std::optional<FontChoice> chooserAnswer;

  // The panel's two lines and the controls' states are kept apart from the calls: most cases ask about one.
  std::string choiceLine;
  std::string folderLine;
  // The last state set for each control. Tests read it with at(), which throws for a control that
  // was not set, so an omitted update cannot pass for a disabled button.
  std::map<int, bool> enabled;
  std::optional<std::string> fileAnswer;
  // Unlike the other answers this one starts filled: a test that says nothing takes a collection's
  // first face.
  std::optional<int> collectionAnswer = 0;
  std::optional<std::string> folderAnswer;
  std::optional<Adjustments> adjustAnswer;
  // The whole requests, since the log of calls has no more than the word "save".
  std::vector<FontBuildRequest> saves;
  std::vector<std::string> opened;

  void MoveWindowTo(int x, int y) override { Record("move " + std::to_string(x) + "," + std::to_string(y)); }
  // The choice line and the folder line replace their earlier text instead of being logged, so a
  // test reads what the window shows last and its list of calls stays short.
  void SetControlText(int id, const char* text) override {
    if (id == kChoiceLine)
      choiceLine = text;
    else if (id == kFolderLine)
      folderLine = text;
    else
      Record("text " + std::to_string(id) + " " + text);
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
  void Quit(int exitCode) override { Record("quit " + std::to_string(exitCode)); }
  std::optional<std::string> ChooseFontFile() override {
    Record("choose file");
    return fileAnswer;
  }
  // The offered index counts from 0 and is logged from 1: an offer of index 2 reads "offering 3".
  // An offer of index 0 is left out of the log, so its absence means the first face.
  std::optional<int> ChooseCollectionFace(const std::vector<std::string>& names, int offered) override {
    std::string listed;
    for (const std::string& name : names) listed += (listed.empty() ? "" : "|") + name;
    Record("choose face of " + listed + (offered != 0 ? " offering " + std::to_string(offered + 1) : ""));
    return collectionAnswer;
  }
  std::optional<std::string> ChooseGameFolder(const std::string& startFolder) override {
    Record("choose folder" + (startFolder.empty() ? "" : " at " + startFolder));
    return folderAnswer;
  }
  // The search answers at once with searchAnswer, as its thread would later, unless the test holds it.
  GameSearchResult searchAnswer;
  bool holdSearch = false;
  // The two pointers are set by the fixture's SetUp. StartGameSearch needs them to hand its answer
  // to the router, since an action is not given the window's data.
  BuildSettingsData* settingsOfWindow = nullptr;
  WindowState* stateOfWindow = nullptr;
  void StartGameSearch() override {
    Record("search");
    // The end of the search is routed inside the click's own call. One Command therefore runs from
    // the click through the boxes and dialogs that follow a search, unless holdSearch keeps it
    // open.
    if (!holdSearch) RouteGameSearchFinished(searchAnswer, *settingsOfWindow, *stateOfWindow, *this);
  }
  std::optional<int> foundFolderAnswer;
  std::optional<int> ChooseFoundGameFolder(const std::vector<std::string>& folders) override {
    std::string listed;
    for (const std::string& folder : folders) listed += (listed.empty() ? "" : "|") + folder;
    Record("choose found folder of " + listed);
    return foundFolderAnswer;
  }
  // The suffix " (adjusted)" tells that the dialog was opened with values other than the defaults,
  // without listing them.
  std::optional<Adjustments> Adjust(const Adjustments& current, const std::string& beforeFile,
                                    const BuildChoice& /*choice*/) override {
    Record("adjust from " + beforeFile + (current == Adjustments{} ? "" : " (adjusted)"));
    return adjustAnswer;
  }
  // Nothing is built here. A test that wants the save to end calls RouteSaveFinished itself with a
  // report it made up.
  void StartSave(const FontBuildRequest& request) override {
    Record("save");
    saves.push_back(request);
  }
  void StopSave() override { Record("stop"); }
  void SetControlEnabled(int id, bool on) override { enabled[id] = on; }
  // The path is logged even when the answer is that it could not be opened, so the log shows
  // attempts and not successes.
  bool OpenFolder(const std::string& path) override {
    opened.push_back(path);
    return folderOpens;
  }
  bool folderOpens = true;  // whether the platform has a file manager to open a folder with
  // A name without an entry in windowNames is returned as it came.
  std::string FaceNameForWindow(const std::string& face) override {
    const auto named = windowNames.find(face);
    return named != windowNames.end() ? named->second : face;
  }
  std::map<std::string, std::string> windowNames;  // how the window names a face, where a test says
  // Every face is usable and complete unless the test says otherwise; the real check has its own tests.
  FaceCheck CheckChosenFace(const std::string& faceNameGbk, const std::string& fallbackGbk) override {
    checkedFallbacks.push_back(fallbackGbk);
    FaceCheck check = checkAnswer.value_or(FaceCheck{});
    if (!checkAnswer) {
      check.verdict = FaceVerdict::kUsable;
      check.family = GbkToUtf8(faceNameGbk);
    }
    check.face = HorizontalFaceName(faceNameGbk);
    return check;
  }
  std::optional<FaceCheck> checkAnswer;
  std::vector<std::string> checkedFallbacks;  // the fallback face (GBK) each check was asked with
  void AddPreviewFontFile(const std::string& path) override { Record("add font file " + path); }

 private:
  void Record(std::string call) { calls.push_back(std::move(call)); }
};

// RecordBox is a free function with no object to write into, so the boxes and the answer are
// globals. SetUp resets both; otherwise a test would see the boxes of the one before.
std::vector<std::string> g_boxes;
int g_yesNoAnswer = IDNO;  // what a question box is answered
int RecordBox(const char* text, const char* caption, UINT type) {
  g_boxes.push_back(std::string(caption) + ": " + text);
  // The low four bits of the type say which buttons a box has; the icon and other flags sit above
  // them and are masked off. A question gets the prepared answer and any other box is confirmed.
  return (type & 0x0F) == MB_YESNO ? g_yesNoAnswer : IDOK;
}

class MainDialogRoutingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_boxes.clear();
    g_yesNoAnswer = IDNO;
    // The sink is shared by the whole program, so the earlier one is kept and TearDown puts it
    // back.
    previousSink = SetMessageBoxSink(&RecordBox);
    state.programDirectory = "/opt/tool";
    actions.settingsOfWindow = &settings;
    actions.stateOfWindow = &state;
  }
  void TearDown() override { SetMessageBoxSink(previousSink); }

  // Each message takes this way into the router with the same settings, state and actions, so what
  // one message changes is there for the next.
  intptr_t Send(DialogMessage message, uintptr_t wParam = 0, intptr_t lParam = 0) {
    return RouteDialogMessage(message, wParam, lParam, settings, state, actions);
  }
  intptr_t Command(uintptr_t wParam) { return Send(DialogMessage::Command, wParam); }
  // Reads the thin settings, where the name is in GBK, and not state.choice.face, which is UTF-8.
  // Tests compare both to see that they move together.
  std::string FaceName() const { return std::string(settings.FaceName); }

  BuildSettingsData settings{};
  WindowState state;
  RecordingActions actions;
  MessageBoxSink previousSink = nullptr;
};

TEST_F(MainDialogRoutingTest, StartPlacesTheWindowAndShowsThePreviewInSongTi) {
  EXPECT_EQ(Send(DialogMessage::InitDialog), 1) << "the focus goes to the first tab stop";
  const std::string firstFont = "宋体/24/100/antialiased";
  // The texts are set before the fonts, and a single update at the end draws the three lines. The
  // expected weight for a regular face in the preview is 100.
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
  // For a static control's colours the control is told by lParam: the three preview lines get a
  // colour and the result 1, while any other control gets 0 and no call. The 1 for the erase
  // message claims it as handled although nothing is painted.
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
  // The command is wParam & 0xFFFF. 0x000103EA keeps 0x03EA, which is 1002, and so saves;
  // 0x00050002 keeps 2 and quits; 0x10000 keeps 0 and does nothing.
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
  // With no face chosen the save rows would end in a box asking for one, and no save would start.
  state.choice.face = "IPAGothic";
  for (const Case& c : cases) {
    actions.calls.clear();
    // No report ends the save that row 1002 starts, so the flag is taken back by hand. Otherwise
    // the next save row would be dropped as work during a running save.
    state.saving = false;
    EXPECT_EQ(Command(c.wParam), c.result) << std::hex << c.wParam;
    EXPECT_EQ(actions.calls, c.calls) << std::hex << c.wParam;
  }
  EXPECT_EQ(state.choice.face, "IPAGothic");
  EXPECT_TRUE(g_boxes.empty());
}

// The preview carries what a glyph table can hold (face, bold, italic), at 24 pixels; never the size,
// underline, strike-out or colour.
TEST_F(MainDialogRoutingTest, ConfirmedChoiceStoresTheFaceAndItsStyleAndRedrawsThePreviewAt24Pixels) {
  FontChoice choice;
  choice.faceName = "文泉驿微米黑";
  // The size, the underline and the colour are set to values that would be noticed if they reached
  // the preview, which is expected at 24 pixels with the bold and italic flags alone.
  choice.pixelHeight = 96;  // 72 points
  choice.weight = 700;
  choice.italic = true;
  choice.underline = true;
  choice.colour = 0x000000FF;
  actions.chooserAnswer = choice;

  EXPECT_EQ(Command(kChooseFontButton), 0);
  EXPECT_EQ(state.choice.face, "文泉驿微米黑");
  EXPECT_TRUE(state.choice.bold);
  EXPECT_TRUE(state.choice.italic);
  EXPECT_EQ(FaceName(), Utf8ToGbk("文泉驿微米黑")) << "the thin forms' settings follow the choice, in GBK";
  // The weight 700 comes through as it is.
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
  // The whole buffer is compared, not just the text up to its first zero: 9 bytes of name and 247
  // zeros fill its 256 bytes. A plain copy of the shorter name would leave bytes of the earlier
  // Chinese one behind the terminator.
  EXPECT_EQ(std::string(settings.FaceName, sizeof settings.FaceName),
            std::string("IPAGothic") + std::string(247, '\0'));
  // A regular face is drawn in the preview at weight 100, while the settings keep 400. The
  // strike-out that was set in the choice does not show up either.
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

  // The first choice is there so that a cancelled dialog has something it could spoil.
  actions.chooserAnswer.reset();
  actions.calls.clear();
  EXPECT_EQ(Command(kChooseFontButton), 0);
  EXPECT_EQ(actions.calls, std::vector<std::string>{"choose"});
  EXPECT_EQ(FaceName(), "IPAGothic");
  EXPECT_TRUE(g_boxes.empty());
}

TEST_F(MainDialogRoutingTest, FaceTheBuildCouldNotFindAgainIsRefusedWithANotice) {
  state.choice.face = "IPAGothic";
  // Three ways for a name to be unusable: GBK has no Hangul, 256 bytes leave no room for the
  // terminating zero, and an empty name names nothing. Each has to stop before the preview or the
  // earlier face is touched, hence the single call in the log.
  for (const std::string& name : {std::string("나눔고딕"), std::string(256, 'A'), std::string()}) {
    FontChoice choice;
    choice.faceName = name;
    actions.chooserAnswer = choice;
    actions.calls.clear();
    g_boxes.clear();
    EXPECT_EQ(Command(kChooseFontButton), 0);
    EXPECT_EQ(actions.calls, std::vector<std::string>{"choose"}) << name;
    EXPECT_EQ(state.choice.face, "IPAGothic") << name;
    EXPECT_EQ(g_boxes, std::vector<std::string>{"提示: 无法使用所选字体的名称，请选择其他字体。"}) << name;
  }
}

TEST_F(MainDialogRoutingTest, FaceWithoutChineseIsRefusedAndFaceLackingSomeIsTakenWithANotice) {
  state.choice.face = "IPAGothic";
  FontChoice choice;
  choice.faceName = "DejaVu Sans";
  actions.chooserAnswer = choice;
  // The three refusing verdicts are treated alike: one notice naming the face, and no call after
  // the chooser's.
  for (const FaceVerdict verdict : {FaceVerdict::kNoChinese, FaceVerdict::kNotInstalled, FaceVerdict::kReplaced}) {
    FaceCheck refused;
    refused.verdict = verdict;
    actions.checkAnswer = refused;
    actions.calls.clear();
    g_boxes.clear();
    Command(kChooseFontButton);
    EXPECT_EQ(state.choice.face, "IPAGothic") << "the refused face is not taken";
    EXPECT_EQ(actions.calls, std::vector<std::string>{"choose"});
    ASSERT_EQ(g_boxes.size(), 1u);
    EXPECT_EQ(g_boxes[0].rfind("提示: ", 0), 0u) << g_boxes[0];
    EXPECT_NE(g_boxes[0].find("DejaVu Sans"), std::string::npos) << g_boxes[0];
  }

  FaceCheck lacking;
  lacking.verdict = FaceVerdict::kUsable;
  lacking.family = "AR PL KaitiM GB";
  // The box counts the entries of this list, so two codes give "2 个" out of the 4605 characters
  // checked.
  lacking.lacking = {0xD9DF, 0xB0A1};
  lacking.characters = 4605;
  lacking.fallbackFamily = "Noto Sans CJK SC";
  actions.checkAnswer = lacking;
  choice.faceName = "@AR PL KaitiM GB";
  choice.weight = 700;
  choice.italic = true;
  actions.chooserAnswer = choice;
  g_boxes.clear();
  // A usable face is taken in spite of the gaps. The notice tells the player and asks nothing, so
  // the name, weight and slant are stored.
  Command(kChooseFontButton);
  EXPECT_EQ(FaceName(), "AR PL KaitiM GB") << "a vertical face is taken as its upright one";
  EXPECT_EQ(settings.Weight, 700);
  EXPECT_EQ(settings.Italic, 1);
  EXPECT_EQ(g_boxes, std::vector<std::string>{"提示: 字体“AR PL KaitiM GB”缺少游戏所用的 4605 个字中的 2 个，这些字将用“Noto Sans CJK SC”补上。"});
  EXPECT_EQ(actions.checkedFallbacks.back(), "") << "no fallback face chosen: the default rule";

  // With a fallback face chosen in 调整…, the check (and so the box) names the face the save draws with.
  state.choice.fallback = "文泉驿正黑";
  // The check is asked with the fallback in GBK, like the face name, while the window's state
  // keeps it in UTF-8.
  Command(kChooseFontButton);
  EXPECT_EQ(actions.checkedFallbacks.back(), Utf8ToGbk("文泉驿正黑"));
}

// The boxes name an installed face as the chooser and the choice line do, whatever name the check gives it:
// the face lacking characters, the one supplying them, the one the system puts in a refused face's place.
TEST_F(MainDialogRoutingTest, BoxesNameFacesAsTheChooserDoes) {
  // The map is keyed by the name the check reports. The first choice below uses the Chinese name,
  // which has no entry; the box still shows the long form because it starts from the family in the
  // check's answer.
  actions.windowNames = {{"AR PL KaitiM GB", "文鼎ＰＬ简中楷（AR PL KaitiM GB）"},
                         {"WenQuanYi Micro Hei", "文泉驿微米黑（WenQuanYi Micro Hei）"}};
  FaceCheck lacking;
  lacking.verdict = FaceVerdict::kUsable;
  lacking.family = "AR PL KaitiM GB";
  lacking.lacking = {0xD9DF};
  lacking.characters = 4605;
  lacking.fallbackFamily = "WenQuanYi Micro Hei";
  actions.checkAnswer = lacking;
  actions.chooserAnswer = FontChoice{"文鼎ＰＬ简中楷", 20};
  Command(kChooseFontButton);
  EXPECT_EQ(g_boxes, std::vector<std::string>{
                         "提示: 字体“文鼎ＰＬ简中楷（AR PL KaitiM GB）”缺少游戏所用的 4605 个字中的 1 个，"
                         "这些字将用“文泉驿微米黑（WenQuanYi Micro Hei）”补上。"});

  FaceCheck replaced;
  replaced.verdict = FaceVerdict::kReplaced;
  replaced.replacedBy = "WenQuanYi Micro Hei";
  actions.checkAnswer = replaced;
  // "SimSun" has no entry and is shown as chosen, while the face put in its place goes through the
  // map.
  actions.chooserAnswer = FontChoice{"SimSun", 20};
  g_boxes.clear();
  Command(kChooseFontButton);
  ASSERT_EQ(g_boxes.size(), 1u);
  EXPECT_NE(g_boxes[0].find("（文泉驿微米黑（WenQuanYi Micro Hei））代替字体“SimSun”"), std::string::npos)
      << g_boxes[0];
}

TEST(FaceNameForBuild, KeepsWhatGbkHoldsAndFitsTheSettings) {
  EXPECT_EQ(FaceNameForBuild("WenQuanYi Micro Hei"), "WenQuanYi Micro Hei");
  // The result is in GBK: two characters become four bytes.
  EXPECT_EQ(FaceNameForBuild("宋体"), std::string("\xCB\xCE\xCC\xE5"));
  EXPECT_EQ(FaceNameForBuild(std::string(255, 'x')), std::string(255, 'x'));
  // The limit counts GBK bytes: 127 + 4 = 131 here. The longest name accepted is 255 bytes, and
  // one more is refused below.
  EXPECT_EQ(FaceNameForBuild(std::string(127, 'x') + "宋体"), std::string(127, 'x') + "\xCB\xCE\xCC\xE5");
  EXPECT_FALSE(FaceNameForBuild(std::string(256, 'x'))) << "no room for the terminating zero";
  // A character GBK lacks and a byte that is not valid UTF-8 both refuse the whole name. A name
  // with replacement characters in it would not lead the build back to the face.
  EXPECT_FALSE(FaceNameForBuild("Noto \xF0\x9F\x98\x80"));
  EXPECT_FALSE(FaceNameForBuild("Bad \xFF utf-8"));
  EXPECT_FALSE(FaceNameForBuild(""));
  EXPECT_FALSE(FaceNameForBuild("x")) << "a build needs at least two bytes of name";
}

TEST(MainDialogTemplate, PixelLayoutOfTheWindowAndItsControls) {
  // Compares the four sides one by one, so a failure tells which side of which control moved.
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
  // The template's order is not the order on the screen: index 3 is the lowest preview line and
  // index 4 the one above it. Whoever reorders kControls has to change these indices too.
  expectRect(kControls[3].rect, {278, 644, 620, 26}, "line 3");
  expectRect(kControls[4].rect, {278, 611, 620, 26}, "line 2");
  // Negative values tell rounding away from zero from rounding up: a half such as -4.5 has to
  // become -5 and not -4.
  expectRect({-3, -5, 1, 1}, {-5, -8, 2, 2}, "halves round away from zero");

  EXPECT_EQ(std::string(kCaption), "Velmora个性化字体工具  Brightmark");
  EXPECT_EQ(std::string(kControls[0].text), "选择字体");
  EXPECT_EQ(std::string(kControls[2].text), "保存字体");
  // The colour constant holds red in its lowest byte: 0x00CEDEEE splits into 0xEE = 238, 0xDE =
  // 222 and 0xCE = 206.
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
  // The first four bytes are the little-endian count, 0x1E98 = 7832. Growing the file afterwards
  // fills the rest with zeros and saves writing 20 MB by hand.
  WriteWholeFile(path, std::string("\x98\x1E\0\0", 4));
  std::filesystem::resize_file(path, 20113468);
}

TEST_F(MainDialogRoutingTest, ADroppedFontFileIsAChoiceAsIfChosen) {
  ASSERT_EQ(RouteDroppedFile(kDroppedFont, settings, state, actions), DroppedFile::kFontFile);
  const std::string font = "WenQuanYi Micro Hei/24/100/antialiased";
  // The order is the point here: the face is picked first, the file is added next, and the preview
  // lines get their font after that, as a face that is not installed can be drawn only once its
  // file has been added.
  EXPECT_EQ(actions.calls,
            (std::vector<std::string>{"choose face of 第 1 个：文泉驿微米黑（简体中文）|第 2 个：文泉驿等宽微米黑（简体中文）",
                                      std::string("add font file ") + kDroppedFont, "font -1 " + font,
                                      "font 1003 " + font, "font 1004 " + font, "invalidate", "update"}));
  EXPECT_TRUE(g_boxes.empty());
  EXPECT_EQ(FaceName(), "WenQuanYi Micro Hei");
  // The request is built from the window's state alone. It holds the file and the index as well as
  // the name, so a save reads the dropped file and not an installed face of the same name.
  const FontBuildRequest request = SaveRequest(state);
  EXPECT_EQ(request.fontFile, kDroppedFont);
  EXPECT_EQ(request.faceIndex, 0);
  EXPECT_EQ(request.faceName, "WenQuanYi Micro Hei");

  // Choosing an installed face afterwards replaces the file.
  actions.chooserAnswer = FontChoice{"AR PL KaitiM GB", 20};
  Command(kChooseFontButton);
  EXPECT_EQ(FaceName(), "AR PL KaitiM GB");
  EXPECT_EQ(SaveRequest(state).fontFile, "");
}

// However a face is chosen, the player learns what it lacks: a box after 选择字体, 字体文件… and a drop; the
// count in the choice line, also for a choice read back at start, which shows no box.
TEST_F(MainDialogRoutingTest, EveryWayOfChoosingAFaceTellsWhatItLacks) {
  TempDir dir;
  FaceCheck lacking;
  lacking.verdict = FaceVerdict::kUsable;
  lacking.family = "WenQuanYi Micro Hei";
  lacking.lacking = {0xD9DF, 0xB0A1, 0xB0A2};
  lacking.characters = 4605;
  lacking.fallbackFamily = "Noto Sans CJK SC";
  const std::string box =
      "提示: 字体“WenQuanYi Micro Hei”缺少游戏所用的 4605 个字中的 3 个，这些字将用“Noto Sans CJK SC”补上。";
  const std::string inLine = "（缺 3 个字，由补字字体补上）";
  struct Way {
    const char* name;
    std::function<void()> choose;
    bool boxShown;
  };
  // Each way runs twice, first with the lacking answer and then with a complete face. The last
  // entry writes a settings file of its own, because the loop has just written one that names an
  // installed face.
  const std::vector<Way> ways = {
      {"选择字体", [&] { actions.chooserAnswer = FontChoice{"WenQuanYi Micro Hei", 20}; Command(kChooseFontButton); }, true},
      {"字体文件…", [&] { actions.fileAnswer = kDroppedFont; Command(kFontFileButton); }, true},
      {"a drop", [&] { RouteDroppedFile(kDroppedFont, settings, state, actions); }, true},
      {"read back from the file", [&] { Send(DialogMessage::InitDialog); }, false},
      {"a font file read back", [&] {
         WriteWholeFile(state.settingsPath, std::string("[build]\nfontFile=") + kDroppedFont + "\nfaceIndex=0\n");
         Send(DialogMessage::InitDialog);
       }, false},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    // Assigned in place, so the pointer the actions hold to the state stays valid. The program
    // directory from SetUp is wiped with the rest and set again.
    state = WindowState{};
    state.programDirectory = "/opt/tool";
    state.settingsPath = dir.file("settings.ini");
    WriteWholeFile(state.settingsPath, "[build]\nface=WenQuanYi Micro Hei\n");
    actions.checkAnswer = lacking;
    g_boxes.clear();
    way.choose();
    EXPECT_EQ(state.choice.face, "WenQuanYi Micro Hei");
    EXPECT_EQ(g_boxes, way.boxShown ? std::vector<std::string>{box} : std::vector<std::string>{});
    EXPECT_NE(actions.choiceLine.find("WenQuanYi Micro Hei 常规" + inLine), std::string::npos) << actions.choiceLine;

    // A face that lacks nothing says nothing of it.
    actions.checkAnswer.reset();
    g_boxes.clear();
    way.choose();
    EXPECT_TRUE(g_boxes.empty()) << g_boxes[0];
    EXPECT_EQ(actions.choiceLine.find("缺"), std::string::npos) << actions.choiceLine;
  }
}

// A font file whose face the build would refuse is refused when chosen, as an installed face is, and the
// file is not kept added.
TEST_F(MainDialogRoutingTest, AFontFileWithoutTheGamesCharactersIsRefused) {
  // An earlier choice is set so that the refusal can be seen to leave it alone, and no path of the
  // refused file may stay behind in the state.
  state.choice.face = "SimSun";
  FaceCheck refused;
  refused.verdict = FaceVerdict::kNoChinese;
  actions.checkAnswer = refused;
  actions.fileAnswer = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  Command(kFontFileButton);
  EXPECT_EQ(state.choice.face, "SimSun");
  EXPECT_EQ(state.choice.fontFile, "");
  ASSERT_EQ(g_boxes.size(), 1u);
  // The face in the box is the family name read from the file, as the player picked a path and no
  // name.
  EXPECT_EQ(g_boxes[0], "提示: 字体“DejaVu Sans”没有游戏所用的汉字，无法用它制作字体。请选择一个中文字体。");
}

TEST_F(MainDialogRoutingTest, ADroppedGameFontFileBecomesTheBaseOfTheNextSaves) {
  TempDir dir;
  const std::string game = dir.file("F_FONTJ.vlm");
  WriteGameFontFile(game);
  ASSERT_EQ(RouteDroppedFile(game, settings, state, actions), DroppedFile::kGameFontFile);
  EXPECT_TRUE(actions.calls.empty()) << "the preview stays";
  // A single notice names the path, because nothing else in the window's preview changes when the
  // base does.
  ASSERT_EQ(g_boxes.size(), 1u);
  EXPECT_NE(g_boxes[0].find("提示: 以后保存时，以游戏字体文件 " + game + " 为底"), std::string::npos) << g_boxes[0];
  EXPECT_EQ(SaveRequest(state).baseFontFile, game);
  EXPECT_EQ(FaceName(), "") << "the face is still to be chosen";
}

TEST_F(MainDialogRoutingTest, ADroppedFileOfTheWrongKindSaysWhatIsWrongAndChangesNothing) {
  TempDir dir;
  WriteWholeFile(dir.file("short.vlm"), "far too short");
  WriteGameFontFile(dir.file("count.vlm"));
  // The size is right, 4 + 20113464 = 20113468 bytes, but the count is one too high. It shows that
  // the size alone does not make a file pass.
  WriteWholeFile(dir.file("count.vlm"), std::string("\x99\x1E\0\0", 4) + std::string(20113464, '\0'));
  WriteWholeFile(dir.file("notes.ttf"), "some words, no font");
  const std::vector<std::pair<std::string, std::string>> cases = {
      {dir.file("short.vlm"), "不是游戏的字体文件"},
      {dir.file("count.vlm"), "不是游戏的字体文件"},
      {dir.file("notes.ttf"), "不是字体文件"},
      {dir.file("missing.ttf"), "找不到该文件"},
  };
  state.choice.face = "SimSun";
  // A copy of the settings from before the drops. Comparing its bytes at the end covers each field
  // without naming them.
  const BuildSettingsData before = settings;
  for (const auto& [path, words] : cases) {
    SCOPED_TRACE(path);
    g_boxes.clear();
    EXPECT_EQ(RouteDroppedFile(path, settings, state, actions), DroppedFile::kRefused);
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
  // A line break and an escape character in the name. The file has to exist, so that it is refused
  // for what it holds and the notice is about that. Windows does not allow such names, hence the
  // condition around the test.
  const std::string path = dir.file("evil\nname\x1b[2J.ttf");
  WriteWholeFile(path, "some words, no font");
  g_boxes.clear();
  EXPECT_EQ(RouteDroppedFile(path, settings, state, actions), DroppedFile::kRefused);
  ASSERT_EQ(g_boxes.size(), 1u);
  EXPECT_NE(g_boxes[0].find("evil\\nname\\x1b[2J.ttf"), std::string::npos) << g_boxes[0];
  // The raw escape character may not appear next to its visible form.
  EXPECT_EQ(g_boxes[0].find('\x1b'), std::string::npos) << g_boxes[0];
}
#endif

// ---- The panel ----

// A game folder as the game leaves it: its own font file, here recognisable by a byte of its own.
std::string MakeGameFolder(const TempDir& dir, char mark = 'G') {
  const std::string folder = dir.file("game");
  std::filesystem::create_directory(folder);
  WriteGameFontFile(FontFilePathIn(folder));
  // 4 bytes of count, the mark and 20113463 zeros give the exact size again. The mark at index 4
  // is the one byte in which the tests' files differ, enough to give them different hashes while
  // the size stays equal.
  WriteWholeFile(FontFilePathIn(folder),
                 std::string("\x98\x1E\0\0", 4) + std::string(1, mark) + std::string(20113463, '\0'));
  return folder;
}

// A game folder whose F_FONTJ.vlm changed since the original was kept (a game update): the original
// marked 'A', the update 'C'. The original's bytes.
std::string MakeUpdatedGameFolder(const TempDir& dir) {
  // The folder is left with two files: the original kept under its .orig name and the update in
  // the game's own place. No install record is written; a test that needs one adds it and uses the
  // returned bytes for its hash.
  const std::string folder = MakeGameFolder(dir, 'A');
  const std::string original = ReadWholeFile(FontFilePathIn(folder));
  std::string update = original;
  update[4] = 'C';
  WriteWholeFile(OriginalFilePathIn(folder), original);
  WriteWholeFile(FontFilePathIn(folder), update);
  return original;
}

TEST_F(MainDialogRoutingTest, ChooseFontFileTakesACollectionsChosenFaceAsADropDoes) {
  actions.fileAnswer.reset();
  EXPECT_EQ(Command(kFontFileButton), 0);
  EXPECT_EQ(actions.calls, std::vector<std::string>{"choose file"}) << "cancelled: nothing more";

  actions.calls.clear();
  actions.fileAnswer = kDroppedFont;
  // The file is chosen but the question about its face is cancelled. Neither the file nor a face
  // may be taken then, and nothing is added for the preview.
  actions.collectionAnswer.reset();
  Command(kFontFileButton);
  EXPECT_EQ(actions.calls,
            (std::vector<std::string>{"choose file",
                                      "choose face of 第 1 个：文泉驿微米黑（简体中文）|第 2 个：文泉驿等宽微米黑（简体中文）"}));
  EXPECT_EQ(FaceName(), "") << "the face choice was cancelled";

  // Index 1 goes into the request unchanged, while the choice line speaks of the second face. The
  // two counts differ by one on purpose.
  actions.collectionAnswer = 1;
  Command(kFontFileButton);
  EXPECT_EQ(FaceName(), "WenQuanYi Micro Hei Mono");
  const FontBuildRequest request = SaveRequest(state);
  EXPECT_EQ(request.fontFile, kDroppedFont);
  EXPECT_EQ(request.faceIndex, 1);
  EXPECT_NE(actions.choiceLine.find(std::string("WenQuanYi Micro Hei Mono 常规，来自 ") + kDroppedFont +
                                    " 第 2 个字体"),
            std::string::npos)
      << actions.choiceLine;
  EXPECT_TRUE(g_boxes.empty());

  TempDir dir;
  WriteWholeFile(dir.file("broken.ttf"), "no font at all");
  actions.fileAnswer = dir.file("broken.ttf");
  Command(kFontFileButton);
  ASSERT_EQ(g_boxes.size(), 1u);
  EXPECT_NE(g_boxes[0].find("不是字体文件"), std::string::npos) << g_boxes[0];
  // The file is examined before the earlier choice is given up, so a broken one costs the player
  // nothing but a notice.
  EXPECT_EQ(FaceName(), "WenQuanYi Micro Hei Mono") << "the earlier choice stays";
}

// A collection's faces counted from 1 with their languages, the Simplified Chinese one offered; the
// index the build takes stays the file's own, from 0.
TEST_F(MainDialogRoutingTest, ACollectionsFacesAreNumberedFromOneWithTheirLanguages) {
  const std::string collection = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
  // Cancelling is enough to see the list, and it leaves the state untouched for the second click.
  actions.collectionAnswer.reset();
  actions.fileAnswer = collection;
  Command(kFontFileButton);
  ASSERT_EQ(actions.calls.size(), 2u);
  EXPECT_EQ(actions.calls[1],
            "choose face of 第 1 个：Noto Sans CJK JP（日文）|第 2 个：Noto Sans CJK KR（韩文）|第 3 个：Noto Sans CJK "
            "SC（简体中文）|第 4 个：Noto Sans CJK TC（繁体中文）|第 5 个：Noto Sans CJK HK（繁体中文）|第 6 个：Noto Sans "
            "Mono CJK JP（日文）|第 7 个：Noto Sans Mono CJK KR（韩文）|第 8 个：Noto Sans Mono CJK SC（简体中文）|第 9 "
            "个：Noto Sans Mono CJK TC（繁体中文）|第 10 个：Noto Sans Mono CJK HK（繁体中文） offering 3");

  // Index 2 is the one logged as "offering 3". The save request has to hold 2 again, and the line
  // 第 3 个.
  actions.collectionAnswer = 2;  // the one offered
  Command(kFontFileButton);
  EXPECT_EQ(FaceName(), "Noto Sans CJK SC");
  EXPECT_EQ(SaveRequest(state).faceIndex, 2) << "--face-index and faceIndex= count from 0";
  EXPECT_NE(actions.choiceLine.find(collection + " 第 3 个字体"), std::string::npos) << actions.choiceLine;
}

TEST_F(MainDialogRoutingTest, ChooseGameFolderShowsWhatTheFolderHolds) {
  TempDir dir;
  state.settingsPath = dir.file("settings.ini");
  // The search finds nothing by default, so the click goes on to the folder dialog, which is
  // cancelled here.
  actions.folderAnswer.reset();
  Command(kGameFolderButton);
  EXPECT_EQ(state.choice.gameFolder, "");
  EXPECT_FALSE(FileExists(state.settingsPath)) << "nothing chosen, nothing written";

  const std::string game = MakeGameFolder(dir);
  actions.folderAnswer = game;
  Command(kGameFolderButton);
  EXPECT_EQ(state.choice.gameFolder, game);
  g_boxes.clear();  // the search's, which found nothing
  EXPECT_EQ(actions.folderLine,
            "游戏文件夹：" + game + "（游戏的原版字体；保存时先把原版保留为 F_FONTJ.vlm.orig）");
  // Restoring needs a kept original. A folder that has just the game's own file has none until the
  // first save.
  EXPECT_FALSE(actions.enabled.at(kRestoreButton)) << "no original kept yet";
  EXPECT_TRUE(g_boxes.empty());
  // The choice is written at once and not when the window closes, so it can be read back from the
  // file here.
  EXPECT_EQ(ReadWindowSettings(state.settingsPath).choice.gameFolder, game);

  // A folder without the game's font file: chosen (the player sees it), and told why a save would fail.
  const std::string empty = dir.file("empty");
  std::filesystem::create_directory(empty);
  actions.folderAnswer = empty;
  Command(kGameFolderButton);
  EXPECT_EQ(actions.folderLine,
            "游戏文件夹：" + empty + "（无法使用：" + empty + " 里没有 F_FONTJ.vlm，也没有保留的原版）");
  ASSERT_EQ(g_boxes.size(), 1u);
  EXPECT_EQ(
      g_boxes[0].rfind("提示: 这个文件夹无法使用：" + empty + " 里没有 F_FONTJ.vlm，也没有保留的原版。", 0),
      0u)
      << g_boxes[0];

  std::filesystem::remove(empty);
  // The line is worked out from the folder as it is at the moment of asking: with the same state,
  // a removed folder gives other words.
  EXPECT_EQ(FolderLineText(state),
            "游戏文件夹：" + empty + "（已不存在或不是文件夹，请重新选择）");

  // Cancelling the dialog asks whether to stop using the folder: 否 keeps it, 是 forgets it, remembered.
  g_boxes.clear();
  // A usable folder is chosen again, so that the cancelled dialogs below have something to ask
  // about.
  actions.folderAnswer = game;
  Command(kGameFolderButton);
  actions.folderAnswer.reset();
  g_yesNoAnswer = IDNO;
  Command(kGameFolderButton);
  EXPECT_EQ(state.choice.gameFolder, game);
  ASSERT_EQ(g_boxes.size(), 1u);
  EXPECT_EQ(g_boxes[0], "提示: 不再使用游戏文件夹 " + game +
                            " 吗？\r\n选“是”，保存字体就保存到 /opt/tool；游戏文件夹里的文件保持原样（要还原原版时，"
                            "再选择这个文件夹）。");
  g_yesNoAnswer = IDYES;
  Command(kGameFolderButton);
  EXPECT_EQ(state.choice.gameFolder, "");
  EXPECT_EQ(ReadWindowSettings(state.settingsPath).choice.gameFolder, "");
  EXPECT_EQ(actions.folderLine, "未选择游戏文件夹：保存到 /opt/tool");
  EXPECT_TRUE(std::filesystem::exists(FontFilePathIn(game))) << "the game's files stay as they are";
  g_boxes.clear();
  actions.calls.clear();
  // The folder has been forgotten, so a cancelled dialog ends quietly here, without the question
  // of the two clicks before.
  Command(kGameFolderButton);
  EXPECT_EQ(actions.calls, (std::vector<std::string>{"search", "choose folder"}))
      << "without a game folder there is nothing to forget: the search runs again";
}

TEST_F(MainDialogRoutingTest, GameFolderSearchOffersWhatItFoundAndOpensTheDialogWhereTheGameLikelyIs) {
  TempDir dir;
  const std::string game = MakeGameFolder(dir);
  const std::string other = dir.file("other");
  // The first part lists the folders found and the second is where the folder dialog opens if none
  // of them is taken.
  actions.searchAnswer = {{game}, dir.path()};

  // One found, 是: taken without a dialog.
  g_yesNoAnswer = IDYES;
  Command(kGameFolderButton);
  EXPECT_EQ(state.choice.gameFolder, game);
  EXPECT_EQ(actions.calls, std::vector<std::string>{"search"});
  ASSERT_EQ(g_boxes.size(), 1u);
  EXPECT_EQ(g_boxes[0], "提示: 找到游戏文件夹：" + game + "\r\n用这个吗？");
  EXPECT_EQ(actions.folderLine.rfind("游戏文件夹：" + game, 0), 0u) << actions.folderLine;

  // One found, 否: the dialog opens at the folder above it.
  state.choice.gameFolder.clear();
  g_yesNoAnswer = IDNO;
  actions.calls.clear();
  actions.folderAnswer = other;
  Command(kGameFolderButton);
  EXPECT_EQ(actions.calls, (std::vector<std::string>{"search", "choose folder at " + dir.path()}));
  EXPECT_EQ(state.choice.gameFolder, other);

  // Several: listed; the one picked is taken; none picked: the dialog.
  state.choice.gameFolder.clear();
  actions.searchAnswer = {{other, game}, dir.path()};
  // The answer is an index into the list as it was shown, so 1 means the second folder, game.
  actions.foundFolderAnswer = 1;
  actions.calls.clear();
  g_boxes.clear();
  Command(kGameFolderButton);
  EXPECT_EQ(actions.calls, (std::vector<std::string>{"search", "choose found folder of " + other + "|" + game}));
  EXPECT_EQ(state.choice.gameFolder, game);
  EXPECT_TRUE(g_boxes.empty());
  state.choice.gameFolder.clear();
  // Neither the list nor the folder dialog gives an answer now. The click still has to pass from
  // one to the other, and to leave the state without a folder.
  actions.foundFolderAnswer.reset();
  actions.folderAnswer.reset();
  actions.calls.clear();
  Command(kGameFolderButton);
  EXPECT_EQ(actions.calls.back(), "choose folder at " + dir.path());
  EXPECT_EQ(state.choice.gameFolder, "");

  // None: where to look, then the dialog at the likely place.
  actions.searchAnswer = {{}, "/home/me/.local/share/Steam/steamapps/common"};
  actions.calls.clear();
  g_boxes.clear();
  Command(kGameFolderButton);
  ASSERT_EQ(g_boxes.size(), 1u);
  EXPECT_EQ(g_boxes[0].rfind("提示: 没有找到游戏文件夹（放着 F_FONTJ.vlm 的文件夹）。", 0), 0u) << g_boxes[0];
  EXPECT_NE(g_boxes[0].find("“管理”→“浏览本地文件”"), std::string::npos) << g_boxes[0];
  EXPECT_EQ(actions.calls.back(), "choose folder at /home/me/.local/share/Steam/steamapps/common");
}

// A search its entry limit ended says so, with what it found until then; never that nothing was found.
TEST_F(MainDialogRoutingTest, ASearchCutShortSaysSoBeforeWhatItFound) {
  TempDir dir;
  const std::string game = MakeGameFolder(dir);
  // The third value says the search was cut short and the fourth how many entries it had looked at
  // by then. The box repeats that number.
  actions.searchAnswer = {{}, dir.path(), true, 400000};
  Command(kGameFolderButton);
  ASSERT_EQ(g_boxes.size(), 1u) << "the cut-short words alone, not that no game folder was found";
  EXPECT_EQ(g_boxes[0].rfind("提示: 查找游戏文件夹时，看过 400000 个文件和文件夹后提前停止了", 0), 0u) << g_boxes[0];
  EXPECT_NE(g_boxes[0].find("停止前没有找到游戏文件夹"), std::string::npos) << g_boxes[0];
  EXPECT_EQ(actions.calls.back(), "choose folder at " + dir.path());

  g_boxes.clear();
  g_yesNoAnswer = IDYES;
  actions.searchAnswer = {{game}, dir.path(), true, 400000};
  Command(kGameFolderButton);
  // Two boxes in this order: that the list is incomplete, then the usual question about the folder
  // found. The other way round, the player would decide before knowing it.
  ASSERT_EQ(g_boxes.size(), 2u);
  EXPECT_NE(g_boxes[0].find("接下来列出的只是停止前找到的文件夹"), std::string::npos) << g_boxes[0];
  EXPECT_EQ(g_boxes[1], "提示: 找到游戏文件夹：" + game + "\r\n用这个吗？");
  EXPECT_EQ(state.choice.gameFolder, game);
}

TEST_F(MainDialogRoutingTest, WhileTheSearchRunsTheWindowAnswersAndASecondClickIsDropped) {
  // The search stays open until the test ends it below, as it does in the window while its thread
  // is still at work.
  actions.holdSearch = true;
  Command(kGameFolderButton);
  EXPECT_TRUE(state.searchingGame);
  EXPECT_FALSE(actions.enabled.at(kGameFolderButton));
  EXPECT_EQ(actions.folderLine, "正在查找游戏文件夹……");
  Command(kGameFolderButton);
  EXPECT_EQ(actions.calls, std::vector<std::string>{"search"}) << "one search at a time";

  // A save may start and end meanwhile; the search's end gives the button back only when no save runs.
  state.choice.face = "IPAGothic";
  // Saving is not held up by a search. The game folder button now has two reasons to be off, and
  // the end of one of them may not turn it on.
  Command(kSaveFontButton);
  RouteGameSearchFinished(GameSearchResult{}, settings, state, actions);
  EXPECT_FALSE(state.searchingGame);
  EXPECT_FALSE(actions.enabled.at(kGameFolderButton)) << "the save still runs";
  EXPECT_EQ(actions.folderLine, "未选择游戏文件夹：保存到 /opt/tool");
}

TEST_F(MainDialogRoutingTest, SaveIntoAGameFolderIsTheInstallOfTheCommandLine) {
  TempDir dir;
  state.choice.face = "IPAGothic";
  state.choice.bold = true;
  // The base file is set on purpose: it has to be used for a save beside the tool and ignored for
  // one into a game folder.
  state.choice.base = "/elsewhere/F_FONTJ.vlm";
  // Height and shift, in this order. The table between them keeps its defaults, which the request
  // has to show as well.
  state.choice.tables[0] = {22, 1};
  state.choice.tables[2] = {0, -3};
  state.choice.fallback = "文泉驿微米黑";

  FontBuildRequest beside = SaveRequest(state);
  EXPECT_EQ(beside.directory, "/opt/tool");
  EXPECT_EQ(beside.baseFontFile, "/elsewhere/F_FONTJ.vlm");
  // Beside the tool an original is kept if there is one; in a game folder the build has to have
  // one, as the other branch below expects.
  EXPECT_EQ(beside.original, FontBuildRequest::Original::kKeepIfThere);

  state.choice.gameFolder = MakeGameFolder(dir);
  Command(kSaveFontButton);
  ASSERT_EQ(actions.saves.size(), 1u);
  const FontBuildRequest& request = actions.saves[0];
  EXPECT_EQ(request.directory, state.choice.gameFolder);
  EXPECT_EQ(request.original, FontBuildRequest::Original::kRequire);
  EXPECT_EQ(request.baseFontFile, "") << "the folder's original is the base, as with --install";
  EXPECT_EQ(request.faceName, "IPAGothic");
  EXPECT_TRUE(request.bold);
  EXPECT_FALSE(request.italic);
  EXPECT_EQ(request.fallbackFace, Utf8ToGbk("文泉驿微米黑"));
  EXPECT_EQ(request.tables[0], (TableOptions{.height = 22, .shift = 1}));
  EXPECT_EQ(request.tables[1], TableOptions{});
  EXPECT_EQ(request.tables[2], (TableOptions{.height = 0, .shift = -3}));
  EXPECT_TRUE(g_boxes.empty()) << "nothing is asked before the build";
}

TEST_F(MainDialogRoutingTest, WhileASaveRunsWorkIsDroppedAndCancelStopsIt) {
  state.choice.face = "IPAGothic";
  EXPECT_FALSE(Command(kCancelSaveButton));
  EXPECT_TRUE(actions.calls.empty()) << "cancel with nothing running does nothing";
  Command(kSaveFontButton);
  EXPECT_TRUE(state.saving);
  // The whole list of work commands is switched off at once, so a command added to kWorkCommands
  // is covered here without a change to the test.
  for (const int id : kWorkCommands) EXPECT_FALSE(actions.enabled.at(id)) << id;
  EXPECT_TRUE(actions.enabled.at(kCancelSaveButton));

  actions.calls.clear();
  actions.chooserAnswer = FontChoice{"AR PL KaitiM GB"};
  actions.fileAnswer = kDroppedFont;
  // Fifteen rounds stand for impatient clicking. The answers set above would make each choice
  // succeed, so an empty log shows that the commands were refused before any dialog was opened.
  for (int i = 0; i < 15; ++i) {
    for (const int id : kWorkCommands) Command(static_cast<uintptr_t>(id));
  }
  EXPECT_EQ(RouteDroppedFile(kDroppedFont, settings, state, actions), DroppedFile::kRefused);
  EXPECT_TRUE(actions.calls.empty()) << "dropped, not queued";
  EXPECT_EQ(actions.saves.size(), 1u);
  EXPECT_TRUE(g_boxes.empty());

  // Cancelling asks the build to stop and no more. The state stays at saving until a report comes,
  // so the buttons are not given back while files may still be written.
  Command(kCancelSaveButton);
  EXPECT_EQ(actions.calls, std::vector<std::string>{"stop"});

  FontBuildReport stopped;
  stopped.failures.push_back({FailureKind::kStopped});
  RouteSaveFinished(stopped, state, actions);
  EXPECT_FALSE(state.saving);
  for (const int id : kWorkCommands) {
    // Restoring depends on the folder too: none is chosen here, so nothing could be put back and
    // its button is left out of the check.
    if (id != kRestoreButton) {
      EXPECT_TRUE(actions.enabled.at(id)) << id;
    }
  }
  EXPECT_FALSE(actions.enabled.at(kCancelSaveButton));
  ASSERT_EQ(g_boxes.size(), 1u);
  EXPECT_EQ(g_boxes[0], "提示: 已取消。\r\n" + FontFilePathIn("/opt/tool") + " 没有改动。")
      << "the player's wish, no failure";
  EXPECT_TRUE(actions.opened.empty());

  // A save that failed for a reason of its own is still a failure, even if a stop came too late.
  g_boxes.clear();
  Command(kSaveFontButton);
  FontBuildReport failed;
  // A failure other than kStopped keeps the failure caption, so a late click on cancel cannot make
  // a real error look like a cancelled save.
  failed.failures.push_back({FailureKind::kWriteFailed, "/opt/tool/F_FONTJ.vlm"});
  RouteSaveFinished(failed, state, actions);
  ASSERT_EQ(g_boxes.size(), 1u);
  EXPECT_EQ(g_boxes[0].rfind("制作失败: 个性字体制作失败！\r\n", 0), 0u) << g_boxes[0];

  // Closing the window during a save stops it before quitting.
  Command(kSaveFontButton);
  actions.calls.clear();
  // The stop has to come before the quit: the build still runs while the window goes away.
  Command(kCommandCancel);
  EXPECT_EQ(actions.calls, (std::vector<std::string>{"stop", "quit 0"}));
}

TEST_F(MainDialogRoutingTest, TheResultBoxNamesTheFileAndOffersItsFolder) {
  TempDir dir;
  state.choice.gameFolder = MakeGameFolder(dir);
  FontBuildReport built;
  built.succeeded = true;
  built.fontFilePath = FontFilePathIn(state.choice.gameFolder);
  // The order of the answers matters. The boxes are cleared in each round, but the opened folders
  // add up, so a single entry after both rounds shows that 否 opened nothing.
  for (const int answer : {IDNO, IDYES}) {
    g_boxes.clear();
    g_yesNoAnswer = answer;
    // A report belongs to a running save, so the flag is set by hand before each one.
    state.saving = true;
    RouteSaveFinished(built, state, actions);
  }
  ASSERT_EQ(g_boxes.size(), 1u);
  EXPECT_EQ(g_boxes[0], "恭喜: 个性字体制作成功！\r\n新字体已装入游戏文件夹。\r\n\r\n文件：" +
                            built.fontFilePath + "\r\n游戏的原版保留为：" +
                            OriginalFilePathIn(state.choice.gameFolder) +
                            "\r\n（按“还原原版”可以把它放回。）"
                            "\r\n\r\n要打开这个文件夹吗？");
  EXPECT_EQ(actions.opened, std::vector<std::string>{state.choice.gameFolder}) << "only when asked to";
  // Without a file manager to open it with, a box says so and names the folder to open by hand.
  actions.folderOpens = false;
  g_boxes.clear();
  state.saving = true;
  RouteSaveFinished(built, state, actions);
  // The answer is still 是 from the loop, so the folder is tried again and the second box follows
  // the failed attempt.
  ASSERT_EQ(g_boxes.size(), 2u);
  EXPECT_EQ(g_boxes[1], "提示: 无法打开文件夹（没有能打开它的文件管理器）：\r\n" + state.choice.gameFolder +
                            "\r\n请自己在文件管理器里打开它。");

  // Without a game folder there is no original to name and nothing to restore, so the text says
  // that the file lies beside the tool and leaves those lines out.
  state.choice.gameFolder.clear();
  built.fontFilePath = "/opt/tool/F_FONTJ.vlm";
  EXPECT_EQ(SaveResultText(built, state),
            "个性字体制作成功！\r\n新字体存放在工具的相同目录！\r\n\r\n文件：/opt/tool/"
            "F_FONTJ.vlm\r\n\r\n要打开这个文件夹吗？");
}

TEST_F(MainDialogRoutingTest, RestoreAsksFirstThenPutsTheOriginalBack) {
  TempDir dir;
  state.choice.gameFolder = MakeGameFolder(dir, 'B');  // what the tool built
  const std::string fontFile = FontFilePathIn(state.choice.gameFolder);
  // With no .orig beside it the file counts as the game's own, whatever byte it holds, so a single
  // box declines and no question is asked.
  Command(kRestoreButton);
  ASSERT_EQ(g_boxes.size(), 1u);
  EXPECT_NE(g_boxes[0].find("已经是游戏的原版字体，不用还原"), std::string::npos) << g_boxes[0];

  const std::string original = ReadWholeFile(fontFile);
  std::string built = original;
  // One byte differs from the original. Together with the .orig written next, the folder now looks
  // as it does after a save.
  built[4] = 'N';
  WriteWholeFile(OriginalFilePathIn(state.choice.gameFolder), original);
  WriteWholeFile(fontFile, built);
  // The files were changed behind the window's back; starting the dialog again makes it look at
  // the folder and switch the button.
  Send(DialogMessage::InitDialog);
  EXPECT_TRUE(actions.enabled.at(kRestoreButton));
  EXPECT_NE(actions.folderLine.find("已装入本工具的字体"), std::string::npos) << actions.folderLine;

  g_boxes.clear();
  g_yesNoAnswer = IDNO;
  Command(kRestoreButton);
  ASSERT_EQ(g_boxes.size(), 1u);
  EXPECT_EQ(g_boxes[0].rfind("提示: 把 " + fontFile + " 还原为游戏的原版吗？", 0), 0u) << g_boxes[0];
  EXPECT_EQ(ReadWholeFile(fontFile), built) << "answered no";

  g_boxes.clear();
  g_yesNoAnswer = IDYES;
  Command(kRestoreButton);
  EXPECT_EQ(ReadWholeFile(fontFile), original);
  // The original is copied back and not moved, so a later save still has its base and restoring
  // can be done again.
  EXPECT_TRUE(FileExists(OriginalFilePathIn(state.choice.gameFolder))) << "the original stays";
  ASSERT_EQ(g_boxes.size(), 2u);
  EXPECT_EQ(g_boxes[1], "提示: 已还原游戏的原版字体：" + fontFile + "。");
}

// The folder line and 还原原版 follow the folder's decided state; each state has its words.
TEST_F(MainDialogRoutingTest, TheFolderLineAndRestoreFollowTheFoldersDecidedState) {
  TempDir dir;
  state.choice.gameFolder = MakeGameFolder(dir, 'A');
  const std::string folder = "游戏文件夹：" + state.choice.gameFolder;
  const std::string fontFile = FontFilePathIn(state.choice.gameFolder);
  const std::string original = ReadWholeFile(fontFile);
  std::string built = original;
  built[4] = 'B';
  // The files below change within a second and keep their size; the window's cache trusts size and time,
  // which the Windows C runtime gives to the second, so each look starts afresh.
  auto show = [&] {
    ForgetGameFolderHashes();
    Send(DialogMessage::InitDialog);
    return actions.folderLine;
  };
  EXPECT_EQ(show(), folder + "（游戏的原版字体；保存时先把原版保留为 F_FONTJ.vlm.orig）");
  EXPECT_FALSE(actions.enabled.at(kRestoreButton));

  // Installed, the record naming the face and the adjustments it was built with.
  WriteWholeFile(OriginalFilePathIn(state.choice.gameFolder), original);
  WriteWholeFile(fontFile, built);
  // The two files differ and no record exists, so the line can tell that a font was installed but
  // not which.
  EXPECT_EQ(show(), folder + "（已装入本工具的字体，原版保留为 F_FONTJ.vlm.orig）")
      << "before records were kept";
  // The two hashes tie the record to these very files, and the choice is stored as lines of text.
  // "size=20=22" means 22 pixels in the 20 pixel table, and a shift of -2 is shown as 上移 2 像素.
  InstallRecord record{.originalHash = ContentHash(original.data(), original.size()),
                       .installedHash = ContentHash(built.data(), built.size()),
                       .choice = "face=文泉驿微米黑\nbold=true\nsize=20=22\nshift=64=-2\n"};
  ASSERT_EQ(WriteInstallRecord(state.choice.gameFolder, record), std::nullopt);
  EXPECT_EQ(show(), folder +
                        "（已装入本工具的字体：文泉驿微米黑 粗体，20 像素表 22 像素，64 像素表 上移 2 像素，"
                        "原版保留为 F_FONTJ.vlm.orig）");
  EXPECT_TRUE(actions.enabled.at(kRestoreButton));

  // Restored: byte for byte the original again, though .orig and the record stay.
  WriteWholeFile(fontFile, original);
  // The contents decide, not the presence of .orig: once the game's file equals the original again
  // there is nothing to restore, and the button goes off.
  EXPECT_EQ(show(), folder + "（游戏的原版字体；原版也保留为 F_FONTJ.vlm.orig）");
  EXPECT_FALSE(actions.enabled.at(kRestoreButton));

  std::remove(fontFile.c_str());
  EXPECT_EQ(show(), folder + "（F_FONTJ.vlm 不见了，原版保留为 F_FONTJ.vlm.orig：按“还原原版”放回）");
  EXPECT_TRUE(actions.enabled.at(kRestoreButton));

  // Not usable: the original is not the recorded one. Nothing to restore from it.
  WriteWholeFile(fontFile, built);
  // Both files now hold the built bytes, so the kept original no longer matches the hash in the
  // record. Putting it back would install the tool's own font as the game's original, hence the
  // refusal.
  WriteWholeFile(OriginalFilePathIn(state.choice.gameFolder), built);
  // The line says what the player can do about it.
  EXPECT_EQ(show(), folder + "（无法使用：" + OriginalFilePathIn(state.choice.gameFolder) +
                        " 不是本工具当初保留的原版（与记录不符）。如果它是游戏的原版字体，删除 " +
                        RecordFilePathIn(state.choice.gameFolder) +
                        "，本工具就把它当作原版；如果不是，请先校验游戏文件取回游戏自己的 F_FONTJ.vlm，"
                        "再把这两个文件都删除）");
  EXPECT_FALSE(actions.enabled.at(kRestoreButton));
  g_boxes.clear();
  Command(kRestoreButton);
  ASSERT_EQ(g_boxes.size(), 1u);
  EXPECT_NE(g_boxes[0].find("没有可以还原的原版"), std::string::npos) << g_boxes[0];
  // The click is refused by the router itself and not just by a disabled button, and the file
  // stays as it was.
  EXPECT_EQ(ReadWholeFile(fontFile), built);
}

// The record chose the font file a rebuild reads, not the player: the question names it whole, and a
// place that is no file of this machine (a device here; a \\server\share path on Windows) is never opened.
TEST_F(MainDialogRoutingTest, TheRecordsFontFileIsNamedWholeAndOnlyALocalFileIsRead) {
  TempDir dir;
  const std::string original = MakeUpdatedGameFolder(dir);
  state.choice.gameFolder = dir.file("game");
  // The file holds no font. The question can therefore be put into words without opening it, from
  // the path and index in the record.
  WriteWholeFile(dir.file("faces.ttc"), "not read before the answer");
  state.choice.face = "AR PL KaitiM GB";
  struct Case {
    std::string recordedFile;
    bool refused;
  };
#ifdef _WIN32
  const std::string elsewhere = "\\\\server\\share\\faces.ttc";
#else
  const std::string elsewhere = "/dev/zero";
#endif
  // The first file is named in the question and can be used. For the second a notice comes first,
  // and the question then offers the face chosen in the window instead.
  for (const Case& c : {Case{dir.file("faces.ttc"), false}, Case{elsewhere, true}}) {
    SCOPED_TRACE(c.recordedFile);
    // Each round starts without the record of the one before.
    std::remove(RecordFilePathIn(state.choice.gameFolder).c_str());
    ASSERT_EQ(WriteInstallRecord(state.choice.gameFolder,
                                 {.originalHash = ContentHash(original.data(), original.size()),
                                  .choice = "face=X\nfontFile=" + c.recordedFile + "\nfaceIndex=1\n"}),
              std::nullopt);
    g_boxes.clear();
    g_yesNoAnswer = IDNO;
    Command(kSaveFontButton);
    // The round that is refused has one box more: the notice about the place, then the question.
    ASSERT_EQ(g_boxes.size(), c.refused ? 2u : 1u);
    if (c.refused) {
      EXPECT_EQ(g_boxes[0], "提示: 上次装入时用的字体文件 " + elsewhere +
                                " 不是本机上的文件（网络上的路径或设备），本工具不会打开它。\r\n"
                                "改用现在选的字体重新制作。");
      EXPECT_NE(g_boxes[1].find("再用现在选的字体\r\n重新制作"), std::string::npos) << g_boxes[1];
    } else {
      EXPECT_NE(g_boxes[0].find("，字体文件 " + c.recordedFile + " 中的第 2 个字体）\r\n重新制作"), std::string::npos)
          << g_boxes[0];
    }
    EXPECT_TRUE(actions.saves.empty());
  }
}

// The game may change its folder while the window is open: the folder line follows after a question about
// it is answered either way, and whenever the window is activated again.
TEST_F(MainDialogRoutingTest, TheFolderLineFollowsAChangeMadeOutsideTheWindow) {
  TempDir dir;
  state.choice.gameFolder = MakeGameFolder(dir, 'A');
  state.choice.face = "AR PL KaitiM GB";
  const std::string fontFile = FontFilePathIn(state.choice.gameFolder);
  const std::string original = ReadWholeFile(fontFile);
  std::string built = original;
  built[4] = 'B';
  WriteWholeFile(OriginalFilePathIn(state.choice.gameFolder), original);
  WriteWholeFile(fontFile, built);
  ASSERT_EQ(WriteInstallRecord(state.choice.gameFolder, {.originalHash = ContentHash(original.data(), original.size()),
                                                         .installedHash = ContentHash(built.data(), built.size()),
                                                         .choice = "face=IPAGothic\n"}),
            std::nullopt);
  Send(DialogMessage::InitDialog);
  const std::string folder = "游戏文件夹：" + state.choice.gameFolder;
  EXPECT_EQ(actions.folderLine, folder + "（已装入本工具的字体：IPAGothic，原版保留为 F_FONTJ.vlm.orig）");
  const std::string changed =
      folder + "（F_FONTJ.vlm 在装入后被改动过，多半是游戏更新了：按“保存字体”可以为更新后的游戏重新装入字体）";

  // A game update while the window is open; 保存字体 asks about it, and 否 leaves the line true.
  std::string update = original;
  update[4] = 'C';
  WriteWholeFile(fontFile, update);
  // The update has the same size as the file before it, so the time has to move for the remembered
  // hash to be given up. An hour ahead is beyond any coarse file clock.
  std::filesystem::last_write_time(fontFile, std::filesystem::file_time_type::clock::now() + std::chrono::hours(1));
  g_yesNoAnswer = IDNO;
  Command(kSaveFontButton);
  EXPECT_EQ(actions.folderLine, changed);

  // The game's files checked by its launcher, from outside: the window learns it when it is activated again.
  WriteWholeFile(fontFile, original);
  // Two hours now, so that this change differs in time from the last one as well.
  std::filesystem::last_write_time(fontFile, std::filesystem::file_time_type::clock::now() + std::chrono::hours(2));
  // wParam 0 stands for losing activation. The folder is looked at when the window comes back, so
  // the line still shows the older state here.
  Send(DialogMessage::Activate, 0);
  EXPECT_EQ(actions.folderLine, changed) << "losing activation changes nothing";
  Send(DialogMessage::Activate, 1);
  EXPECT_EQ(actions.folderLine, folder + "（游戏的原版字体；原版也保留为 F_FONTJ.vlm.orig）");
}

// After a game update the window offers, in one step, to take the new file as the original and build the
// recorded choice again; 还原原版 puts the older original back only when confirmed twice.
TEST_F(MainDialogRoutingTest, AfterAGameUpdateTheRecordedChoiceIsInstalledAgainFromTheNewFile) {
  TempDir dir;
  const std::string original = MakeUpdatedGameFolder(dir);
  state.choice.gameFolder = dir.file("game");
  const std::string fontFile = FontFilePathIn(state.choice.gameFolder);
  const std::string update = ReadWholeFile(fontFile);
  std::string built = original;
  built[4] = 'B';
  // Three versions are in play: the record knows 'A' as the original and 'B' as installed, while
  // the game's place holds 'C'. It matches neither hash, which is how an update is recognised.
  ASSERT_EQ(
      WriteInstallRecord(state.choice.gameFolder,
                         {.originalHash = ContentHash(original.data(), original.size()),
                          .installedHash = ContentHash(built.data(), built.size()),
                          .choice = "face=IPAGothic\nitalic=true\nsize=24=30\nfallback=文泉驿微米黑\n"}),
      std::nullopt);
  Send(DialogMessage::InitDialog);
  EXPECT_EQ(
      actions.folderLine,
      "游戏文件夹：" + state.choice.gameFolder +
          "（F_FONTJ.vlm 在装入后被改动过，多半是游戏更新了：按“保存字体”可以为更新后的游戏重新装入字体）");
  EXPECT_TRUE(actions.enabled.at(kRestoreButton));

  // 保存字体 offers the reinstall; 否 does nothing.
  state.choice.face = "AR PL KaitiM GB";
  g_boxes.clear();
  g_yesNoAnswer = IDNO;
  Command(kSaveFontButton);
  ASSERT_EQ(g_boxes.size(), 1u);
  EXPECT_NE(
      g_boxes[0].find("游戏更新后重新装入：把现在的 F_FONTJ.vlm 作为新的原版\r\n（以前的原版保留为 "
                      "F_FONTJ.vlm.orig.previous），\r\n再用上次装入时的选择（IPAGothic 斜体，24 像素表 30 像素，"
                      "补字字体 文泉驿微米黑）\r\n重新制作。"),
      std::string::npos)
      << g_boxes[0];
  // The answer 否 has to leave the window ready for work: no request, and no saving flag that would
  // drop the next click.
  EXPECT_TRUE(actions.saves.empty());
  EXPECT_FALSE(state.saving);

  g_yesNoAnswer = IDYES;
  Command(kSaveFontButton);
  ASSERT_EQ(actions.saves.size(), 1u);
  const FontBuildRequest& request = actions.saves[0];
  EXPECT_EQ(request.faceName, "IPAGothic") << "the recorded choice, not the window's current one";
  EXPECT_TRUE(request.italic);
  EXPECT_FALSE(request.bold);
  // The recorded "size=24=30" lands in the second table as a height of 30, with no shift.
  EXPECT_EQ(request.tables[1], (TableOptions{.height = 30, .shift = 0}));
  EXPECT_EQ(request.fallbackFace, Utf8ToGbk("文泉驿微米黑"));
  EXPECT_EQ(request.directory, state.choice.gameFolder);
  EXPECT_EQ(request.original, FontBuildRequest::Original::kRequire);
  // This tells the build that the changed file is to become the original. The router itself moves
  // no files, so a save that is stopped at once leaves the folder as it is.
  EXPECT_TRUE(request.takeChangedFile);
  EXPECT_TRUE(state.saving);
  FontBuildReport stopped;
  stopped.failures.push_back({FailureKind::kStopped});
  // Ends the running save; the restore below would otherwise be dropped.
  RouteSaveFinished(stopped, state, actions);

  // 还原原版: asked, then asked again; 否 the second time keeps the update.
  g_boxes.clear();
  g_yesNoAnswer = IDYES;
  // Answers by position: the first box gets 是, a later question 否 and a plain notice OK. It counts
  // the entries of g_boxes, which therefore has to be cleared before the command.
  SetMessageBoxSink([](const char* text, const char* caption, UINT type) {
    g_boxes.push_back(std::string(caption) + ": " + text);
    return g_boxes.size() == 1 ? IDYES : g_yesNoAnswer == IDYES && (type & 0x0F) == MB_YESNO ? IDNO : IDOK;
  });
  Command(kRestoreButton);
  ASSERT_EQ(g_boxes.size(), 2u);
  EXPECT_NE(g_boxes[0].find("在本工具装入字体后被改动过（多半是游戏更新了）"), std::string::npos)
      << g_boxes[0];
  EXPECT_NE(g_boxes[1].find("确定要用以前的原版替换游戏更新后的"), std::string::npos) << g_boxes[1];
  EXPECT_EQ(ReadWholeFile(fontFile), update) << "the second answer was 否";

  SetMessageBoxSink(&RecordBox);
  g_boxes.clear();
  g_yesNoAnswer = IDYES;
  Command(kRestoreButton);
  // Two questions and the report of what was done.
  ASSERT_EQ(g_boxes.size(), 3u);
  EXPECT_EQ(ReadWholeFile(fontFile), original);
  EXPECT_EQ(g_boxes[2], "提示: 已还原游戏的原版字体：" + fontFile + "。");
}

TEST_F(MainDialogRoutingTest, AdjustmentsAreTakenShownAndRemembered) {
  TempDir dir;
  // The folder cfg does not exist yet. Reading the settings back below shows that it was created
  // on the way.
  state.settingsPath = dir.file("cfg/settings.ini");
  state.choice.base = "/my/F_FONTJ.vlm";
  Command(kAdjustButton);
  // The dialog is opened and cancelled, so the log has its one call and the choice keeps its
  // defaults.
  EXPECT_EQ(actions.calls, std::vector<std::string>{"adjust from /my/F_FONTJ.vlm"});
  EXPECT_EQ(AdjustmentsOf(state.choice), Adjustments{}) << "cancelled";

  Adjustments adjusted;
  adjusted.tables[0] = {22, 1};
  adjusted.tables[2] = {60, -2};
  adjusted.sample = "Hi 古今";
  actions.adjustAnswer = adjusted;
  Command(kAdjustButton);
  EXPECT_EQ(AdjustmentsOf(state.choice), adjusted);
  EXPECT_EQ(actions.choiceLine,
            "字体：未选择（按“选择字体”或“字体文件…”）；调整：20 像素表 22 像素、下移 1 像素，64 像素表 60 "
            "像素、上移 2 像素");
  const WindowSettings remembered = ReadWindowSettings(state.settingsPath);
  // The middle table was left at its defaults and does not appear in the list. A stored list names
  // the adjusted tables alone.
  EXPECT_EQ(FormatTableList(remembered.choice.tables, TableField::kHeight), "20=22,64=60");
  EXPECT_EQ(FormatTableList(remembered.choice.tables, TableField::kShift), "20=1,64=-2");
  EXPECT_EQ(remembered.choice.sample, "Hi 古今");

  // Into a game folder, the preview starts from the folder's original once one is kept.
  state.choice.gameFolder = MakeGameFolder(dir);
  actions.calls.clear();
  Command(kAdjustButton);
  // No original has been kept yet, so the game's own file is where the preview starts, and the
  // base chosen earlier no longer counts.
  EXPECT_EQ(actions.calls.at(0), "adjust from " + FontFilePathIn(state.choice.gameFolder) + " (adjusted)");
  // A few bytes are enough: the presence of the kept file decides which path is handed to the
  // dialog, and its contents are not looked at here.
  WriteWholeFile(OriginalFilePathIn(state.choice.gameFolder), "kept");
  actions.calls.clear();
  Command(kAdjustButton);
  EXPECT_EQ(actions.calls.at(0),
            "adjust from " + OriginalFilePathIn(state.choice.gameFolder) + " (adjusted)");
}

TEST_F(MainDialogRoutingTest, RememberedChoicesComeBackAndThoseNoLongerValidAreShownAsSuch) {
  TempDir dir;
  const std::string game = MakeGameFolder(dir);
  state.settingsPath = dir.file("settings.ini");
  // One value is nonsense on purpose. It falls back to its default and is named in the folder
  // line, while the values around it are taken.
  WriteWholeFile(state.settingsPath, "[build]\nface=AR PL KaitiM GB\nbold=true\nitalic=maybe\ngameFolder=" +
                                         game + "\nsize=20=22\nshift=20=1\nfallback=文泉驿微米黑\n");
  Send(DialogMessage::InitDialog);
  EXPECT_EQ(FaceName(), "AR PL KaitiM GB");
  // The thin settings are filled from the choice read back: bold becomes 700, and the invalid
  // italic stays 0.
  EXPECT_EQ(settings.Weight, 700);
  EXPECT_EQ(settings.Italic, 0);
  EXPECT_EQ(state.choice.gameFolder, game);
  EXPECT_EQ(state.choice.tables[0], (TableAdjustment{22, 1}));
  EXPECT_EQ(actions.choiceLine,
            "字体：AR PL KaitiM GB 粗体；调整：20 像素表 22 像素、下移 1 像素；补字字体：文泉驿微米黑");
  EXPECT_NE(actions.folderLine.find("设置文件里 italic 的值无效，用了默认值"), std::string::npos)
      << actions.folderLine;
  const std::string bold = "AR PL KaitiM GB/24/700/antialiased";
  EXPECT_NE(std::find(actions.calls.begin(), actions.calls.end(), "font -1 " + bold), actions.calls.end());

  // A face no longer installed and a font file gone: kept and named, not replaced.
  FaceCheck gone;
  gone.verdict = FaceVerdict::kNotInstalled;
  actions.checkAnswer = gone;
  // A state without the choices of the first part. The settings are zeroed along with it, so that
  // the face read below cannot be a leftover.
  WindowState fresh;
  state = fresh;
  std::memset(&settings, 0, sizeof settings);
  state.settingsPath = dir.file("settings.ini");
  WriteWholeFile(state.settingsPath, "[build]\nface=Gone Sans\n");
  Send(DialogMessage::InitDialog);
  // The name is kept although the face is gone: the player sees what was chosen, and it works
  // again once the face is back.
  EXPECT_EQ(FaceName(), "Gone Sans");
  EXPECT_EQ(actions.choiceLine, "字体：Gone Sans（未安装，请另选） 常规");

  state = fresh;
  state.settingsPath = dir.file("settings.ini");
  WriteWholeFile(state.settingsPath, "[build]\nface=Mine\nfontFile=" + dir.file("gone.ttf") + "\n");
  Send(DialogMessage::InitDialog);
  EXPECT_EQ(actions.choiceLine, "字体：Mine 常规，字体文件 " + dir.file("gone.ttf") + " 已无法使用");
  // The request still names the lost file. Dropping it would let a save go on silently with an
  // installed face of that name.
  EXPECT_EQ(SaveRequest(state).fontFile, dir.file("gone.ttf")) << "the save says why it cannot use it";
}

// Paths reach the lines and the boxes as the system holds them, whatever GBK can hold; a name read from the
// settings file shows its control characters as escapes, never as what they would do to the line.
TEST_F(MainDialogRoutingTest, PathsOutsideGbkAreShownWholeAndControlCharactersVisible) {
  TempDir dir;
  std::filesystem::create_directories(dir.file("wö"));
  // An umlaut, an emoji and Hangul, none of which GBK can hold. The whole game folder is moved
  // there by the rename, so the path belongs to a usable folder and passes the normal checks.
  const std::string game = dir.file("wö/Björn 😀 게임");
  std::filesystem::rename(MakeGameFolder(dir), game);
  state.settingsPath = dir.file("settings.ini");
  WriteWholeFile(state.settingsPath, "[build]\nface=AR PL KaitiM GB\ngameFolder=" + game +
                                         "\nfallback=Evil\x1b[2JFace\n");
  Send(DialogMessage::InitDialog);
  ASSERT_EQ(state.choice.gameFolder, game);
  EXPECT_EQ(actions.folderLine.rfind("游戏文件夹：" + game + "（", 0), 0u) << actions.folderLine;
  // The fallback's name comes from a text file that anyone can edit, so its escape character has
  // to show as \x1b in the line.
  EXPECT_EQ(actions.choiceLine, "字体：AR PL KaitiM GB 常规；补字字体：Evil\\x1b[2JFace");

  FontBuildReport built;
  built.succeeded = true;
  built.fontFilePath = FontFilePathIn(game);
  g_boxes.clear();
  state.saving = true;
  RouteSaveFinished(built, state, actions);
  ASSERT_EQ(g_boxes.size(), 1u);
  EXPECT_NE(g_boxes[0].find("文件：" + FontFilePathIn(game) + "\r\n"), std::string::npos) << g_boxes[0];
  EXPECT_NE(g_boxes[0].find("原版保留为：" + OriginalFilePathIn(game)), std::string::npos) << g_boxes[0];
}

// Every value the window cannot use is named in the folder line: nonsense, a face name no build can take, a
// path too long to keep, a key the tool does not know.
TEST_F(MainDialogRoutingTest, EveryIgnoredSettingIsNamed) {
  TempDir dir;
  state.settingsPath = dir.file("settings.ini");
  // Each bad entry fails in its own way: the emoji names do not fit GBK, the path is 405
  // characters long, "maybe" is no truth value and colour is not a known key. The last line is
  // good and has to get through.
  WriteWholeFile(state.settingsPath, "[build]\nface=😀 Emoji Face\nfontFile=/" + std::string(400, 'f') +
                                         ".ttf\nbold=maybe\ncolour=red\nfallback=😀\nsize=24=30\n");
  Send(DialogMessage::InitDialog);
  EXPECT_EQ(state.choice.face, "");
  EXPECT_EQ(state.choice.fontFile, "");
  EXPECT_EQ(state.choice.tables[1].height, 30) << "what is good is taken";
  // Invalid values are listed first, in an order of the tool's own and not the file's, and unknown
  // keys follow in a sentence of their own.
  EXPECT_NE(actions.folderLine.find("设置文件里 bold、fontFile、face、fallback 的值无效，用了默认值；"
                                    "设置文件里的 colour 本工具不认识，没有使用"),
            std::string::npos)
      << actions.folderLine;
}

// A settings file that cannot be read is said, and kept aside as settings.ini.unreadable by the first change
// (an older one replaced); the window then says where it went.
TEST_F(MainDialogRoutingTest, AnUnreadableSettingsFileIsKeptAsideBeforeTheNextChangeIsWritten) {
  TempDir dir;
  state.settingsPath = dir.file("settings.ini");
  // 2 << 20 filler bytes make 2 MB, above the 1 MB limit. The valid face at the top must not be
  // taken from a file that was not read whole.
  const std::string unreadable = "[build]\nface=Mine\n" + std::string(2 << 20, ';');
  WriteWholeFile(state.settingsPath, unreadable);
  // An older file already stands at the name for the copy, so the move has to be able to replace
  // it.
  WriteWholeFile(dir.file("settings.ini.unreadable"), "older");
  Send(DialogMessage::InitDialog);
  EXPECT_NE(actions.folderLine.find("超过 1 MB"), std::string::npos) << actions.folderLine;
  EXPECT_NE(actions.folderLine.find("下次改动选择时，原文件先另存为 settings.ini.unreadable"), std::string::npos)
      << actions.folderLine;
  // The comparison is made inside EXPECT_TRUE, so that a failure does not print two megabytes of
  // text.
  EXPECT_TRUE(ReadWholeFile(state.settingsPath) == unreadable) << "reading changes nothing";

  actions.chooserAnswer = FontChoice{"AR PL KaitiM GB", 20};
  Command(kChooseFontButton);
  // The old file is moved aside first and the new settings are written after it; in the other
  // order the player's text would be lost.
  EXPECT_TRUE(ReadWholeFile(dir.file("settings.ini.unreadable")) == unreadable);
  EXPECT_EQ(ReadWindowSettings(state.settingsPath).choice.face, "AR PL KaitiM GB");
  EXPECT_NE(actions.folderLine.find("读不了的设置文件已另存为 " + dir.file("settings.ini.unreadable")),
            std::string::npos)
      << actions.folderLine;

  // Only once: the next change writes over the tool's own file.
  actions.chooserAnswer = FontChoice{"IPAGothic", 20};
  Command(kChooseFontButton);
  // The settings file is now one the tool wrote and can read. Moving it aside as well would
  // replace the player's own file with it.
  EXPECT_TRUE(ReadWholeFile(dir.file("settings.ini.unreadable")) == unreadable);
  EXPECT_EQ(ReadWindowSettings(state.settingsPath).choice.face, "IPAGothic");
}

// The window reads its own choice only: what the thin forms' settings hold never reaches a save or a line.
TEST_F(MainDialogRoutingTest, TheWindowReadsOnlyItsOwnChoice) {
  // The thin settings hold a face and a weight while the window's own choice is empty, so the save
  // has to ask for a face.
  std::strcpy(settings.FaceName, "IPAGothic");
  settings.Weight = 700;
  Command(kSaveFontButton);
  EXPECT_EQ(g_boxes, std::vector<std::string>{"提示: 请先选择字体！"});
  EXPECT_TRUE(actions.saves.empty());
  EXPECT_NE(ChoiceLineText(state, actions).find("未选择"), std::string::npos);

  g_boxes.clear();
  state.choice.face = "AR PL KaitiM GB";
  Command(kSaveFontButton);
  ASSERT_EQ(actions.saves.size(), 1u);
  EXPECT_EQ(actions.saves[0].faceName, "AR PL KaitiM GB");
  // The weight of 700 is still in the settings; a bold request would mean that it had been read
  // from there.
  EXPECT_FALSE(actions.saves[0].bold);
  EXPECT_EQ(ChoiceLineText(state, actions), "字体：AR PL KaitiM GB 常规");
}

// A settings file that cannot be written is said in the window's language, naming the file.
TEST_F(MainDialogRoutingTest, AnUnwritableSettingsFileIsSaidInChinese) {
  TempDir dir;
  state.settingsPath = dir.file("settings.ini");
  std::filesystem::create_directory(state.settingsPath);  // a folder in its place
  Send(DialogMessage::InitDialog);
  // The click sets a folder, which makes the window try to write its settings. Whether that folder
  // is usable does not matter for the line checked here.
  actions.folderAnswer = dir.path();
  Command(kGameFolderButton);
  const std::string line = FolderLineText(state);
  EXPECT_NE(line.find("\r\n选择未能记下（" + state.settingsPath + " 是文件夹，不是文件）"), std::string::npos)
      << line;
  // Words that would show an English message of a lower layer being passed on to the player as it
  // is.
  for (const char* english : {"cannot", "written", "folder for settings"})
    EXPECT_EQ(line.find(english), std::string::npos) << line;
}

// Something other than a file where the settings file belongs: the window starts with the defaults, says
// why in its folder line, and a later choice is not written over it either.
TEST_F(MainDialogRoutingTest, ASettingsPathThatIsNoFileIsShownAndLeftAlone) {
  TempDir dir;
  state.settingsPath = dir.file("settings.ini");
  std::filesystem::create_directory(state.settingsPath);
  Send(DialogMessage::InitDialog);
  EXPECT_NE(actions.folderLine.find("设置文件没有读取（" + state.settingsPath +
                                    " 是文件夹，不是文件），用了默认值"),
            std::string::npos)
      << actions.folderLine;
  // A real game folder, so the choice itself succeeds and just the attempt to remember it fails.
  actions.folderAnswer = MakeGameFolder(dir);
  Command(kGameFolderButton);
  EXPECT_NE(actions.folderLine.find("选择未能记下（" + state.settingsPath + " 是文件夹，不是文件）"),
            std::string::npos)
      << actions.folderLine;
  // The folder in the file's place is neither removed nor replaced.
  EXPECT_TRUE(std::filesystem::is_directory(state.settingsPath));
}

#ifndef _WIN32
// A game folder the player may not look into holds its F_FONTJ.vlm still: the line says why it cannot be
// seen, not that it is not there.
TEST_F(MainDialogRoutingTest, AFolderThePlayerMayNotReadIsNotCalledEmpty) {
  TempDir dir;
  const std::string game = MakeGameFolder(dir);
  // The folder around it has to be open to others. Otherwise the other user would fail on the way
  // there, and the test would be about the wrong folder.
  ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
  ASSERT_EQ(chmod(game.c_str(), 0), 0);
  // Permission bits do not hold back root, so the inspection runs as another user. An empty result
  // means there was none to run as; false means that the wrong words were given.
  const std::optional<bool> said = RunUnprivileged([&] {
    const std::optional<GameFolderState> inside = InspectGameFolder(game);
    const std::string reason =
        inside && inside->failure ? DescribeFailureIn(*inside->failure, Wording::kChinese) : std::string();
    const bool right = inside && inside->state == FolderState::kUnreadable &&
                       reason.find("没有权限") != std::string::npos &&
                       reason.find("这里没有") == std::string::npos;
    // The reason is written to stderr because the caller gets back nothing more than a bool.
    if (!right) std::fprintf(stderr, "%s\n", reason.c_str());
    return right;
  });
  // Given back before the skip below can leave the test, so that the folder can be entered and
  // removed again.
  chmod(game.c_str(), 0755);
  if (!said) GTEST_SKIP() << "no unprivileged user to run as";
  EXPECT_TRUE(*said);
}
#endif

}  // namespace
