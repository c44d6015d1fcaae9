#include "ui/PlainVariantStream.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDataStream>
#include <QDateTime>
#include <QIODevice>
#include <QPolygonF>
#include <QVariant>

namespace {

QByteArray written(const QVariant &value, QDataStream::Version version) {
    QByteArray blob;
    QDataStream out(&blob, QIODevice::WriteOnly);
    out.setVersion(version);
    out << value << qint32(7);
    return blob;
}

TEST(PlainVariantStream, PlainValuesComeBackAndTheStreamGoesOn) {
    const QVariant values[] = {QVariant(), QVariant(true), QVariant(42), QVariant(qlonglong(1) << 40), QVariant(2.5),
                               QVariant(QStringLiteral("ddd MMM d yyyy")),
                               QVariant(QDateTime(QDate(2026, 12, 15), QTime(8, 0)))};
    for (const auto version : {QDataStream::Qt_4_8, QDataStream::Qt_6_0}) {
        for (const QVariant &value : values) {
            const QByteArray blob = written(value, version);
            QDataStream in(blob);
            in.setVersion(version);
            QVariant read;
            qint32 after = 0;
            EXPECT_TRUE(readPlainVariant(in, read)) << value.typeName();
            in >> after;
            EXPECT_EQ(read, value);
            EXPECT_EQ(after, 7);
        }
    }
}

TEST(PlainVariantStream, OtherTypesAndCutDataMarkTheStreamCorrupt) {
    // A polygon whose stored point count is far beyond the data: Qt's own reader writes past its
    // allocation on such input.
    QByteArray polygon = written(QVariant::fromValue(QPolygonF({QPointF(1, 1)})), QDataStream::Qt_6_0);
    polygon[5] = char(0x1f);
    const QByteArray cut = written(QVariant(QStringLiteral("label")), QDataStream::Qt_6_0).left(9);
    for (const QByteArray &blob : {polygon, cut, QByteArray("\0\0", 2)}) {
        QDataStream in(blob);
        in.setVersion(QDataStream::Qt_6_0);
        QVariant read(5);
        EXPECT_FALSE(readPlainVariant(in, read));
        EXPECT_FALSE(read.isValid());
        EXPECT_NE(in.status(), QDataStream::Ok);
    }
}

} // namespace
