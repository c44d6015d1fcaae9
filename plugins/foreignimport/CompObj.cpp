#include "plugins/foreignimport/CompObj.h"

#include "plugins/foreignimport/IoException.h"

#include <QCoreApplication>

bool CVCompObj::Read(CVIStream &stream) {
    m_error.clear();
    QByteArray *targets[] = {&m_userType, &m_clipboardFormat, &m_programId};
    for (QByteArray *target : targets)
        target->clear();
    try {
        if (!stream.IsOpen() || stream.Seek(CVIStream::FromBegin, 28) != 28)
            throw CVIOException(CVIOException::SeekError, "CompObj");
        for (QByteArray *target : targets) {
            int length = 0;
            stream >> length;
            if (length < 0 || length > MaxStringLength || length > stream.Size() - stream.Tell()) {
                m_error = QCoreApplication::translate("CVCompObj", "The CompObj record holds a string length of %1.")
                              .arg(length);
                return false;
            }
            QByteArray text(length, '\0');
            if (stream.Read(text.data(), length) != length)
                throw CVIOException(CVIOException::ReadError, "CompObj");
            const qsizetype zero = text.indexOf('\0');
            *target = zero < 0 ? text : text.left(zero);
        }
    } catch (const CVIOException &) {
        m_error = QCoreApplication::translate("CVCompObj", "The CompObj record ends too early.");
        return false;
    }
    return true;
}
