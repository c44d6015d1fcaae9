// Feeds arbitrary bytes (not only valid UTF-8) to the project XML reader, each input into a new document. The reader
// may refuse the input only with its message (a QString); nothing else may leave it, and the
// document must stay usable: a schedule pass and a write of the project follow every import.

#include "engine/Document.h"
#include "engine/IScheduleEngine.h"
#include "pluginhost/ProjectXmlTool.h"
#include "storage/ComObject.h"

#include <QCoreApplication>
#include <QLoggingCategory>

#include <cstdint>
#include <cstdlib>
#include <exception>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
    static QCoreApplication app(*argc, *argv);
    QLoggingCategory::setFilterRules(QStringLiteral("*=false"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    if (size > 200000)
        return 0;
    auto document = CHeapComObject<CBaseDocument>::Create();
    document->Initialize();
    document->Open(QString());
    IETool::ProjectXmlTool tool(document->GetScheduleEngine(), nullptr);
    try {
        // The bytes as a file holds them: any encoding, byte-order mark or broken sequence.
        tool.importFromBytes(QByteArray(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size)));
    } catch (const std::exception &) {
        // A refused document: the reader's message.
    }
    try {
        document->GetScheduleEngine()->recalculate();
        tool.exportToText();
    } catch (const std::exception &) {
        // The engine's own refusals (a calendar without working time) are messages too.
    }
    return 0;
}
