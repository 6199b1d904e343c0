/*
 * Lets the player adjust the three glyph tables, the fallback face and the sample text while
 * watching the effect. Show writes an Adjustments value into the controls, and Value reads one
 * back. A change to a control runs Redraw, which renders rows from the current value and hands
 * them to one TablePreviewView per table. The showing_ flag holds Redraw back while Show fills the
 * controls. Nothing outside the dialog changes: AdjustWithDialog returns the value only after OK.
 */
#include "app/qt/AdjustmentDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>
#include <cstring>

#include "app/BuildSettings.h"
#include "app/MainDialogTemplate.h"
#include "app/qt/QtWords.h"
#include "fontbuild/FaceCheck.h"
#include "fontbuild/FontBuild.h"
#include "fontbuild/FontFileLayout.h"
#include "fontbuild/GlyphTone.h"
#include "platform/GlyphSources.h"
#include "platform/TextCodes.h"

namespace {

using W = WindowWord;

const QColor kInk(0xEE, 0xDE, 0xCE);        // the preview lines' beige
const QColor kBand(14, 11, 18);             // the window's dark band
const QColor kBeforeInk(0xA8, 0xA0, 0x98);  // before: dimmer, so the eye finds the change
const QColor kMarkInk(0xE0, 0x90, 0x40);    // the marks: apart from the glyphs' beige

// A dashed frame round a cell the game cannot show, a line under one a fallback face drew (MarkWords).
void DrawMarks(QPainter& painter, const PreviewLineImage& row, int x, int y, int zoom) {
  for (const MarkedCell& mark : row.marks) {
    // Marks are measured in the row's own pixels, so position and width are multiplied by the
    // zoom, as the picture is.
    const QRect cell(x + static_cast<int>(mark.x) * zoom, y, static_cast<int>(mark.width) * zoom,
                     static_cast<int>(row.height) * zoom);
    if (mark.mark == CellMark::kNotInGame) {
      painter.setPen(QPen(kMarkInk, 1, Qt::DashLine));
      // drawRect's outline reaches one pixel beyond the width given. In a cell 48 wide it runs
      // from 1 to 46, leaving a pixel clear at either side.
      painter.drawRect(cell.adjusted(1, 1, -2, -2));
    } else {
      painter.setPen(QPen(kMarkInk, 2));
      // Stops short of both ends, so that the lines of neighbouring cells stay apart and can be
      // counted.
      painter.drawLine(cell.bottomLeft() + QPoint(2, -1), cell.bottomRight() + QPoint(-2, -1));
    }
  }
}

}  // namespace

// One table's rows, magnified: before in a dimmer ink above after, a pair per wrapped line.
class TablePreviewView : public QWidget {
 public:
  TablePreviewView(int table, QWidget* parent) : QWidget(parent), table_(table) {
    setAutoFillBackground(false);
  }
  // The height must follow paintEvent's steps: each row takes its magnified height plus 2. Two
  // rows of 24 pixels at zoom 2 make 2 * 50 + 4 = 104. Without the fixed height the scroll area
  // would not know how far to scroll.
  void SetRows(std::vector<PreviewLineImage> rows) {
    rows_ = std::move(rows);
    int height = 0;
    for (const PreviewLineImage& row : rows_)
      height += static_cast<int>(row.height) * PreviewMagnification(table_) + 2;
    setFixedHeight(height + 4);
    update();
  }
  const std::vector<PreviewLineImage>& Rows() const { return rows_; }
  // Whole cells that fit one line of the preview's fixed width at this magnification.
  uint32_t CellsPerLine() const { return PreviewCellsPerLine(table_, kPreviewWidth); }
  // Kept below the scroll area's minimum width of 900, which leaves room for margins and the
  // scroll bar.
  static constexpr int kPreviewWidth = 860;

 protected:
  void paintEvent(QPaintEvent* /*event*/) override {
    QPainter painter(this);
    painter.fillRect(rect(), kBand);
    const int zoom = PreviewMagnification(table_);
    int y = 2;
    for (size_t i = 0; i < rows_.size(); ++i) {
      const PreviewLineImage& row = rows_[i];
      // Relies on the rows coming in pairs, before at even places and after at odd ones.
      const QColor ink = i % 2 == 0 ? kBeforeInk : kInk;
      // A QImage of width 0 is null and has no lines to write to, so an empty row still gets one
      // transparent column.
      QImage image(static_cast<int>(std::max<uint32_t>(row.width, 1)), static_cast<int>(row.height),
                   QImage::Format_ARGB32);
      image.fill(Qt::transparent);
      for (uint32_t py = 0; py < row.height; ++py) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(static_cast<int>(py)));
        for (uint32_t px = 0; px < row.width; ++px) {
          const int level = row.levels[static_cast<size_t>(py) * row.width + px];
          // Spreads the levels 0 to 15 over the alpha range: 0 gives 0, 8 gives 136, 15 gives 255.
          // The colour stays the same, so edges blend into the band.
          line[px] = qRgba(ink.red(), ink.green(), ink.blue(), (level * 255 + 7) / 15);
        }
      }
      // Without the smooth transform hint the painter repeats whole pixels, so each font pixel
      // shows as a sharp square.
      painter.drawImage(QRect(4, y, image.width() * zoom, image.height() * zoom), image);
      DrawMarks(painter, row, 4, y, zoom);
      y += static_cast<int>(row.height) * zoom + 2;
    }
  }

 private:
  int table_;
  std::vector<PreviewLineImage> rows_;
};

// slots_ is built from before_, not from the parameter, which has been moved from by then. Members
// are initialised in the order of their declaration, so before_ must be declared ahead of slots_.
AdjustmentDialog::AdjustmentDialog(const Adjustments& current, std::vector<uint8_t> beforeFile,
                                   const BuildChoice& choice, QWidget* owner)
    : QDialog(owner), before_(std::move(beforeFile)), slots_(before_), choice_(choice) {
  setWindowTitle(WordsQt(W::kAdjustTitle));
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel(WordsQt(W::kSizeColumn), this), 0, 1);
  grid->addWidget(new QLabel(WordsQt(W::kShiftColumn), this), 0, 2);
  grid->addWidget(new QLabel(WordsQt(W::kContrastColumn), this), 0, 3);
  grid->addWidget(new QLabel(WordsQt(W::kWeightColumn), this), 0, 4);
  for (int i = 0; i < 3; ++i) {
    const int cell = static_cast<int>(fontfile::kGlyphTables[i].cellPixels);
    grid->addWidget(new QLabel(WordsQt(W::kTableRow, {{"pixels", std::to_string(cell)}}), this), i + 1, 0);
    heights_[i] = new QSpinBox(this);
    // Ranges are set before the signals are connected: raising the minimum to 1 changes the spin
    // box's value, and Redraw would then run before the other controls and views exist.
    heights_[i]->setRange(1, 2 * cell);  // the command line's limits
    shifts_[i] = new QSpinBox(this);
    shifts_[i]->setRange(-cell, cell);
    grid->addWidget(heights_[i], i + 1, 1);
    grid->addWidget(shifts_[i], i + 1, 2);
    connect(heights_[i], &QSpinBox::valueChanged, this, [this] { Redraw(); });
    connect(shifts_[i], &QSpinBox::valueChanged, this, [this] { Redraw(); });
    contrasts_[i] = new QSpinBox(this);
    contrasts_[i]->setRange(kLowestContrast, kHighestContrast);
    weights_[i] = new QSpinBox(this);
    weights_[i]->setRange(kLowestWeight, kHighestWeight);
    grid->addWidget(contrasts_[i], i + 1, 3);
    grid->addWidget(weights_[i], i + 1, 4);
    connect(contrasts_[i], &QSpinBox::valueChanged, this, [this] { Redraw(); });
    connect(weights_[i], &QSpinBox::valueChanged, this, [this] { Redraw(); });
  }
  grid->addWidget(new QLabel(WordsQt(W::kFallbackLabel), this), 4, 0);
  fallback_ = new QComboBox(this);
  // The item's empty data stands for the platform's order, so Show finds it for an empty fallback.
  // It is added before the connection below, as the first item changes the current index.
  fallback_->addItem(WordsQt(W::kDefaultOrder), QString());
  for (const std::string& family : ChineseFaces())
    fallback_->addItem(QString::fromStdString(ShownInstalledFace(family)), QString::fromStdString(family));
  grid->addWidget(fallback_, 4, 1, 1, 2);
  connect(fallback_, &QComboBox::currentIndexChanged, this, [this] { Redraw(); });
  match_ = new QCheckBox(WordsQt(W::kFallbackMatchSwitch), this);
  grid->addWidget(match_, 4, 3, 1, 2);
  connect(match_, &QCheckBox::toggled, this, [this] { Redraw(); });
  grid->addWidget(new QLabel(WordsQt(W::kSampleLabel), this), 5, 0);
  sample_ = new QLineEdit(this);
  sample_->setMaxLength(static_cast<int>(kMaxSampleCharacters));
  sample_->setPlaceholderText(QString::fromStdString(DefaultSampleText()));
  grid->addWidget(sample_, 5, 1, 1, 2);
  connect(sample_, &QLineEdit::textChanged, this, [this] { Redraw(); });
  layout->addLayout(grid);

  auto* previews = new QWidget(this);
  auto* previewLayout = new QVBoxLayout(previews);
  for (int i = 0; i < 3; ++i) {
    const int cell = static_cast<int>(fontfile::kGlyphTables[i].cellPixels);
    previewLayout->addWidget(
        new QLabel(WordsQt(W::kTablePreviewCaption,
                           {{"pixels", std::to_string(cell)}, {"zoom", std::to_string(PreviewMagnification(i))}}),
                   previews));
    views_[i] = new TablePreviewView(i, previews);
    previewLayout->addWidget(views_[i]);
  }
  marks_ = new QLabel(previews);
  // The lines can contain face names and sample characters; as plain text, a "<" among them is
  // shown and not taken for markup.
  marks_->setTextFormat(Qt::PlainText);
  previewLayout->addWidget(marks_);
  auto* scroll = new QScrollArea(this);
  scroll->setWidget(previews);
  scroll->setWidgetResizable(true);
  scroll->setMinimumSize(900, 420);
  layout->addWidget(scroll, 1);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  // The reset role neither accepts nor rejects, so the dialog stays open and the defaults count
  // only after OK.
  defaults_ = buttons->addButton(WordsQt(W::kRestoreDefaults), QDialogButtonBox::ResetRole);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(defaults_, &QPushButton::clicked, this, [this] { Show(Adjustments{}); });
  layout->addWidget(buttons);
  resize(960, 760);
  // Must come last: it ends in Redraw, which reads the controls and fills views_ and marks_.
  Show(current);
}

// Up to fifteen controls can signal a change here; showing_ turns that into a single Redraw at the
// end, which never sees a half-filled set of values.
void AdjustmentDialog::Show(const Adjustments& value) {
  showing_ = true;
  for (int i = 0; i < 3; ++i) {
    const int cell = static_cast<int>(fontfile::kGlyphTables[i].cellPixels);
    // A stored height of 0 means the table's own cell size, and the box shows that size: in a
    // 24-pixel table 0 appears as 24.
    heights_[i]->setValue(value.tables[i].height != 0 ? value.tables[i].height : cell);
    shifts_[i]->setValue(value.tables[i].shift);
    contrasts_[i]->setValue(value.tables[i].contrast);
    weights_[i]->setValue(value.tables[i].weight);
  }
  match_->setChecked(value.fallbackMatch);
  const int found = fallback_->findData(QString::fromStdString(value.fallback));
  if (found >= 0) {
    fallback_->setCurrentIndex(found);
  } else {
    // A face the list names otherwise is shown as written; one no longer installed stays shown, marked,
    // rather than silently replaced.
    const QString mark = FaceInstalled(value.fallback) ? QString() : WordsQt(W::kNotInstalled);
    // The mark goes into the shown text only. The data keeps the bare name, so Value returns it
    // unmarked and a later Show finds this item again.
    fallback_->addItem(QString::fromStdString(value.fallback) + mark, QString::fromStdString(value.fallback));
    fallback_->setCurrentIndex(fallback_->count() - 1);
  }
  sample_->setText(QString::fromStdString(value.sample));
  // Has to be cleared first, or the Redraw below would return at once and leave the old preview.
  showing_ = false;
  Redraw();
}

Adjustments AdjustmentDialog::Value() const {
  Adjustments value;
  for (int i = 0; i < 3; ++i) {
    const int cell = static_cast<int>(fontfile::kGlyphTables[i].cellPixels);
    // The reverse of Show: the cell size becomes 0 again, so opening the dialog and pressing OK
    // does not turn a default into an adjustment.
    value.tables[i].height = heights_[i]->value() == cell ? 0 : heights_[i]->value();
    value.tables[i].shift = shifts_[i]->value();
    value.tables[i].contrast = contrasts_[i]->value();
    value.tables[i].weight = weights_[i]->value();
  }
  value.fallbackMatch = match_->isChecked();
  // Reads the data, since the shown text may be another form of the name or carry the mark.
  value.fallback = fallback_->currentData().toString().toStdString();
  value.sample = sample_->text().toStdString();
  return value;
}

// The table must be 0 to 2. The reference leads to the view's own rows, which the next Redraw
// replaces.
const std::vector<PreviewLineImage>& AdjustmentDialog::Rows(int table) const {
  return views_[table]->Rows();
}

void AdjustmentDialog::Redraw() {
  if (showing_) return;
  const Adjustments value = Value();
  // The face is worked out once and used for all three tables, as it does not depend on a table's
  // settings.
  const PreviewFace face = PreviewFaceFor(choice_, value.fallback, value.fallbackMatch);
  std::vector<PreviewLineImage> all;
  for (int i = 0; i < 3; ++i) {
    views_[i]->SetRows(
        BeforeAndAfterRows(before_, slots_, value.sample, i, face, value.tables[i], views_[i]->CellsPerLine()));
    // Rows of all tables are gathered so that MarkWords explains the marks in one legend below the
    // previews.
    all.insert(all.end(), views_[i]->Rows().begin(), views_[i]->Rows().end());
  }
  QStringList words;
  for (const std::string& line : MarkWords(all)) words << QString::fromStdString(line);
  marks_->setText(words.join(QLatin1Char('\n')));
  // With no marks the label is hidden, so it takes up no space in the layout.
  marks_->setVisible(!words.isEmpty());
}

// Blocks until the dialog is closed. Cancel gives nullopt, which differs from OK without changes:
// that returns a value. Storing the result is left to the caller.
std::optional<Adjustments> AdjustWithDialog(QWidget* owner, const Adjustments& current,
                                            const std::string& beforeFile, const BuildChoice& choice) {
  AdjustmentDialog dialog(current, BeforeFontFile(beforeFile), choice, owner);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.Value();
}
