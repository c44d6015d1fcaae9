#pragma once
// A quick proof that UTF-8 bytes are a well-formed XML document, read straight from the bytes in
// one pass. It knows only the plain form project XML files take: an optional XML declaration
// (version 1.0, encoding UTF-8), one root element, elements and attributes with ASCII names
// without prefixes, character data with the predefined entities and character references,
// comments and CDATA sections. Anything else (a document type declaration, a processing
// instruction, a namespace prefix, a name or a character it does not know to be fine, any
// error) makes it answer false: "not proven". A true answer means the bytes decode as UTF-8 and
// isWellFormedXml() holds for the decoded text; a false one leaves the verdict to that check.
// With sections given, it also tells whether a proven document holds a comment or a CDATA
// section: "<!" then appears nowhere else in it.

#include <QByteArrayView>

namespace IETool {

bool isPlainWellFormedUtf8(QByteArrayView bytes, bool *sections = nullptr);

}  // namespace IETool
