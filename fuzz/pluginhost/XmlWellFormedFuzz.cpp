// Feeds arbitrary UTF-16 text to the up-front well-formedness check of project XML, which reads
// a copy with long runs of text shortened: its verdict must be QXmlStreamReader's on the whole
// text, or the process aborts.

#include "pluginhost/XmlWellFormedCheck.h"

#include <QXmlStreamReader>

#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    if (size > 100000)
        return 0;
    // The bytes as UTF-16 units: every unit can occur, lone surrogates and non-characters too.
    QString text(qsizetype(size / 2), Qt::Uninitialized);
    std::memcpy(text.data(), data, size / 2 * 2);
    QXmlStreamReader reader(text);
    bool element = false;
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement)
            element = true;
    }
    if (IETool::isWellFormedXml(text) != (!reader.hasError() && element))
        std::abort();
    return 0;
}
