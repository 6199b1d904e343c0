// The main window on Qt Widgets. It builds its controls from the dialog template, turns Qt's events
// into dialog messages for the routing and carries out what the routing asks for; it decides nothing
// of its own.
#pragma once

#include <QFont>
#include <QPixmap>
#include <QString>
#include <QWidget>
#include <atomic>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/MainDialogRouting.h"
#include "fontbuild/FontBuild.h"
#include "fontbuild/PreviewLine.h"

class QLabel;
class QProgressBar;
class QPushButton;
struct BuildSettingsData;
struct FontBuildReport;

// The chooser of faces for the build (FaceChooser.h), owned by `owner`, opened on the current choice.
// Nothing when cancelled.
std::optional<QFont> ChooseFontWithDialog(QWidget* owner, const BuildChoice& current);

// The platform's dialogs for the panel's commands; nothing when cancelled.
std::optional<std::string> ChooseFontFileWithDialog(QWidget* owner);
std::optional<int> ChooseCollectionFaceWithDialog(QWidget* owner, const std::vector<std::string>& faceItems,
                                                  int offered);
std::optional<std::string> ChooseGameFolderWithDialog(QWidget* owner, const std::string& current);
std::optional<int> ChooseFoundGameFolderWithDialog(QWidget* owner, const std::vector<std::string>& folders);
// The game folder search over this system's places.
GameSearchResult SearchThisSystemForGame(const std::atomic<bool>* stop);
// False when no file manager could be started for it.
bool OpenFolderInFileManager(const std::string& path);

// Where the window's outside work goes; tests put recorders here.
struct MainWindowServices {
  std::function<std::optional<QFont>(QWidget* owner, const BuildChoice& current)> chooseFont =
      ChooseFontWithDialog;
  std::function<std::optional<std::string>(QWidget* owner)> chooseFontFile = ChooseFontFileWithDialog;
  std::function<std::optional<int>(QWidget* owner, const std::vector<std::string>&, int offered)> chooseCollectionFace =
      ChooseCollectionFaceWithDialog;
  std::function<std::optional<std::string>(QWidget* owner, const std::string& current)> chooseGameFolder =
      ChooseGameFolderWithDialog;
  std::function<std::optional<int>(QWidget* owner, const std::vector<std::string>&)> chooseFoundGameFolder =
      ChooseFoundGameFolderWithDialog;
  // The game folder search, run on a thread of its own.
  std::function<GameSearchResult(const std::atomic<bool>* stop)> searchGame = SearchThisSystemForGame;
  std::function<std::optional<Adjustments>(QWidget* owner, const Adjustments&, const std::string& beforeFile,
                                           const BuildChoice&)>
      adjust;
  // The build itself, run on a thread of its own; by default BuildFont.
  std::function<FontBuildReport(const FontBuildRequest&)> build;
  std::function<bool(const std::string& folder)> openFolder = OpenFolderInFileManager;
  // 字体一览 (FaceGalleryDialog.h); nothing when closed without a face.
  std::function<std::optional<GalleryChoice>(QWidget* owner, const GalleryOpening&)> chooseFromGallery;
  std::function<void(int exitCode)> quit;
};

// The family of a font as a face name: Qt adds " [foundry]" where two foundries share a family.
QString FaceNameOf(const QFont& font);

// The Qt font for a preview font.
QFont ToQFont(const PreviewFont& font);

class MainWindow : public QWidget, private MainDialogActions {
 public:
  MainWindow(BuildSettingsData& settings, WindowState& state, MainWindowServices services);
  ~MainWindow() override;  // a running save is stopped and waited for

  QLabel* PreviewLine(int controlId) const;  // also the panel's lines
  QPushButton* Button(int controlId) const;
  QProgressBar* Progress() const;
  bool Saving() const { return worker_.joinable(); }
  bool Searching() const { return searcher_.joinable(); }
  // The glyph image a preview line shows; null for any other control.
  const PreviewLineImage* PreviewGlyphs(int controlId) const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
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
  void Quit(int exitCode) override;
  std::optional<std::string> ChooseFontFile() override;
  std::optional<GalleryChoice> ChooseFromGallery(const GalleryOpening& opening) override;
  std::optional<int> ChooseCollectionFace(const std::vector<std::string>& faceItems, int offered) override;
  std::optional<std::string> ChooseGameFolder(const std::string& startFolder) override;
  void StartGameSearch() override;
  std::optional<int> ChooseFoundGameFolder(const std::vector<std::string>& folders) override;
  std::optional<Adjustments> Adjust(const Adjustments& current, const std::string& beforeFile,
                                    const BuildChoice& choice) override;
  void StartSave(const FontBuildRequest& request) override;
  void StopSave() override;
  void SetControlEnabled(int controlId, bool enabled) override;
  bool OpenFolder(const std::string& path) override;

  void CreatePanel();
  void FinishSave(const FontBuildReport& report);

  BuildSettingsData& settings_;
  WindowState& state_;
  MainWindowServices services_;
  QPixmap background_;
  std::map<int, QWidget*> controls_;
  std::thread worker_;
  std::atomic<bool> stop_{false};
  std::atomic<int> shownPercent_{-1};
  std::thread searcher_;
  std::atomic<bool> stopSearch_{false};
};
