#pragma once
// The output side of a stream: raw writes and little-endian typed writes that ignore the write's
// result. The import reads only; the sink of CVIStream::CopyTo is the one writer it uses.

class CVOStream {
public:
    virtual ~CVOStream() = default;

    // Copies length bytes from buffer; the count written.
    virtual int Write(const void *buffer, int length);
    virtual int Seek(int origin, int offset);
    virtual int Tell() const;
    virtual int Size() const;
    virtual bool IsOpen() const;

    CVOStream &operator<<(long double value);
    CVOStream &operator<<(double value);
    CVOStream &operator<<(float value);
    CVOStream &operator<<(unsigned long value);
    CVOStream &operator<<(long value);
    CVOStream &operator<<(unsigned int value);
    CVOStream &operator<<(int value);
    CVOStream &operator<<(unsigned short value);
    CVOStream &operator<<(short value);
    CVOStream &operator<<(unsigned char value);
};
