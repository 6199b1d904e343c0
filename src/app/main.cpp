// velmora-fonttool: the window program. Choose a face or a font file, adjust and preview it, save the
// rebuilt game font into the game's folder (the original kept) or beside the program.
#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "app/BuildSettings.h"
#include "app/DisplayCheck.h"
#include "app/WindowSettings.h"
#include "app/WindowState.h"
#include "app/qt/Artwork.h"
#include "app/qt/FaceGalleryDialog.h"
#include "app/qt/MainWindow.h"
#include "app/qt/QtMessageBox.h"
#include "app/qt/QtTranslations.h"
#include "app/qt/StartupMessages.h"
#include "fontbuild/FontBuild.h"
#include "platform/MessageBoxSink.h"
#include "platform/Win32.h"

namespace {

std::string ProgramDirectory() {
  char path[MAX_PATH] = {};
  const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
  const std::string program(path, length);
  const size_t separator = program.rfind(kPathSeparator);
  return separator == std::string::npos ? std::string() : program.substr(0, separator);
}

}  // namespace

int main(int argc, char** argv) {
  // Without a display that answers, Qt would abort; say what to do instead.
  const std::string noDisplay = NoDisplayMessage(ProgramDirectory());
  const DisplayEnvironment environment = DisplayEnvironmentFromProcess();
  const std::optional<std::string> platform = ChooseDisplayPlatform(environment);
  if (!platform) {
    std::fprintf(stderr, "%s\n", noDisplay.c_str());
    return 2;
  }
  // Start on the display that answered, not on one Qt would have picked and failed on.
  if (environment.qtPlatform.empty()) setenv("QT_QPA_PLATFORM", platform->c_str(), 1);

  HoldStartupMessages(noDisplay);
  QApplication application(argc, argv);
  ReleaseStartupMessages();
  QApplication::setApplicationName(QStringLiteral("velmora-fonttool"));
  QGuiApplication::setDesktopFileName(QStringLiteral("velmora-fonttool"));
  QApplication::setWindowIcon(ApplicationIcon());
  if (InstallQtChineseTranslations(application) == nullptr)
    std::fprintf(stderr, "velmora-fonttool: Qt's Chinese translations (qtbase_zh_CN) are not installed; "
                         "standard buttons keep their English texts\n");
  SetMessageBoxSink(&ShowQtMessageBox);

  WindowState state;
  state.settingsPath = SettingsFilePath(ProcessSettingsEnvironment());
  MainWindowServices services;
  services.quit = [](int exitCode) { QCoreApplication::exit(exitCode); };
  services.chooseFromGallery = ChooseFromGalleryWithDialog;
  MainWindow window(BuildSettings, state, std::move(services));
  window.show();
  QApplication::exec();
  return 0;  // the tool always ends with exit code 0
}
