/*
 * Shows the faces as a list whose rows a delegate paints from images made off the window's thread.
 * Redraw replaces the whole gallery when the table or style changes; finished rows come back
 * through RowDrawn, while Reorder sets the list's order and AskVisible says which rows to draw
 * first. rows_ and images_ are indexed by gallery row, not by list line: an item carries its
 * gallery row under kRowRole, so sorting and filtering leave the drawn rows untouched. Relayout
 * keeps the row height in step with width, table and sample.
 */
#include "app/qt/FaceGalleryDialog.h"

#include <QCheckBox>
#include <QApplication>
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

#include "app/GalleryView.h"
#include "app/qt/QtWords.h"

namespace {

using W = WindowWord;

// The gallery row is stored in the item because its line in the list changes with sort and filter.
constexpr int kRowRole = Qt::UserRole;

QColor Colour(GalleryColour colour) { return QColor(colour.red, colour.green, colour.blue); }

// The cells at their real pixels in the preview's beige on the dark band.
QImage RowImage(const PreviewLineImage& line) {
  // At least 1 by 1, so a drawn row is not null even without cells; the delegate takes a null
  // image to mean not drawn yet.
  QImage image(static_cast<int>(std::max<uint32_t>(line.width, 1)), static_cast<int>(std::max<uint32_t>(line.height, 1)),
               QImage::Format_RGB32);
  image.fill(Colour(kGalleryBand));
  for (uint32_t y = 0; y < line.height; ++y) {
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(static_cast<int>(y)));
    for (uint32_t x = 0; x < line.width; ++x) {
      const GalleryColour pixel = GalleryPixel(line.levels[static_cast<size_t>(y) * line.width + x]);
      row[x] = qRgb(pixel.red, pixel.green, pixel.blue);
    }
  }
  return image;
}

}  // namespace

// Paints a row from the gallery: its label, then its cells magnified, the marked ones marked.
class GalleryRowDelegate : public QStyledItemDelegate {
 public:
  explicit GalleryRowDelegate(FaceGalleryDialog* dialog) : QStyledItemDelegate(dialog), dialog_(dialog) {}

  int Table() const { return dialog_->table_->currentIndex(); }

  // The same size for every row, taken from shape_; the list is told its items are uniform, so a
  // height that differed by row would break its layout.
  QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
    return {dialog_->list_->viewport()->width(), dialog_->shape_.rowHeight};
  }

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const size_t row = index.data(kRowRole).toULongLong();
    const GalleryRow& data = dialog_->rows_[row];
    const QImage& image = dialog_->images_[row];
    const bool selected = (option.state & QStyle::State_Selected) != 0;
    painter->fillRect(option.rect, Colour(selected ? kGallerySelectedBand : kGalleryBand));
    painter->setPen(Colour(kGalleryLabelInk));
    const QRect text(option.rect.x() + kGalleryRowPadding, option.rect.y() + kGalleryRowPadding,
                     option.rect.width() - 2 * kGalleryRowPadding, kGalleryLabelHeight);
    painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                      QString::fromStdString(GalleryRowLabel(data, !image.isNull())));
    // A row still waiting for its cells shows only the band and its label.
    if (image.isNull()) return;
    const int scale = GalleryMagnification(Table());
    const uint32_t cellsPerLine = dialog_->shape_.cellsPerLine;
    const QPoint origin = option.rect.topLeft();
    // Whole pixels magnified as they are: the cells the build writes, never blurred.
    painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
    // The image holds the sample as one unwrapped line; a piece is a span of its columns, copied
    // to its own place. Columns 48 to 96 at magnification 3 become 144 pixels wide.
    for (const GalleryLinePlace& line : GalleryLinePlaces(data, Table(), cellsPerLine)) {
      const QRect source(static_cast<int>(line.piece.fromX), 0, static_cast<int>(line.piece.toX - line.piece.fromX),
                         image.height());
      painter->drawImage(QRect(origin + QPoint(line.left, line.top), source.size() * scale), image, source);
    }
    for (const GalleryMarkPlace& mark : GalleryMarkPlaces(data, Table(), cellsPerLine)) {
      const QRect box(origin + QPoint(mark.left, mark.top), QSize(mark.width, mark.height));
      switch (mark.mark) {
        case GalleryMark::kFallback:
          // QRect::bottom() is the last row inside the box, so one pixel row stays empty above the
          // bar. A box with top 10 and height 72 ends at row 81, and the bar fills rows 83 and 84.
          painter->fillRect(box.x() + 1, box.bottom() + 2, box.width() - 2, 2, Colour(kGalleryFallbackMark));
          break;
        case GalleryMark::kNoFace:
        case GalleryMark::kNoPlace:
          painter->setPen(Colour(mark.mark == GalleryMark::kNoFace ? kGalleryNoFaceMark : kGalleryNoPlaceMark));
          // An outline drawn with a one-pixel pen reaches one pixel past the rectangle's width and
          // height; taking 1 off both keeps it inside the box.
          painter->drawRect(box.adjusted(0, 0, -1, -1));
          break;
        case GalleryMark::kOwn:
        case GalleryMark::kHalfWidth: break;
      }
    }
  }

 private:
  FaceGalleryDialog* dialog_;
};

// faces_ is a reference into listed_, so listed_ has to stay declared before it in the class.
FaceGalleryDialog::FaceGalleryDialog(const GalleryOpening& opening, QWidget* owner)
    : QDialog(owner),
      opening_(opening),
      listed_(GalleryFaces(opening.choice.fontFile)),
      faces_(listed_.faces) {
  setWindowTitle(WordsQt(W::kGalleryTitle));
  find_ = new QLineEdit(this);
  find_->setPlaceholderText(WordsQt(W::kGalleryFindHint));
  sort_ = new QComboBox(this);
  sort_->addItems({WordsQt(W::kGalleryByName), WordsQt(W::kGalleryByLacking)});
  table_ = new QComboBox(this);
  for (int table = 0; table < kGalleryTableCount; ++table)
    table_->addItem(QString::fromStdString(GalleryTableName(table)));
  table_->setCurrentIndex(kGalleryFirstTable);
  bold_ = new QCheckBox(WordsQt(W::kBold), this);
  italic_ = new QCheckBox(WordsQt(W::kItalic), this);
  bold_->setChecked(opening.choice.bold);
  italic_->setChecked(opening.choice.italic);
  list_ = new QListWidget(this);
  list_->setItemDelegate(new GalleryRowDelegate(this));
  list_->setUniformItemSizes(true);
  // Always there, so that a filter leaving few rows never changes the width the rows wrap at.
  list_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  list_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  list_->setStyleSheet("QListWidget { background: rgb(14, 11, 18); }");
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setText(WordsQt(W::kGalleryChoose));
  buttons->button(QDialogButtonBox::Cancel)->setText(WordsQt(W::kGalleryClose));

  auto* controls = new QHBoxLayout;
  controls->addWidget(find_, 1);
  controls->addWidget(sort_);
  controls->addWidget(table_);
  controls->addWidget(bold_);
  controls->addWidget(italic_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(controls);
  layout->addWidget(new QLabel(WordsQt(W::kGalleryLegend), this));
  layout->addWidget(list_, 1);
  if (const std::string leftOut = GalleryFacesLeftOutLine(listed_, opening.choice.fontFile); !leftOut.empty())
    layout->addWidget(new QLabel(QString::fromStdString(leftOut), this));
  layout->addWidget(buttons);
  resize(900, 640);

  // Connected after the controls have their opening values, so setting them started no gallery;
  // the Redraw below starts the first one.
  connect(find_, &QLineEdit::textChanged, this, [this] { Reorder(); });
  connect(sort_, &QComboBox::currentIndexChanged, this, [this] { Reorder(); });
  connect(table_, &QComboBox::currentIndexChanged, this, [this] { Redraw(); });
  connect(bold_, &QCheckBox::toggled, this, [this] { Redraw(); });
  connect(italic_, &QCheckBox::toggled, this, [this] { Redraw(); });
  connect(list_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { AskVisible(); });
  connect(list_, &QListWidget::itemActivated, this, [this] {
    // With nothing to choose on the row the dialog stays open; the accepted signal below keeps the
    // same rule, so an accepted dialog had a choice.
    if (Chosen()) accept();
  });
  connect(buttons, &QDialogButtonBox::accepted, this, [this] {
    if (Chosen()) accept();
  });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // Relayout depends on the viewport's real width, which is known only from its resize events, the
  // first show included.
  list_->viewport()->installEventFilter(this);
  find_->installEventFilter(this);
  Redraw();
  find_->setFocus();
}

bool FaceGalleryDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == list_->viewport() && event->type() == QEvent::Resize) {
    // The event is not consumed: it goes on to the base class and the viewport after the new
    // layout.
    Relayout();
  } else if (watched == find_ && event->type() == QEvent::KeyPress) {
    // The list's walking keys walk the list while the player types; Enter chooses its selected row.
    auto* key = static_cast<QKeyEvent*>(event);
    switch (key->key()) {
      case Qt::Key_Up:
      case Qt::Key_Down:
      case Qt::Key_PageUp:
      case Qt::Key_PageDown: {
        // A fresh key event goes to the list, and returning true keeps the filter box from acting
        // on the same key.
        QKeyEvent walk(QEvent::KeyPress, key->key(), key->modifiers());
        QApplication::sendEvent(list_, &walk);
        return true;
      }
      case Qt::Key_Return:
      case Qt::Key_Enter:
        if (Chosen()) {
          accept();
        } else {
          QApplication::beep();  // the current font's row chooses nothing
        }
        // Consumed even when nothing was chosen, or the key would travel on to the dialog and
        // press its default button.
        return true;
      default: break;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void FaceGalleryDialog::Relayout() {
  const GalleryListShape shape = GalleryListShapeFor(sampleGbk_, table_->currentIndex(), list_->viewport()->width());
  // An equal shape would give the same heights and wrapping, so the layout is left alone.
  if (shape == shape_) return;
  // Stored before the layout runs, because sizeHint and paint read shape_ from the dialog.
  shape_ = shape;
  // Every line's height changed: laid out again at once (the list keeps one size for all), the selected
  // row kept in view.
  list_->doItemsLayout();
  if (list_->currentItem() != nullptr) list_->scrollToItem(list_->currentItem());
  AskVisible();
}

// Ends the gallery while the dialog is still whole, since its callback posts calls to this object.
FaceGalleryDialog::~FaceGalleryDialog() { gallery_.reset(); }

void FaceGalleryDialog::Redraw() {
  gallery_.reset();  // its workers stop before the rows they fill are replaced
  // One undrawn row per face and one null image beside it; both keep the order of faces_, which
  // the row numbers in the items rely on.
  rows_ = UndrawnGalleryRows(faces_);
  images_.assign(rows_.size(), QImage());
  GalleryRequest request =
      GalleryRequestFor(opening_, table_->currentIndex(), bold_->isChecked(), italic_->isChecked());
  // Copied before the request is moved into the gallery; Relayout needs the sample at once. Its
  // AskVisible returns early, as there is no gallery yet.
  sampleGbk_ = request.sampleGbk;
  Relayout();
  // The callback does not touch rows_ or images_ itself: it queues RowDrawn, so both change only
  // on the window's thread, between paints.
  gallery_ = std::make_unique<FaceGallery>(faces_, std::move(request), 0, [this](size_t row) {
    QMetaObject::invokeMethod(this, [this, row] { RowDrawn(row); }, Qt::QueuedConnection);
  });
  Reorder();
  AskVisible();
}

void FaceGalleryDialog::RowDrawn(size_t row) {
  // A queued call can arrive late. Only the row number travels with it, and the row is asked from
  // the present gallery, so a call left by a former one brings no old cells.
  if (gallery_ == nullptr || row >= rows_.size()) return;
  std::optional<GalleryRow> drawn = gallery_->Row(row);
  if (!drawn) return;  // a row of a gallery already replaced
  rows_[row] = std::move(*drawn);
  images_[row] = RowImage(rows_[row].image);
  // Repaints without sorting again, so lines stay in place while rows arrive.
  list_->viewport()->update();
}

void FaceGalleryDialog::Reorder() {
  // Index 1 is the second entry put into sort_ by the constructor; the two have to change
  // together.
  const GallerySort sort = sort_->currentIndex() == 1 ? GallerySort::kByLacking : GallerySort::kByName;
  const std::vector<size_t> order =
      FilterGalleryRows(rows_, SortGalleryRows(rows_, sort), find_->text().trimmed().toStdString());
  const QListWidgetItem* current = list_->currentItem();
  // The row number is read before clear(), which deletes the items and leaves current dangling.
  const std::optional<size_t> selected =
      current != nullptr ? std::optional<size_t>(current->data(kRowRole).toULongLong()) : std::nullopt;
  list_->clear();
  for (const size_t row : order) {
    auto* item = new QListWidgetItem(list_);
    item->setData(kRowRole, static_cast<qulonglong>(row));
  }
  // Given the former selection and the row of the choice the dialog opened with; an empty result
  // leaves the list without a current row.
  const std::optional<size_t> line = GalleryLineToSelect(order, selected, GalleryRowOfChoice(faces_, opening_.choice));
  if (line) list_->setCurrentRow(static_cast<int>(*line));
  AskVisible();
}

void FaceGalleryDialog::AskVisible() {
  if (gallery_ == nullptr || list_->count() == 0) return;
  const QListWidgetItem* top = list_->itemAt(QPoint(1, 1));
  const QListWidgetItem* bottom = list_->itemAt(QPoint(1, list_->viewport()->height() - 2));
  const int first = top != nullptr ? list_->row(top) : 0;
  const int last = bottom != nullptr ? list_->row(bottom) : std::min(list_->count() - 1, first + 12);
  std::vector<size_t> order;
  for (int i = 0; i < list_->count(); ++i) order.push_back(list_->item(i)->data(kRowRole).toULongLong());
  gallery_->Prioritize(GalleryRowsInView(order, static_cast<size_t>(first), static_cast<size_t>(last) + 1));
}

std::optional<GalleryChoice> FaceGalleryDialog::Chosen() const {
  // A filter that leaves no rows leaves no current item, and so no choice.
  const QListWidgetItem* item = list_ != nullptr ? list_->currentItem() : nullptr;
  if (item == nullptr) return std::nullopt;
  return GalleryChoiceFor(faces_, item->data(kRowRole).toULongLong(), bold_->isChecked(), italic_->isChecked());
}

std::optional<GalleryChoice> ChooseFromGalleryWithDialog(QWidget* owner, const GalleryOpening& opening) {
  FaceGalleryDialog dialog(opening, owner);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  // Read from the widgets after exec has returned, while the dialog still exists.
  return dialog.Chosen();
}
