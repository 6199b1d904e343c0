// The pictures the window program carries: the background picture and the application icon,
// drawn at build time by tools/artwork and compiled in as Qt resources.
#pragma once

#include <QIcon>
#include <QPixmap>

QPixmap BackgroundPicture();  // null when it cannot be loaded
QIcon ApplicationIcon();
