// The version service's answer reader over arbitrary bytes: status line, headers and envelope.
// It must refuse or read them within its bounds, never crash.

#include "update/LiveUpdateService.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    QString path, version;
    const QByteArray answer(reinterpret_cast<const char *>(data), qsizetype(size));
    if (parseVersionAnswer(answer, &path, &version) && (path.isEmpty() || version.isEmpty()))
        __builtin_trap();
    return 0;
}
