#include "dialogs/settings/SpellDictionaryList.h"

#include <QDataStream>
#include <QIODevice>

namespace {
// The stream version of the stored form: the byte layout must never follow the library default.
constexpr QDataStream::Version kDictListStreamVersion = QDataStream::Qt_4_8;
// The smallest record: two int32 values and the length of an empty or null string.
constexpr qint64 kSmallestDictRecord = 12;
}  // namespace

QByteArray encodeSpellDictionaryList(const std::vector<SpellDictionaryEntry> &records) {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(kDictListStreamVersion);
    out << qint32(records.size());
    for (const SpellDictionaryEntry &record : records)
        out << qint32(record.language) << qint32(record.country) << record.filePath;
    return bytes;
}

std::optional<std::vector<SpellDictionaryEntry>> decodeSpellDictionaryList(const QByteArray &bytes) {
    QDataStream in(bytes);
    in.setVersion(kDictListStreamVersion);
    qint32 count = 0;
    in >> count;
    if (in.status() != QDataStream::Ok || count < 0)
        return std::nullopt;
    if (qint64(count) > (bytes.size() - in.device()->pos()) / kSmallestDictRecord)
        return std::nullopt;
    std::vector<SpellDictionaryEntry> records;
    records.reserve(std::size_t(count));
    for (qint32 i = 0; i < count; ++i) {
        qint32 language = 0;
        qint32 country = 0;
        QString path;
        in >> language;
        if (in.status() != QDataStream::Ok)
            return std::nullopt;
        in >> country;
        if (in.status() != QDataStream::Ok)
            return std::nullopt;
        in >> path;
        if (in.status() != QDataStream::Ok)
            return std::nullopt;
        records.push_back({language, country, path});
    }
    if (!in.atEnd())
        return std::nullopt;
    return records;
}
