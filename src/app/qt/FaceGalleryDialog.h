// 字体一览 on Linux: every face the player may choose, each row the sample in the very cells the build
// would write for it (wrapped at the list's width), beside the game's current font; sorted, filtered by
// part of a name, walked with the arrow keys even from the filter box; rows drawn off the window's
// thread, the visible ones first. Enter or a double click chooses.
#pragma once

#include <QDialog>
#include <QImage>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/GalleryView.h"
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

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Redraw();      // a new gallery for the table and style now set
  void Reorder();     // the list in the order and filter now set
  void AskVisible();  // the rows in view are drawn next
  void Relayout();    // the rows wrapped anew for the list's width, table and sample
  void RowDrawn(size_t row);

  GalleryOpening opening_;
  const GalleryFaceList listed_;
  const std::vector<GalleryFace>& faces_;  // listed_'s
  std::vector<GalleryRow> rows_;       // by gallery row: drawn ones, else the face and its name only
  std::vector<QImage> images_;         // by gallery row: the cells in the preview's colours; null until drawn
  std::unique_ptr<FaceGallery> gallery_;
  std::string sampleGbk_;   // every row's cells
  GalleryListShape shape_;  // how every row wraps at the list's width now
  QLineEdit* find_ = nullptr;
  QComboBox* sort_ = nullptr;
  QComboBox* table_ = nullptr;
  QCheckBox* bold_ = nullptr;
  QCheckBox* italic_ = nullptr;
  QListWidget* list_ = nullptr;
  friend class GalleryRowDelegate;
};

std::optional<GalleryChoice> ChooseFromGalleryWithDialog(QWidget* owner, const GalleryOpening& opening);
