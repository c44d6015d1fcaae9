#pragma once
// The whole-file descrambler under the compound-document reader. A file stored scrambled as a
// whole would be read through a descrambled copy; the scrambling table and signature are not
// known here, so every file is read as it is (a scrambled one then fails the container's
// signature check and is refused as not a compound document).

#include "plugins/foreignimport/Decrypter.h"
#include "plugins/foreignimport/InputStream.h"

class CFileDecrypter : public CVMPDecrypter {
public:
    // The source is not owned.
    explicit CFileDecrypter(CVIStream *source) : m_source(source) {}
    bool IsActive() const override { return false; }
    // The stream the container is parsed from.
    CVIStream *GetStream() const { return m_source; }

private:
    CVIStream *m_source; // the file
};
