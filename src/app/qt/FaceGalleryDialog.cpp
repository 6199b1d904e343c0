#include "app/qt/FaceGalleryDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include "app/MainDialogTemplate.h"
#include "app/TablePreview.h"
#include "fontbuild/FaceNaming.h"
#include "fontbuild/FontBuild.h"
#include "platform/GlyphSources.h"
#include "platform/TextCodes.h"

namespace {

// The window's words, together.
constexpr char kTitle[] = "字体一览";
constexpr char kFindHint[] = "输入字体名称的一部分筛选";
constexpr char kByName[] = "按名称排列";
constexpr char kByLacking[] = "按缺字数排列";
constexpr char kTableWords[3][12] = {"20 像素", "24 像素", "64 像素"};
constexpr char kBold[] = "粗体";
constexpr char kItalic[] = "斜体";
constexpr char kChoose[] = "选用";
constexpr char kClose[] = "关闭";
constexpr char kCurrentFont[] = "游戏现在的字体";
constexpr char kLacks[] = "缺游戏用字 %1 个";
constexpr char kDrawing[] = "正在画……";
constexpr char kLegend[] = "下划线：由其他字体补上；红框：没有字体有这个字；灰框：游戏里没有这个字的格子";

QString Text(const char* utf8) { return QString::fromUtf8(utf8); }

constexpr int kRowRole = Qt::UserRole;
constexpr int kPadding = 4;
constexpr int kLabelHeight = 18;

const QColor kBand(14, 11, 18);
const QColor kLabelInk(0xD0, 0xD0, 0xD0);
const QColor kFallbackMark(0x5C, 0x9E, 0xE6);
const QColor kNoFaceMark(0xE0, 0x48, 0x48);
const QColor kNoPlaceMark(0x80, 0x80, 0x80);

// The cells at their real pixels in the preview's beige on the dark band.
QImage RowImage(const PreviewLineImage& line) {
  using namespace main_dialog;
  const QColor ink(RedOf(kPreviewTextColour), GreenOf(kPreviewTextColour), BlueOf(kPreviewTextColour));
  QImage image(static_cast<int>(std::max<uint32_t>(line.width, 1)), static_cast<int>(std::max<uint32_t>(line.height, 1)),
               QImage::Format_RGB32);
  image.fill(kBand);
  for (uint32_t y = 0; y < line.height; ++y) {
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(static_cast<int>(y)));
    for (uint32_t x = 0; x < line.width; ++x) {
      const int level = line.levels[static_cast<size_t>(y) * line.width + x];
      auto mix = [level](int under, int over) { return (under * (15 - level) + over * level + 7) / 15; };
      row[x] = qRgb(mix(kBand.red(), ink.red()), mix(kBand.green(), ink.green()), mix(kBand.blue(), ink.blue()));
    }
  }
  return image;
}

// The shown name of a face before its row is drawn.
GalleryRow NamedRow(const GalleryFace& face) {
  GalleryRow row;
  row.face = face;
  if (face.fontFile.empty()) {
    std::vector<std::string> names;
    InstalledFamily(Utf8ToGbk(face.family), &names);
    row.preferredName = ChineseNameWithFamily(face.family, names);
  } else {
    row.preferredName = face.fontFile + " #" + std::to_string(face.faceIndex + 1);
  }
  return row;
}

}  // namespace

// Paints a row from the gallery: its label, then its cells magnified, the marked ones marked.
class GalleryRowDelegate : public QStyledItemDelegate {
 public:
  explicit GalleryRowDelegate(FaceGalleryDialog* dialog) : QStyledItemDelegate(dialog), dialog_(dialog) {}

  int Magnification() const { return dialog_->table_->currentIndex() == 2 ? 1 : 2; }
  int CellPixels() const { return static_cast<int>(fontfile::kGlyphTables[dialog_->table_->currentIndex()].cellPixels); }

  QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
    return {600, kLabelHeight + CellPixels() * Magnification() + 2 * kPadding + 3};
  }

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const size_t row = index.data(kRowRole).toULongLong();
    const GalleryRow& data = dialog_->rows_[row];
    const QImage& image = dialog_->images_[row];
    painter->fillRect(option.rect, (option.state & QStyle::State_Selected) ? QColor(0x30, 0x40, 0x60) : kBand);
    painter->setPen(kLabelInk);
    QString label;
    if (data.currentFont) {
      label = Text(kCurrentFont);
    } else {
      label = QString::fromStdString(VisibleName(data.preferredName));
      if (data.failure) {
        label += "：" + QString::fromStdString(GbkToUtf8(DescribeFailureGbk(*data.failure)));
      } else if (!image.isNull()) {
        label += "    " + Text(kLacks).arg(data.lacking);
      }
    }
    if (image.isNull() && !data.failure) label += "    " + Text(kDrawing);
    const QRect text(option.rect.x() + kPadding, option.rect.y() + kPadding, option.rect.width() - 2 * kPadding,
                     kLabelHeight);
    painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter, label);
    if (image.isNull()) return;
    const int scale = Magnification();
    const QPoint origin(option.rect.x() + kPadding, option.rect.y() + kPadding + kLabelHeight);
    painter->drawImage(QRect(origin, image.size() * scale), image);
    const int cell = CellPixels() * scale;
    for (const GalleryCell& placed : data.cells) {
      const int x = origin.x() + static_cast<int>(placed.x) * scale;
      const int w = placed.wide ? cell : cell / 2;
      switch (placed.mark) {
        case GalleryMark::kFallback: painter->fillRect(x + 1, origin.y() + cell + 1, w - 2, 2, kFallbackMark); break;
        case GalleryMark::kNoFace:
          painter->setPen(kNoFaceMark);
          painter->drawRect(x, origin.y(), w - 1, cell - 1);
          break;
        case GalleryMark::kNoPlace:
          painter->setPen(kNoPlaceMark);
          painter->drawRect(x, origin.y(), w - 1, cell - 1);
          break;
        case GalleryMark::kOwn:
        case GalleryMark::kHalfWidth: break;
      }
    }
  }

 private:
  static std::string VisibleName(const std::string& name) { return name; }
  FaceGalleryDialog* dialog_;
};

FaceGalleryDialog::FaceGalleryDialog(const GalleryOpening& opening, QWidget* owner)
    : QDialog(owner), opening_(opening), faces_(GalleryFaces(opening.choice.fontFile)) {
  setWindowTitle(Text(kTitle));
  find_ = new QLineEdit(this);
  find_->setPlaceholderText(Text(kFindHint));
  sort_ = new QComboBox(this);
  sort_->addItems({Text(kByName), Text(kByLacking)});
  table_ = new QComboBox(this);
  for (const char* words : kTableWords) table_->addItem(Text(words));
  table_->setCurrentIndex(1);
  bold_ = new QCheckBox(Text(kBold), this);
  italic_ = new QCheckBox(Text(kItalic), this);
  bold_->setChecked(opening.choice.bold);
  italic_->setChecked(opening.choice.italic);
  list_ = new QListWidget(this);
  list_->setItemDelegate(new GalleryRowDelegate(this));
  list_->setUniformItemSizes(true);
  list_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  list_->setStyleSheet("QListWidget { background: rgb(14, 11, 18); }");
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setText(Text(kChoose));
  buttons->button(QDialogButtonBox::Cancel)->setText(Text(kClose));

  auto* controls = new QHBoxLayout;
  controls->addWidget(find_, 1);
  controls->addWidget(sort_);
  controls->addWidget(table_);
  controls->addWidget(bold_);
  controls->addWidget(italic_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(controls);
  layout->addWidget(new QLabel(Text(kLegend), this));
  layout->addWidget(list_, 1);
  layout->addWidget(buttons);
  resize(900, 640);

  connect(find_, &QLineEdit::textChanged, this, [this] { Reorder(); });
  connect(sort_, &QComboBox::currentIndexChanged, this, [this] { Reorder(); });
  connect(table_, &QComboBox::currentIndexChanged, this, [this] { Redraw(); });
  connect(bold_, &QCheckBox::toggled, this, [this] { Redraw(); });
  connect(italic_, &QCheckBox::toggled, this, [this] { Redraw(); });
  connect(list_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { AskVisible(); });
  connect(list_, &QListWidget::itemActivated, this, [this] {
    if (Chosen()) accept();
  });
  connect(buttons, &QDialogButtonBox::accepted, this, [this] {
    if (Chosen()) accept();
  });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  Redraw();
  find_->setFocus();
}

FaceGalleryDialog::~FaceGalleryDialog() { gallery_.reset(); }

void FaceGalleryDialog::Redraw() {
  gallery_.reset();  // its workers stop before the rows they fill are replaced
  rows_.clear();
  GalleryRow current;
  current.currentFont = true;
  rows_.push_back(current);
  for (const GalleryFace& face : faces_) rows_.push_back(NamedRow(face));
  images_.assign(rows_.size(), QImage());

  const BuildChoice& choice = opening_.choice;
  GalleryRequest request;
  request.sampleGbk = Utf8ToGbk(choice.sample.empty() ? DefaultSampleText() : choice.sample);
  request.table = table_->currentIndex();
  request.adjustment = choice.tables[static_cast<size_t>(request.table)];
  request.bold = bold_->isChecked();
  request.italic = italic_->isChecked();
  request.fallbackFaceGbk = FaceNameForBuild(choice.fallback).value_or(std::string());
  request.fallbackMatch = choice.fallbackMatch;
  request.baseFile = BeforeFontFile(opening_.beforeFile);
  gallery_ = std::make_unique<FaceGallery>(faces_, std::move(request), 0, [this](size_t row) {
    QMetaObject::invokeMethod(this, [this, row] { RowDrawn(row); }, Qt::QueuedConnection);
  });
  Reorder();
  AskVisible();
}

void FaceGalleryDialog::RowDrawn(size_t row) {
  if (gallery_ == nullptr || row >= rows_.size()) return;
  std::optional<GalleryRow> drawn = gallery_->Row(row);
  if (!drawn) return;  // a row of a gallery already replaced
  rows_[row] = std::move(*drawn);
  images_[row] = RowImage(rows_[row].image);
  list_->viewport()->update();
}

void FaceGalleryDialog::Reorder() {
  const GallerySort sort = sort_->currentIndex() == 1 ? GallerySort::kByLacking : GallerySort::kByName;
  const std::vector<size_t> order =
      FilterGalleryRows(rows_, SortGalleryRows(rows_, sort), find_->text().trimmed().toStdString());
  const std::optional<GalleryChoice> selected = Chosen();
  list_->clear();
  for (const size_t row : order) {
    auto* item = new QListWidgetItem(list_);
    item->setData(kRowRole, static_cast<qulonglong>(row));
    if (selected && row > 0 && faces_[row - 1].family == selected->family &&
        faces_[row - 1].fontFile == selected->fontFile && faces_[row - 1].faceIndex == selected->faceIndex)
      list_->setCurrentItem(item);
  }
  if (list_->currentRow() < 0 && list_->count() > 1) list_->setCurrentRow(1);
  AskVisible();
}

void FaceGalleryDialog::AskVisible() {
  if (gallery_ == nullptr || list_->count() == 0) return;
  const QListWidgetItem* top = list_->itemAt(QPoint(1, 1));
  const QListWidgetItem* bottom = list_->itemAt(QPoint(1, list_->viewport()->height() - 2));
  const int first = top != nullptr ? list_->row(top) : 0;
  const int last = bottom != nullptr ? list_->row(bottom) : std::min(list_->count() - 1, first + 12);
  // The gallery's rows for the list's visible lines, in the list's order.
  std::vector<size_t> wanted;
  for (int i = first; i <= last; ++i) wanted.push_back(list_->item(i)->data(kRowRole).toULongLong());
  if (wanted.empty()) return;
  const auto [low, high] = std::minmax_element(wanted.begin(), wanted.end());
  // Sorted or filtered, the visible rows need not be consecutive: all between them come first then.
  gallery_->Prioritize(*low, *high + 1);
}

std::optional<GalleryChoice> FaceGalleryDialog::Chosen() const {
  const QListWidgetItem* item = list_ != nullptr ? list_->currentItem() : nullptr;
  if (item == nullptr) return std::nullopt;
  const size_t row = item->data(kRowRole).toULongLong();
  if (row == 0 || row > faces_.size()) return std::nullopt;  // the current font is no face to choose
  const GalleryFace& face = faces_[row - 1];
  return GalleryChoice{face.family, face.fontFile, face.faceIndex, bold_->isChecked() && face.fontFile.empty(),
                       italic_->isChecked() && face.fontFile.empty()};
}

std::optional<GalleryChoice> ChooseFromGalleryWithDialog(QWidget* owner, const GalleryOpening& opening) {
  FaceGalleryDialog dialog(opening, owner);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.Chosen();
}
