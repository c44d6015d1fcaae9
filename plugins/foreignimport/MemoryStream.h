#pragma once
// A window over a byte range of another stream, optionally passed through a decrypter. The window
// is clamped to its source, so it never names bytes the source does not hold. With an active
// decrypter the whole window is read and decrypted once, when it is built, and reads copy from
// that cache; with the null decrypter reads go to the source; with an inactive one each read is
// decrypted on its own while the position still names its first byte.

#include "plugins/foreignimport/Decrypter.h"
#include "plugins/foreignimport/IoStream.h"

#include <QByteArray>

class CVMStream : public CVIOStream {
public:
    // An empty window over the null stream.
    CVMStream();
    // The window [offset, offset + size) of source, cut to what source holds. The source is not
    // owned and must outlive the window; a null decrypter pointer means theNullDecrypter.
    CVMStream(CVIStream *source, int offset, int size, CVMPDecrypter *decrypter = &theNullDecrypter);

    int Read(void *buffer, int length) override;
    int Seek(int origin, int offset) override;
    int Tell() const override { return m_position; }
    int Size() const override { return m_size; }
    bool IsOpen() const override { return m_source->IsOpen(); }
    // Windows are read-only.
    int Write(const void *buffer, int length) override;

    // Where the window starts in its source.
    int Offset() const { return m_offset; }

private:
    CVIStream *m_source;          // not owned; theNullStream when none
    CVMPDecrypter *m_decrypter;   // not owned; theNullDecrypter when none
    QByteArray m_cache;           // the decrypted window when the decrypter is active
    int m_offset = 0;             // start of the window in the source
    int m_size = 0;               // length of the window, within the source
    int m_position = 0;           // 0..m_size
};
