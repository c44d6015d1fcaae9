#pragma once
// Protection handlers: whether a file is password-protected, and which decrypter serves its
// "Props", "Var2Data" and "FixedData" streams (the null decrypter for an unprotected file). Built
// over the file's root property map ("Props9" or "Props12").

#include "plugins/foreignimport/Decrypter.h"
#include "plugins/foreignimport/ProtectionDecrypters.h"

#include <QByteArray>
#include <QString>

class CVPropsMap;

class CVMPProtection {
public:
    virtual ~CVMPProtection() = default;
    virtual bool IsSupported() const { return false; }
    virtual bool IsProtected() const { return true; }
    virtual bool NeedsNoPassword() const { return false; }
    virtual CVMPDecrypter *GetPropsDecrypter() { return &theNullDecrypter; }
    virtual CVMPDecrypter *GetVarDataDecrypter() { return &theNullDecrypter; }
    virtual CVMPDecrypter *GetFixedDataDecrypter() { return &theNullDecrypter; }
    virtual bool CheckPassword(const QString &password);
};

// Format 9: property 7 (exactly 1 byte) is the protection value, property 4 (exactly 64 bytes)
// the stored password.
class CVMP9Protection : public CVMPProtection {
public:
    explicit CVMP9Protection(CVPropsMap &props);
    bool IsSupported() const override { return true; }
    bool IsProtected() const override { return m_protection != 0; }
    bool NeedsNoPassword() const override { return m_storedPassword.isEmpty(); }
    CVMPDecrypter *GetPropsDecrypter() override;
    CVMPDecrypter *GetFixedDataDecrypter() override;
    // Only an empty password for a file without a stored one: the stored form is scrambled by a
    // method not known here.
    bool CheckPassword(const QString &password) override;

private:
    quint8 m_protection = 0;     // 0: not protected
    QByteArray m_storedPassword; // as stored, 64 bytes or none
    CVMP9XorKeyNot m_decrypter;  // for "Props" and "FixedData"
};

// Format 12: property 4 (40 bytes or more) holds the verification data, bit 0 of property 7
// says whether the file is protected.
class CVMP12Protection : public CVMPProtection {
public:
    explicit CVMP12Protection(CVPropsMap &props);
    bool IsSupported() const override { return true; }
    bool IsProtected() const override { return (m_flags & 1) && !m_verification.isEmpty(); }
    CVMPDecrypter *GetPropsDecrypter() override;
    CVMPDecrypter *GetVarDataDecrypter() override;
    CVMPDecrypter *GetFixedDataDecrypter() override;
    // The key derivation of this format is not known here: no password is accepted.
    bool CheckPassword(const QString &password) override;

private:
    QByteArray m_verification;  // property 4, 40 bytes or more
    quint8 m_flags = 0;         // first byte of property 7
    CVMP12NOTXOR1 m_props;      // for "Props"
    CVMP12RC4 m_varData;        // for "Var2Data"
    CVMP12RC4NX1 m_fixedData;   // for "FixedData"
};
