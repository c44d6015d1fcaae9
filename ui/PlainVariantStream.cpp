#include "ui/PlainVariantStream.h"

#include <QDataStream>
#include <QIODevice>
#include <QMetaType>
#include <QVariant>
#include <QtEndian>

namespace {

// The ids below 31 are the same in every stream version since Qt 4.0.
bool isPlainType(quint32 typeId) {
    switch (typeId) {
    case QMetaType::UnknownType:
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::QString:
    case QMetaType::QByteArray:
    case QMetaType::QDate:
    case QMetaType::QTime:
    case QMetaType::QDateTime:
        return true;
    default:
        return false;
    }
}

} // namespace

bool readPlainVariant(QDataStream &in, QVariant &value) {
    value = QVariant();
    if (in.status() != QDataStream::Ok)
        return false;
    QIODevice *device = in.device();
    if (!device || in.version() < QDataStream::Qt_4_0) {
        in.setStatus(QDataStream::ReadCorruptData);
        return false;
    }
    const QByteArray head = device->peek(4);
    if (head.size() < 4) {
        in.setStatus(QDataStream::ReadPastEnd);
        return false;
    }
    const quint32 typeId = in.byteOrder() == QDataStream::BigEndian ? qFromBigEndian<quint32>(head.constData())
                                                                     : qFromLittleEndian<quint32>(head.constData());
    if (!isPlainType(typeId)) {
        in.setStatus(QDataStream::ReadCorruptData);
        return false;
    }
    in >> value;
    if (in.status() != QDataStream::Ok) {
        value = QVariant();
        return false;
    }
    return true;
}
