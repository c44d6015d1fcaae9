// Opens a small format-12 project file with one of its table streams replaced by the input: the
// first byte picks the stream, the rest is its new content. The whole open runs, every table
// reader included; a refusal is a fine outcome, a crash or a hang is not.

#include "CompoundWriter.h"
#include "MppTableBase.h"

#include "plugins/foreignimport/model/Application.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdint>

using namespace kvt::test;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    static const std::map<QString, QByteArray> base = mppTableBaseStreams();
    static const std::vector<QString> tables = mppTableStreamPaths(base);
    static QTemporaryDir folder;
    if (size < 1 || !folder.isValid())
        return 0;
    std::map<QString, QByteArray> streams = base;
    streams[tables[data[0] % tables.size()]] = QByteArray(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    CompoundWriter writer;
    for (const auto &[path, bytes] : streams)
        writer.addStream(path, bytes);
    const QString path = folder.filePath(QStringLiteral("plan.mpp"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    file.write(writer.write());
    file.close();
    FPM::CApplication application;
    application.FileOpen(path.toStdWString());
    return 0;
}
