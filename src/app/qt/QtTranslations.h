// Qt's own texts (standard buttons, the dialogs' words) in Simplified Chinese, as the rest of the
// window is, whatever the system's locale.
#pragma once

class QCoreApplication;
class QTranslator;

// Installs qtbase_zh_CN from Qt's translations folder; the translator belongs to the application.
// Null when the translations are not installed: Qt's texts then stay as they are.
QTranslator* InstallQtChineseTranslations(QCoreApplication& application);
