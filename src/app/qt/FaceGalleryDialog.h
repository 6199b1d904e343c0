// 字体一览 on Linux: every face the player may choose, each row the sample in the very cells the build
// would write for it, beside the game's current font; sorted, filtered by part of a name, walked with the
// arrow keys; rows drawn off the window's thread, the visible ones first. Enter or a double click chooses.
#pragma once

#include <QDialog>
#include <QImage>
#include <memory>
#include <optional>
#include <vector>

#include "app/MainDialogRouting.h"
#include "fontbuild/FaceGallery.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;

class FaceGalleryDialog : public QDialog {
 public:
  FaceGalleryDialog(const GalleryOpening& opening, QWidget* owner);
  ~FaceGalleryDialog() override;
  // The face chosen, once the dialog was accepted on one.
  std::optional<GalleryChoice> Chosen() const;

 private:
  void Redraw();      // a new gallery for the table and style now set
  void Reorder();     // the list in the order and filter now set
  void AskVisible();  // the rows in view are drawn next
  void RowDrawn(size_t row);

  GalleryOpening opening_;
  std::vector<GalleryFace> faces_;
  std::vector<GalleryRow> rows_;       // by gallery row: drawn ones, else the face and its name only
  std::vector<QImage> images_;         // by gallery row: the cells in the preview's colours; null until drawn
  std::unique_ptr<FaceGallery> gallery_;
  QLineEdit* find_ = nullptr;
  QComboBox* sort_ = nullptr;
  QComboBox* table_ = nullptr;
  QCheckBox* bold_ = nullptr;
  QCheckBox* italic_ = nullptr;
  QListWidget* list_ = nullptr;
  friend class GalleryRowDelegate;
};

std::optional<GalleryChoice> ChooseFromGalleryWithDialog(QWidget* owner, const GalleryOpening& opening);
