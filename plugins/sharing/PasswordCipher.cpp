/*
 * Builds one RSA block from a password. encryptPassword reads the key, checks the length against
 * maxPasswordUnits, lays out the password's bytes and encrypts them; a step that fails sets the
 * message and returns an empty array. The OpenSSL objects sit in unique_ptr with their own free
 * functions, so each early return releases them.
 */
#include "plugins/sharing/PasswordCipher.h"

#include <QCoreApplication>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>

#include <memory>
#include <vector>

namespace kvt::sharing {

namespace {
QString tr(const char *text)
{
    return QCoreApplication::translate("Google Apps", text);
}

// The destructor body runs before the vector frees its memory, so the plaintext is wiped on each
// way out of encryptPassword.
struct PlainText {
    std::vector<unsigned char> bytes;
    ~PlainText() { OPENSSL_cleanse(bytes.data(), bytes.size()); }
};
}  // namespace

// Each unit takes two bytes: a 256-byte key leaves 214 bytes, so 107 units.
int maxPasswordUnits(int keyBytes)
{
    // OAEP with SHA-1 spends 2 * 20 + 2 bytes of the block.
    return keyBytes > 42 ? (keyBytes - 42) / 2 : 0;
}

// error must not be null: failures write through it unchecked, and success leaves it as it was.
QByteArray encryptPassword(const std::string &publicKeyPem, const QString &password, QString *error)
{
    const auto fail = [error](const char *text) {
        *error = tr(text);
        return QByteArray();
    };
    if (publicKeyPem.empty())
        return fail("The sharing service is not set up on this computer.");
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_mem_buf(publicKeyPem.data(), int(publicKeyPem.size())),
                                                  &BIO_free);
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
        bio ? PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr) : nullptr, &EVP_PKEY_free);
    // The PEM reader accepts other key types too, but OAEP padding needs RSA.
    if (!key || EVP_PKEY_get_base_id(key.get()) != EVP_PKEY_RSA)
        return fail("The sharing service is not set up on this computer.");

    const int keyBytes = EVP_PKEY_get_size(key.get());
    if (password.size() > maxPasswordUnits(keyBytes)) {
        *error = tr("The password is too long: at most %1 characters can be sent.").arg(maxPasswordUnits(keyBytes));
        return {};
    }
    PlainText plain;
    // Reserving the full size keeps push_back from reallocating, which would leave an unwiped copy
    // of the password in freed memory.
    plain.bytes.reserve(std::size_t(password.size()) * 2);
    for (const QChar unit : password) {
        // Low byte first: 'A' (U+0041) gives 41 00 and the euro sign (U+20AC) gives AC 20.
        plain.bytes.push_back(static_cast<unsigned char>(unit.unicode() & 0xff));
        plain.bytes.push_back(static_cast<unsigned char>(unit.unicode() >> 8));
    }

    std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> context(EVP_PKEY_CTX_new(key.get(), nullptr),
                                                                        &EVP_PKEY_CTX_free);
    if (!context || EVP_PKEY_encrypt_init(context.get()) <= 0
        || EVP_PKEY_CTX_set_rsa_padding(context.get(), RSA_PKCS1_OAEP_PADDING) <= 0
        || EVP_PKEY_CTX_set_rsa_oaep_md(context.get(), EVP_sha1()) <= 0
        || EVP_PKEY_CTX_set_rsa_mgf1_md(context.get(), EVP_sha1()) <= 0)
        return fail("The password could not be encrypted.");
    std::size_t length = 0;
    // With a null output this call only reports the buffer size needed; the second call encrypts
    // and sets length to the bytes written.
    if (EVP_PKEY_encrypt(context.get(), nullptr, &length, plain.bytes.data(), plain.bytes.size()) <= 0)
        return fail("The password could not be encrypted.");
    QByteArray block(qsizetype(length), '\0');
    if (EVP_PKEY_encrypt(context.get(), reinterpret_cast<unsigned char *>(block.data()), &length,
                         plain.bytes.data(), plain.bytes.size())
            <= 0
        || length != std::size_t(keyBytes))
        return fail("The password could not be encrypted.");
    block.resize(qsizetype(length));
    return block;
}

}  // namespace kvt::sharing
