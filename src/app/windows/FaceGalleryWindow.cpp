#include "app/windows/FaceGalleryWindow.h"

#include <commctrl.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/GalleryView.h"
#include "app/WindowWords.h"
#include "app/windows/ButtonFont.h"
#include "app/windows/CodeMadeDialog.h"
#include "app/windows/TopDownPixels.h"
#include "fontbuild/FaceGallery.h"
#include "platform/TextCodes.h"

namespace {

using namespace face_gallery_window;
using W = WindowWord;

// Posted by a worker as it finishes a row: wParam the gallery it belongs to, lParam the row.
constexpr UINT kRowDrawnMessage = WM_APP + 20;

// Numbers every gallery made in this process, so that a row posted for one is never taken for another's,
// in this window or in one opened later.
WPARAM g_galleriesMade = 0;

constexpr int kClientWidth = 900;
constexpr int kClientHeight = 640;

std::wstring Wide(WindowWord word) {
  return WideFromUtf8(Words(word));
}

COLORREF Gdi(GalleryColour colour) {
  return RGB(colour.red, colour.green, colour.blue);
}
uint32_t DibPixel(GalleryColour colour) {
  return (uint32_t(colour.red) << 16) | (uint32_t(colour.green) << 8) | colour.blue;
}

// What the window holds while it is open.
struct Window {
  explicit Window(const GalleryOpening& opened)
      : opening(opened),
        listed(GalleryFaces(opened.choice.fontFile)),
        faces(listed.faces),
        bold(opened.choice.bold),
        italic(opened.choice.italic) {}

  const GalleryOpening& opening;
  const GalleryFaceList listed;
  const std::vector<GalleryFace>& faces;  // listed's
  std::vector<GalleryRow> rows;  // by gallery row: drawn ones, else the face and its name only
  std::vector<bool> drawn;
  std::vector<size_t> order;  // the gallery row of each list line
  std::vector<size_t> lineOf;  // the list line of each gallery row; order.size() when filtered away
  std::unique_ptr<FaceGallery> gallery;
  // Which gallery posted a row: a row of a replaced one may still be on its way.
  WPARAM generation = 0;
  int table = kGalleryFirstTable;
  bool bold = false;
  bool italic = false;
  std::string sampleGbk;   // every row's cells
  GalleryListShape shape;  // how every row wraps at the list's width
  std::pair<size_t, size_t> asked = {0, 0};  // the lines in view the gallery was last told of
  HFONT font = nullptr;
  HBRUSH band = nullptr;  // the list below its last line: the rows' band, not a white gap
  WNDPROC findProc = nullptr;
  std::optional<GalleryChoice> chosen;
};

HWND List(HWND dialog) {
  return GetDlgItem(dialog, kRowList);
}

// The rows of the lines in view are drawn next; asked again only when the view moved.
void AskVisible(HWND dialog, Window& window, bool always) {
  if (window.gallery == nullptr) return;
  HWND list = List(dialog);
  RECT client{};
  GetClientRect(list, &client);
  const LRESULT top = SendMessageW(list, LB_GETTOPINDEX, 0, 0);
  const size_t first = top == LB_ERR ? 0 : static_cast<size_t>(top);
  const int height = std::max(window.shape.rowHeight, 1);
  const size_t end = first + static_cast<size_t>((client.bottom + height - 1) / height);
  if (!always && window.asked == std::make_pair(first, end)) return;
  window.asked = {first, end};
  window.gallery->Prioritize(GalleryRowsInView(window.order, first, end));
}

// The list in the order and filter now set, the selection kept on its row.
void Reorder(HWND dialog, Window& window) {
  HWND list = List(dialog);
  const LRESULT line = SendMessageW(list, LB_GETCURSEL, 0, 0);
  const std::optional<size_t> selected = line >= 0 && static_cast<size_t>(line) < window.order.size()
                                             ? std::optional<size_t>(window.order[static_cast<size_t>(line)])
                                             : std::nullopt;
  const GallerySort sort =
      SendDlgItemMessageW(dialog, kSortList, CB_GETCURSEL, 0, 0) == 1 ? GallerySort::kByLacking : GallerySort::kByName;
  const int length = GetWindowTextLengthW(GetDlgItem(dialog, kFindEdit));
  std::wstring part(static_cast<size_t>(length) + 1, L'\0');
  GetDlgItemTextW(dialog, kFindEdit, part.data(), length + 1);
  part.resize(static_cast<size_t>(length));
  const size_t from = part.find_first_not_of(L" \t");
  part = from == std::wstring::npos ? std::wstring() : part.substr(from, part.find_last_not_of(L" \t") - from + 1);

  window.order = FilterGalleryRows(window.rows, SortGalleryRows(window.rows, sort), Utf8FromWide(part));
  window.lineOf.assign(window.rows.size(), window.order.size());
  for (size_t i = 0; i < window.order.size(); ++i) window.lineOf[window.order[i]] = i;
  SendMessageW(list, LB_SETCOUNT, window.order.size(), 0);
  const std::optional<size_t> select =
      GalleryLineToSelect(window.order, selected, GalleryRowOfChoice(window.faces, window.opening.choice));
  SendMessageW(list, LB_SETCURSEL, select ? static_cast<WPARAM>(*select) : static_cast<WPARAM>(-1), 0);
  InvalidateRect(list, nullptr, TRUE);
  AskVisible(dialog, window, true);
}

// The rows wrapped at the list's width for the table and sample now set: every line as high.
void Relayout(HWND dialog, Window& window) {
  RECT client{};
  GetClientRect(List(dialog), &client);
  const GalleryListShape shape = GalleryListShapeFor(window.sampleGbk, window.table, client.right - client.left);
  if (shape == window.shape) return;
  window.shape = shape;
  SendMessageW(List(dialog), LB_SETITEMHEIGHT, 0, shape.rowHeight);
  InvalidateRect(List(dialog), nullptr, TRUE);
}

// A new gallery for the table and style now set: every row drawn again.
void Redraw(HWND dialog, Window& window) {
  window.gallery.reset();  // its workers stop before the rows they fill are replaced
  window.generation = ++g_galleriesMade;
  window.table = static_cast<int>(
      std::clamp<LRESULT>(SendDlgItemMessageW(dialog, kTableList, CB_GETCURSEL, 0, 0), 0, kGalleryTableCount - 1));
  window.bold = IsDlgButtonChecked(dialog, kBoldCheck) == BST_CHECKED;
  window.italic = IsDlgButtonChecked(dialog, kItalicCheck) == BST_CHECKED;
  window.rows = UndrawnGalleryRows(window.faces);
  window.drawn.assign(window.rows.size(), false);
  GalleryRequest request = GalleryRequestFor(window.opening, window.table, window.bold, window.italic);
  window.sampleGbk = request.sampleGbk;
  Relayout(dialog, window);
  const WPARAM generation = window.generation;
  window.gallery = std::make_unique<FaceGallery>(
      window.faces, std::move(request), 0,
      [dialog, generation](size_t row) {
        // Never a sent message: the window's thread may be waiting for this worker.
        PostMessageW(dialog, kRowDrawnMessage, generation, static_cast<LPARAM>(row));
      });
  Reorder(dialog, window);
}

void RowDrawn(HWND dialog, Window& window, WPARAM generation, size_t row) {
  if (generation != window.generation || window.gallery == nullptr || row >= window.rows.size()) return;
  std::optional<GalleryRow> drawn = window.gallery->Row(row);
  if (!drawn) return;
  window.rows[row] = std::move(*drawn);
  window.drawn[row] = true;
  if (window.lineOf[row] >= window.order.size()) return;  // filtered away
  RECT line{};
  if (SendMessageW(List(dialog), LB_GETITEMRECT, window.lineOf[row], reinterpret_cast<LPARAM>(&line)) != LB_ERR)
    InvalidateRect(List(dialog), &line, FALSE);
}

// A list line: the label, then the row's cells magnified in the preview's beige on the dark band, the
// marked ones marked; drawn off screen, then copied at once.
void PaintLine(const DRAWITEMSTRUCT& item, const Window& window) {
  const int width = item.rcItem.right - item.rcItem.left;
  const int height = item.rcItem.bottom - item.rcItem.top;
  if (width <= 0 || height <= 0) return;
  const BITMAPINFO info = TopDownRgbFormat(width, height);
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(item.hDC, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (bitmap == nullptr) return;
  HDC canvas = CreateCompatibleDC(item.hDC);
  HGDIOBJ replacedBitmap = SelectObject(canvas, bitmap);
  auto* pixels = static_cast<uint32_t*>(bits);
  const bool selected = (item.itemState & ODS_SELECTED) != 0;
  std::fill(pixels, pixels + static_cast<size_t>(width) * height,
            DibPixel(selected ? kGallerySelectedBand : kGalleryBand));

  if (item.itemID < window.order.size()) {
    const size_t row = window.order[item.itemID];
    const GalleryRow& data = window.rows[row];
    const bool drawn = window.drawn[row];
    const int scale = GalleryMagnification(window.table);
    const uint32_t cellsPerLine = window.shape.cellsPerLine;
    if (drawn) {
      const PreviewLineImage& image = data.image;
      for (const GalleryLinePlace& line : GalleryLinePlaces(data, window.table, cellsPerLine)) {
        const int pieceWidth = static_cast<int>(line.piece.toX - line.piece.fromX) * scale;
        const int shownWidth = std::min(pieceWidth, width - line.left);
        const int shownHeight = std::min(static_cast<int>(image.height) * scale, height - line.top);
        for (int y = 0; y < shownHeight; ++y) {
          const uint8_t* levels =
              image.levels.data() + static_cast<size_t>(y / scale) * image.width + line.piece.fromX;
          uint32_t* target = pixels + static_cast<size_t>(line.top + y) * width + line.left;
          for (int x = 0; x < shownWidth; ++x) target[x] = DibPixel(GalleryPixel(levels[x / scale]));
        }
      }
    }
    GdiFlush();
    HGDIOBJ replacedFont =
        SelectObject(canvas, window.font != nullptr ? window.font : GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(canvas, TRANSPARENT);
    SetTextColor(canvas, Gdi(kGalleryLabelInk));
    const std::wstring label = WideFromUtf8(GalleryRowLabel(data, drawn));
    RECT text = {kGalleryRowPadding, kGalleryRowPadding, width - kGalleryRowPadding,
                 kGalleryRowPadding + kGalleryLabelHeight};
    DrawTextW(canvas, label.c_str(), static_cast<int>(label.size()), &text,
              DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    SelectObject(canvas, replacedFont);
    if (drawn) {
      HBRUSH fallback = CreateSolidBrush(Gdi(kGalleryFallbackMark));
      HBRUSH noFace = CreateSolidBrush(Gdi(kGalleryNoFaceMark));
      HBRUSH noPlace = CreateSolidBrush(Gdi(kGalleryNoPlaceMark));
      for (const GalleryMarkPlace& mark : GalleryMarkPlaces(data, window.table, cellsPerLine)) {
        const RECT frame = {mark.left, mark.top, mark.left + mark.width, mark.top + mark.height};
        if (mark.mark == GalleryMark::kFallback) {
          const RECT line = {frame.left + 1, frame.bottom + 1, frame.right - 1, frame.bottom + 3};
          FillRect(canvas, &line, fallback);
        } else {
          FrameRect(canvas, &frame, mark.mark == GalleryMark::kNoFace ? noFace : noPlace);
        }
      }
      DeleteObject(fallback);
      DeleteObject(noFace);
      DeleteObject(noPlace);
    }
  }
  if ((item.itemState & ODS_FOCUS) != 0) {
    const RECT whole = {0, 0, width, height};
    DrawFocusRect(canvas, &whole);
  }
  BitBlt(item.hDC, item.rcItem.left, item.rcItem.top, width, height, canvas, 0, 0, SRCCOPY);
  SelectObject(canvas, replacedBitmap);
  DeleteObject(bitmap);
  DeleteDC(canvas);
}

// The face of the selected line, taken; nothing happens on the current font's line.
void Choose(HWND dialog, Window& window) {
  const LRESULT line = SendMessageW(List(dialog), LB_GETCURSEL, 0, 0);
  if (line < 0 || static_cast<size_t>(line) >= window.order.size()) return;
  window.chosen = GalleryChoiceFor(window.faces, window.order[static_cast<size_t>(line)], window.bold, window.italic);
  if (!window.chosen) {
    MessageBeep(MB_OK);
    return;
  }
  EndDialog(dialog, IDOK);
}

// The filter box hands the list's walking keys to the list, so the arrows walk it while the player types.
LRESULT CALLBACK FindProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* window = reinterpret_cast<Window*>(GetWindowLongPtrW(edit, GWLP_USERDATA));
  if (window == nullptr) return DefWindowProcW(edit, message, wParam, lParam);
  if (message == WM_KEYDOWN && (wParam == VK_UP || wParam == VK_DOWN || wParam == VK_PRIOR || wParam == VK_NEXT)) {
    SendMessageW(List(GetParent(edit)), WM_KEYDOWN, wParam, lParam);
    return 0;
  }
  return CallWindowProcW(window->findProc, edit, message, wParam, lParam);
}

void CreateControls(HWND dialog, Window& window) {
  HWND find = AddDialogControl(dialog, window.font, WC_EDITW, L"", WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL,
                               {12, 12, 440, 38}, kFindEdit);
  SendMessageW(find, EM_SETCUEBANNER, TRUE, reinterpret_cast<LPARAM>(Wide(W::kGalleryFindHint).c_str()));
  SetWindowLongPtrW(find, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&window));
  window.findProc =
      reinterpret_cast<WNDPROC>(SetWindowLongPtrW(find, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&FindProc)));
  HWND sort = AddDialogControl(dialog, window.font, WC_COMBOBOXW, L"", WS_TABSTOP | CBS_DROPDOWNLIST,
                               {452, 12, 600, 200}, kSortList);
  for (const WindowWord word : {W::kGalleryByName, W::kGalleryByLacking})
    SendMessageW(sort, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(word).c_str()));
  SendMessageW(sort, CB_SETCURSEL, 0, 0);
  HWND table = AddDialogControl(dialog, window.font, WC_COMBOBOXW, L"", WS_TABSTOP | CBS_DROPDOWNLIST,
                                {610, 12, 710, 200}, kTableList);
  for (int each = 0; each < kGalleryTableCount; ++each)
    SendMessageW(table, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(WideFromUtf8(GalleryTableName(each)).c_str()));
  SendMessageW(table, CB_SETCURSEL, kGalleryFirstTable, 0);
  AddDialogControl(dialog, window.font, WC_BUTTONW, Wide(W::kBold), WS_TABSTOP | BS_AUTOCHECKBOX,
                   {722, 12, 800, 38}, kBoldCheck);
  AddDialogControl(dialog, window.font, WC_BUTTONW, Wide(W::kItalic), WS_TABSTOP | BS_AUTOCHECKBOX,
                   {810, 12, 888, 38}, kItalicCheck);
  CheckDlgButton(dialog, kBoldCheck, window.bold ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(dialog, kItalicCheck, window.italic ? BST_CHECKED : BST_UNCHECKED);
  AddDialogControl(dialog, window.font, WC_STATICW, Wide(W::kGalleryLegend), SS_LEFT | SS_NOPREFIX | SS_CENTERIMAGE,
                   {12, 46, 888, 68}, kLegend);
  AddDialogControl(dialog, window.font, WC_LISTBOXW, L"",
                   WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY | LBS_OWNERDRAWFIXED | LBS_NODATA | LBS_NOINTEGRALHEIGHT |
                       LBS_DISABLENOSCROLL,  // the width the rows wrap at never changes with the filter
                   {12, 74, 888, 590}, kRowList);
  if (const std::string leftOut = GalleryFacesLeftOutLine(window.listed, window.opening.choice.fontFile);
      !leftOut.empty()) {
    AddDialogControl(dialog, window.font, WC_STATICW, WideFromUtf8(leftOut),
                     SS_LEFT | SS_NOPREFIX | SS_CENTERIMAGE | SS_ENDELLIPSIS, {12, 600, 672, 628},
                     kFacesLeftOut);
  }
  AddDialogControl(dialog, window.font, WC_BUTTONW, Wide(W::kGalleryChoose), WS_TABSTOP | BS_DEFPUSHBUTTON,
                   {684, 600, 780, 628}, IDOK);
  AddDialogControl(dialog, window.font, WC_BUTTONW, Wide(W::kGalleryClose), WS_TABSTOP | BS_PUSHBUTTON,
                   {792, 600, 888, 628}, IDCANCEL);
}

INT_PTR CALLBACK WindowProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* window = reinterpret_cast<Window*>(GetWindowLongPtrW(dialog, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG: {
      window = reinterpret_cast<Window*>(lParam);
      SetWindowLongPtrW(dialog, DWLP_USER, lParam);
      window->font = ButtonFont();  // it holds every word of the window's catalog
      window->band = CreateSolidBrush(Gdi(kGalleryBand));
      PlaceDialog(dialog, Wide(W::kGalleryTitle).c_str(), kClientWidth, kClientHeight);
      CreateControls(dialog, *window);
      Redraw(dialog, *window);
      SetFocus(GetDlgItem(dialog, kFindEdit));
      return FALSE;  // the focus is set
    }
    case kRowDrawnMessage:
      if (window != nullptr) RowDrawn(dialog, *window, wParam, static_cast<size_t>(lParam));
      return TRUE;
    case WM_CTLCOLORLISTBOX:
      if (window == nullptr || window->band == nullptr || reinterpret_cast<HWND>(lParam) != List(dialog)) return FALSE;
      return reinterpret_cast<INT_PTR>(window->band);
    case WM_DRAWITEM: {
      const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      if (window == nullptr || item->CtlID != static_cast<UINT>(kRowList)) return FALSE;
      PaintLine(*item, *window);
      AskVisible(dialog, *window, false);  // painting follows every scroll
      return TRUE;
    }
    case WM_COMMAND: {
      if (window == nullptr) return FALSE;
      const int id = LOWORD(wParam);
      const int event = HIWORD(wParam);
      if (id == IDOK || (id == kRowList && event == LBN_DBLCLK)) {
        Choose(dialog, *window);
      } else if (id == IDCANCEL) {
        EndDialog(dialog, IDCANCEL);
      } else if ((id == kFindEdit && event == EN_CHANGE) || (id == kSortList && event == CBN_SELCHANGE)) {
        Reorder(dialog, *window);
      } else if ((id == kTableList && event == CBN_SELCHANGE) ||
                 ((id == kBoldCheck || id == kItalicCheck) && event == BN_CLICKED)) {
        Redraw(dialog, *window);
      }
      return TRUE;
    }
    case WM_DESTROY:
      if (window != nullptr) {
        window->gallery.reset();  // waits for its workers; what they still post finds no window
        if (window->band != nullptr) DeleteObject(window->band);
        window->band = nullptr;
        if (window->findProc != nullptr)
          SetWindowLongPtrW(GetDlgItem(dialog, kFindEdit), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(window->findProc));
      }
      return FALSE;
    default:
      return FALSE;
  }
}

}  // namespace

std::optional<GalleryChoice> ChooseFromGalleryWithWindow(HWND owner, const GalleryOpening& opening) {
  INITCOMMONCONTROLSEX classes = {sizeof classes, ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&classes);
  Window window(opening);
  if (RunModalDialog(owner, &WindowProc, reinterpret_cast<LPARAM>(&window)) != IDOK) return std::nullopt;
  return window.chosen;
}
