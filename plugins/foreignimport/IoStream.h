#pragma once
// Base of every concrete stream, input and output in one. A plain instance is the shared null
// stream that lookups hand back when they find nothing: its Size is 0, IsOpen false, and reading,
// seeking, asking the position or writing throws CVIOException.

#include "plugins/foreignimport/InputStream.h"
#include "plugins/foreignimport/OutputStream.h"

class CVIOStream : public CVIStream, public CVOStream {
public:
    CVIOStream() = default;
    ~CVIOStream() override = default;

    int Read(void *buffer, int length) override;
    int Seek(int origin, int offset) override;
    int Tell() const override;
    int Size() const override;
    // True for every stream except the shared null stream.
    bool IsOpen() const override;
    int Write(const void *buffer, int length) override;
};

// The shared null stream; never deleted.
extern CVIOStream theNullStream;
