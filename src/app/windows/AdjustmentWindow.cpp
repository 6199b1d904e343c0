/*
 * Runs the modal window in which a user changes the font adjustments and sees sample rows before
 * and after, magnified. AdjustWithWindow keeps one Window on its stack, and both the dialog and
 * the scrolling pane reach it through their user data. A changed control arrives in WindowProc and
 * goes to Redraw, which reads the controls into the value, rebuilds the rows, refits the scroll
 * range and invalidates the pane. Show goes the other way, from adjustments to controls, with a
 * flag set so that its own writes start no redraw. The adjustments leave the window only on OK.
 */
#include "app/windows/AdjustmentWindow.h"

#include <commctrl.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "app/BuildSettings.h"
#include "app/TablePreview.h"
#include "app/WindowWords.h"
#include "app/windows/ButtonFont.h"
#include "app/windows/CodeMadeDialog.h"
#include "app/windows/TopDownPixels.h"
#include "fontbuild/FaceCheck.h"
#include "fontbuild/FontBuild.h"
#include "fontbuild/FontFileLayout.h"
#include "fontbuild/GlyphTone.h"
#include "fontbuild/SampleText.h"
#include "platform/GlyphSources.h"
#include "platform/TextCodes.h"

namespace {

using namespace adjustment_window;

// CreateControls places everything by fixed coordinates meant for this size, so a change here
// means moving the controls as well.
constexpr int kClientWidth = 960;
constexpr int kClientHeight = 700;
// The pane fills the gap between the controls, which end at 196, and the buttons, which start at
// 656.
constexpr RECT kPreviewRect = {20, 206, 940, 640};
constexpr int kRowGap = 2;
constexpr int kHeaderHeight = 24;
constexpr int kTableGap = 10;
constexpr int kMargin = 4;

const wchar_t kPreviewClass[] = L"VelmoraTablePreview";
const COLORREF kBand = RGB(14, 11, 18);             // the main window's dark band
const COLORREF kInk = RGB(0xEE, 0xDE, 0xCE);        // the preview lines' beige
const COLORREF kBeforeInk = RGB(0xA8, 0xA0, 0x98);  // before: dimmer, so the eye finds the change
const COLORREF kMarkInk = RGB(0xE0, 0x90, 0x40);    // the marks: apart from the glyphs' beige

using W = WindowWord;

std::wstring Wide(WindowWord word, std::initializer_list<MessageArgument> arguments = {}) {
  return WideFromUtf8(WindowText(word, arguments));
}

// The table's own cell size. It is also the default height, the limit of the shift either way and
// half the greatest height.
int CellPixels(int table) {
  return static_cast<int>(fontfile::kGlyphTables[table].cellPixels);
}

// What the window holds while it is open.
struct Window {
  // Redraw refreshes this from the controls, so it matches the preview; AdjustWithWindow returns
  // it after the dialog has closed, when no control is left to read.
  Adjustments value;
  // Must stay declared ahead of slots: members are initialised in this order, and slots is built
  // from the file already moved in here.
  std::vector<uint8_t> before;
  SlotFinder slots;
  // Held by reference, so the caller's object must outlive the window; the modal run in
  // AdjustWithWindow sees to that.
  const BuildChoice& choice;               // the chosen face and style
  // Runs parallel to the combo box: the item at index i shows the face at index i, so both must
  // grow together and the box must not sort.
  std::vector<std::string> fallbackFaces;  // UTF-8, in the list's order; the first is the platform's order
  HFONT font = nullptr;
  bool ownsFont = false;
  bool showing = false;  // the controls are being filled: no redraw for each of them
  std::vector<PreviewLineImage> rows[3];
  // How many pixels of the content lie above the pane's top edge; UpdateScrollRange clamps it.
  int scroll = 0;

  Window(const Adjustments& current, std::vector<uint8_t> file, const BuildChoice& chosen)
      : value(current), before(std::move(file)), slots(before), choice(chosen) {}
};

// ---- The preview pane: a child window of its own that scrolls ----

std::vector<PreviewLineImage> AllRows(const Window& window) {
  // The words for the marks are asked for with the rows of the three tables together, which is why
  // they stand below the last table and not under each.
  std::vector<PreviewLineImage> all;
  for (const auto& rows : window.rows) all.insert(all.end(), rows.begin(), rows.end());
  return all;
}

// Adds up the same steps DrawPane takes while drawing, so a change to the layout must be made in
// both or the end of the content scrolls out of reach. Without rows or marks it gives 4 + 3 * (24
// + 10) = 106.
int ContentHeight(const Window& window) {
  int height = kMargin;
  for (int table = 0; table < 3; ++table) {
    height += kHeaderHeight;
    for (const PreviewLineImage& row : window.rows[table])
      height += static_cast<int>(row.height) * PreviewMagnification(table) + kRowGap;
    height += kTableGap;
  }
  return height + static_cast<int>(MarkWords(AllRows(window)).size()) * kHeaderHeight;
}

void UpdateScrollRange(HWND pane, Window& window) {
  RECT client;
  GetClientRect(pane, &client);
  const int page = client.bottom - client.top;
  // Content that became shorter would otherwise leave the pane scrolled past its end. With 1000
  // pixels of content and a page of 400, the position stays within 0 to 600; content shorter than
  // the page gives 0.
  window.scroll = std::clamp(window.scroll, 0, std::max(0, ContentHeight(window) - page));
  SCROLLINFO info = {sizeof info,
                     SIF_RANGE | SIF_PAGE | SIF_POS,
                     0,
                     ContentHeight(window) - 1,
                     static_cast<UINT>(page),
                     window.scroll,
                     0};
  SetScrollInfo(pane, SB_VERT, &info, TRUE);
}

// Callers may pass a position beyond either end, since UpdateScrollRange clamps it before the pane
// is drawn again.
void ScrollTo(HWND pane, Window& window, int position) {
  window.scroll = position;
  UpdateScrollRange(pane, window);
  InvalidateRect(pane, nullptr, FALSE);
}

// Mixes from the band at level 0 to the full ink at level 15. For the beige's red at level 7 that
// is 14 + (238 - 14) * 7 / 15 = 118, rounded down.
COLORREF Blend(COLORREF ink, int level) {
  const auto mix = [level](int from, int to) { return from + (to - from) * level / 15; };
  return RGB(mix(GetRValue(kBand), GetRValue(ink)), mix(GetGValue(kBand), GetGValue(ink)),
             mix(GetBValue(kBand), GetBValue(ink)));
}

// A row's cells, each pixel a zoom × zoom square.
void DrawRow(HDC target, int x, int y, const PreviewLineImage& row, int zoom, COLORREF ink) {
  const int width = static_cast<int>(row.width) * zoom;
  const int height = static_cast<int>(row.height) * zoom;
  // An empty row has no pixels to hand to GDI, and its marks are skipped with it.
  if (width <= 0 || height <= 0) return;
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
  for (int py = 0; py < height; ++py) {
    for (int px = 0; px < width; ++px) {
      const int level = row.levels[static_cast<size_t>(py / zoom) * row.width + px / zoom];
      // A level above 15 would carry Blend past the ink and out of a colour byte's range.
      const COLORREF colour = Blend(ink, std::min(level, 15));
      // A COLORREF keeps red in its lowest byte, while a 32-bit DIB pixel keeps blue there, so the
      // channels are put together anew.
      pixels[static_cast<size_t>(py) * width + px] =
          (uint32_t(GetRValue(colour)) << 16) | (uint32_t(GetGValue(colour)) << 8) | GetBValue(colour);
    }
  }
  const BITMAPINFO info = TopDownRgbFormat(width, height);
  SetDIBitsToDevice(target, x, y, static_cast<DWORD>(width), static_cast<DWORD>(height), 0, 0, 0,
                    static_cast<UINT>(height), pixels.data(), &info, DIB_RGB_COLORS);
  // A dashed frame round a cell the game cannot show, a line under one a fallback face drew (MarkWords).
  for (const MarkedCell& mark : row.marks) {
    // Marks are measured in unmagnified pixels from the row's left edge, so they take the same
    // zoom as the glyphs.
    const int left = x + static_cast<int>(mark.x) * zoom, right = left + static_cast<int>(mark.width) * zoom;
    // The dotted pen is 1 wide because GDI draws a wider pen of this kind as a solid line. Its
    // gaps let the glyph show through thanks to the transparent background mode set in DrawPane.
    HPEN pen = CreatePen(mark.mark == CellMark::kNotInGame ? PS_DOT : PS_SOLID, mark.mark == CellMark::kNotInGame ? 1 : 2,
                         kMarkInk);
    HGDIOBJ replaced = SelectObject(target, pen);
    if (mark.mark == CellMark::kNotInGame) {
      // Rectangle also fills its inside with the current brush, which would paint over the glyph
      // being marked.
      HGDIOBJ hollow = SelectObject(target, GetStockObject(NULL_BRUSH));
      Rectangle(target, left + 1, y + 1, right - 1, y + height - 1);
      SelectObject(target, hollow);
    } else {
      MoveToEx(target, left + 2, y + height - 2, nullptr);
      LineTo(target, right - 2, y + height - 2);
    }
    // The pen must be out of the device context before it is deleted, and a new one is made for
    // the next mark.
    SelectObject(target, replaced);
    DeleteObject(pen);
  }
}

void DrawPane(HWND pane, HDC target, const Window& window) {
  RECT client;
  GetClientRect(pane, &client);
  // Drawn off screen first, so that a redraw for every keystroke does not flicker.
  HDC canvas = CreateCompatibleDC(target);
  HBITMAP bitmap = CreateCompatibleBitmap(target, client.right, client.bottom);
  HGDIOBJ replacedBitmap = SelectObject(canvas, bitmap);
  HBRUSH band = CreateSolidBrush(kBand);
  FillRect(canvas, &client, band);
  DeleteObject(band);
  HGDIOBJ replacedFont =
      SelectObject(canvas, window.font != nullptr ? window.font : GetStockObject(DEFAULT_GUI_FONT));
  SetBkMode(canvas, TRANSPARENT);
  SetTextColor(canvas, kInk);
  // Content coordinates become pane coordinates here; from this point y only advances, by the same
  // amounts ContentHeight counts.
  int y = kMargin - window.scroll;
  for (int table = 0; table < 3; ++table) {
    const int zoom = PreviewMagnification(table);
    const std::wstring header = Wide(W::kTablePreviewCaption, {{"pixels", std::to_string(CellPixels(table))},
                                                               {"zoom", std::to_string(zoom)}});
    TextOutW(canvas, kMargin, y + 4, header.c_str(), static_cast<int>(header.size()));
    y += kHeaderHeight;
    for (size_t i = 0; i < window.rows[table].size(); ++i) {
      const PreviewLineImage& row = window.rows[table][i];
      // Rows wholly above or below the pane are not drawn, but y still moves past them. A row of
      // height 16 at zoom 2 starting at -50 ends at -18 and is skipped; one starting at -20 ends
      // at 12 and is drawn.
      if (y < client.bottom && y + static_cast<int>(row.height) * zoom > 0)
        DrawRow(canvas, kMargin, y, row, zoom, i % 2 == 0 ? kBeforeInk : kInk);
      y += static_cast<int>(row.height) * zoom + kRowGap;
    }
    y += kTableGap;
  }
  SetTextColor(canvas, kMarkInk);
  for (const std::string& line : MarkWords(AllRows(window))) {
    const std::wstring words = WideFromUtf8(line);
    TextOutW(canvas, kMargin, y + 4, words.c_str(), static_cast<int>(words.size()));
    y += kHeaderHeight;
  }
  BitBlt(target, 0, 0, client.right, client.bottom, canvas, 0, 0, SRCCOPY);
  // The canvas gets its first font and bitmap back before anything is deleted, as a bitmap still
  // selected cannot be freed. The window's font is only borrowed here and stays alive.
  SelectObject(canvas, replacedFont);
  SelectObject(canvas, replacedBitmap);
  DeleteObject(bitmap);
  DeleteDC(canvas);
}

LRESULT CALLBACK PaneProc(HWND pane, UINT message, WPARAM wParam, LPARAM lParam) {
  // The Window arrives as creation data from CreateControls and is kept with the pane for the
  // later messages. The message then goes on to DefWindowProcW, whose result lets the creation
  // continue.
  if (message == WM_NCCREATE) {
    const auto* creation = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    SetWindowLongPtrW(pane, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(creation->lpCreateParams));
  }
  auto* window = reinterpret_cast<Window*>(GetWindowLongPtrW(pane, GWLP_USERDATA));
  // Windows can send messages ahead of WM_NCCREATE, when no Window is attached yet.
  if (window == nullptr) return DefWindowProcW(pane, message, wParam, lParam);
  RECT client;
  GetClientRect(pane, &client);
  const int page = client.bottom - client.top;
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC target = BeginPaint(pane, &paint);
      DrawPane(pane, target, *window);
      EndPaint(pane, &paint);
      return 0;
    }
    case WM_PRINTCLIENT:  // a copy of the pane, for whoever asks (tests)
      DrawPane(pane, reinterpret_cast<HDC>(wParam), *window);
      return 0;
    case WM_ERASEBKGND:
      // Claims the background as erased: DrawPane covers the whole client area in one copy, and
      // erasing first would flicker.
      return 1;
    case WM_VSCROLL: {
      SCROLLINFO info;
      std::memset(&info, 0, sizeof info);
      info.cbSize = sizeof info;
      info.fMask = SIF_ALL;
      // Asked for because nTrackPos holds the full 32-bit thumb position, while the message itself
      // carries only 16 bits of it.
      GetScrollInfo(pane, SB_VERT, &info);
      int position = window->scroll;
      switch (LOWORD(wParam)) {
        case SB_LINEUP:
          position -= 24;
          break;
        case SB_LINEDOWN:
          position += 24;
          break;
        case SB_PAGEUP:
          position -= page;
          break;
        case SB_PAGEDOWN:
          position += page;
          break;
        case SB_TOP:
          position = 0;
          break;
        case SB_BOTTOM:
          // Deliberately beyond the last position; ScrollTo brings it back to the content height
          // less one page.
          position = ContentHeight(*window);
          break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION:
          position = info.nTrackPos;
          break;
        default:
          break;
      }
      ScrollTo(pane, *window, position);
      return 0;
    }
    case WM_MOUSEWHEEL:
      // One wheel notch of 120 moves 72 pixels, three steps of 24, and turning away from the user
      // moves up. Multiplying first keeps finer wheels working: a delta of 30 moves 18 pixels.
      ScrollTo(pane, *window, window->scroll - GET_WHEEL_DELTA_WPARAM(wParam) * 72 / WHEEL_DELTA);
      return 0;
    case WM_LBUTTONDOWN:
      // A click gives the pane the focus, so that the arrow and page keys reach it.
      SetFocus(pane);
      return 0;
    case WM_GETDLGCODE:
      // Without this the dialog would take the arrow keys to move between controls, and the pane
      // could not scroll by them.
      return DLGC_WANTARROWS;
    case WM_KEYDOWN:
      if (wParam == VK_UP || wParam == VK_DOWN || wParam == VK_PRIOR || wParam == VK_NEXT) {
        const int step = wParam == VK_UP ? -24 : wParam == VK_DOWN ? 24 : wParam == VK_PRIOR ? -page : page;
        ScrollTo(pane, *window, window->scroll + step);
        return 0;
      }
      break;
    default:
      break;
  }
  return DefWindowProcW(pane, message, wParam, lParam);
}

void RegisterPaneClass(HINSTANCE instance) {
  WNDCLASSW paneClass;
  std::memset(&paneClass, 0, sizeof paneClass);
  // The class stays registered after the window closes, so opening it a second time finds it here.
  if (GetClassInfoW(instance, kPreviewClass, &paneClass)) return;
  paneClass.lpfnWndProc = &PaneProc;
  paneClass.hInstance = instance;
  paneClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // the arrow
  paneClass.lpszClassName = kPreviewClass;
  RegisterClassW(&paneClass);
}

// ---- The controls ----

HWND AddControl(HWND dialog, Window& window, const wchar_t* windowClass, const std::wstring& text,
                DWORD style, RECT place, int id, void* creationData = nullptr) {
  // Uses the window's font, so WindowProc must set that before it calls CreateControls.
  return AddDialogControl(dialog, window.font, windowClass, text, style, place, id, creationData);
}

void AddLabel(HWND dialog, Window& window, const std::wstring& text, RECT place) {
  // Labels share the id -1, as nothing looks them up later.
  AddControl(dialog, window, WC_STATICW, text, SS_LEFT | SS_NOPREFIX | SS_CENTERIMAGE, place, -1);
}

// An edit box with an up-down control beside it, for whole numbers within [low, high].
void AddNumberBox(HWND dialog, Window& window, RECT place, int id, int low, int high) {
  HWND edit = AddControl(dialog, window, WC_EDITW, L"", WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL, place, id);
  // The up-down control writes its number into the edit box, so a click on an arrow raises
  // EN_CHANGE just as typing does. Thousands separators are off because GetDlgItemInt cannot read
  // them.
  HWND spin = CreateWindowExW(
      0, UPDOWN_CLASSW, L"",
      WS_CHILD | WS_VISIBLE | UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ARROWKEYS | UDS_NOTHOUSANDS, 0, 0, 0, 0,
      dialog, nullptr, reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(dialog, GWLP_HINSTANCE)), nullptr);
  SendMessageW(spin, UDM_SETBUDDY, reinterpret_cast<WPARAM>(edit), 0);
  // The range binds only the arrows; typed numbers can exceed it, which is why BoxNumber clamps as
  // well.
  SendMessageW(spin, UDM_SETRANGE32, static_cast<WPARAM>(low), static_cast<LPARAM>(high));
}

// The number a box shows, kept within its limits; `otherwise` while it holds no number (being typed).
int BoxNumber(HWND dialog, int id, int low, int high, int otherwise) {
  BOOL read = FALSE;
  // Read as signed, since shifts may be negative. With limits 1 to 48, a typed 60 gives 48, while
  // an empty box or a lone minus sign gives the fallback number.
  const int number = static_cast<int>(GetDlgItemInt(dialog, id, &read, TRUE));
  return read ? std::clamp(number, low, high) : otherwise;
}

void Show(HWND dialog, Window& window, const Adjustments& value) {
  // The writes below raise EN_CHANGE. A Redraw in between would read half-filled controls into
  // window.value, which may be the very object the parameter refers to.
  window.showing = true;
  for (int table = 0; table < 3; ++table) {
    // A stored height of 0 means the cell's own size and is shown as that number; Read turns it
    // back into 0.
    const int height = value.tables[table].height != 0 ? value.tables[table].height : CellPixels(table);
    SetDlgItemInt(dialog, kHeightEdits[table], static_cast<UINT>(height), TRUE);
    // The cast to UINT keeps the sign, because the last argument has the number written as signed:
    // -3 shows as -3.
    SetDlgItemInt(dialog, kShiftEdits[table], static_cast<UINT>(value.tables[table].shift), TRUE);
    SetDlgItemInt(dialog, kContrastEdits[table], static_cast<UINT>(value.tables[table].contrast), TRUE);
    SetDlgItemInt(dialog, kWeightEdits[table], static_cast<UINT>(value.tables[table].weight), TRUE);
  }
  CheckDlgButton(dialog, kFallbackMatchCheck, value.fallbackMatch ? BST_CHECKED : BST_UNCHECKED);
  HWND list = GetDlgItem(dialog, kFallbackList);
  auto found = std::find(window.fallbackFaces.begin(), window.fallbackFaces.end(), value.fallback);
  if (found == window.fallbackFaces.end()) {
    // A face named otherwise than the list names it (the list has its localised name) is shown as
    // written; one no longer installed stays shown, marked, rather than silently replaced.
    const bool installed = FaceInstalled(value.fallback);
    // Added to both the faces and the combo box, so their indexes still agree. A later Show finds
    // the face here and adds it no second time.
    window.fallbackFaces.push_back(value.fallback);
    const std::wstring item = WideFromUtf8(value.fallback) + (installed ? std::wstring() : Wide(W::kNotInstalled));
    SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
    // The push_back may have moved the vector's storage, which makes the earlier iterator invalid.
    found = window.fallbackFaces.end() - 1;
  }
  SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(found - window.fallbackFaces.begin()), 0);
  SetDlgItemTextW(dialog, kSampleEdit, WideFromUtf8(value.sample).c_str());
  window.value = value;
  window.showing = false;
}

// The adjustments the controls show; a box being typed in keeps its last number.
Adjustments Read(HWND dialog, const Window& window) {
  // Starts from the last value, so a box that holds no number falls back to its previous one.
  Adjustments value = window.value;
  for (int table = 0; table < 3; ++table) {
    const int cell = CellPixels(table);
    const int lastHeight = value.tables[table].height != 0 ? value.tables[table].height : cell;
    const int height = BoxNumber(dialog, kHeightEdits[table], 1, 2 * cell, lastHeight);
    // For a cell of 24, a box showing 24 stores 0 and one showing 30 stores 30. If the box is
    // emptied while 0 is stored, the last height counts as 24 and gives 0 again.
    value.tables[table].height = height == cell ? 0 : height;
    // The limits here must match the ones CreateControls gives the up-down controls, or the arrows
    // would reach numbers that are then cut back.
    value.tables[table].shift = BoxNumber(dialog, kShiftEdits[table], -cell, cell, value.tables[table].shift);
    value.tables[table].contrast = BoxNumber(dialog, kContrastEdits[table], kLowestContrast, kHighestContrast,
                                             value.tables[table].contrast);
    value.tables[table].weight =
        BoxNumber(dialog, kWeightEdits[table], kLowestWeight, kHighestWeight, value.tables[table].weight);
  }
  value.fallbackMatch = IsDlgButtonChecked(dialog, kFallbackMatchCheck) == BST_CHECKED;
  const LRESULT chosen = SendDlgItemMessageW(dialog, kFallbackList, CB_GETCURSEL, 0, 0);
  // CB_GETCURSEL gives -1 when nothing is selected, hence the check on both ends before indexing.
  value.fallback = chosen >= 0 && static_cast<size_t>(chosen) < window.fallbackFaces.size()
                       ? window.fallbackFaces[static_cast<size_t>(chosen)]
                       : std::string();
  // One place more than the limit, for the terminator. A longer stored sample put in by Show is
  // cut here, as the edit box limits only what is typed.
  wchar_t sample[kMaxSampleCharacters + 1] = {};
  GetDlgItemTextW(dialog, kSampleEdit, sample, static_cast<int>(std::size(sample)));
  value.sample = Utf8FromWide(sample);
  return value;
}

void Redraw(HWND dialog, Window& window) {
  // Show is filling the controls; whoever called it decides whether to redraw afterwards.
  if (window.showing) return;
  window.value = Read(dialog, window);
  HWND pane = GetDlgItem(dialog, kPreview);
  RECT client;
  GetClientRect(pane, &client);
  // Built once per redraw and used for the three tables, from the same value that OK would return.
  const PreviewFace face = PreviewFaceFor(window.choice, window.value.fallback, window.value.fallbackMatch);
  for (int table = 0; table < 3; ++table) {
    window.rows[table] = BeforeAndAfterRows(window.before, window.slots, window.value.sample, table, face,
                                            window.value.tables[table],
                                            PreviewCellsPerLine(table, client.right - 2 * kMargin));
  }
  // Comes after the rows, because the content height is measured from them.
  UpdateScrollRange(pane, window);
  InvalidateRect(pane, nullptr, FALSE);
}

void CreateControls(HWND dialog, Window& window) {
  // The per-table numbers in one row each, with the column words above them; the face, its match and
  // the sample below, so the words never run into each other.
  AddLabel(dialog, window, Wide(W::kSizeColumn), {120, 12, 230, 34});
  AddLabel(dialog, window, Wide(W::kShiftColumn), {240, 12, 400, 34});
  AddLabel(dialog, window, Wide(W::kContrastColumn), {410, 12, 545, 34});
  AddLabel(dialog, window, Wide(W::kWeightColumn), {555, 12, 940, 34});
  for (int table = 0; table < 3; ++table) {
    const int cell = CellPixels(table);
    // The rows start at 40, 72 and 104, so the last one ends at 128, above the fallback row at
    // 140.
    const int top = 40 + table * 32;
    AddLabel(dialog, window, Wide(W::kTableRow, {{"pixels", std::to_string(cell)}}), {20, top, 110, top + 24});
    AddNumberBox(dialog, window, {120, top, 210, top + 24}, kHeightEdits[table], 1, 2 * cell);  // --size
    AddNumberBox(dialog, window, {240, top, 330, top + 24}, kShiftEdits[table], -cell, cell);   // --shift
    AddNumberBox(dialog, window, {410, top, 500, top + 24}, kContrastEdits[table], kLowestContrast,
                 kHighestContrast);
    AddNumberBox(dialog, window, {555, top, 645, top + 24}, kWeightEdits[table], kLowestWeight, kHighestWeight);
  }
  AddLabel(dialog, window, Wide(W::kFallbackLabel), {20, 140, 110, 164});
  // The 300 pixels of height include the list when dropped down; the closed box is much lower.
  HWND list = AddControl(dialog, window, WC_COMBOBOXW, L"", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST,
                         {120, 140, 540, 440}, kFallbackList);
  // Starts the list with the entry that pairs with the default-order item added next, at index 0.
  window.fallbackFaces = {std::string()};
  SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(W::kDefaultOrder).c_str()));
  for (const std::string& family : ChineseFaces()) {
    // The family is stored as ChineseFaces names it, while the item below may show another form,
    // so the face must be taken by index and never from the item's text.
    window.fallbackFaces.push_back(family);
    SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(WideFromUtf8(ShownInstalledFace(family)).c_str()));
  }
  AddControl(dialog, window, WC_BUTTONW, Wide(W::kFallbackMatchSwitch), WS_TABSTOP | BS_AUTOCHECKBOX,
             {120, 172, 540, 196}, kFallbackMatchCheck);
  AddLabel(dialog, window, Wide(W::kSampleLabel), {560, 140, 640, 164});
  HWND sample = AddControl(dialog, window, WC_EDITW, L"", WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL,
                           {640, 140, 940, 164}, kSampleEdit);
  SendMessageW(sample, EM_LIMITTEXT, kMaxSampleCharacters, 0);
  // Shown while the field is empty: what the preview then sets.
  SendMessageW(sample, EM_SETCUEBANNER, TRUE,
               reinterpret_cast<LPARAM>(WideFromUtf8(DefaultSampleText()).c_str()));
  AddLabel(dialog, window,
           Wide(W::kSampleHint, {{"count", std::to_string(kMaxSampleCharacters)}}),
           {560, 172, 940, 194});

  // The class must exist before the pane below is created from it.
  RegisterPaneClass(reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(dialog, GWLP_HINSTANCE)));
  AddControl(dialog, window, kPreviewClass, L"", WS_TABSTOP | WS_BORDER | WS_VSCROLL, kPreviewRect, kPreview,
             &window);

  AddControl(dialog, window, WC_BUTTONW, Wide(W::kRestoreDefaults), WS_TABSTOP | BS_PUSHBUTTON, {20, 656, 130, 686},
             kDefaultsButton);
  AddControl(dialog, window, WC_BUTTONW, Wide(W::kOk), WS_TABSTOP | BS_DEFPUSHBUTTON, {730, 656, 830, 686}, IDOK);
  AddControl(dialog, window, WC_BUTTONW, Wide(W::kCancel), WS_TABSTOP | BS_PUSHBUTTON, {840, 656, 940, 686}, IDCANCEL);
}

INT_PTR CALLBACK WindowProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* window = reinterpret_cast<Window*>(GetWindowLongPtrW(dialog, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG: {
      // The pointer comes from AdjustWithWindow. It is stored first, since the calls below send
      // this procedure commands that need it.
      window = reinterpret_cast<Window*>(lParam);
      SetWindowLongPtrW(dialog, DWLP_USER, lParam);
      window->font = ButtonFont();  // it holds every word of the window's catalog
      window->ownsFont = false;
      PlaceDialog(dialog, Wide(W::kAdjustTitle).c_str(), kClientWidth, kClientHeight);
      CreateControls(dialog, *window);
      // Show ignores the notices its own writes cause, so the first preview needs the Redraw that
      // follows.
      Show(dialog, *window, window->value);
      Redraw(dialog, *window);
      return TRUE;
    }
    case WM_COMMAND: {
      // Commands can arrive before WM_INITDIALOG has stored the pointer.
      if (window == nullptr) return FALSE;
      const int id = LOWORD(wParam);
      const int event = HIWORD(wParam);
      if (id == IDOK) {
        EndDialog(dialog, IDOK);
      } else if (id == IDCANCEL) {
        EndDialog(dialog, IDCANCEL);
      } else if (id == kDefaultsButton && event == BN_CLICKED) {
        // Restores the controls only; the caller's adjustments stay untouched unless OK follows.
        Show(dialog, *window, Adjustments{});
        Redraw(dialog, *window);
      } else if (event == EN_CHANGE || event == CBN_SELCHANGE ||
                 (id == kFallbackMatchCheck && event == BN_CLICKED)) {
        Redraw(dialog, *window);
      } else if (event == EN_KILLFOCUS && id != kSampleEdit) {
        // A number typed beyond the limits, or left half typed, shows what is used.
        Show(dialog, *window, window->value);
      }
      return TRUE;
    }
    case WM_DESTROY:
      if (window != nullptr && window->ownsFont) DeleteObject(window->font);
      return FALSE;
    default:
      return FALSE;
  }
}

}  // namespace

std::optional<Adjustments> AdjustWithWindow(HWND owner, const Adjustments& current,
                                            const std::string& beforeFile, const BuildChoice& choice) {
  // Registers the up-down class that AddNumberBox creates its arrows from.
  INITCOMMONCONTROLSEX classes = {sizeof classes, ICC_UPDOWN_CLASS | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&classes);
  Window window(current, BeforeFontFile(beforeFile), choice);
  // Any result other than IDOK, a cancel included, drops the changes along with the local Window.
  if (RunModalDialog(owner, &WindowProc, reinterpret_cast<LPARAM>(&window)) != IDOK) return std::nullopt;
  return window.value;
}
