#include "plugins/foreignimport/Protection.h"

#include "plugins/foreignimport/PropsMap.h"

namespace {

// The whole value of a property, or an empty array when it is absent.
QByteArray propertyBytes(CVPropsMap &props, int id) {
    CVIStream *value = props.GetItem(id);
    if (!value->IsOpen())
        return QByteArray();
    QByteArray bytes(value->Size(), Qt::Uninitialized);
    bytes.truncate(std::max(value->Read(bytes.data(), int(bytes.size())), 0));
    return bytes;
}

}  // namespace

bool CVMPProtection::CheckPassword(const QString &) { return false; }

CVMP9Protection::CVMP9Protection(CVPropsMap &props)
    : m_protection([&props] {
          const QByteArray flag = propertyBytes(props, 7);
          return flag.size() == 1 ? quint8(flag[0]) : quint8(0);
      }()),
      m_decrypter(m_protection) {
    const QByteArray password = propertyBytes(props, 4);
    if (password.size() == 64)
        m_storedPassword = password;
}

CVMPDecrypter *CVMP9Protection::GetPropsDecrypter() {
    return IsProtected() ? static_cast<CVMPDecrypter *>(&m_decrypter) : &theNullDecrypter;
}

CVMPDecrypter *CVMP9Protection::GetFixedDataDecrypter() {
    return IsProtected() ? static_cast<CVMPDecrypter *>(&m_decrypter) : &theNullDecrypter;
}

bool CVMP9Protection::CheckPassword(const QString &password) {
    return password.isEmpty() && m_storedPassword.isEmpty();
}

CVMP12Protection::CVMP12Protection(CVPropsMap &props) {
    const QByteArray verification = propertyBytes(props, 4);
    if (verification.size() >= 40) {
        m_verification = verification;
        const QByteArray flags = propertyBytes(props, 7);
        if (!flags.isEmpty())
            m_flags = quint8(flags[0]);
    }
}

CVMPDecrypter *CVMP12Protection::GetPropsDecrypter() {
    return IsProtected() ? static_cast<CVMPDecrypter *>(&m_props) : &theNullDecrypter;
}

CVMPDecrypter *CVMP12Protection::GetVarDataDecrypter() {
    return IsProtected() ? static_cast<CVMPDecrypter *>(&m_varData) : &theNullDecrypter;
}

CVMPDecrypter *CVMP12Protection::GetFixedDataDecrypter() {
    return IsProtected() ? static_cast<CVMPDecrypter *>(&m_fixedData) : &theNullDecrypter;
}

bool CVMP12Protection::CheckPassword(const QString &) {
    m_varData.SetKey(QByteArray());
    m_fixedData.SetKey(QByteArray());
    return false;
}
