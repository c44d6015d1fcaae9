#pragma once
// The CompObj record of a compound document: three length-prefixed ANSI strings from offset 28,
// the user type, the clipboard format ("MSProject.MPP9", ...) and the program identifier.

#include "plugins/foreignimport/InputStream.h"

#include <QByteArray>
#include <QString>

class CVCompObj {
public:
    // Longest string the record may hold; longer lengths mark a damaged record.
    static constexpr int MaxStringLength = 4096;

    // Reads the record from the start of stream; false (with Error()) when a length is negative,
    // too long or passes the end of the stream.
    bool Read(CVIStream &stream);

    const QByteArray &GetUserType() const { return m_userType; }
    const QByteArray &GetClipboardFormat() const { return m_clipboardFormat; }
    const QByteArray &GetProgramId() const { return m_programId; }
    const QString &Error() const { return m_error; }

private:
    QByteArray m_userType;        // up to the first zero byte
    QByteArray m_clipboardFormat; // up to the first zero byte
    QByteArray m_programId;       // up to the first zero byte
    QString m_error;              // why Read failed
};
