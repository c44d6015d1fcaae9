#include "plugins/foreignimport/Rc4.h"

#include <utility>

CRc4::CRc4(const QByteArray &key) {
    for (int k = 0; k < 256; ++k)
        m_state[std::size_t(k)] = std::uint8_t(k);
    if (key.isEmpty())
        return;
    std::uint8_t j = 0;
    for (int k = 0; k < 256; ++k) {
        j = std::uint8_t(j + m_state[std::size_t(k)] + std::uint8_t(key[k % key.size()]));
        std::swap(m_state[std::size_t(k)], m_state[j]);
    }
}

void CRc4::Process(char *buffer, int length) {
    for (int k = 0; k < length; ++k) {
        m_i = std::uint8_t(m_i + 1);
        m_j = std::uint8_t(m_j + m_state[m_i]);
        std::swap(m_state[m_i], m_state[m_j]);
        buffer[k] = char(std::uint8_t(buffer[k]) ^ m_state[std::uint8_t(m_state[m_i] + m_state[m_j])]);
    }
}
