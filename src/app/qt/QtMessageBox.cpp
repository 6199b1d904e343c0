#include "app/qt/QtMessageBox.h"

#include <QApplication>
#include <QEventLoop>
#include <QMessageBox>
#include <QPointer>
#include <QString>

#include "app/qt/QtWords.h"

namespace {

QString FromUtf8(const char* text) {
  return FromUtf8Text(text != nullptr ? text : "");
}

QMessageBox::Icon IconFor(UINT type) {
  switch (type & 0xF0) {
    case MB_ICONERROR:
      return QMessageBox::Critical;
    case MB_ICONWARNING:
      return QMessageBox::Warning;
    case MB_ICONINFORMATION:
      return QMessageBox::Information;
    case MB_ICONQUESTION:
      return QMessageBox::Question;
    default:
      return QMessageBox::NoIcon;
  }
}

QPointer<QWidget> g_owner;

}  // namespace

void SetMessageBoxOwner(QWidget* owner) {
  g_owner = owner;
}

int ShowQtMessageBox(const char* text, const char* caption, UINT type) {
  const bool yesNo = (type & 0x0F) == MB_YESNO;
  QMessageBox box(IconFor(type), FromUtf8(caption), FromUtf8(text),
                  yesNo ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok, g_owner.data());
  box.setTextFormat(Qt::PlainText);
  // Modal: a player cannot press save behind a notice about the last choice.
  box.setWindowModality(g_owner != nullptr ? Qt::WindowModal : Qt::ApplicationModal);
  QEventLoop loop;
  QObject::connect(&box, &QMessageBox::finished, &loop, &QEventLoop::quit);
  // A box during a build shows the usual arrow; the busy cursor comes back when it closes.
  const bool busy = QApplication::overrideCursor() != nullptr;
  if (busy) QApplication::setOverrideCursor(Qt::ArrowCursor);
  box.show();
  loop.exec();
  if (busy) QApplication::restoreOverrideCursor();
  if (!yesNo) return IDOK;
  return box.clickedButton() == box.button(QMessageBox::Yes) ? IDYES : IDNO;
}
