#pragma once
// The bytes of a project XML document made ready for the element parser: a byte-order mark is
// honoured (UTF-16 is turned into UTF-8), the whole document is checked once to be well-formed
// XML in the encoding it declares, and what the element parser does not know is rewritten so
// it reads as text: comments are dropped, CDATA sections become escaped text, and the white
// space at either end of a name becomes character references, so that the name keeps it. Each
// rewrite is one pass over the bytes, whatever their count of comments, sections or names.

#include <QByteArray>

namespace IETool {

struct XmlSourceText {
    enum class Failure { None, Encoding, Malformed };

    QByteArray bytes;        // the rewritten markup
    QByteArray encoding;     // the codec name the texts are decoded with; empty = UTF-8
    Failure failure = Failure::None;

    static XmlSourceText prepare(QByteArray bytes);
};

}  // namespace IETool
