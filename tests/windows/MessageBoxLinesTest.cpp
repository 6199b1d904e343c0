// The window's message boxes show every line of their text whole: the box is opened as the program opens
// it, its text control is read back from the screen, and each line's ink, row by row, must be the ink
// of the same line drawn alone in the same font. A line whose top is painted over by the line above (or
// whose bottom by the line below) has fewer ink pixels in its edge rows.
// Drawn without grey edges, a Chinese face at this size loses thin strokes (a bar or a dot of one character
// in several) while the line drawn alone loses them too: the text must be drawn smoothed. The test machine
// has faces Wine smooths with every character of the boxes (scripts/install-deps.sh: fonts-noto-cjk).
// Runs under Wine with a display; VELMORA_BOX_SHOTS names a folder where each box is saved as a .bmp.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "app/windows/MessageBoxFont.h"
#include "windows/DrawnPixels.h"
#include "fontbuild/Messages.h"
#include "platform/TextCodes.h"

namespace {

// Grey pixels, one byte each, row by row.
struct Grey {
  int width = 0, height = 0;
  std::vector<unsigned char> pixels;
  unsigned char At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

Grey ReadBits(HDC source, int x, int y, int width, int height) {
  const std::vector<uint32_t> pixels = PixelsDrawnBy(
      width, height, [&](HDC memory) { BitBlt(memory, 0, 0, width, height, source, x, y, SRCCOPY); });
  Grey grey{width, height, std::vector<unsigned char>(pixels.size())};
  for (size_t i = 0; i < pixels.size(); ++i) {
    const uint32_t p = pixels[i];
    grey.pixels[i] = static_cast<unsigned char>(((p & 0xFF) + (p >> 8 & 0xFF) + (p >> 16 & 0xFF)) / 3);
  }
  return grey;
}

void SaveBmp(const Grey& grey, const std::string& path) {
  const int rowBytes = (grey.width * 3 + 3) & ~3;
  BITMAPFILEHEADER file{};
  BITMAPINFOHEADER header{};
  header.biSize = sizeof header;
  header.biWidth = grey.width;
  header.biHeight = -grey.height;
  header.biPlanes = 1;
  header.biBitCount = 24;
  file.bfType = 0x4D42;
  file.bfOffBits = sizeof file + sizeof header;
  file.bfSize = file.bfOffBits + rowBytes * grey.height;
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(&file), sizeof file);
  out.write(reinterpret_cast<const char*>(&header), sizeof header);
  std::vector<char> row(rowBytes);
  for (int y = 0; y < grey.height; ++y) {
    for (int x = 0; x < grey.width; ++x) row[3 * x] = row[3 * x + 1] = row[3 * x + 2] = grey.At(x, y);
    out.write(row.data(), rowBytes);
  }
}

// Ink: clearly darker than the background, which is taken from the top left pixel.
bool IsInk(const Grey& grey, int x, int y) { return grey.At(x, y) + 96 < grey.At(0, 0); }

// Whether some pixels lie between ink and background: the edges of smoothed text.
bool HasGreyEdges(const Grey& grey) {
  int edges = 0;
  for (const unsigned char pixel : grey.pixels) edges += pixel > 48 && pixel + 48 < grey.At(0, 0) ? 1 : 0;
  return edges > 20;
}

// The number of ink pixels in each row that has any, from the first such row to the last.
std::vector<int> InkRows(const Grey& grey, int top, int bottom) {
  std::vector<int> rows;
  for (int y = top; y < bottom; ++y) {
    int count = 0;
    for (int x = 0; x < grey.width; ++x) count += IsInk(grey, x, y) ? 1 : 0;
    rows.push_back(count);
  }
  while (!rows.empty() && rows.back() == 0) rows.pop_back();
  size_t first = 0;
  while (first < rows.size() && rows[first] == 0) ++first;
  return {rows.begin() + static_cast<std::ptrdiff_t>(first), rows.end()};
}

// The ink of each line of a picture: runs of rows with ink, apart from each other by blank rows.
std::vector<std::vector<int>> InkBands(const Grey& grey) {
  const std::vector<int> all = [&] {
    std::vector<int> rows;
    for (int y = 0; y < grey.height; ++y) {
      int count = 0;
      for (int x = 0; x < grey.width; ++x) count += IsInk(grey, x, y) ? 1 : 0;
      rows.push_back(count);
    }
    return rows;
  }();
  std::vector<std::vector<int>> bands;
  for (size_t y = 0; y < all.size(); ++y) {
    if (all[y] == 0) continue;
    if (y == 0 || all[y - 1] == 0) bands.emplace_back();
    bands.back().push_back(all[y]);
  }
  return bands;
}

// The line alone, in the font, black on white.
std::vector<int> LineDrawnAlone(const std::wstring& line, HFONT font) {
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  const int width = 1200, height = 80;
  HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
  HGDIOBJ previousBitmap = SelectObject(memory, bitmap);
  HGDIOBJ previousFont = SelectObject(memory, font);
  RECT all{0, 0, width, height};
  FillRect(memory, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  SetBkMode(memory, TRANSPARENT);
  SetTextColor(memory, RGB(0, 0, 0));
  RECT place{4, 20, width, height};
  DrawTextW(memory, line.c_str(), -1, &place, DT_NOPREFIX | DT_EXPANDTABS | DT_NOCLIP);
  const Grey grey = ReadBits(memory, 0, 0, width, height);
  SelectObject(memory, previousFont);
  SelectObject(memory, previousBitmap);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return InkRows(grey, 0, height);
}

std::vector<std::wstring> Lines(const std::wstring& text) {
  std::vector<std::wstring> lines;
  size_t start = 0;
  for (;;) {
    const size_t end = text.find(L"\r\n", start);
    const std::wstring line = text.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start);
    if (!line.empty()) lines.push_back(line);
    if (end == std::wstring::npos) return lines;
    start = end + 2;
  }
}

HWND FindTextControl(HWND box, const std::wstring& text) {
  for (HWND child = GetWindow(box, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
    wchar_t shown[4096] = {};
    GetWindowTextW(child, shown, static_cast<int>(std::size(shown)));
    if (text == shown) return child;
  }
  return nullptr;
}

struct Shown {
  Grey text;  // the text control, as on the screen
  LOGFONTW font{};  // the text control's font
  bool found = false;
};

// Opens the box as the program does; another thread waits for it, reads its text control from the
// screen once it has settled and closes it.
Shown ShowAndRead(const std::string& textUtf8, const std::string& captionUtf8, const std::string& shotName) {
  const std::wstring text = WideFromUtf8(textUtf8.c_str()), caption = WideFromUtf8(captionUtf8.c_str());
  Shown shown;
  std::thread reader([&] {
    HWND box = nullptr;
    for (int i = 0; i < 600 && box == nullptr; ++i) {
      box = FindWindowW(L"#32770", caption.c_str());
      if (box == nullptr) Sleep(50);
    }
    if (box == nullptr) return;
    HWND label = nullptr;
    Grey before;
    // Settled: the text control has its font (the box sets it after its first layout) and two reads a
    // moment apart agree.
    for (int i = 0; i < 100; ++i) {
      Sleep(200);
      label = FindTextControl(box, text);
      if (label == nullptr) continue;
      RECT rect{};
      GetWindowRect(label, &rect);
      HDC screen = GetDC(nullptr);
      Grey now = ReadBits(screen, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
      ReleaseDC(nullptr, screen);
      if (now.width > 0 && now.pixels == before.pixels) {
        shown.text = now;
        GetObjectW(reinterpret_cast<HFONT>(SendMessageW(label, WM_GETFONT, 0, 0)), sizeof shown.font, &shown.font);
        shown.found = true;
        break;
      }
      before = now;
    }
    if (const char* folder = std::getenv("VELMORA_BOX_SHOTS"); folder != nullptr && shown.found) {
      RECT frame{};
      GetWindowRect(box, &frame);
      HDC screen = GetDC(nullptr);
      SaveBmp(ReadBits(screen, frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top),
              std::string(folder) + "/" + shotName + ".bmp");
      ReleaseDC(nullptr, screen);
    }
    PostMessageW(box, WM_COMMAND, IDCANCEL, 0);
    PostMessageW(box, WM_CLOSE, 0, 0);
  });
  ShowMessageBoxInChineseFont(textUtf8.c_str(), captionUtf8.c_str(), MB_OK | MB_ICONINFORMATION);
  reader.join();
  return shown;
}

struct BoxCase {
  const char* name;
  std::string text;
  std::string caption;
};

TEST(MessageBoxLines, EachLineShowsItsWholeInk) {
  const BoxCase cases[] = {
      {"result", std::string(messages::kBuildSucceeded) + "\r\n\r\n文件：Z:\\默认 区域\\F_FONTJ.vlm" +
                     "\r\n\r\n要打开这个文件夹吗？",
       "恭喜"},
      {"failure", std::string(messages::kBuildFailed) + "文件夹 Z:\\游戏 太长\r\n" + messages::kPreviousFontKept,
       "制作失败"},
      {"restore",
       "把 Z:\\游戏\\F_FONTJ.vlm 还原为游戏的原版吗？\r\n本工具做的字体将被原版替换；原版 F_FONTJ.vlm.orig 保留。",
       "还原原版"},
  };
  for (const BoxCase& box : cases) {
    SCOPED_TRACE(box.name);
    const Shown shown = ShowAndRead(box.text, box.caption, box.name);
    ASSERT_TRUE(shown.found) << "the box did not show its text";
    HFONT font = CreateFontIndirectW(&shown.font);
    ASSERT_NE(font, nullptr);
    const std::vector<std::wstring> lines = Lines(WideFromUtf8(box.text.c_str()));
    const std::vector<std::vector<int>> bands = InkBands(shown.text);
    EXPECT_TRUE(HasGreyEdges(shown.text)) << "the text is drawn without smoothing";
    ASSERT_EQ(bands.size(), lines.size()) << "the lines' ink runs into each other";
    for (size_t i = 0; i < lines.size(); ++i) {
      SCOPED_TRACE("line " + std::to_string(i + 1));
      EXPECT_EQ(bands[i], LineDrawnAlone(lines[i], font));
    }
    DeleteObject(font);
  }
}

}  // namespace
