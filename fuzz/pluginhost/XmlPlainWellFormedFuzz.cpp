// Feeds arbitrary bytes to the quick well-formedness scan of UTF-8 project XML: whatever it
// proves must decode as UTF-8 and be well-formed for QXmlStreamReader, and hold "<!" only when the
// scan says it met a comment or a CDATA section, or the process aborts.

#include "pluginhost/XmlPlainWellFormed.h"

#include <QStringDecoder>
#include <QXmlStreamReader>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    if (size > 100000)
        return 0;
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    bool sections = false;
    if (!IETool::isPlainWellFormedUtf8(bytes, &sections))
        return 0;
    if (!sections && bytes.contains("<!"))
        std::abort();
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(bytes);
    if (decoder.hasError())
        std::abort();
    QXmlStreamReader reader(text);
    bool element = false;
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement)
            element = true;
    }
    if (reader.hasError() || !element)
        std::abort();
    return 0;
}
