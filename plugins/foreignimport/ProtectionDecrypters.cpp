#include "plugins/foreignimport/ProtectionDecrypters.h"

#include "plugins/foreignimport/Rc4.h"

void CVMP12RC4::Decrypt(char *buffer, int length) {
    if (m_key.isEmpty() || length <= 0)
        return;
    CRc4(m_key).Process(buffer, length);
}

void CVMP12RC4NX1::Decrypt(char *buffer, int length) {
    CVMP12RC4::Decrypt(buffer, length);
    m_after.Decrypt(buffer, length);
}
