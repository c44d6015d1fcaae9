#pragma once
// A text written on one line of kvt-tool's output, and within one tab-separated field: the
// backslash as \\, tab, line feed and carriage return as \t, \n and \r, the other control
// characters as \xNN, and the characters that end a line elsewhere (U+0085, U+2028, U+2029) as
// \uNNNN. Every other character stands as it is, so the text reads back unambiguously.

#include <QString>
#include <QStringView>

QString oneLineText(QStringView text);
// The same appended to line.
void appendOneLineText(QString &line, QStringView text);
