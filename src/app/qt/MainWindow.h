// The main window on Qt Widgets. It builds its controls from the dialog template, turns Qt's events
// into dialog messages for the routing and carries out what the routing asks for; it decides nothing
// of its own.
#pragma once

#include <QFont>
#include <QPixmap>
#include <QString>
#include <QWidget>
#include <functional>
#include <map>
#include <optional>

#include "app/MainDialogRouting.h"
#include "fontbuild/PreviewLine.h"

class QLabel;
class QPushButton;
struct BuildSettingsData;

// The chooser of faces for the build (FaceChooser.h), owned by `owner`, opened on the current choice of
// BuildSettings. Nothing when cancelled.
std::optional<QFont> ChooseFontWithDialog(QWidget* owner);

// Where the window's outside work goes; tests put recorders here.
struct MainWindowServices {
  std::function<std::optional<QFont>(QWidget* owner)> chooseFont = ChooseFontWithDialog;
  std::function<void()> saveFont;
  std::function<void(int exitCode)> quit;
};

// The family of a font as a face name: Qt adds " [foundry]" where two foundries share a family.
QString FaceNameOf(const QFont& font);

// The Qt font for a preview font.
QFont ToQFont(const PreviewFont& font);

class MainWindow : public QWidget, private MainDialogActions {
 public:
  MainWindow(BuildSettingsData& settings, MainWindowServices services);

  QLabel* PreviewLine(int controlId) const;
  QPushButton* Button(int controlId) const;
  // The glyph image a preview line shows; null for any other control.
  const PreviewLineImage* PreviewGlyphs(int controlId) const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  // Tab moves no focus: the window has no dialog keyboard handling.
  bool focusNextPrevChild(bool next) override;
  // A font file or game font file dropped from the file manager.
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  intptr_t Route(DialogMessage message, uintptr_t wParam = 0, intptr_t lParam = 0);
  void CreateControls();

  void MoveWindowTo(int x, int y) override;
  void SetControlText(int controlId, const char* text) override;
  void SetControlFont(int controlId, const PreviewFont& font) override;
  void SetStaticColours(int controlId, uint32_t textColour) override;
  void PaintBackground() override;
  void InvalidateAll() override;
  void UpdateNow() override;
  std::optional<FontChoice> ChooseFont() override;
  void SaveFont() override;
  void Quit(int exitCode) override;
  void AddPreviewFontFile(const std::string& path) override;

  BuildSettingsData& settings_;
  MainWindowServices services_;
  QPixmap background_;
  std::map<int, QWidget*> controls_;
};
