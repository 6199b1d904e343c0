// The window program's dialog on the real window manager (Wine under Xvfb in CI): dialog 129 from the
// program's resources driven by MainDialogProc, checked from the outside through the window operations.
// clang-format off
#include <windows.h>
#include <commctrl.h>
#include <dlgs.h>
// clang-format on
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "TempDir.h"
#include "windows/DrawnPixels.h"
#include "app/BuildDirectory.h"
#include "app/BuildSettings.h"
#include "app/MainDialogTemplate.h"
#include "app/WindowWords.h"
#include "app/GalleryView.h"
#include "app/windows/AdjustmentWindow.h"
#include "app/windows/FaceGalleryWindow.h"
#include "app/windows/FaceListWindow.h"
#include "app/windows/MainDialogWin32.h"
#include "fontbuild/FaceGallery.h"
#include "fontbuild/FontBuild.h"
#include "fontbuild/Messages.h"
#include "fontbuild/PreviewLine.h"
#include "platform/TextCodes.h"
#include "fontbuild/SampleText.h"
#include "platform/GlyphSources.h"
#include "platform/MessageBoxSink.h"

namespace {

constexpr int kPreviewLines[] = {-1, 1003, 1004};

struct Shown {
  std::string text, caption;
};
std::vector<Shown> g_shown;
int Recorder(const char* text, const char* caption, UINT) {
  g_shown.push_back({text, caption});
  return IDOK;
}

bool QuitPosted(int* exitCode) {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      *exitCode = static_cast<int>(message.wParam);
      return true;
    }
    DispatchMessageW(&message);
  }
  return false;
}

class MainDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    // The window remembers its choices under %APPDATA%: each test starts from none.
    _wputenv_s(L"APPDATA", std::filesystem::path(settingsHome_.path()).wstring().c_str());
    previousSink_ = SetMessageBoxSink(&Recorder);
    g_shown.clear();
    dialog_ =
        CreateDialogParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(129), nullptr, &MainDialogProc, 0);
    ASSERT_NE(dialog_, nullptr) << "needs a display: run under Xvfb";
  }
  void TearDown() override {
    if (dialog_ != nullptr) DestroyWindow(dialog_);
    int ignored;
    QuitPosted(&ignored);  // the WM_DESTROY's own quit request
    SetMessageBoxSink(previousSink_);
  }

  // Where a control of the dialog sits in its client area; an empty rectangle when there is no such control.
  RECT ControlRect(int id) const {
    RECT rect{};
    if (HWND control = GetDlgItem(dialog_, id); control != nullptr) {
      GetWindowRect(control, &rect);
      MapWindowPoints(nullptr, dialog_, reinterpret_cast<POINT*>(&rect), 2);
    }
    return rect;
  }

  TempDir settingsHome_;
  HWND dialog_ = nullptr;
  MessageBoxSink previousSink_ = nullptr;
};

TEST_F(MainDialog, StartsAtItsPlaceWithThePreviewInSongTi) {
  RECT frame{};
  GetWindowRect(dialog_, &frame);
  EXPECT_EQ(frame.left, 200);
  EXPECT_EQ(frame.top, 10);
  EXPECT_FALSE(GetWindowLongW(dialog_, GWL_STYLE) & WS_VISIBLE) << "shown by WinMain, not by the template";

  const wchar_t* texts[] = {L"古今英雄现在穿越时空汇聚一堂。", L"为夺取天下的新战争，", L"已经拉开了帷幕……"};
  HFONT shared = nullptr;
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(kPreviewLines[i]);
    HWND line = GetDlgItem(dialog_, kPreviewLines[i]);
    ASSERT_NE(line, nullptr);
    wchar_t text[64] = {};
    GetWindowTextW(line, text, 64);
    EXPECT_EQ(std::wstring(text), texts[i]);
    auto font = reinterpret_cast<HFONT>(SendMessageW(line, WM_GETFONT, 0, 0));
    ASSERT_NE(font, nullptr);
    if (shared == nullptr) shared = font;
    EXPECT_EQ(font, shared) << "one preview font for the three lines";
  }
  LOGFONTW record{};
  ASSERT_EQ(GetObjectW(shared, sizeof record, &record), static_cast<int>(sizeof record));
  EXPECT_EQ(std::wstring(record.lfFaceName), L"宋体");
  EXPECT_EQ(record.lfHeight, 24);
  EXPECT_EQ(record.lfWeight, FW_THIN);
  EXPECT_EQ(record.lfQuality, ANTIALIASED_QUALITY);
  EXPECT_EQ(record.lfCharSet, ANSI_CHARSET);
  EXPECT_FALSE(record.lfItalic);
}

// The window in the template's pixels, whatever the system's dialog font: the picture fills the
// client area, and each control sits where the picture has room for it. Run in the default locale
// and in zh_CN.UTF-8, whose dialog fonts differ.
TEST_F(MainDialog, LayoutIsTheTemplatesPixels) {
  RECT client{};
  GetClientRect(dialog_, &client);
  EXPECT_EQ(client.right - client.left, 1023);
  EXPECT_EQ(client.bottom - client.top, 764);

  struct Expected {
    int id;
    RECT rect;  // in the client area: left, top, right, bottom
  };
  const Expected controls[] = {
      {1000, {869, 281, 869 + 122, 281 + 42}},  // 选择字体
      {1002, {869, 349, 869 + 122, 349 + 42}},  // 保存字体
      {-1, {278, 579, 278 + 620, 579 + 26}},
      {1003, {278, 611, 278 + 620, 611 + 26}},
      {1004, {278, 644, 278 + 620, 644 + 26}},
  };
  for (const Expected& expected : controls) {
    SCOPED_TRACE(expected.id);
    ASSERT_NE(GetDlgItem(dialog_, expected.id), nullptr);
    const RECT rect = ControlRect(expected.id);
    EXPECT_EQ(rect.left, expected.rect.left);
    EXPECT_EQ(rect.top, expected.rect.top);
    EXPECT_EQ(rect.right, expected.rect.right);
    EXPECT_EQ(rect.bottom, expected.rect.bottom);
  }
  // The panel's controls at their own pixels, with their Chinese texts.
  const std::pair<int, const wchar_t*> buttons[] = {
      {main_dialog::kFaceGalleryButton, L"字体一览…"},
      {main_dialog::kFontFileButton, L"字体文件…"}, {main_dialog::kGameFolderButton, L"游戏文件夹…"},
      {main_dialog::kRestoreButton, L"还原原版"},   {main_dialog::kAdjustButton, L"调整…"},
      {main_dialog::kCancelSaveButton, L"取消"},
  };
  for (const main_dialog::PanelControl& expected : main_dialog::kPanelControls) {
    SCOPED_TRACE(expected.id);
    ASSERT_NE(GetDlgItem(dialog_, expected.id), nullptr);
    const RECT rect = ControlRect(expected.id);
    EXPECT_EQ(rect.left, expected.rect.x);
    EXPECT_EQ(rect.top, expected.rect.y);
    EXPECT_EQ(rect.right - rect.left, expected.rect.width);
    EXPECT_EQ(rect.bottom - rect.top, expected.rect.height);
  }
  for (const auto& [id, text] : buttons) {
    wchar_t shown[32] = {};
    GetDlgItemTextW(dialog_, id, shown, 32);
    EXPECT_EQ(std::wstring(shown), text) << id;
  }
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog_, main_dialog::kCancelSaveButton))) << "nothing to cancel";
}

// At (200, 10) where the screen's work area has room for the whole frame; otherwise moved inside it.
// Run on the usual test screen and on a 1366 × 768 one.
TEST_F(MainDialog, FrameFitsTheWorkArea) {
  RECT frame{};
  GetWindowRect(dialog_, &frame);
  RECT work{};
  ASSERT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0));
  const int width = frame.right - frame.left;
  const int height = frame.bottom - frame.top;
  // On a 1366 × 768 screen the frame is taller than the work area: its top goes to the work area's.
  EXPECT_EQ(frame.left, std::max<int>(work.left, std::min<int>(200, work.right - width)));
  EXPECT_EQ(frame.top, std::max<int>(work.top, std::min<int>(10, work.bottom - height)));
}

// The buttons' labels drawn with a face that has their characters, at a size in pixels, rather than
// the dialog font that most systems substitute by a face without them.
TEST_F(MainDialog, ButtonFontHoldsEveryCharacterOfTheWindowsWords) {
  const std::wstring labels[] = {L"选择字体", L"保存字体"};
  const int buttons[] = {1000, 1002};
  HDC memory = CreateCompatibleDC(nullptr);
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(buttons[i]);
    HWND button = GetDlgItem(dialog_, buttons[i]);
    wchar_t text[16] = {};
    GetWindowTextW(button, text, 16);
    EXPECT_EQ(std::wstring(text), labels[i]);
    auto font = reinterpret_cast<HFONT>(SendMessageW(button, WM_GETFONT, 0, 0));
    ASSERT_NE(font, nullptr);
    LOGFONTW record{};
    ASSERT_EQ(GetObjectW(font, sizeof record, &record), static_cast<int>(sizeof record));
    EXPECT_EQ(record.lfHeight, -14) << "character height in pixels";
    HGDIOBJ replaced = SelectObject(memory, font);
    wchar_t face[LF_FACESIZE] = {};
    GetTextFaceW(memory, LF_FACESIZE, face);
    EXPECT_EQ(std::wstring(face), record.lfFaceName) << "the face itself, not a substitute";
    WORD glyphs[4] = {};
    ASSERT_EQ(GetGlyphIndicesW(memory, labels[i].c_str(), 4, glyphs, GGI_MARK_NONEXISTING_GLYPHS), 4u);
    for (const WORD glyph : glyphs) EXPECT_NE(glyph, 0xFFFF) << "a character the face lacks";
    SelectObject(memory, replaced);
  }
  // The same font serves the panel, the adjustment window and the lists: it holds every character of the
  // catalog's words, not just the two labels.
  auto font = reinterpret_cast<HFONT>(SendMessageW(GetDlgItem(dialog_, 1000), WM_GETFONT, 0, 0));
  std::wstring characters;
  for (const char32_t c : WindowCharacters()) {
    ASSERT_LT(c, 0x10000u) << "the window's words keep to the basic plane";
    characters.push_back(static_cast<wchar_t>(c));
  }
  ASSERT_GT(characters.size(), 200u);
  HGDIOBJ replaced = SelectObject(memory, font);
  std::vector<WORD> glyphs(characters.size());
  ASSERT_EQ(GetGlyphIndicesW(memory, characters.c_str(), static_cast<int>(characters.size()), glyphs.data(),
                             GGI_MARK_NONEXISTING_GLYPHS),
            characters.size());
  for (size_t i = 0; i < characters.size(); ++i)
    EXPECT_NE(glyphs[i], 0xFFFF) << "the font lacks U+" << std::hex << static_cast<unsigned>(characters[i]);
  SelectObject(memory, replaced);
  DeleteDC(memory);
}

TEST_F(MainDialog, PreviewLinesAreBeigeWithoutBackground) {
  HDC context = CreateCompatibleDC(nullptr);
  for (const int id : kPreviewLines) {
    SetTextColor(context, RGB(1, 2, 3));
    SetBkMode(context, OPAQUE);
    const INT_PTR brush = MainDialogProc(dialog_, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(context),
                                         reinterpret_cast<LPARAM>(GetDlgItem(dialog_, id)));
    EXPECT_EQ(brush, reinterpret_cast<INT_PTR>(GetStockObject(NULL_BRUSH))) << id;
    EXPECT_EQ(GetTextColor(context), 0x00CEDEEEu) << id;
    EXPECT_EQ(GetBkMode(context), TRANSPARENT) << id;
  }
  SetTextColor(context, RGB(1, 2, 3));
  EXPECT_EQ(MainDialogProc(dialog_, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(context),
                           reinterpret_cast<LPARAM>(GetDlgItem(dialog_, 1000))),
            0)
      << "any other control keeps its colours";
  EXPECT_EQ(GetTextColor(context), RGB(1, 2, 3));
  DeleteDC(context);
  EXPECT_EQ(MainDialogProc(dialog_, WM_ERASEBKGND, 0, 0), 1) << "the paint covers the client area";
}

// A context's pixels as 0x00RRGGBB, rows top down.
std::vector<uint32_t> Grab(HDC source, int width, int height) {
  std::vector<uint32_t> pixels = PixelsDrawnBy(
      width, height, [&](HDC memory) { BitBlt(memory, 0, 0, width, height, source, 0, 0, SRCCOPY); });
  for (uint32_t& pixel : pixels) pixel &= 0x00FFFFFF;
  return pixels;
}

// The first preview line as the window shows it: the background picture, and over it, from the top left
// of the line's rectangle, the build's 24-pixel cells of the line's text in the preview's beige
// (level v of 15 weighs the beige v/15), and the gallery's grey frame round 聚, which the game has no cell
// for. Nothing else in the rectangle: no text of the static's own.
void ExpectFirstLineIsTheCells(HWND dialog, const std::string& faceGbk) {
  ShowWindow(dialog, SW_SHOWNOACTIVATE);
  UpdateWindow(dialog);
  const PreviewLineImage cells = RenderPreviewLine(Utf8ToGbk(main_dialog::kPreviewText1), faceGbk, FaceStyle{});
  ASSERT_EQ(cells.height, 24u);
  ASSERT_GT(std::count_if(cells.levels.begin(), cells.levels.end(), [](uint8_t v) { return v > 0; }), 500)
      << "the line has glyphs";
  ASSERT_EQ(cells.marks.size(), 1u) << "聚 is framed";

  constexpr int kWidth = 1023, kHeight = 764;
  HDC window = GetDC(dialog);
  const std::vector<uint32_t> shown = Grab(window, kWidth, kHeight);
  ReleaseDC(dialog, window);
  HBITMAP pictureBitmap = LoadBitmapW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(104));
  ASSERT_NE(pictureBitmap, nullptr);
  HDC pictureContext = CreateCompatibleDC(nullptr);
  HGDIOBJ replaced = SelectObject(pictureContext, pictureBitmap);
  const std::vector<uint32_t> picture = Grab(pictureContext, kWidth, kHeight);
  SelectObject(pictureContext, replaced);
  DeleteDC(pictureContext);
  DeleteObject(pictureBitmap);

  const RECT line = {278, 579, 278 + 620, 579 + 26};
  const uint32_t beige[3] = {0xEE, 0xDE, 0xCE};  // red, green, blue
  int differing = 0;
  for (int y = line.top; y < line.bottom; ++y) {
    for (int x = line.left; x < line.right; ++x) {
      const int cx = x - line.left, cy = y - line.top;
      const int level = cx < static_cast<int>(cells.width) && cy < static_cast<int>(cells.height)
                            ? cells.levels[static_cast<size_t>(cy) * cells.width + cx]
                            : 0;
      const uint32_t under = picture[static_cast<size_t>(y) * kWidth + x];
      uint32_t expected = 0;
      for (int channel = 0; channel < 3; ++channel) {
        const uint32_t value = (under >> (16 - 8 * channel)) & 0xFF;
        expected |= ((value * (15 - level) + beige[channel] * level + 7) / 15) << (16 - 8 * channel);
      }
      if (cx < static_cast<int>(cells.width) && OnNotInGameFrame(cells, cx, cy))
        expected = uint32_t{kGalleryNoPlaceMark.red} << 16 | uint32_t{kGalleryNoPlaceMark.green} << 8 |
                   kGalleryNoPlaceMark.blue;
      const uint32_t actual = shown[static_cast<size_t>(y) * kWidth + x];
      if (actual != expected && ++differing <= 5) {
        ADD_FAILURE() << "at (" << cx << ", " << cy << ") level " << level << ": shown " << std::hex << actual
                      << ", expected " << expected;
      }
    }
  }
  EXPECT_EQ(differing, 0) << "pixels of the first preview line unlike the cells over the picture";
}

TEST_F(MainDialog, PreviewShowsTheBuildsCellsOverThePicture) {
  ExpectFirstLineIsTheCells(dialog_, "\xCB\xCE\xCC\xE5");  // 宋体, before any choice
}

TEST_F(MainDialog, CommandsQuitOnlyForOkAndCancel) {
  int exitCode = -1;
  struct Case {
    WPARAM command;
    INT_PTR result;
    bool quits;
  };
  const Case cases[] = {
      {1234, 0, false},  // no control sends it
      {MAKEWPARAM(IDOK, 0), 1, true},
      {MAKEWPARAM(IDCANCEL, 0), 1, true},       // the caption's close box
      {MAKEWPARAM(IDOK, BN_CLICKED), 1, true},  // the notification code is not looked at
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    EXPECT_EQ(MainDialogProc(dialog_, WM_COMMAND, c.command, 0), c.result);
    EXPECT_EQ(QuitPosted(&exitCode), c.quits);
    if (c.quits) {
      EXPECT_EQ(exitCode, 0);
    }
  }
}

TEST_F(MainDialog, SaveWithoutFaceRefuses) {
  BuildSettings.FaceName[0] = 0;
  EXPECT_EQ(MainDialogProc(dialog_, WM_COMMAND, MAKEWPARAM(1002, BN_CLICKED), 0), 0);
  ASSERT_EQ(g_shown.size(), 1u);
  EXPECT_EQ(g_shown[0].text, "请先选择字体！");
  EXPECT_EQ(g_shown[0].caption, "提示");
}

// Answers the font chooser as a person would, from inside the thread that runs it: when it comes up,
// picks g_chooserFace in its face list and confirms, or cancels when that is empty.
std::string g_chooserFace;
bool g_chooserSeen = false;
HHOOK g_chooserHook = nullptr;

LRESULT CALLBACK AnswerChooser(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_ACTIVATE) {
    HWND window = reinterpret_cast<HWND>(wParam);
    HWND faces = GetDlgItem(window, cmb1);
    if (faces != nullptr && !g_chooserSeen) {
      g_chooserSeen = true;
      if (g_chooserFace.empty()) {
        PostMessageW(window, WM_COMMAND, IDCANCEL, 0);
      } else {
        SendMessageA(faces, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                     reinterpret_cast<LPARAM>(g_chooserFace.c_str()));
        SendMessageW(window, WM_COMMAND, MAKEWPARAM(cmb1, CBN_SELCHANGE), reinterpret_cast<LPARAM>(faces));
        PostMessageW(window, WM_COMMAND, IDOK, 0);
      }
    }
  }
  return CallNextHookEx(g_chooserHook, code, wParam, lParam);
}

// The chooser is modal: should it come up without the hook answering it, a thread timer (run by the
// chooser's own message loop) cancels it after a deadline that covers a cold Wine start, and the test
// fails instead of hanging.
constexpr UINT kChooserDeadlineMs = 120000;
bool g_chooserTimedOut = false;

BOOL CALLBACK CancelChooser(HWND window, LPARAM) {
  if (GetDlgItem(window, cmb1) != nullptr) PostMessageW(window, WM_COMMAND, IDCANCEL, 0);
  return TRUE;
}

void CALLBACK ChooserDeadline(HWND, UINT, UINT_PTR timer, DWORD) {
  KillTimer(nullptr, timer);
  g_chooserTimedOut = true;
  EnumThreadWindows(GetCurrentThreadId(), &CancelChooser, 0);
}

// Presses 选择字体 with the deadline armed.
INT_PTR PressChooseFace(HWND dialog) {
  g_chooserTimedOut = false;
  const UINT_PTR timer = SetTimer(nullptr, 0, kChooserDeadlineMs, &ChooserDeadline);
  const INT_PTR result = MainDialogProc(dialog, WM_COMMAND, MAKEWPARAM(1000, BN_CLICKED), 0);
  KillTimer(nullptr, timer);
  EXPECT_FALSE(g_chooserTimedOut) << "the font chooser was not answered within " << kChooserDeadlineMs / 1000
                                  << " s";
  return result;
}

std::wstring PreviewFace(HWND dialog, LOGFONTW* record) {
  auto font = reinterpret_cast<HFONT>(SendMessageW(GetDlgItem(dialog, 1003), WM_GETFONT, 0, 0));
  *record = LOGFONTW{};
  GetObjectW(font, sizeof *record, record);
  return record->lfFaceName;
}

// Choose a face in the system's font chooser, see the preview take it, save, and find the rebuilt font
// file where the build works; a cancelled chooser changes nothing.
TEST_F(MainDialog, ChooseInTheSystemChooserThenSave) {
  TempDir dir;
  ASSERT_TRUE(SetBuildDirectory(dir.path().c_str()));
  BuildSettings.FaceName[0] = 0;
  g_chooserHook = SetWindowsHookExW(WH_CBT, &AnswerChooser, nullptr, GetCurrentThreadId());
  ASSERT_NE(g_chooserHook, nullptr);

  g_chooserFace.clear();
  g_chooserSeen = false;
  EXPECT_EQ(PressChooseFace(dialog_), 0);
  EXPECT_TRUE(g_chooserSeen) << "the chooser came up";
  EXPECT_STREQ(BuildSettings.FaceName, "") << "cancelled: no face";
  LOGFONTW record;
  EXPECT_EQ(PreviewFace(dialog_, &record), L"宋体");

  g_chooserFace = "WenQuanYi Micro Hei";
  g_chooserSeen = false;
  EXPECT_EQ(PressChooseFace(dialog_), 0);
  UnhookWindowsHookEx(g_chooserHook);
  EXPECT_TRUE(g_chooserSeen);
  EXPECT_STREQ(BuildSettings.FaceName, "WenQuanYi Micro Hei");
  EXPECT_EQ(PreviewFace(dialog_, &record), L"WenQuanYi Micro Hei");
  EXPECT_EQ(record.lfHeight, 24) << "whatever size was chosen";
  EXPECT_EQ(record.lfWeight, FW_THIN);
  EXPECT_EQ(record.lfQuality, ANTIALIASED_QUALITY);
  ExpectFirstLineIsTheCells(dialog_, "WenQuanYi Micro Hei");

  g_shown.clear();
  EXPECT_EQ(MainDialogProc(dialog_, WM_COMMAND, MAKEWPARAM(1002, BN_CLICKED), 0), 0);
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog_, 1002))) << "the save runs; a second click is dropped";
  EXPECT_EQ(MainDialogProc(dialog_, WM_COMMAND, MAKEWPARAM(1002, BN_CLICKED), 0), 0);
  // The build runs on a thread of its own and reports back through the dialog's messages.
  for (int waited = 0; g_shown.empty() && waited < 300000; waited += 20) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
    Sleep(20);
  }
  ASSERT_EQ(g_shown.size(), 1u);
  EXPECT_EQ(g_shown[0].caption, messages::kCongratulationsCaption);
  EXPECT_EQ(g_shown[0].text.rfind(messages::kBuildSucceeded, 0), 0u) << "the old words first";
  EXPECT_NE(g_shown[0].text.find(dir.file("F_FONTJ.vlm")), std::string::npos) << "then the file's full path";
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog_, 1002)));
  EXPECT_EQ(std::filesystem::file_size(dir.file("F_FONTJ.vlm")), 20113468u);
  EXPECT_FALSE(std::filesystem::exists(dir.file("DATA1")));
  EXPECT_FALSE(std::filesystem::exists(dir.file("DATA2")));
  SetBuildDirectory(nullptr);
  BuildSettings.FaceName[0] = 0;
}

// ---- The windows the panel opens: ordinary modal dialogs, driven from inside their own loop ----

// Runs `act` on the active window once a modal window's loop runs (a thread timer fires inside it).
std::function<void(HWND)> g_act;
bool g_acted = false;
void CALLBACK ActInModal(HWND, UINT, UINT_PTR timer, DWORD) {
  KillTimer(nullptr, timer);
  g_acted = true;
  g_act(GetActiveWindow());
}
void WhenModalIsUp(std::function<void(HWND)> act) {
  g_act = std::move(act);
  g_acted = false;
  SetTimer(nullptr, 0, 300, &ActInModal);
}

std::wstring ItemText(HWND window, int id) {
  wchar_t text[256] = {};
  GetDlgItemTextW(window, id, text, 256);
  return text;
}

// The preview pane's pixels, as it draws itself.
std::vector<uint32_t> PanePixels(HWND window) {
  HWND pane = GetDlgItem(window, adjustment_window::kPreview);
  RECT client{};
  GetClientRect(pane, &client);
  return PixelsDrawnBy(client.right, client.bottom, [&](HDC memory) {
    SendMessageW(pane, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(memory), PRF_CLIENT);
  });
}

// Size and shift per table with the command line's limits, the sample's limit, the live preview that
// follows every change, 恢复默认, and the values confirmed with 确定; Esc cancels.
TEST_F(MainDialog, AdjustmentWindowPreviewsAndReturnsTheAdjustments) {
  using namespace adjustment_window;
  BuildChoice choice;
  choice.face = "WenQuanYi Micro Hei";
  Adjustments current;
  current.tables[1] = {26, 2};

  WhenModalIsUp([](HWND window) {
    wchar_t caption[32] = {};
    GetWindowTextW(window, caption, 32);
    EXPECT_EQ(std::wstring(caption), L"调整");
    RECT client{};
    GetClientRect(window, &client);
    EXPECT_EQ(client.right, 960);
    EXPECT_EQ(client.bottom, 700);
    EXPECT_EQ(ItemText(window, kHeightEdits[0]), L"20");
    EXPECT_EQ(ItemText(window, kHeightEdits[1]), L"26") << "opens on the current adjustments";
    EXPECT_EQ(ItemText(window, kShiftEdits[1]), L"2");
    EXPECT_EQ(ItemText(window, kHeightEdits[2]), L"64");
    EXPECT_EQ(SendDlgItemMessageW(window, kSampleEdit, EM_GETLIMITTEXT, 0, 0),
              static_cast<LRESULT>(kMaxSampleCharacters));
    EXPECT_EQ(SendDlgItemMessageW(window, kFallbackList, CB_GETCURSEL, 0, 0), 0) << "the platform's order";

    const std::vector<uint32_t> first = PanePixels(window);
    SetDlgItemTextW(window, kHeightEdits[0], L"30");
    const std::vector<uint32_t> larger = PanePixels(window);
    EXPECT_NE(larger, first) << "the preview follows the size";
    SendMessageW(window, WM_COMMAND, MAKEWPARAM(kDefaultsButton, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(window, kDefaultsButton)));
    EXPECT_EQ(ItemText(window, kHeightEdits[0]), L"20");
    EXPECT_EQ(ItemText(window, kHeightEdits[1]), L"24") << "恢复默认";
    EXPECT_EQ(ItemText(window, kShiftEdits[1]), L"0");
    SetDlgItemTextW(window, kHeightEdits[1], L"26");
    SetDlgItemTextW(window, kShiftEdits[1], L"2");
    EXPECT_EQ(PanePixels(window), first) << "the same adjustments, the same pixels";

    SetDlgItemTextW(window, kHeightEdits[0], L"99");  // beyond twice the cell: the limit is used
    SetDlgItemTextW(window, kShiftEdits[2], L"-3");
    SetDlgItemTextW(window, kSampleEdit, L"古今 Hi");
    PostMessageW(window, WM_COMMAND, IDOK, 0);
  });
  const std::optional<Adjustments> confirmed = AdjustWithWindow(dialog_, current, "", choice);
  EXPECT_TRUE(g_acted);
  ASSERT_TRUE(confirmed.has_value());
  EXPECT_EQ(confirmed->tables[0], (TableOptions{40, 0}));
  EXPECT_EQ(confirmed->tables[1], (TableOptions{26, 2}));
  EXPECT_EQ(confirmed->tables[2], (TableOptions{0, -3})) << "64 px: its cell size, stored as the default";
  EXPECT_EQ(confirmed->sample, "古今 Hi");
  EXPECT_EQ(confirmed->fallback, "");

  WhenModalIsUp([](HWND window) {
    SetDlgItemTextW(window, kHeightEdits[0], L"22");
    HWND focus = GetFocus();
    PostMessageW(focus != nullptr ? focus : window, WM_KEYDOWN, VK_ESCAPE, 0);
  });
  EXPECT_FALSE(AdjustWithWindow(dialog_, current, "", choice).has_value()) << "Esc cancels";
  EXPECT_TRUE(g_acted);
}

// The controls' rectangles in the window's client coordinates, with their words' width where they
// show words beside no frame of their own (labels, check boxes).
struct PlacedControl {
  RECT place;
  int textWidth;
  std::wstring text;
};
BOOL CALLBACK CollectControl(HWND control, LPARAM list) {
  RECT place{};
  GetWindowRect(control, &place);
  MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&place), 2);
  wchar_t name[32] = {};
  GetClassNameW(control, name, 32);
  if (_wcsicmp(name, UPDOWN_CLASSW) == 0) return TRUE;  // it sits on its edit box's border by design
  int textWidth = 0;
  wchar_t text[256] = {};
  const bool words = _wcsicmp(name, L"Static") == 0 ||
                     (_wcsicmp(name, L"Button") == 0 && (GetWindowLongW(control, GWL_STYLE) & BS_TYPEMASK) ==
                                                           BS_AUTOCHECKBOX);
  if (words) {
    GetWindowTextW(control, text, 256);
    HDC dc = GetDC(control);
    HGDIOBJ replaced = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
    SIZE size{};
    GetTextExtentPoint32W(dc, text, static_cast<int>(wcslen(text)), &size);
    SelectObject(dc, replaced);
    ReleaseDC(control, dc);
    textWidth = size.cx + (_wcsicmp(name, L"Button") == 0 ? GetSystemMetrics(SM_CXMENUCHECK) + 4 : 0);
  }
  reinterpret_cast<std::vector<PlacedControl>*>(list)->push_back({place, textWidth, text});
  return TRUE;
}

// Contrast and weight per table with the core's limits and the fallback match: shown as given, followed
// by the preview, reset by 恢复默认, returned by 确定; no control covers another and every word fits.
TEST_F(MainDialog, AdjustmentWindowSetsContrastWeightAndTheFallbackMatch) {
  using namespace adjustment_window;
  BuildChoice choice;
  choice.face = "WenQuanYi Micro Hei";
  Adjustments current;
  current.tables[0] = {0, 0, 2, 1};
  current.fallbackMatch = false;

  WhenModalIsUp([](HWND window) {
    EXPECT_EQ(ItemText(window, kContrastEdits[0]), L"2") << "opens on the current adjustments";
    EXPECT_EQ(ItemText(window, kWeightEdits[0]), L"1");
    EXPECT_EQ(ItemText(window, kContrastEdits[1]), L"0");
    EXPECT_EQ(IsDlgButtonChecked(window, kFallbackMatchCheck), static_cast<UINT>(BST_UNCHECKED));
    std::vector<PlacedControl> controls;
    EnumChildWindows(window, &CollectControl, reinterpret_cast<LPARAM>(&controls));
    for (size_t i = 0; i < controls.size(); ++i) {
      EXPECT_LE(controls[i].textWidth, controls[i].place.right - controls[i].place.left)
          << "cut: " << Utf8FromWide(controls[i].text);
      for (size_t j = i + 1; j < controls.size(); ++j) {
        RECT common{};
        EXPECT_FALSE(IntersectRect(&common, &controls[i].place, &controls[j].place))
            << "overlap: " << Utf8FromWide(controls[i].text) << " / " << Utf8FromWide(controls[j].text);
      }
    }

    const std::vector<uint32_t> first = PanePixels(window);
    SetDlgItemTextW(window, kContrastEdits[0], L"-3");
    const std::vector<uint32_t> softer = PanePixels(window);
    EXPECT_NE(softer, first) << "the preview follows the contrast";
    SetDlgItemTextW(window, kWeightEdits[0], L"3");
    EXPECT_NE(PanePixels(window), softer) << "the preview follows the weight";

    SendMessageW(window, WM_COMMAND, MAKEWPARAM(kDefaultsButton, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(window, kDefaultsButton)));
    EXPECT_EQ(ItemText(window, kContrastEdits[0]), L"0") << "恢复默认";
    EXPECT_EQ(ItemText(window, kWeightEdits[0]), L"0");
    EXPECT_EQ(IsDlgButtonChecked(window, kFallbackMatchCheck), static_cast<UINT>(BST_CHECKED));

    SetDlgItemTextW(window, kContrastEdits[1], L"-2");
    SetDlgItemTextW(window, kContrastEdits[2], L"9");  // beyond the limits: the highest is used
    SetDlgItemTextW(window, kWeightEdits[1], L"2");
    SetDlgItemTextW(window, kWeightEdits[2], L"-1");   // below: the lowest
    SendDlgItemMessageW(window, kFallbackMatchCheck, BM_CLICK, 0, 0);
    PostMessageW(window, WM_COMMAND, IDOK, 0);
  });
  const std::optional<Adjustments> confirmed = AdjustWithWindow(dialog_, current, "", choice);
  EXPECT_TRUE(g_acted);
  ASSERT_TRUE(confirmed.has_value());
  EXPECT_EQ(confirmed->tables[0], (TableOptions{0, 0, 0, 0}));
  EXPECT_EQ(confirmed->tables[1], (TableOptions{0, 0, -2, 2}));
  EXPECT_EQ(confirmed->tables[2], (TableOptions{0, 0, 3, 0}));
  EXPECT_FALSE(confirmed->fallbackMatch) << "the match switched off with its check box";
}

// A collection's faces in one list, the items as the routing words them, the offered one selected: the
// selected one is taken with 确定 (or Enter), Esc takes none.
TEST_F(MainDialog, CollectionFaceIsChosenFromOneList) {
  const std::vector<std::string> names = {"第 1 个：AR PL UMing CN", "第 2 个：文泉驿等宽正黑（简体中文）", "第 3 个：Third"};
  WhenModalIsUp([](HWND window) {
    HWND list = GetDlgItem(window, face_list_window::kList);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(SendMessageW(list, LB_GETCOUNT, 0, 0), 3);
    wchar_t item[128] = {};
    SendMessageW(list, LB_GETTEXT, 1, reinterpret_cast<LPARAM>(item));
    EXPECT_EQ(std::wstring(item), L"第 2 个：文泉驿等宽正黑（简体中文）");
    EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), 1) << "the offered face selected";
    SendMessageW(list, LB_SETCURSEL, 2, 0);
    PostMessageW(GetFocus() != nullptr ? GetFocus() : window, WM_KEYDOWN, VK_RETURN, 0);
  });
  EXPECT_EQ(ChooseFaceFromList(dialog_, names, 1), std::optional<int>(2));
  EXPECT_TRUE(g_acted);

  WhenModalIsUp([](HWND window) {
    PostMessageW(GetFocus() != nullptr ? GetFocus() : window, WM_KEYDOWN, VK_ESCAPE, 0);
  });
  EXPECT_EQ(ChooseFaceFromList(dialog_, names, 0), std::nullopt);
  EXPECT_TRUE(g_acted);
}

// The game folders a search found, in the same list: each path whole, the first selected.
TEST_F(MainDialog, FoundGameFolderIsChosenFromOneList) {
  const std::vector<std::string> folders = {"C:\\Program Files (x86)\\Steam\\steamapps\\common\\游戏",
                                            "D:\\SteamLibrary\\steamapps\\common\\游戏"};
  WhenModalIsUp([](HWND window) {
    HWND list = GetDlgItem(window, face_list_window::kList);
    ASSERT_NE(list, nullptr);
    wchar_t item[256] = {};
    SendMessageW(list, LB_GETTEXT, 1, reinterpret_cast<LPARAM>(item));
    EXPECT_EQ(std::wstring(item), L"D:\\SteamLibrary\\steamapps\\common\\游戏");
    EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), 0);
    SendMessageW(list, LB_SETCURSEL, 1, 0);
    PostMessageW(GetFocus() != nullptr ? GetFocus() : window, WM_KEYDOWN, VK_RETURN, 0);
  });
  EXPECT_EQ(ChooseFolderFromList(dialog_, folders), std::optional<int>(1));
  EXPECT_TRUE(g_acted);
}

// ---- 字体一览 ----

// A gallery line as the window paints it, into a bitmap of its own: the list's own WM_DRAWITEM.
std::vector<uint32_t> PaintedLine(HWND window, int line, RECT* place) {
  HWND list = GetDlgItem(window, face_gallery_window::kRowList);
  SendMessageW(list, LB_GETITEMRECT, line, reinterpret_cast<LPARAM>(place));
  const int width = place->right - place->left, height = place->bottom - place->top;
  std::vector<uint32_t> pixels = PixelsDrawnBy(width, height, [&](HDC memory) {
    DRAWITEMSTRUCT item{};
    item.CtlType = ODT_LISTBOX;
    item.CtlID = face_gallery_window::kRowList;
    item.itemID = static_cast<UINT>(line);
    item.itemAction = ODA_DRAWENTIRE;
    item.hwndItem = list;
    item.hDC = memory;
    item.rcItem = {0, 0, width, height};
    SendMessageW(window, WM_DRAWITEM, face_gallery_window::kRowList, reinterpret_cast<LPARAM>(&item));
  });
  for (uint32_t& pixel : pixels) pixel &= 0x00FFFFFF;
  return pixels;
}

// Pixels of the line's cells unlike the row's cells wrapped at `cellsPerLine` cells, each line of them
// magnified ×2 in the beige over the band (level v of 15 weighs the beige v/15); the frames of marked
// cells are left out.
int CellsUnlike(const std::vector<uint32_t>& pixels, const RECT& place, const GalleryRow& row, uint32_t cellsPerLine) {
  const int width = place.right - place.left, height = place.bottom - place.top;
  const int scale = 2;
  const uint32_t band[3] = {14, 11, 18}, beige[3] = {0xEE, 0xDE, 0xCE};
  const std::vector<GalleryMarkPlace> marks = GalleryMarkPlaces(row, 1, cellsPerLine);
  int unlike = 0;
  for (const GalleryLinePlace& line : GalleryLinePlaces(row, 1, cellsPerLine)) {
    const int lineWidth = static_cast<int>(line.piece.toX - line.piece.fromX) * scale;
    for (int y = 0; y < static_cast<int>(row.image.height) * scale; ++y) {
      for (int x = 0; x < lineWidth; ++x) {
        const int px = line.left + x, py = line.top + y;
        if (px >= width || py >= height) {
          ++unlike;  // the line's cells do not fit in the list line
          continue;
        }
        const bool onFrame = std::any_of(marks.begin(), marks.end(), [&](const GalleryMarkPlace& mark) {
          return mark.mark != GalleryMark::kFallback && px >= mark.left && px < mark.left + mark.width &&
                 py >= mark.top && py < mark.top + mark.height &&
                 (px == mark.left || px == mark.left + mark.width - 1 || py == mark.top ||
                  py == mark.top + mark.height - 1);
        });
        if (onFrame) continue;
        const int level =
            row.image.levels[static_cast<size_t>(y / scale) * row.image.width + line.piece.fromX + x / scale];
        uint32_t expected = 0;
        for (int channel = 0; channel < 3; ++channel)
          expected |= ((band[channel] * (15 - level) + beige[channel] * level + 7) / 15) << (16 - 8 * channel);
        if (pixels[static_cast<size_t>(py) * width + px] != expected) ++unlike;
      }
    }
  }
  return unlike;
}

// The line shows the row once its worker has drawn it and posted it, wrapped into the lines every row of
// the list takes at its width; until then it is the band.
void ExpectLineShows(HWND window, int line, const GalleryRow& row) {
  ASSERT_GT(std::count_if(row.image.levels.begin(), row.image.levels.end(), [](uint8_t v) { return v > 0; }), 200)
      << "the row has glyphs";
  RECT client{};
  GetClientRect(GetDlgItem(window, face_gallery_window::kRowList), &client);
  const uint32_t cellsPerLine = GalleryCellsPerLine(1, client.right - client.left);
  ASSERT_EQ(GalleryRowPieces(row, cellsPerLine).size(), 2u) << "the three preview lines: two lines at 24 px";
  int unlike = -1;
  for (int waited = 0; waited < 120000 && unlike != 0; waited += 20) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
    RECT place{};
    unlike = CellsUnlike(PaintedLine(window, line, &place), place, row, cellsPerLine);
    if (unlike != 0) Sleep(20);
  }
  EXPECT_EQ(unlike, 0) << "line " << line << ": pixels unlike the row's cells";
}

// Opened by 字体一览… through the routing: one line for the current font and one per face, laid out without
// overlap; filtered by part of a name; each line the very cells the gallery's drawer gives that face,
// wrapped at the list's width into two lines (every line of the list as high), drawn again in bold when
// 粗体 is ticked; the table switch sets the line height for the lines the larger cells take; Enter on a
// face makes it the choice as 选择字体 would. Esc while the rows draw closes the window and changes nothing.
TEST_F(MainDialog, GalleryShowsTheDrawnRowsAndChoosesThroughTheRouting) {
  using namespace face_gallery_window;
  const std::vector<std::string> installed = ChineseFaces();
  ASSERT_NE(std::find(installed.begin(), installed.end(), "AR PL UMing CN"), installed.end());
  BuildSettings.FaceName[0] = 0;
  const GalleryRequest request = GalleryRequestFor(GalleryOpening{}, 1, false, false);
  GalleryRequest boldRequest = request;
  boldRequest.bold = true;
  const GalleryFace uming{"AR PL UMing CN", {}, 0};

  WhenModalIsUp([&](HWND window) {
    wchar_t caption[32] = {};
    GetWindowTextW(window, caption, 32);
    EXPECT_EQ(std::wstring(caption), L"字体一览");
    HWND list = GetDlgItem(window, kRowList);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(SendMessageW(list, LB_GETCOUNT, 0, 0), static_cast<LRESULT>(installed.size() + 1));
    RECT client{};
    GetClientRect(list, &client);
    const int listWidth = client.right - client.left;
    EXPECT_EQ(GalleryListShapeFor(request.sampleGbk, 1, listWidth).lines, 2u) << listWidth << " px wide";
    EXPECT_EQ(SendMessageW(list, LB_GETITEMHEIGHT, 0, 0), 4 + 18 + 2 * (48 + 3) + 4)
        << "two lines of 24 px ×2 under the label";
    std::vector<PlacedControl> controls;
    EnumChildWindows(window, &CollectControl, reinterpret_cast<LPARAM>(&controls));
    for (size_t i = 0; i < controls.size(); ++i) {
      EXPECT_LE(controls[i].textWidth, controls[i].place.right - controls[i].place.left)
          << "cut: " << Utf8FromWide(controls[i].text);
      for (size_t j = i + 1; j < controls.size(); ++j) {
        RECT common{};
        EXPECT_FALSE(IntersectRect(&common, &controls[i].place, &controls[j].place))
            << "overlap: " << Utf8FromWide(controls[i].text) << " / " << Utf8FromWide(controls[j].text);
      }
    }

    SetDlgItemTextW(window, kFindEdit, L"uming cn");
    ASSERT_EQ(SendMessageW(list, LB_GETCOUNT, 0, 0), 2) << "the current font and the one face";
    ExpectLineShows(window, 0, CurrentFontRow(request));
    ExpectLineShows(window, 1, DrawGalleryRow(uming, request));
    SendDlgItemMessageW(window, kBoldCheck, BM_CLICK, 0, 0);
    ExpectLineShows(window, 1, DrawGalleryRow(uming, boldRequest));

    SendDlgItemMessageW(window, kTableList, CB_SETCURSEL, 2, 0);
    SendMessageW(window, WM_COMMAND, MAKEWPARAM(kTableList, CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(GetDlgItem(window, kTableList)));
    const GalleryListShape large = GalleryListShapeFor(request.sampleGbk, 2, listWidth);
    EXPECT_GT(large.lines, 2u);
    EXPECT_EQ(SendMessageW(list, LB_GETITEMHEIGHT, 0, 0), large.rowHeight) << "64 px ×1 under the label, wrapped anew";
    EXPECT_EQ(SendMessageW(list, LB_GETCOUNT, 0, 0), 2) << "the filter kept";

    SendMessageW(list, LB_SETCURSEL, 1, 0);
    SetFocus(list);
    PostMessageW(list, WM_KEYDOWN, VK_RETURN, 0);
  });
  MainDialogProc(dialog_, WM_COMMAND, MAKEWPARAM(main_dialog::kFaceGalleryButton, BN_CLICKED), 0);
  EXPECT_TRUE(g_acted);
  EXPECT_STREQ(BuildSettings.FaceName, "AR PL UMing CN");
  EXPECT_GE(BuildSettings.Weight, 600) << "in the gallery's bold";
  EXPECT_EQ(BuildSettings.Italic, 0);

  BuildSettings.FaceName[0] = 0;
  WhenModalIsUp([](HWND window) {
    PostMessageW(GetFocus() != nullptr ? GetFocus() : window, WM_KEYDOWN, VK_ESCAPE, 0);
  });
  MainDialogProc(dialog_, WM_COMMAND, MAKEWPARAM(main_dialog::kFaceGalleryButton, BN_CLICKED), 0);
  EXPECT_TRUE(g_acted);
  EXPECT_STREQ(BuildSettings.FaceName, "") << "closed: nothing chosen";
}

}  // namespace
