#include "views/sheet/clipboard/ClipboardRecords.h"

#include <QBuffer>
#include <QDataStream>
#include <QTimeZone>

#include <cmath>

namespace {

const QByteArray kTaskStart = QByteArrayLiteral("task");
const QByteArray kTaskEnd = QByteArrayLiteral("/task");
const QByteArray kResourceStart = QByteArrayLiteral("resource");
const QByteArray kResourceEnd = QByteArrayLiteral("/resource");

// Time-spec byte of a UTC date-time in the Qt 4 layout.
constexpr qint8 kUtcSpec = 2;

// Writes the fields of one record; the stream owns the layout.
class CRecordWriter {
public:
    CRecordWriter() : m_stream(&m_bytes, QIODevice::WriteOnly) { m_stream.setVersion(QDataStream::Qt_4_8); }
    CRecordWriter &operator<<(qint32 value) { m_stream << value; return *this; }
    CRecordWriter &operator<<(bool value) { m_stream << value; return *this; }
    CRecordWriter &operator<<(double value) { m_stream << value; return *this; }
    CRecordWriter &operator<<(const QString &value) { m_stream << value; return *this; }
    CRecordWriter &operator<<(const QDateTime &value) {
        m_stream << value.date() << value.time() << kUtcSpec;
        return *this;
    }
    QByteArray bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;    // what was written
    QDataStream m_stream;  // writes into m_bytes
};

// Reads the fields of records from a stream over the whole data; any failure sticks.
class CRecordReader {
public:
    explicit CRecordReader(const QByteArray &bytes) : m_bytes(bytes), m_buffer(&m_bytes) {
        m_buffer.open(QIODevice::ReadOnly);
        m_stream.setDevice(&m_buffer);
        m_stream.setVersion(QDataStream::Qt_4_8);
    }
    bool ok() const { return m_stream.status() == QDataStream::Ok; }
    bool atEnd() const { return m_buffer.pos() == m_bytes.size(); }
    void fail() { m_stream.setStatus(QDataStream::ReadCorruptData); }

    // Consumes the tag at the stream's position, or fails.
    void tag(const QByteArray &tag) {
        if (!ok())
            return;
        if (m_bytes.size() - m_buffer.pos() < tag.size() ||
            QByteArrayView(m_bytes).sliced(m_buffer.pos(), tag.size()) != tag) {
            fail();
            return;
        }
        m_buffer.seek(m_buffer.pos() + tag.size());
    }

    CRecordReader &operator>>(qint32 &value) { m_stream >> value; return *this; }
    CRecordReader &operator>>(double &value) { m_stream >> value; return *this; }
    CRecordReader &operator>>(bool &value) {
        qint8 byte = 0;
        m_stream >> byte;
        if (ok() && byte != 0 && byte != 1)
            fail();
        value = byte != 0;
        return *this;
    }
    // The length is checked against the bytes left and the text bound before anything is
    // allocated.
    CRecordReader &operator>>(QString &value) {
        value = QString();
        quint32 length = 0;
        m_stream >> length;
        if (!ok() || length == 0xFFFFFFFFu)
            return *this;
        const qint64 left = m_bytes.size() - m_buffer.pos();
        if (length % 2 != 0 || qint64(length) > left || qint64(length / 2) > kMaxClipboardTextUnits) {
            fail();
            return *this;
        }
        QString text(qsizetype(length / 2), Qt::Uninitialized);
        const char *data = m_bytes.constData() + m_buffer.pos();
        for (qsizetype i = 0; i < text.size(); ++i)
            text[i] = QChar(char16_t((uchar(data[2 * i]) << 8) | uchar(data[2 * i + 1])));
        m_buffer.seek(m_buffer.pos() + length);
        value = text;
        return *this;
    }
    // Dates are wall-clock values: whatever time spec the record names, the date and time are kept as
    // they stand and never converted.
    CRecordReader &operator>>(QDateTime &value) {
        QDate date;
        QTime time;
        qint8 timeSpec = 0;
        m_stream >> date >> time >> timeSpec;
        value = ok() && date.isValid() ? QDateTime(date, time.isValid() ? time : QTime(0, 0), Qt::UTC)
                                       : QDateTime();
        return *this;
    }

    // Reads framed records with the field reader until the data ends; nothing on any fault.
    template <typename Record, typename ReadFields>
    std::optional<QList<Record>> records(const QByteArray &start, const QByteArray &end, ReadFields readFields) {
        QList<Record> list;
        while (ok() && !atEnd()) {
            if (list.size() >= kMaxClipboardRecords)
                return std::nullopt;
            tag(start);
            Record record;
            readFields(*this, record);
            tag(end);
            if (!ok())
                return std::nullopt;
            list.append(record);
        }
        if (!ok())
            return std::nullopt;
        return list;
    }

private:
    QByteArray m_bytes;     // the data read
    QBuffer m_buffer;       // over m_bytes; its position is the stream's
    QDataStream m_stream;   // reads from m_buffer
};

bool inRange(qint32 value, qint32 low, qint32 high) { return value >= low && value <= high; }

void readTaskFields(CRecordReader &in, CTaskRecord &r) {
    in >> r.id >> r.parentId >> r.number >> r.name >> r.notes >> r.hyperlink >> r.hyperlinkAddress >>
        r.hyperlinkSubAddress >> r.taskType >> r.constraintType >> r.constraintDate >> r.priority >> r.estimated >>
        r.milestone >> r.expanded >> r.rollup >> r.durationFormat >> r.fixedCostAccrual >> r.fixedCost >>
        r.durationSeconds;
    // Values the setters cannot take are refused here, before any task is made.
    if (in.ok() && !(inRange(r.taskType, 1, 5) && inRange(r.constraintType, 1, 8) && inRange(r.durationFormat, 0, 14) &&
                     inRange(r.fixedCostAccrual, 1, 3) && r.number >= 0 && std::isfinite(r.fixedCost) &&
                     r.durationSeconds >= 0))
        in.fail();
}

void readResourceFields(CRecordReader &in, CResourceRecord &r) {
    in >> r.name >> r.initials >> r.materialLabel >> r.email >> r.department >> r.role >> r.jobTitle >> r.group >>
        r.code >> r.notes >> r.hyperlink >> r.hyperlinkAddress >> r.hyperlinkSubAddress >> r.type >> r.accrueAt >>
        r.maxUnits >> r.standardRate >> r.overtimeRate >> r.costPerUse;
    if (in.ok() && !(inRange(r.type, 1, 2) && inRange(r.accrueAt, 1, 3) && std::isfinite(r.maxUnits) &&
                     std::isfinite(r.standardRate) && std::isfinite(r.overtimeRate) && std::isfinite(r.costPerUse)))
        in.fail();
}

}  // namespace

QByteArray taskRecordBytes(const CTaskRecord &r) {
    CRecordWriter out;
    out << r.id << r.parentId << r.number << r.name << r.notes << r.hyperlink << r.hyperlinkAddress
        << r.hyperlinkSubAddress << r.taskType << r.constraintType << r.constraintDate << r.priority << r.estimated
        << r.milestone << r.expanded << r.rollup << r.durationFormat << r.fixedCostAccrual << r.fixedCost
        << r.durationSeconds;
    return out.bytes();
}

QByteArray resourceRecordBytes(const CResourceRecord &r) {
    CRecordWriter out;
    out << r.name << r.initials << r.materialLabel << r.email << r.department << r.role << r.jobTitle << r.group
        << r.code << r.notes << r.hyperlink << r.hyperlinkAddress << r.hyperlinkSubAddress << r.type << r.accrueAt
        << r.maxUnits << r.standardRate << r.overtimeRate << r.costPerUse;
    return out.bytes();
}

QByteArray taskRecordsBytes(const QList<CTaskRecord> &records) {
    QByteArray bytes;
    for (const CTaskRecord &record : records)
        bytes += kTaskStart + taskRecordBytes(record) + kTaskEnd;
    return bytes;
}

QByteArray resourceRecordsBytes(const QList<CResourceRecord> &records) {
    QByteArray bytes;
    for (const CResourceRecord &record : records)
        bytes += kResourceStart + resourceRecordBytes(record) + kResourceEnd;
    return bytes;
}

std::optional<QList<CTaskRecord>> readTaskRecords(const QByteArray &bytes) {
    return CRecordReader(bytes).records<CTaskRecord>(kTaskStart, kTaskEnd, readTaskFields);
}

std::optional<QList<CResourceRecord>> readResourceRecords(const QByteArray &bytes) {
    return CRecordReader(bytes).records<CResourceRecord>(kResourceStart, kResourceEnd, readResourceFields);
}
