#include "plugins/foreignimport/IoStream.h"

#include "plugins/foreignimport/IoException.h"

CVIOStream theNullStream;

int CVIOStream::Read(void *, int) { throw CVIOException(CVIOException::ReadError, "theNullStream.read"); }

int CVIOStream::Seek(int, int) { throw CVIOException(CVIOException::SeekError, "theNullStream.seek"); }

int CVIOStream::Tell() const { throw CVIOException(CVIOException::PosError, "theNullStream.pos"); }

int CVIOStream::Size() const { return 0; }

bool CVIOStream::IsOpen() const { return this != &theNullStream; }

int CVIOStream::Write(const void *, int) { throw CVIOException(CVIOException::ReadError, "theNullOStream.write"); }
