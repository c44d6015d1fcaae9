#include "plugins/foreignimport/IoException.h"

CVIOException::CVIOException(int reasonCode, const std::string &text) : CVException(text), m_code(reasonCode) {}

std::string CVIOException::reason() const {
    switch (m_code) {
    case ReadError:
        return "read error:";
    case WriteError:
        return "write error:";
    case SeekError:
        return "seek error";
    case PosError:
        return "pos error";
    default:
        return "unknown reason:";
    }
}
