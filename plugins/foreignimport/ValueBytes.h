#pragma once
// A whole variable value or fixed record of a table read at once, for the table readers; reads
// past its end throw the stream's read exception.

#include "plugins/foreignimport/InputStream.h"
#include "plugins/foreignimport/IoException.h"

#include <QByteArray>
#include <QtEndian>

#include <algorithm>
#include <string>
#include <utility>

class ValueBytes {
public:
    explicit ValueBytes(CVIStream &stream) {
        stream.Seek(CVIStream::FromBegin, 0);
        m_bytes.resize(std::max(stream.Size(), 0));
        m_bytes.resize(std::max(stream.Read(m_bytes.data(), int(m_bytes.size())), 0));
    }
    explicit ValueBytes(QByteArray bytes) : m_bytes(std::move(bytes)) {}
    int size() const { return int(m_bytes.size()); }
    // Zero bytes appended up to `length`, for records whose writer left trailing fields out.
    void padTo(int length) {
        if (length > size())
            m_bytes.append(QByteArray(length - size(), '\0'));
    }
    qint16 s16(int at) const { return qFromLittleEndian<qint16>(need(at, 2)); }
    qint32 s32(int at) const { return qFromLittleEndian<qint32>(need(at, 4)); }
    quint16 u16(int at) const { return qFromLittleEndian<quint16>(need(at, 2)); }
    quint32 u32(int at) const { return qFromLittleEndian<quint32>(need(at, 4)); }
    quint8 u8(int at) const { return quint8(*need(at, 1)); }
    double real(int at) const { return qFromLittleEndian<double>(need(at, 8)); }
    // UTF-16 up to a zero unit, the end or the longest text a stream read keeps.
    std::wstring text(int at, int *next = nullptr) const {
        std::wstring out;
        int p = at;
        while (p + 2 <= size() && int(out.size()) < CVIStream::MaxStringUnits) {
            const char16_t unit = qFromLittleEndian<quint16>(m_bytes.constData() + p);
            p += 2;
            if (unit == 0)
                break;
            out.push_back(wchar_t(unit));
        }
        if (next)
            *next = p;
        return out;
    }
    std::wstring narrowText() const {
        std::wstring out;
        for (char c : m_bytes) {
            if (c == 0)
                break;
            out.push_back(wchar_t(quint8(c)));
        }
        return out;
    }

private:
    const char *need(int at, int width) const {
        if (at < 0 || at + width > size())
            throw CVIOException(CVIOException::ReadError, "CVIStream>>value");
        return m_bytes.constData() + at;
    }
    QByteArray m_bytes;
};

