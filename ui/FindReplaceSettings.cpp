#include "ui/FindReplaceSettings.h"

#include <QDataStream>

QDataStream &operator<<(QDataStream &stream, const CFindReplaceSettings &settings) {
    stream << settings.directionDown << settings.findMode << qint32(settings.column) << qint32(settings.condition)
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
    readField<bool>(stream, settings.directionDown) && readField<bool>(stream, settings.findMode) &&
        readField<qint32>(stream, settings.column) && readField<qint32>(stream, settings.condition) &&
        readField<QString>(stream, settings.findText) && readField<QString>(stream, settings.replaceText);
    return stream;
}
