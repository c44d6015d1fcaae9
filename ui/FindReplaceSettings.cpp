#include "ui/FindReplaceSettings.h"

#include <QDataStream>

QDataStream &operator<<(QDataStream &stream, const CFindReplaceSettings &settings) {
    stream << settings.searchUp << settings.findTabActive << qint32(settings.whereColumn) << qint32(settings.condition)
           << settings.findText << settings.replaceText;
    return stream;
}

namespace {
// Reads one value into target only when the stream delivered it whole.
template <typename T, typename U>
bool readField(QDataStream &stream, U &target) {
    if (stream.status() != QDataStream::Ok)
        return false;
    T value{};
    stream >> value;
    if (stream.status() != QDataStream::Ok)
        return false;
    target = U(value);
    return true;
}
}  // namespace

QDataStream &operator>>(QDataStream &stream, CFindReplaceSettings &settings) {
    readField<bool>(stream, settings.searchUp) && readField<bool>(stream, settings.findTabActive) &&
        readField<qint32>(stream, settings.whereColumn) && readField<qint32>(stream, settings.condition) &&
        readField<QString>(stream, settings.findText) && readField<QString>(stream, settings.replaceText);
    return stream;
}
