#pragma once
// A quick proof that UTF-8 bytes are a well-formed XML document, read straight from the bytes in
// one pass. It knows only the plain form project XML files take (sdk/XmlPlainSyntax.h): one root
// element, optionally after an XML declaration, with comments and CDATA sections allowed. Anything
// else makes it answer false: "not proven". A true answer means the bytes decode as UTF-8 and
// isWellFormedXml() holds for the decoded text; a false one leaves the verdict to that check.
// With sections given, it also tells whether a proven document holds a comment or a CDATA
// section: "<!" then appears nowhere else in it.

#include <QByteArrayView>

namespace IETool {

bool isPlainWellFormedUtf8(QByteArrayView bytes, bool *sections = nullptr);

}  // namespace IETool
