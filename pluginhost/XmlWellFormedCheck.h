#pragma once
// The up-front well-formedness check of a decoded project XML document: QXmlStreamReader decides
// whether the document is well-formed and holds an element. The reader spends far more time on
// each character of text than on the markup around it (a 16 MB name took seconds), so it reads a
// shortened copy: inside elements, every long run of character data that cannot hold an error
// (valid XML characters other than "<", "&", "]" and ">", and predefined entity or valid
// character references) is replaced by one "x", and so are long runs inside comments and CDATA
// sections that hold no "-" or "]". What could be an error, all markup, and all text outside the
// root element are kept as they are, so the reader judges the copy as it would the document.
// From a document type declaration on, the copy keeps everything as it is.

#include <QString>

namespace IETool {

// True when the text is well-formed XML with at least one element.
bool isWellFormedXml(const QString &text);

// The copy the check reads.
QString shortenedForWellFormedCheck(const QString &text);

}  // namespace IETool
