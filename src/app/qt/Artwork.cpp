/*
 * Loads the compiled-in pictures from Qt resource paths; the icon takes one file per listed size.
 */
#include "app/qt/Artwork.h"

QPixmap BackgroundPicture() {
  return QPixmap(QStringLiteral(":/velmora/background.png"));
}

QIcon ApplicationIcon() {
  QIcon icon;
  for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
    icon.addFile(QStringLiteral(":/velmora/icon-%1.png").arg(size), QSize(size, size));
  }
  return icon;
}
