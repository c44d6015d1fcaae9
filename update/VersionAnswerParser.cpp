// Reading an answer of the version service from memory, the way a call reads it from its socket.

#include "update/LiveUpdateService.h"
#include "update/LiveUpdateServiceSoap12.h"

#include <cstring>

namespace {
struct AnswerSource {
    const char *data;
    size_t left;
};

size_t readAnswerBytes(struct soap *soap, char *buffer, size_t length) {
    auto *source = static_cast<AnswerSource *>(soap->user);
    const size_t n = std::min(length, source->left);
    std::memcpy(buffer, source->data, n);
    source->data += n;
    source->left -= n;
    return n;
}
}  // namespace

bool parseVersionAnswer(const QByteArray &httpAnswer, QString *path, QString *version) {
    struct soap *soap = soap_new();
    if (!soap)
        return false;
    configureVersionServiceContext(soap, defaultUpdateCallLimits());
    AnswerSource source{httpAnswer.constData(), size_t(httpAnswer.size())};
    soap->user = &source;
    soap->frecv = readAnswerBytes;
    soap->socket = SOAP_INVALID_SOCKET;
    soap->recvfd = -1;
    luns::_luns__CheckApplicationVersionResponse response;
    bool ok = false;
    if (luns::soap_recv___luns3__CheckApplicationVersion(soap, response) == SOAP_OK) {
        const luns::luns__ApplicationVersioningClass *result = response.CheckApplicationVersionResult;
        if (result && result->Path && result->Version && !result->Path->empty() && !result->Version->empty()) {
            ok = true;
            if (path)
                *path = QString::fromStdString(*result->Path);
            if (version)
                *version = QString::fromStdString(*result->Version);
        }
    }
    soap_destroy(soap);
    soap_end(soap);
    soap_free(soap);
    return ok;
}
