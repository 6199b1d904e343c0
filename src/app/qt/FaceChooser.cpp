/*
 * Runs the modal font chooser and turns its controls into a ChosenFace. A change of row, bold or
 * italic goes to DrawSample, which reads the controls back through Choice, renders the sample as
 * pixel levels and blends them into the label's picture. List rows and faces_ share one order, so
 * a row number is an index into faces_; the find field only moves the current row and hides
 * nothing. ChooseFaceForBuild opens the dialog and reads the choice once it has closed.
 */
#include "app/qt/FaceChooser.h"

#include <algorithm>

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/MainDialogTemplate.h"
#include "app/qt/QtWords.h"
#include "fontbuild/GalleryColours.h"
#include "fontbuild/GlyphDrawing.h"
#include "platform/TextCodes.h"

namespace {

using W = WindowWord;

// Beige cells over the preview's dark band, as the window shows them (with its frames).
QImage SampleImage(const PreviewLineImage& line) {
  using namespace main_dialog;
  const QColor ink(RedOf(kPreviewTextColour), GreenOf(kPreviewTextColour), BlueOf(kPreviewTextColour));
  const QColor band(14, 11, 18);
  // A width of 0 becomes 1; the loops below still use the line's own size, so such an image is
  // plain band.
  QImage image(static_cast<int>(std::max<uint32_t>(line.width, 1)), static_cast<int>(line.height), QImage::Format_RGB32);
  image.fill(band);
  for (uint32_t y = 0; y < line.height; ++y) {
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(static_cast<int>(y)));
    for (uint32_t x = 0; x < line.width; ++x) {
      const int level = line.levels[static_cast<size_t>(y) * line.width + x];
      // Level 0 gives the band, 15 the ink, and the added 7 rounds to the nearest value. With 14
      // under, 200 over and level 5: (14 * 10 + 200 * 5 + 7) / 15 = 76.
      auto mix = [level](int under, int over) { return (under * (15 - level) + over * level + 7) / 15; };
      row[x] = qRgb(mix(band.red(), ink.red()), mix(band.green(), ink.green()), mix(band.blue(), ink.blue()));
      // A frame pixel replaces the blended one whatever its level.
      if (OnNotInGameFrame(line, x, y))
        row[x] = qRgb(kGalleryNoPlaceMark.red, kGalleryNoPlaceMark.green, kGalleryNoPlaceMark.blue);
    }
  }
  return image;
}

}  // namespace

FaceChooser::FaceChooser(std::vector<ChooserFace> faces, const ChosenFace& current, QWidget* owner)
    : QDialog(owner), faces_(std::move(faces)) {
  setWindowTitle(WordsQt(W::kChooseFont));
  find_ = new QLineEdit(this);
  find_->setPlaceholderText(WordsQt(W::kFindFace));
  list_ = new QListWidget(this);
  for (const ChooserFace& face : faces_) list_->addItem(QString::fromStdString(face.shown));
  bold_ = new QCheckBox(WordsQt(W::kBold), this);
  italic_ = new QCheckBox(WordsQt(W::kItalic), this);
  sample_ = new QLabel(this);
  buttons_ = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons_->button(QDialogButtonBox::Ok)->setText(WordsQt(W::kOk));
  buttons_->button(QDialogButtonBox::Cancel)->setText(WordsQt(W::kCancel));

  auto* styles = new QHBoxLayout;
  styles->addWidget(new QLabel(WordsQt(W::kStyleLabel), this));
  styles->addWidget(bold_);
  styles->addWidget(italic_);
  styles->addStretch();
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(WordsQt(W::kInstalledFacesLabel), this));
  layout->addWidget(find_);
  layout->addWidget(list_);
  layout->addLayout(styles);
  layout->addWidget(new QLabel(WordsQt(W::kSampleAsInGame), this));
  layout->addWidget(sample_);
  layout->addWidget(buttons_);

  std::string previewFace;  // the family the preview draws in before any choice
  if (current.family.empty()) {
    if (const auto first = CreatePassFace(main_dialog::kFirstPreviewFace, 24, false, false))
      previewFace = first->family;
  }
  // A negative row means no match: nothing is selected here, and Choice then returns an empty
  // family.
  if (const int row = FirstChooserRow(faces_, current.family, previewFace); row >= 0)
    list_->setCurrentRow(row);
  find_->setFocus();
  bold_->setChecked(current.bold);
  italic_->setChecked(current.italic);
  // The signals are connected only below, so the settings above drew nothing; this one call draws
  // the opening sample.
  DrawSample();

  // Typing a name (English or Chinese, any part of it) picks the first face it fits.
  connect(find_, &QLineEdit::textChanged, this, [this](const QString& text) {
    const std::string typed = text.toStdString();
    // The search stops at the first fit in list order; when nothing fits, the current row stays
    // where it was.
    for (size_t i = 0; i < faces_.size(); ++i) {
      if (ChooserFaceFits(faces_[i], typed)) {
        list_->setCurrentRow(static_cast<int>(i));
        return;
      }
    }
  });
  connect(list_, &QListWidget::currentRowChanged, this, [this] { DrawSample(); });
  connect(bold_, &QCheckBox::toggled, this, [this] { DrawSample(); });
  connect(italic_, &QCheckBox::toggled, this, [this] { DrawSample(); });
  connect(list_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
  connect(buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

ChosenFace FaceChooser::Choice() const {
  ChosenFace choice;
  const int row = list_->currentRow();
  // Without a current row the index is -1 and the family stays empty, which DrawSample and
  // ChooseFaceForBuild both take as no face chosen.
  if (row >= 0 && row < static_cast<int>(faces_.size())) choice.family = faces_[static_cast<size_t>(row)].family;
  choice.bold = bold_->isChecked();
  choice.italic = italic_->isChecked();
  return choice;
}

void FaceChooser::DrawSample() {
  const ChosenFace choice = Choice();
  // An empty family clears the sample. Otherwise text and family go from UTF-8 to GBK, the form
  // RenderPreviewLine is given in the main window too.
  sampleGlyphs_ = choice.family.empty()
                      ? PreviewLineImage{}
                      : RenderPreviewLine(Utf8ToGbk(main_dialog::kPreviewText1), Utf8ToGbk(choice.family),
                                          FaceStyle{0, choice.bold, choice.italic, {}});
  sample_->setPixmap(QPixmap::fromImage(SampleImage(sampleGlyphs_)));
}

std::optional<ChosenFace> ChooseFaceForBuild(QWidget* owner, const ChosenFace& current) {
  std::vector<ChooserFace> faces = ChooserFaces();
  if (faces.empty()) {
    QMessageBox::information(owner, WordsQt(W::kNoticeCaption), WordsQt(W::kNoChineseFaceInstalled));
    return std::nullopt;
  }
  FaceChooser chooser(std::move(faces), current, owner);
  if (chooser.exec() != QDialog::Accepted) return std::nullopt;
  ChosenFace choice = chooser.Choice();
  // OK pressed with no row selected counts as a cancel, so a returned choice has a family.
  if (choice.family.empty()) return std::nullopt;
  return choice;
}
