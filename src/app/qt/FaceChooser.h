// The Linux font chooser for this job: the installed faces a build accepts (those with Chinese
// characters) under their Chinese names where they have one, bold and italic, and a sample line drawn
// as the preview and the build draw it. Nothing the build cannot honour is offered.
#pragma once

#include <QDialog>
#include <QString>
#include <optional>
#include <string>
#include <vector>

#include "app/ChooserFaces.h"
#include "fontbuild/PreviewLine.h"

class QCheckBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QListWidget;

struct ChosenFace {
  std::string family;  // UTF-8, as the build takes it
  bool bold = false;
  bool italic = false;
};

class FaceChooser : public QDialog {
 public:
  // Opens on the row FirstChooserRow gives for `current`.
  FaceChooser(std::vector<ChooserFace> faces, const ChosenFace& current, QWidget* owner);

  ChosenFace Choice() const;
  QLineEdit* FindField() const { return find_; }
  QListWidget* FaceList() const { return list_; }
  QCheckBox* BoldBox() const { return bold_; }
  QCheckBox* ItalicBox() const { return italic_; }
  QDialogButtonBox* Buttons() const { return buttons_; }
  const PreviewLineImage& SampleGlyphs() const { return sampleGlyphs_; }

 private:
  void DrawSample();

  std::vector<ChooserFace> faces_;
  QLineEdit* find_ = nullptr;
  QListWidget* list_ = nullptr;
  QCheckBox* bold_ = nullptr;
  QCheckBox* italic_ = nullptr;
  QLabel* sample_ = nullptr;
  QDialogButtonBox* buttons_ = nullptr;
  PreviewLineImage sampleGlyphs_;
};

// Modal; nothing when cancelled or when no face is installed (then a box says so).
std::optional<ChosenFace> ChooseFaceForBuild(QWidget* owner, const ChosenFace& current);
