#pragma once
// XlsFieldHelper: the task-link type codes of the workbook layout ("FF", "FS", "SF", "SS"), the
// predecessor entries of the task sheet and the XML escaping of texts put into a tree.

#include "sdk/PluginString.h"

#include <QString>

class XlsFieldHelper {
public:
    XlsFieldHelper();

    // The suffix written after a predecessor's task number: "FF" (0), "SF" (2), "SS" (3); empty for
    // finish-to-start (1) and every unknown code.
    QString linkTypeText(int code) const;
    // One predecessor entry ("12", "12SS", "7FF"): the task number before the first capital F or S
    // (0 when that is not a whole number) and the link type code after it (1 when it is none of
    // the four texts exactly; lags such as "FS+2d" are not read).
    int parsePredecessor(const QString &entry, int *taskNumber) const;

    // "&", the double quote, "'", "<" and ">" as entities, and white space at either end and every
    // carriage return as character references ("&#32;", "&#13;"): the tree's parser drops the white
    // space around an element's text, and XML reads a carriage return as a line feed.
    static CPluginString escapeXml(const CPluginString &text);
    // The five entities and the character references ("&#0;", "&#x41;") decoded once, in one
    // pass: "&amp;lt;" gives "&lt;". A reference to a character XML text cannot hold gives that
    // character (the writer of the tree refers to them; the cells leave them out and say so); one
    // that names nothing stays as it stands.
    static CPluginString unescapeXml(const CPluginString &text);
    static QString escapeXml(const QString &text);
    static QString unescapeXml(const QString &text);

private:
    QString m_linkTypes[4];
};
