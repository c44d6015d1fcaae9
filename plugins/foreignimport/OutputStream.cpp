#include "plugins/foreignimport/OutputStream.h"

#include <QtEndian>

#include <cstring>

int CVOStream::Write(const void *, int) { return 0; }
int CVOStream::Seek(int, int) { return 0; }
int CVOStream::Tell() const { return 0; }
int CVOStream::Size() const { return 0; }
bool CVOStream::IsOpen() const { return false; }

namespace {

template <typename T>
void writeLittle(CVOStream &stream, T value) {
    unsigned char bytes[sizeof(T)];
    qToLittleEndian<T>(value, bytes);
    stream.Write(bytes, sizeof(T));
}

}  // namespace

CVOStream &CVOStream::operator<<(long double value) { return *this << double(value); }

CVOStream &CVOStream::operator<<(double value) {
    quint64 bits;
    std::memcpy(&bits, &value, 8);
    writeLittle<quint64>(*this, bits);
    return *this;
}

CVOStream &CVOStream::operator<<(float value) {
    quint32 bits;
    std::memcpy(&bits, &value, 4);
    writeLittle<quint32>(*this, bits);
    return *this;
}

CVOStream &CVOStream::operator<<(unsigned long value) {
    writeLittle<quint32>(*this, quint32(value));
    return *this;
}

CVOStream &CVOStream::operator<<(long value) {
    writeLittle<qint32>(*this, qint32(value));
    return *this;
}

CVOStream &CVOStream::operator<<(unsigned int value) {
    writeLittle<quint32>(*this, value);
    return *this;
}

CVOStream &CVOStream::operator<<(int value) {
    writeLittle<qint32>(*this, value);
    return *this;
}

CVOStream &CVOStream::operator<<(unsigned short value) {
    writeLittle<quint16>(*this, value);
    return *this;
}

CVOStream &CVOStream::operator<<(short value) {
    writeLittle<qint16>(*this, value);
    return *this;
}

CVOStream &CVOStream::operator<<(unsigned char value) {
    Write(&value, 1);
    return *this;
}
