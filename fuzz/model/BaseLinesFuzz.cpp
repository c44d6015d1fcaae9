// Reads arbitrary bytes as a document's baselines blob, then writes what was read and reads it
// back: the second read must be clean and give the same number of baselines.

#include "model/BaseLine.h"
#include "model/Project.h"

#include <QByteArray>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    if (size > (1u << 20))
        return 0;
    CProject project(nullptr);
    const int consumed = project.LoadBaseLines(reinterpret_cast<const char *>(data), int(size));
    if (consumed < 0 || std::size_t(consumed) > size)
        std::abort();
    QByteArray blob(project.SaveBaseLines(nullptr, 0), '\0');
    if (project.SaveBaseLines(blob.data(), int(blob.size())) != blob.size())
        std::abort();
    CProject again(nullptr);
    again.LoadBaseLines(blob.constData(), int(blob.size()));
    if (!again.GetBaseLinesError().isEmpty() || again.GetBaseLines().size() != project.GetBaseLines().size())
        std::abort();
    return 0;
}
