#pragma once
// The text of an element as the project XML writer writes it, so that a reader reads back what
// the plan holds:
// - "&", the quotes, "<" and ">" as the predefined entities;
// - white space (space, tab, line feed, carriage return) at either end of the text, and every
//   carriage return, as a character reference: element parsers drop the white space around an
//   element's text (this program's own among them), and XML reads a carriage return as a line feed;
// - the characters XML text cannot hold (the control characters but tab, line feed and carriage
//   return; U+FFFE, U+FFFF; a half of a surrogate pair standing alone) left out, or, on the
//   spreadsheet bridge, written as character references: its plug-in reads them and leaves them
//   out of its cells, naming each cell.
//   QString leftOut;
//   const QByteArray bytes = IETool::xmlElementText(name, IETool::Unstorable::LeaveOut, &leftOut);

#include <QByteArray>
#include <QString>

namespace IETool {

enum class Unstorable { LeaveOut, Refer };

// True for a UTF-16 unit XML text cannot hold (a surrogate is judged with its pair by the callers).
bool isUnstorableInXml(char16_t unit);
// The text with the characters XML text cannot hold left out; each one left out is added to
// *leftOut once (when leftOut is given).
QString storableXmlText(const QString &text, QString *leftOut = nullptr);
// The text as UTF-8 element content (see above). With Unstorable::LeaveOut, *leftOut receives each
// character left out, once.
QByteArray xmlElementText(const QString &text, Unstorable unstorable, QString *leftOut);

}  // namespace IETool
