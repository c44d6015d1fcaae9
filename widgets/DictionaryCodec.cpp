/*
 * Turns words into a dictionary's bytes and back, through Qt's UTF-8 functions or a pair of
 * stateful converters chosen once from the encoding name.
 */
#include "widgets/DictionaryCodec.h"

namespace {

// The name Qt knows for a Hunspell encoding name.
QByteArray qtEncodingName(const QByteArray &hunspellName) {
    const QByteArray name = hunspellName.trimmed();
    // Hunspell spells the Windows code pages "microsoft-cp1251" and the like.
    static const QByteArray microsoft("microsoft-cp");
    // "microsoft-cp1251" loses its 12-character prefix and becomes "windows-1251"; the prefix
    // matches in upper or lower case.
    if (name.toLower().startsWith(microsoft))
        return "windows-" + name.mid(microsoft.size());
    return name;
}

bool isUtf8Name(const QByteArray &name) {
    const QByteArray lower = name.toLower();
    return lower == "utf-8" || lower == "utf8";
}

}  // namespace

// m_utf8 must stay declared before the converters, since both are built from it.
CDictionaryCodec::CDictionaryCodec(const QByteArray &encodingName)
    : m_utf8(isUtf8Name(qtEncodingName(encodingName))),
      m_encoder(m_utf8 ? "UTF-8" : qtEncodingName(encodingName).constData()),
      m_decoder(m_utf8 ? "UTF-8" : qtEncodingName(encodingName).constData()) {}

std::string CDictionaryCodec::encode(const QString &text) const {
    if (m_utf8)
        return text.toStdString();
    // A converter remembers a character cut off at the end of a text; the reset keeps it out of
    // the next word.
    m_encoder.resetState();
    const QByteArray bytes = m_encoder.encode(text);
    return bytes.toStdString();
}

QString CDictionaryCodec::decode(const char *bytes, qsizetype size) const {
    if (m_utf8)
        return QString::fromUtf8(bytes, size);
    m_decoder.resetState();
    return m_decoder.decode(QByteArrayView(bytes, size));
}
