/*
 * Builds the main window's controls from two tables and turns Qt events into dialog messages.
 * Clicks, painting, activation and closing go through Route to RouteDialogMessage, which is handed
 * this window and can call back its methods to set text, ask for a font or start a save. The
 * choosers, the search and the build are reached through services_. Search and save each run on
 * their own thread; progress and results return as queued calls to the window's thread, which
 * joins the thread before routing the result.
 */
#include "app/qt/MainWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QInputDialog>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QUrl>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <utility>

#include "app/BuildSettings.h"
#include "app/MainDialogTemplate.h"
#include "app/qt/AdjustmentDialog.h"
#include "app/qt/Artwork.h"
#include "app/qt/FaceChooser.h"
#include "app/qt/QtMessageBox.h"
#include "app/qt/QtWords.h"
#include "fontbuild/FontBuild.h"
#include "fontbuild/GalleryColours.h"
#include "fontbuild/PreviewLine.h"
#include "platform/GameSearchPlaces.h"
#include "platform/TextCodes.h"

namespace {

using namespace main_dialog;

using W = WindowWord;

// For template rectangles only: they need ToPixels, while CreatePanel uses its rectangles as
// pixels directly.
QRect ToQRect(const DialogRect& rect) {
  const PixelRect pixels = ToPixels(rect);
  return QRect(pixels.x, pixels.y, pixels.width, pixels.height);
}

// A preview line: the glyphs as the build's 24-pixel table draws them, in the label's text colour
// blended over what lies beneath by each pixel's level; never the toolkit's own text.
class GlyphLineLabel : public QLabel {
 public:
  using QLabel::QLabel;
  void SetGlyphs(const PreviewLineImage& line) {
    line_ = line;
    update();
  }
  const PreviewLineImage& glyphs() const { return line_; }

 protected:
  // QLabel's own painting is not called, so the label's text is kept for SetControlFont to read
  // but is not shown; a line of width 0 paints nothing.
  void paintEvent(QPaintEvent* /*event*/) override {
    if (line_.width == 0) return;
    const QColor ink = palette().color(QPalette::WindowText);
    QImage image(static_cast<int>(line_.width), static_cast<int>(line_.height), QImage::Format_ARGB32);
    for (uint32_t y = 0; y < line_.height; ++y) {
      auto* row = reinterpret_cast<QRgb*>(image.scanLine(static_cast<int>(y)));
      for (uint32_t x = 0; x < line_.width; ++x) {
        const int level = line_.levels[static_cast<size_t>(y) * line_.width + x];
        // The level becomes the alpha, rounded to nearest: 0 gives 0, 8 gives (2040 + 7) / 15 =
        // 136, 15 gives 255. The ink itself stays unscaled, as Format_ARGB32 expects.
        row[x] = qRgba(ink.red(), ink.green(), ink.blue(), (level * 255 + 7) / 15);
        // qRgb sets full alpha, so the frame covers the picture beneath entirely.
        if (OnNotInGameFrame(line_, x, y))
          row[x] = qRgb(kGalleryNoPlaceMark.red, kGalleryNoPlaceMark.green, kGalleryNoPlaceMark.blue);
      }
    }
    QPainter painter(this);
    painter.drawImage(0, 0, image);  // the cells start at the top of the line
  }

 private:
  PreviewLineImage line_;
};

// Shown in place of the picture if it cannot be loaded: as dark as the picture's band, so the
// beige preview stays readable.
const QColor kFallbackBackground(14, 11, 18);

}  // namespace

std::optional<QFont> ChooseFontWithDialog(QWidget* owner, const BuildChoice& current) {
  const std::optional<ChosenFace> choice =
      ChooseFaceForBuild(owner, ChosenFace{current.face, current.bold, current.italic});
  if (!choice) return std::nullopt;
  // Only family, weight and slant are carried over; the size stays that of a default QFont.
  QFont font(QString::fromStdString(choice->family));
  font.setWeight(choice->bold ? QFont::Bold : QFont::Normal);
  font.setItalic(choice->italic);
  return font;
}

std::optional<std::string> ChooseFontFileWithDialog(QWidget* owner) {
  const QString path = QFileDialog::getOpenFileName(
      owner, WordsQt(W::kChooseFontFile), QString(),
      WordsQt(W::kFontFiles) + QStringLiteral(" (*.ttf *.otf *.ttc *.otc *.TTF *.OTF *.TTC *.OTC);;") +
          WordsQt(W::kAllFiles) + QStringLiteral(" (*)"));
  if (path.isEmpty()) return std::nullopt;
  // Paths leave as the platform's file name bytes, and decodeName reverses this wherever a path is
  // shown or handed to Qt.
  return QFile::encodeName(path).toStdString();
}

std::optional<int> ChooseCollectionFaceWithDialog(QWidget* owner, const std::vector<std::string>& faceItems,
                                                  int offered) {
  QStringList items;
  for (const std::string& item : faceItems) items << QString::fromStdString(item);
  bool chosen = false;
  const QString item = QInputDialog::getItem(
      owner, WordsQt(W::kChooseFont), WordsQt(W::kCollectionQuestion, {{"count", std::to_string(items.size())}}),
      items, offered, false, &chosen);
  if (!chosen) return std::nullopt;
  // The dialog returns the item's text, so its position is looked up again; the caller wants the
  // index.
  const int index = static_cast<int>(items.indexOf(item));
  return index >= 0 ? std::optional<int>(index) : std::nullopt;
}

std::optional<std::string> ChooseGameFolderWithDialog(QWidget* owner, const std::string& current) {
  const QString folder = QFileDialog::getExistingDirectory(
      owner, WordsQt(W::kChooseGameFolder),
      QFile::decodeName(QByteArray::fromStdString(current)));
  if (folder.isEmpty()) return std::nullopt;
  return QFile::encodeName(folder).toStdString();
}

std::optional<int> ChooseFoundGameFolderWithDialog(QWidget* owner, const std::vector<std::string>& folders) {
  QStringList items;
  for (const std::string& folder : folders) items << QFile::decodeName(QByteArray::fromStdString(folder));
  // Every folder in sight at once: the paths differ only deep inside.
  QInputDialog dialog(owner);
  dialog.setWindowTitle(WordsQt(W::kChooseGameFolderShort));
  dialog.setLabelText(WordsQt(W::kFoundFoldersQuestion, {{"count", std::to_string(items.size())}}));
  dialog.setComboBoxItems(items);
  dialog.setOption(QInputDialog::UseListViewForComboBoxItems);
  // Preselects the first folder; value(0) gives an empty string instead of failing on an empty
  // list.
  dialog.setTextValue(items.value(0));
  dialog.resize(720, 260);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  // A text that matches no folder gives -1, and the caller gets nothing.
  const int index = static_cast<int>(items.indexOf(dialog.textValue()));
  return index >= 0 ? std::optional<int>(index) : std::nullopt;
}

GameSearchResult SearchThisSystemForGame(const std::atomic<bool>* stop) {
  return SearchForGame(GameSearchPlacesOfThisSystem(), stop);
}

bool OpenFolderInFileManager(const std::string& path) {
  return QDesktopServices::openUrl(QUrl::fromLocalFile(QFile::decodeName(QByteArray::fromStdString(path))));
}

// Qt can append the foundry in brackets to a family name; the pattern removes such an ending with
// the blanks before it, so "Some Face [xyz]" becomes "Some Face". Brackets elsewhere in the name
// stay.
QString FaceNameOf(const QFont& font) {
  static const QRegularExpression foundry(QStringLiteral("\\s*\\[[^\\]]*\\]$"));
  return font.family().remove(foundry);
}

QFont ToQFont(const PreviewFont& preview) {
  QFont font;
  font.setFamily(QString::fromStdString(preview.faceName));
  // Set in pixels, not points, so the screen's resolution does not scale it.
  font.setPixelSize(preview.pixelHeight);
  font.setWeight(static_cast<QFont::Weight>(preview.weight));
  font.setItalic(preview.italic);
  font.setUnderline(preview.underline);
  font.setStrikeOut(preview.strikeOut);
  font.setStyleStrategy(preview.antialiased ? QFont::PreferAntialias : QFont::NoAntialias);
  return font;
}

MainWindow::MainWindow(BuildSettingsData& settings, WindowState& state, MainWindowServices services)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                           Qt::MSWindowsFixedSizeDialogHint),
      settings_(settings),
      state_(state),
      services_(std::move(services)),
      background_(BackgroundPicture()) {
  if (background_.isNull())
    std::fprintf(stderr, "velmora-fonttool: the background picture could not be loaded\n");
  setWindowTitle(QString::fromUtf8(kCaption));
  setWindowIcon(ApplicationIcon());
  const QRect client = ToQRect(kDialogRect);
  setFixedSize(client.size());
  setAttribute(Qt::WA_OpaquePaintEvent);  // the paint covers the client area; nothing to erase first
  setAcceptDrops(true);
  // Adjust and StartSave call these two without a test, so they must be filled here; the other
  // services may stay empty and are tested at each call.
  if (!services_.build) services_.build = BuildFont;
  if (!services_.adjust) services_.adjust = AdjustWithDialog;
  SetMessageBoxOwner(this);
  // The controls have to exist before InitDialog is routed, because the methods it can call back
  // look them up in controls_ by id and skip those they do not find.
  CreateControls();
  CreatePanel();
  Route(DialogMessage::InitDialog);
  Button(kChooseFontButton)->setFocus();  // the first tab stop
}

void MainWindow::CreateControls() {
  for (const ControlTemplate& control : kControls) {
    QWidget* widget = nullptr;
    if (control.kind == ControlKind::PushButton) {
      auto* button = new QPushButton(QString::fromUtf8(control.text), this);
      button->setAutoDefault(false);  // Enter presses nothing
      // Captured by value, so the click still knows its id after the loop has ended.
      const int id = control.id;
      connect(button, &QPushButton::clicked, this,
              [this, id] { Route(DialogMessage::Command, uintptr_t(id)); });
      widget = button;
    } else {
      // SetControlFont and PreviewGlyphs recognise a preview line by this type, so a plain QLabel
      // here would never get glyphs.
      QLabel* label = control.kind == ControlKind::Static && IsPreviewLine(control.id)
                          ? new GlyphLineLabel(QString::fromUtf8(control.text), this)
                          : new QLabel(QString::fromUtf8(control.text), this);
      label->setTextFormat(Qt::PlainText);
      label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
      label->setAutoFillBackground(false);
      widget = label;
    }
    widget->setFocusPolicy(control.tabStop ? Qt::StrongFocus : Qt::NoFocus);
    widget->setGeometry(ToQRect(control.rect));
    controls_[control.id] = widget;
  }
  // The first control of the template lies on top; Qt stacks later children higher, so raise in reverse.
  for (auto control = std::rbegin(kControls); control != std::rend(kControls); ++control) {
    controls_[control->id]->raise();
  }
  // Links each control to the one before it, so the chain follows the template's order; both ends
  // are in controls_ by now.
  for (size_t i = 1; i < std::size(kControls); ++i) {
    setTabOrder(controls_[kControls[i - 1].id], controls_[kControls[i].id]);
  }
  // The statics ask once how they are drawn; Qt keeps the answer in their palettes.
  for (const ControlTemplate& control : kControls) {
    if (control.kind == ControlKind::Static) Route(DialogMessage::ColourStatic, 0, control.id);
  }
}

// Both threads use this object, so they are told to stop and then joined before any member goes; a
// std::thread destroyed while joinable would also end the program. Calls they had queued to the
// window are dropped by Qt with it.
MainWindow::~MainWindow() {
  stopSearch_ = true;
  if (searcher_.joinable()) searcher_.join();
  if (worker_.joinable()) {
    stop_ = true;
    worker_.join();
  }
  SetMessageBoxOwner(nullptr);
}

void MainWindow::CreatePanel() {
  for (const PanelControl& control : kPanelControls) {
    QWidget* widget = nullptr;
    const QRect rect(control.rect.x, control.rect.y, control.rect.width, control.rect.height);
    if (control.kind == PanelKind::PushButton) {
      auto* button = new QPushButton(QString::fromUtf8(control.text), this);
      button->setAutoDefault(false);
      const int id = control.id;
      connect(button, &QPushButton::clicked, this,
              [this, id] { Route(DialogMessage::Command, uintptr_t(id)); });
      widget = button;
    } else if (control.kind == PanelKind::Label) {
      auto* label = new QLabel(QString::fromUtf8(control.text), this);
      label->setTextFormat(Qt::PlainText);
      label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
      label->setAutoFillBackground(false);
      label->setWordWrap(false);
      widget = label;
    } else {
      auto* bar = new QProgressBar(this);
      // Matches the percent StartSave computes, 0 to 100 over all three passes.
      bar->setRange(0, 100);
      bar->setValue(0);
      bar->setTextVisible(true);
      bar->setVisible(false);  // an idle bar says nothing: it shows only while a save runs
      widget = bar;
    }
    widget->setFocusPolicy(Qt::NoFocus);  // the window keeps no tab order of its own beyond the template's
    widget->setGeometry(rect);
    controls_[control.id] = widget;
    // Routed only after the label is in controls_, since SetStaticColours finds it there by id.
    if (control.kind == PanelKind::Label) Route(DialogMessage::ColourStatic, 0, control.id);
  }
}

// Null when the id has no progress bar, so callers test the result.
QProgressBar* MainWindow::Progress() const {
  const auto found = controls_.find(kSaveProgress);
  return found != controls_.end() ? qobject_cast<QProgressBar*>(found->second) : nullptr;
}

// Finds any label by id, not just preview lines; an unknown id, a button or the bar gives null.
QLabel* MainWindow::PreviewLine(int controlId) const {
  const auto found = controls_.find(controlId);
  return found != controls_.end() ? qobject_cast<QLabel*>(found->second) : nullptr;
}

QPushButton* MainWindow::Button(int controlId) const {
  const auto found = controls_.find(controlId);
  return found != controls_.end() ? qobject_cast<QPushButton*>(found->second) : nullptr;
}

// The one way from Qt events to RouteDialogMessage: settings, state and this window go along with
// each message.
intptr_t MainWindow::Route(DialogMessage message, uintptr_t wParam, intptr_t lParam) {
  return RouteDialogMessage(message, wParam, lParam, settings_, state_, *this);
}

void MainWindow::paintEvent(QPaintEvent* /*event*/) {
  Route(DialogMessage::Paint);
}

// Sends the cancel command first, then lets the window close without reading the answer.
void MainWindow::closeEvent(QCloseEvent* event) {
  Route(DialogMessage::Command, kCommandCancel);
  event->accept();
}

void MainWindow::changeEvent(QEvent* event) {
  // Activation is read from the window itself, since the event does not say which way it changed;
  // 1 means active.
  if (event->type() == QEvent::ActivationChange) Route(DialogMessage::Activate, isActiveWindow() ? 1 : 0);
  QWidget::changeEvent(event);
}

// Children pass Tab and Shift+Tab up to their window; answering false leaves the focus where it
// is.
bool MainWindow::focusNextPrevChild(bool /*next*/) {
  return false;
}

namespace {

// The first local file a drag carries, in the platform's bytes; empty when it carries none.
std::string DraggedFile(const QMimeData* data) {
  // Web links and other URLs that are not local files are passed over; of several files only the
  // first counts.
  if (data == nullptr || !data->hasUrls()) return {};
  for (const QUrl& url : data->urls()) {
    if (url.isLocalFile()) return QFile::encodeName(url.toLocalFile()).toStdString();
  }
  return {};
}

}  // namespace

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
  // A drag left unaccepted here is refused by Qt and brings no drop.
  if (!DraggedFile(event->mimeData()).empty()) event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
  const std::string path = DraggedFile(event->mimeData());
  if (path.empty()) return;
  event->acceptProposedAction();
  RouteDroppedFile(path, settings_, state_, *this);
}

void MainWindow::MoveWindowTo(int x, int y) {
  move(x, y);
}

void MainWindow::SetControlText(int controlId, const char* text) {
  QLabel* label = PreviewLine(controlId);
  // Only labels take text here; a button's id is ignored.
  if (label == nullptr) return;
  const QString whole = FromUtf8Text(text);
  if (controlId != kChoiceLine && controlId != kFolderLine) {
    label->setText(whole);
    return;
  }
  // A line longer than the panel loses its middle (mostly a long path's folders), never its end; the whole
  // text is shown on hover.
  const QFontMetrics metrics(label->font());
  // Each line is measured alone against the label's width, because elidedText would treat the
  // whole text as one line.
  QStringList lines = whole.split(QLatin1Char('\n'));
  for (QString& line : lines) line = metrics.elidedText(line, Qt::ElideMiddle, label->width());
  label->setText(lines.join(QLatin1Char('\n')));
  label->setToolTip(whole);
}

// For a preview line this also draws the glyphs, from the text the label holds at this moment. Set
// the text first: SetControlText alone leaves the old glyphs on screen.
void MainWindow::SetControlFont(int controlId, const PreviewFont& font) {
  const auto found = controls_.find(controlId);
  if (found == controls_.end()) return;
  found->second->setFont(ToQFont(font));
  if (auto* line = dynamic_cast<GlyphLineLabel*>(found->second)) {
    // Drawn through the game's code table: the text and face as the build takes them.
    const std::string text = Utf8ToGbk(line->text().toStdString());
    // The weight shrinks to bold or not, and underline and strike-out are not passed on, though
    // the QFont above has them.
    line->SetGlyphs(RenderPreviewLine(text, Utf8ToGbk(font.faceName),
                                      FaceStyle{0, IsBoldWeight(font.weight), font.italic, {}}));
  }
}

// Null for an id that is no preview line. The pointer leads into the label, so the next SetGlyphs
// changes what it shows.
const PreviewLineImage* MainWindow::PreviewGlyphs(int controlId) const {
  const auto found = controls_.find(controlId);
  const auto* line = found != controls_.end() ? dynamic_cast<const GlyphLineLabel*>(found->second) : nullptr;
  return line != nullptr ? &line->glyphs() : nullptr;
}

void MainWindow::SetStaticColours(int controlId, uint32_t textColour) {
  QLabel* label = PreviewLine(controlId);
  if (label == nullptr) return;
  // The colour lives in the palette, which GlyphLineLabel reads at each paint; no new glyphs are
  // needed for a new colour.
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, QColor(RedOf(textColour), GreenOf(textColour), BlueOf(textColour)));
  label->setPalette(palette);
  label->setAutoFillBackground(false);  // drawn straight over the picture
}

// To be called only while paintEvent runs, because Qt lets a widget be painted only then; the
// Paint message is routed from there.
void MainWindow::PaintBackground() {
  QPainter painter(this);
  if (background_.isNull()) {
    painter.fillRect(rect(), kFallbackBackground);
  } else {
    painter.drawPixmap(0, 0, background_);  // what lies beyond the client area is clipped
  }
}

void MainWindow::InvalidateAll() {
  update();
}

void MainWindow::UpdateNow() {
  // repaint() draws before it returns, while update() in InvalidateAll only queues a paint.
  if (isVisible()) repaint();
}

std::optional<FontChoice> MainWindow::ChooseFont() {
  // A service that is not set counts as a cancelled dialog, here and in the choosers below.
  const std::optional<QFont> font =
      services_.chooseFont ? services_.chooseFont(this, state_.choice) : std::nullopt;
  if (!font) return std::nullopt;
  FontChoice choice;
  choice.faceName = FaceNameOf(*font).toStdString();
  // pixelSize() is -1 for a font sized in points, which is then converted by the screen's
  // resolution: 9 points at 96 dots per inch are 9 * 96 / 72 = 12 pixels.
  choice.pixelHeight = font->pixelSize() > 0
                           ? font->pixelSize()
                           : static_cast<int>(std::lround(font->pointSizeF() * logicalDpiY() / 72.0));
  choice.weight = font->weight();
  choice.italic = font->italic();
  choice.underline = font->underline();
  choice.strikeOut = font->strikeOut();
  return choice;
}

std::optional<std::string> MainWindow::ChooseFontFile() {
  return services_.chooseFontFile ? services_.chooseFontFile(this) : std::nullopt;
}

std::optional<GalleryChoice> MainWindow::ChooseFromGallery(const GalleryOpening& opening) {
  return services_.chooseFromGallery ? services_.chooseFromGallery(this, opening) : std::nullopt;
}

std::optional<int> MainWindow::ChooseCollectionFace(const std::vector<std::string>& faceItems, int offered) {
  return services_.chooseCollectionFace ? services_.chooseCollectionFace(this, faceItems, offered) : std::nullopt;
}

std::optional<std::string> MainWindow::ChooseGameFolder(const std::string& startFolder) {
  return services_.chooseGameFolder ? services_.chooseGameFolder(this, startFolder) : std::nullopt;
}

std::optional<int> MainWindow::ChooseFoundGameFolder(const std::vector<std::string>& folders) {
  return services_.chooseFoundGameFolder ? services_.chooseFoundGameFolder(this, folders) : std::nullopt;
}

void MainWindow::StartGameSearch() {
  // Waits here if a search were still running, and the window would hang meanwhile. The flag is
  // cleared only after the join, so an earlier search cannot miss its stop.
  if (searcher_.joinable()) searcher_.join();  // an ended one, whose result was handed over
  stopSearch_ = false;
  searcher_ = std::thread([this] {
    GameSearchResult result = services_.searchGame ? services_.searchGame(&stopSearch_) : GameSearchResult{};
    // Queued, so the result is routed on the window's thread, where settings_, state_ and the
    // controls are used.
    QMetaObject::invokeMethod(
        this,
        [this, result = std::move(result)] {
          // The search thread has posted this as its last step, so the join is short; it leaves
          // searcher_ free before the handler runs.
          if (searcher_.joinable()) searcher_.join();
          RouteGameSearchFinished(result, settings_, state_, *this);
        },
        Qt::QueuedConnection);
  });
}

std::optional<Adjustments> MainWindow::Adjust(const Adjustments& current, const std::string& beforeFile,
                                              const BuildChoice& choice) {
  return services_.adjust(this, current, beforeFile, choice);
}

void MainWindow::StartSave(const FontBuildRequest& request) {
  // No save may be running: assigning to a joinable worker_ below would end the program.
  // FinishSave joins it, which makes the next start possible.
  stop_ = false;
  // Differs from every real percent, so the first report, even 0, reaches the bar.
  shownPercent_ = -1;
  if (QProgressBar* bar = Progress()) {
    bar->setValue(0);
    bar->setVisible(true);
  }
  // A copy, so its callbacks can be replaced and the thread owns what it works on.
  FontBuildRequest job = request;
  job.output.text = [](const char*) {};  // the window shows progress its own way
  // The build's thread hands each new percent to the window's thread; slots in between are not queued.
  job.output.progress = [this](const PassProgress& progress) {
    // Takes kind as 1 to 3 with slotCount slots each. With 1000 slots, kind 2 at slot 500 gives
    // 1500 done, and 1500 * 100 / 3000 = 50 percent.
    const uint64_t done = uint64_t(progress.kind - 1) * progress.slotCount + progress.slot;
    const int percent =
        progress.slotCount == 0 ? 0 : static_cast<int>(done * 100 / (3ull * progress.slotCount));
    // exchange stores the new percent and returns the former one; an equal value posts nothing,
    // which keeps the window's event queue short.
    if (shownPercent_.exchange(percent) == percent) return;
    QMetaObject::invokeMethod(
        this,
        [this, percent] {
          if (QProgressBar* bar = Progress()) bar->setValue(percent);
        },
        Qt::QueuedConnection);
  };
  // The build gets a question to ask, not an interruption: a stop takes effect when it next calls
  // this.
  job.output.stopRequested = [this] { return stop_.load(); };
  // Busy but not blocked: 取消 and the window itself still answer.
  QApplication::setOverrideCursor(Qt::BusyCursor);
  worker_ = std::thread([this, job = std::move(job)] {
    FontBuildReport report = services_.build(job);
    // Posted even after a stop, so the clean-up in FinishSave runs for cancelled builds too.
    QMetaObject::invokeMethod(
        this, [this, report = std::move(report)] { FinishSave(report); }, Qt::QueuedConnection);
  });
}

// Runs on the window's thread. Thread, cursor and bar are put in order before the report is
// routed, so a save started from the handler would find worker_ free.
void MainWindow::FinishSave(const FontBuildReport& report) {
  if (worker_.joinable()) worker_.join();
  QApplication::restoreOverrideCursor();
  if (QProgressBar* bar = Progress()) bar->setVisible(false);
  RouteSaveFinished(report, state_, *this);
}

// Returns at once; the save is over only when FinishSave has run.
void MainWindow::StopSave() {
  stop_ = true;
}

void MainWindow::SetControlEnabled(int controlId, bool enabled) {
  const auto found = controls_.find(controlId);
  // Unlike the text and colour setters this works on any kind of control; an unknown id is
  // ignored.
  if (found != controls_.end()) found->second->setEnabled(enabled);
}

bool MainWindow::OpenFolder(const std::string& path) {
  // A service that is not set reads as a folder that could not be opened.
  return services_.openFolder && services_.openFolder(path);
}

void MainWindow::Quit(int exitCode) {
  // Ending the program is left to the service; without one the call does nothing.
  if (services_.quit) services_.quit(exitCode);
}
