#pragma once
// The RC4 stream cipher, for the table streams of protected format-12 files. Our own few lines:
// the crypto library keeps RC4 in a legacy provider that a plug-in would have to load into the
// whole host process.

#include <QByteArray>

#include <array>
#include <cstdint>

class CRc4 {
public:
    // Key schedule over 1 to 256 key bytes; an empty key gives the identity permutation.
    explicit CRc4(const QByteArray &key);
    // XORs length bytes with the next bytes of the key stream.
    void Process(char *buffer, int length);

private:
    std::array<std::uint8_t, 256> m_state{}; // the permutation
    std::uint8_t m_i = 0;                    // output indexes
    std::uint8_t m_j = 0;
};
