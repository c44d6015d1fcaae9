#pragma once
// The bytes of a project XML document made ready for the element parser: a byte-order mark is
// honoured (UTF-16 is turned into UTF-8), the whole document is checked once to be well-formed
// XML in the encoding it declares, and what the element parser does not know is rewritten so
// it reads as text: comments are dropped, CDATA sections become escaped text, and the white
// space at either end of a name becomes character references, so that the name keeps it. Each
// rewrite is one pass over the bytes, whatever their count of comments, sections or names.
//
// A plain UTF-8 document (most are) can be parsed while it is checked: the check reads the bytes
// on a thread of its own while the caller's parse reads the rewritten ones. The parse counts only
// when the check proves the document well-formed; otherwise the document goes the long way (the
// whole check on the decoded text) and the parse is to be done again on the bytes that come out.
//
// A file that is such a document without comments, CDATA sections or names to rewrite needs none
// of this: parseInPlace reads it straight into the element tree's storage and parses it there, in
// the one pass that also proves it well-formed (CXmlNode::parseWellFormed).

#include <QByteArray>

#include <functional>

class CXmlNode;
class QIODevice;

namespace IETool {

struct XmlSourceText {
    enum class Failure { None, Encoding, Malformed };

    QByteArray bytes;        // the rewritten markup
    QByteArray encoding;     // the codec name the texts are decoded with; empty = UTF-8
    Failure failure = Failure::None;
    bool parsed = false;     // parse ran on bytes, and its result holds

    static XmlSourceText prepare(QByteArray bytes);
    // As prepare, parse called on the rewritten bytes of a plain UTF-8 document while it is checked.
    static XmlSourceText prepare(QByteArray bytes, const std::function<void(const QByteArray &)> &parse);
    // True with top holding the parsed document when the device's bytes from its position on are
    // a plain UTF-8 document proven well-formed as they are parsed in place. False with top empty
    // for any other document, which is then to be read again and prepared.
    static bool parseInPlace(QIODevice &device, CXmlNode &top);
};

}  // namespace IETool
