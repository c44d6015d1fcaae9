// Feeds arbitrary bytes to the quick well-formedness scan of UTF-8 project XML: whatever it
// proves must decode as UTF-8 and be well-formed for QXmlStreamReader, and hold "<!" only when the
// scan says it met a comment or a CDATA section, or the process aborts. The SDK parser's proving
// pass must prove the same documents, less those with "<!", and read them as the parser does.

#include "pluginhost/XmlPlainWellFormed.h"
#include "sdk/PluginBuffer.h"
#include "sdk/PluginString.h"
#include "sdk/XmlNode.h"

#include <QStringDecoder>
#include <QXmlStreamReader>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// Whether the proving pass proves the bytes, and if so whether its tree is the parser's.
bool provenInOnePass(const QByteArrayView bytes) {
    CPluginBlockRef storage;
    storage.adopt(CPluginBuffer::allocateExact(unsigned(bytes.size() + 1)));
    char *markup = storage.get()->payload();
    std::memcpy(markup, bytes.data(), std::size_t(bytes.size()));
    markup[bytes.size()] = 0;
    storage.get()->length = unsigned(bytes.size() + 1);
    CXmlNode proven;
    if (!proven.parseWellFormed(storage.get(), markup, std::size_t(bytes.size())))
        return false;
    CXmlNode parsed;
    if (!parsed.setXml(bytes.data(), unsigned(bytes.size())) ||
        std::strcmp(proven.toString().c_str(), parsed.toString().c_str()) != 0)
        std::abort();
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    if (size > 100000)
        return 0;
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    bool sections = false;
    const bool proven = IETool::isPlainWellFormedUtf8(bytes, &sections);
    if (provenInOnePass(bytes) != (proven && !bytes.contains("<!")))
        std::abort();
    if (!proven)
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
