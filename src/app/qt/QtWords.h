// The window's words (app/WindowWords.h) as the Qt view shows them.
#pragma once

#include <QString>
#include <initializer_list>

#include "app/WindowWords.h"

// UTF-8 text as a QString, its Windows line breaks made plain.
inline QString FromUtf8Text(const std::string& text) {
  return QString::fromStdString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// A word of the catalog, its placeholders filled.
inline QString WordsQt(WindowWord word, std::initializer_list<MessageArgument> arguments = {}) {
  return FromUtf8Text(WindowText(word, arguments));
}
