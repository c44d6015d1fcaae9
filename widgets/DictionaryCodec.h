#pragma once
// CDictionaryCodec: converts words between QString and the byte encoding that a Hunspell
// dictionary declares on its "SET" line ("UTF-8", "ISO8859-1", "KOI8-R", "microsoft-cp1251",
// ...). Hunspell's own names for the Windows code pages are mapped to the names Qt knows.
//
//   CDictionaryCodec codec(QByteArray::fromStdString(hunspell.get_dict_encoding()));
//   if (codec.isValid()) hunspell.spell(codec.encode(word));

#include <QByteArray>
#include <QString>
#include <QStringDecoder>
#include <QStringEncoder>

#include <string>

class CDictionaryCodec {
public:
    explicit CDictionaryCodec(const QByteArray &encodingName);
    CDictionaryCodec(const CDictionaryCodec &) = delete;
    CDictionaryCodec &operator=(const CDictionaryCodec &) = delete;

    // Whether Qt can convert both ways in the encoding.
    bool isValid() const { return m_utf8 || (m_encoder.isValid() && m_decoder.isValid()); }

    // A character the encoding cannot hold becomes whatever Qt substitutes for it.
    std::string encode(const QString &text) const;
    QString decode(const char *bytes, qsizetype size) const;
    QString decode(const std::string &bytes) const { return decode(bytes.data(), qsizetype(bytes.size())); }

private:
    bool m_utf8 = false;                // UTF-8 is converted without a converter object
    mutable QStringEncoder m_encoder;   // other encodings: reset before every conversion
    mutable QStringDecoder m_decoder;
};
