// The adjustment window (调整…): per glyph table the size and the shift the command line's --size and
// --shift give, the fallback face, a sample text, and a live preview of all three tables at their real
// pixels magnified (20 and 24 px ×3, 64 px ×1), before (the file the save starts from) above after.
#pragma once

#include <QDialog>
#include <optional>
#include <string>
#include <vector>

#include "app/TablePreview.h"
#include "app/WindowState.h"
#include "fontbuild/FontBuild.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class TablePreviewView;

class AdjustmentDialog : public QDialog {
 public:
  AdjustmentDialog(const Adjustments& current, std::vector<uint8_t> beforeFile, const BuildChoice& choice,
                   QWidget* owner);

  Adjustments Value() const;
  QSpinBox* HeightBox(int table) const { return heights_[table]; }
  QSpinBox* ShiftBox(int table) const { return shifts_[table]; }
  QSpinBox* ContrastBox(int table) const { return contrasts_[table]; }
  QSpinBox* WeightBox(int table) const { return weights_[table]; }
  QCheckBox* MatchBox() const { return match_; }
  QComboBox* FallbackBox() const { return fallback_; }
  QLineEdit* SampleField() const { return sample_; }
  QLabel* MarksLine() const { return marks_; }
  QPushButton* DefaultsButton() const { return defaults_; }
  // The rows last drawn for a table: before and after, a pair per wrapped line.
  const std::vector<PreviewLineImage>& Rows(int table) const;

 private:
  void Show(const Adjustments& value);
  void Redraw();

  std::vector<uint8_t> before_;
  SlotFinder slots_;
  BuildChoice choice_;  // the chosen face and style
  QSpinBox* heights_[3] = {};
  QSpinBox* shifts_[3] = {};
  QSpinBox* contrasts_[3] = {};
  QSpinBox* weights_[3] = {};
  QCheckBox* match_ = nullptr;
  QComboBox* fallback_ = nullptr;
  QLineEdit* sample_ = nullptr;
  QLabel* marks_ = nullptr;  // what the preview's marks mean (MarkWords)
  QPushButton* defaults_ = nullptr;
  TablePreviewView* views_[3] = {};
  bool showing_ = false;
};

// Modal; the new adjustments, nothing when cancelled.
std::optional<Adjustments> AdjustWithDialog(QWidget* owner, const Adjustments& current,
                                            const std::string& beforeFile, const BuildChoice& choice);
