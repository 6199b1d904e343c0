#include "app/qt/QtMessageBox.h"

#include <QApplication>
#include <QEventLoop>
#include <QMessageBox>
#include <QString>

#include "util/Gbk.h"

namespace {

QString FromGbk(const char* text) {
  QString converted = QString::fromStdString(GbkToUtf8(text != nullptr ? text : ""));
  return converted.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

QMessageBox::Icon IconFor(UINT type) {
  switch (type & 0xF0) {
    case MB_ICONERROR:
      return QMessageBox::Critical;
    case MB_ICONWARNING:
      return QMessageBox::Warning;
    case MB_ICONINFORMATION:
      return QMessageBox::Information;
    default:
      return QMessageBox::NoIcon;
  }
}

}  // namespace

int ShowQtMessageBox(const char* text, const char* caption, UINT type) {
  QMessageBox box(IconFor(type), FromGbk(caption), FromGbk(text), QMessageBox::Ok, nullptr);
  box.setTextFormat(Qt::PlainText);
  // Not modal: without an owner the box blocks its caller only, as the build job expects.
  box.setWindowModality(Qt::NonModal);
  QEventLoop loop;
  QObject::connect(&box, &QMessageBox::finished, &loop, &QEventLoop::quit);
  // A box during a build shows the usual arrow; the busy cursor comes back when it closes.
  const bool busy = QApplication::overrideCursor() != nullptr;
  if (busy) QApplication::setOverrideCursor(Qt::ArrowCursor);
  box.show();
  loop.exec();
  if (busy) QApplication::restoreOverrideCursor();
  return IDOK;
}
