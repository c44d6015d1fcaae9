#pragma once
// The decrypters that the protection handlers hand out for the table streams of a protected
// file. The one-byte transforms of both formats are not known here: those decrypters leave bytes
// as they are, which is harmless because a protected file is refused before any of its tables is
// read (the file open has no password to offer). RC4 is complete and needs only its key.

#include "plugins/foreignimport/Decrypter.h"

#include <QByteArray>

// Format 9: "Props" and "FixedData" of a protected file; active (whole windows at once).
class CVMP9XorKeyNot : public CVMPDecrypter {
public:
    explicit CVMP9XorKeyNot(quint8 key) : m_key(key) {}
    bool IsActive() const override { return true; }
    void Decrypt(char *, int) override {}
    quint8 Key() const { return m_key; }

private:
    quint8 m_key; // the file's protection value
};

// Format 12: "Props" of a protected file; inactive (byte by byte, each read on its own).
class CVMP12NOTXOR1 : public CVMPDecrypter {
public:
    void Decrypt(char *, int) override {}
};

// Format 12: "Var2Data" of a protected file; each window runs from the start of the key stream.
class CVMP12RC4 : public CVMPDecrypter {
public:
    bool IsActive() const override { return true; }
    void Decrypt(char *buffer, int length) override;
    // The RC4 key; an empty key (no password accepted) leaves bytes as they are.
    void SetKey(const QByteArray &key) { m_key = key; }
    const QByteArray &GetKey() const { return m_key; }

private:
    QByteArray m_key; // current RC4 key
};

// Format 12: "FixedData" of a protected file: RC4, then the transform of CVMP12NOTXOR1.
class CVMP12RC4NX1 : public CVMP12RC4 {
public:
    void Decrypt(char *buffer, int length) override;

private:
    CVMP12NOTXOR1 m_after; // the byte transform after RC4
};
