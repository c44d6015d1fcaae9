#pragma once
// The text of the links file: writing the name -> pool path map in its fixed line layout and
// reading it back. "&", "<" and ">" are written as entities; the reader decodes the five XML
// entities, so every name and path reads back as it was written.

#include <QByteArray>
#include <QMap>
#include <QString>

namespace sharing {

// The file's bytes for a non-empty map: the "xml" root, then one four-line "group" per link in
// map order.
QByteArray writeLinksXml(const QMap<QString, QString> &links);

// Reads every "group" child of the first element (names compared ignoring ASCII case); the text of
// its "link" is the name, of its "shares" the pool path, both trimmed of spaces, tabs, line feeds
// and carriage returns. A later group for a name replaces an earlier one. Damaged text gives
// whatever groups were read before the damage.
QMap<QString, QString> readLinksXml(const QByteArray &text);

}  // namespace sharing
