#pragma once
// A report line that names every place it is about, however many: up to ten in the line itself
// ("...: a, b, c."), a longer list under it, one place a line ("...:" then "  a", "  b", ...), so
// that no line grows with the plan (the window shows a message of many lines in a scrolling list,
// kvt-tool prints each line as a warning).
//   IETool::appendNamedList(lines, QStringLiteral("Characters: ...; they were left out"), cells);

#include <QString>
#include <QStringList>

namespace IETool {

// The most places named in the line itself.
inline constexpr qsizetype kPlacesInTheLine = 10;

void appendNamedList(QStringList &lines, const QString &said, const QStringList &places);

}  // namespace IETool
