#pragma once
// A transform that memory streams run over the bytes they read from a protected file. The shared
// null decrypter, never active and leaving bytes as they are, means "nothing to decrypt"; code
// tests for it by identity.

class CVMPDecrypter {
public:
    virtual ~CVMPDecrypter() = default;
    // An active decrypter is run once over a whole window when the window is built; an inactive
    // one (other than the null one) over each read separately.
    virtual bool IsActive() const { return false; }
    // Transforms length bytes in place.
    virtual void Decrypt(char *buffer, int length) {
        (void)buffer;
        (void)length;
    }
};

// The shared null decrypter; never deleted.
extern CVMPDecrypter theNullDecrypter;
