#pragma once
// The input side of every stream the import reads: raw reads, positioning, and little-endian typed
// reads that throw CVIOException ("CVIStream>>double", ...) when fewer bytes arrive than the type
// needs. The default bodies describe an empty stream that is not open.

#include <QString>

class CVOStream;

class CVIStream {
public:
    // Origins of Seek.
    enum Origin { FromCurrent = 0, FromBegin = 1, FromEnd = 2 };
    // Longest text ReadString keeps, in UTF-16 units.
    static constexpr int MaxStringUnits = 259;

    virtual ~CVIStream() = default;

    // Copies up to length bytes to buffer; the count read, 0 or less at the end or on failure.
    virtual int Read(void *buffer, int length);
    // Moves the position; the new position.
    virtual int Seek(int origin, int offset);
    virtual int Tell() const;
    virtual int Size() const;
    virtual bool IsOpen() const;
    // UTF-16 units up to a zero unit, a short read, the end or MaxStringUnits units. A text cut at
    // the limit has consumed one unit more, so the stream stands after unit 260.
    virtual void ReadString(QString &text);
    // Hands the rest of the stream to sink.Write in 256-byte chunks; stops when a read gives 0 or
    // less or the sink takes 0 or less.
    virtual void CopyTo(CVOStream &sink);

    // Typed reads, little-endian; long double and the long types are the file's 8 and 4 bytes.
    CVIStream &operator>>(long double &value);
    CVIStream &operator>>(double &value);
    CVIStream &operator>>(float &value);
    CVIStream &operator>>(unsigned long &value);
    CVIStream &operator>>(long &value);
    CVIStream &operator>>(unsigned int &value);
    CVIStream &operator>>(int &value);
    CVIStream &operator>>(unsigned short &value);
    CVIStream &operator>>(short &value);
    CVIStream &operator>>(unsigned char &value);
    CVIStream &operator>>(char &value);
    CVIStream &operator>>(bool &value);

private:
    // Reads exactly n bytes or throws CVIOException with "CVIStream>>" + typeName.
    void readExactly(void *target, int n, const char *typeName);
};
