#pragma once

// Encrypts a login password for the sharing service: the password's UTF-16 code units, low byte
// first, under the service's RSA public key with OAEP padding (SHA-1, MGF1 with SHA-1, no label).
// The result is as long as the key (128 bytes for the service's 1024-bit key). The plaintext is
// wiped before returning.

#include <QByteArray>
#include <QString>

#include <string>

namespace kvt::sharing {

// Most UTF-16 units of a password under a key of keyBytes bytes (43 for a 1024-bit key).
int maxPasswordUnits(int keyBytes);

// The ciphertext, or an empty array with *error set to a message the user may see (it never holds
// the password).
QByteArray encryptPassword(const std::string &publicKeyPem, const QString &password, QString *error);

}  // namespace kvt::sharing
