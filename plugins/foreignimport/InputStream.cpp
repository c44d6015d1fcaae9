#include "plugins/foreignimport/InputStream.h"

#include "plugins/foreignimport/IoException.h"
#include "plugins/foreignimport/OutputStream.h"

#include <QtEndian>

#include <cstring>

int CVIStream::Read(void *, int) { return 0; }
int CVIStream::Seek(int, int) { return 0; }
int CVIStream::Tell() const { return 0; }
int CVIStream::Size() const { return 0; }
bool CVIStream::IsOpen() const { return false; }

void CVIStream::ReadString(QString &text) {
    text.clear();
    for (;;) {
        unsigned char unit[2];
        if (Read(unit, 2) != 2)
            break;
        const char16_t value = char16_t(unit[0] | (unit[1] << 8));
        if (value == 0 || text.size() == MaxStringUnits)
            break;
        text.append(QChar(value));
    }
}

void CVIStream::CopyTo(CVOStream &sink) {
    char chunk[256];
    for (;;) {
        const int count = Read(chunk, sizeof chunk);
        if (count <= 0 || sink.Write(chunk, count) <= 0)
            break;
    }
}

void CVIStream::readExactly(void *target, int n, const char *typeName) {
    if (Read(target, n) != n)
        throw CVIOException(CVIOException::ReadError, std::string("CVIStream>>") + typeName);
}

namespace {

template <typename T>
T fromLittle(const unsigned char *bytes) {
    return qFromLittleEndian<T>(bytes);
}

}  // namespace

CVIStream &CVIStream::operator>>(long double &value) {
    unsigned char bytes[8];
    readExactly(bytes, 8, "long double");
    const quint64 bits = fromLittle<quint64>(bytes);
    double d;
    std::memcpy(&d, &bits, 8);
    value = d;
    return *this;
}

CVIStream &CVIStream::operator>>(double &value) {
    unsigned char bytes[8];
    readExactly(bytes, 8, "double");
    const quint64 bits = fromLittle<quint64>(bytes);
    std::memcpy(&value, &bits, 8);
    return *this;
}

CVIStream &CVIStream::operator>>(float &value) {
    unsigned char bytes[4];
    readExactly(bytes, 4, "float");
    const quint32 bits = fromLittle<quint32>(bytes);
    std::memcpy(&value, &bits, 4);
    return *this;
}

CVIStream &CVIStream::operator>>(unsigned long &value) {
    unsigned char bytes[4];
    readExactly(bytes, 4, "unsigned long");
    value = fromLittle<quint32>(bytes);
    return *this;
}

CVIStream &CVIStream::operator>>(long &value) {
    unsigned char bytes[4];
    readExactly(bytes, 4, "long");
    value = fromLittle<qint32>(bytes);
    return *this;
}

CVIStream &CVIStream::operator>>(unsigned int &value) {
    unsigned char bytes[4];
    readExactly(bytes, 4, "unsigned int");
    value = fromLittle<quint32>(bytes);
    return *this;
}

CVIStream &CVIStream::operator>>(int &value) {
    unsigned char bytes[4];
    readExactly(bytes, 4, "int");
    value = fromLittle<qint32>(bytes);
    return *this;
}

CVIStream &CVIStream::operator>>(unsigned short &value) {
    unsigned char bytes[2];
    readExactly(bytes, 2, "unsigned short");
    value = fromLittle<quint16>(bytes);
    return *this;
}

CVIStream &CVIStream::operator>>(short &value) {
    unsigned char bytes[2];
    readExactly(bytes, 2, "short");
    value = fromLittle<qint16>(bytes);
    return *this;
}

CVIStream &CVIStream::operator>>(unsigned char &value) {
    readExactly(&value, 1, "unsigned char");
    return *this;
}

CVIStream &CVIStream::operator>>(char &value) {
    readExactly(&value, 1, "char");
    return *this;
}

CVIStream &CVIStream::operator>>(bool &value) {
    unsigned char byte;
    readExactly(&byte, 1, "bool");
    value = byte != 0;
    return *this;
}
