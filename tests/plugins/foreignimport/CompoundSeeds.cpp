// Writes the seed corpus of the compound-document fuzz target: small documents from the test
// writer, sound ones with both sector sizes and a few with damaged chains and trees.
// Usage: kvt_compound_seeds FOLDER

#include "CompoundWriter.h"

#include <QDir>
#include <QFile>

#include <cstdio>

using kvt::test::CompoundWriter;

namespace {

QByteArray bytesOf(int size, int seed) {
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = char((i * 31 + seed) % 251);
    return bytes;
}

QByteArray compObj() {
    QByteArray bytes(28, '\x01');
    for (QByteArray text : {QByteArray("Microsoft Project"), QByteArray("MSProject.MPP12"), QByteArray("MSProject.Project")}) {
        QByteArray length(4, '\0');
        CompoundWriter::putInt32(length, 0, qint32(text.size() + 1));
        bytes += length + text + '\0';
    }
    return bytes;
}

CompoundWriter project(int shift) {
    CompoundWriter writer(shift);
    writer.addStream(QStringLiteral("\x01") + QStringLiteral("CompObj"), compObj());
    writer.addStream(QStringLiteral("Props12"), bytesOf(300, 1));
    writer.addStream(QStringLiteral("   112/Props"), bytesOf(900, 2));
    writer.addStream(QStringLiteral("   112/TBkndTask/VarMeta"), bytesOf(120, 3));
    writer.addStream(QStringLiteral("   112/TBkndTask/FixedData"), bytesOf(4500, 4));
    writer.addStream(QStringLiteral("   112/TBkndTask/FixedMeta"), bytesOf(40, 5));
    writer.addStorage(QStringLiteral("   212"));
    return writer;
}

bool save(const QString &folder, const QString &name, const QByteArray &bytes) {
    QFile file(QDir(folder).filePath(name));
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

}  // namespace

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(folder);
    bool ok = true;

    CompoundWriter small = project(9);
    const QByteArray sound = small.write();
    ok &= save(folder, QStringLiteral("project-512.cfb"), sound);
    CompoundWriter large = project(12);
    ok &= save(folder, QStringLiteral("project-4096.cfb"), large.write());

    const auto &layout = small.layout();
    const auto entry = [&](const QString &path) { return layout.entries[std::size_t(layout.entryIndex(path))]; };
    const QString fixed = QStringLiteral("   112/TBkndTask/FixedData");
    const QString varMeta = QStringLiteral("   112/TBkndTask/VarMeta");

    QByteArray loop = sound;
    CompoundWriter::putInt32(loop, layout.linkOffset(entry(fixed).sectors[2]), entry(fixed).sectors[0]);
    CompoundWriter::putInt32(loop, layout.miniLinkOffset(entry(varMeta).sectors[1]), entry(varMeta).sectors[0]);
    CompoundWriter::putInt32(loop, layout.linkOffset(layout.directorySectors.back()), layout.directorySectors.front());
    ok &= save(folder, QStringLiteral("chain-loops.cfb"), loop);

    QByteArray cycle = sound;
    const int task = layout.entryIndex(QStringLiteral("   112/TBkndTask"));
    CompoundWriter::putInt32(cycle, layout.entryOffset(layout.entryIndex(fixed)) + CompoundWriter::LeftField, task);
    CompoundWriter::putInt32(cycle, layout.entryOffset(task) + CompoundWriter::RightField, 0);
    ok &= save(folder, QStringLiteral("sibling-cycle.cfb"), cycle);

    ok &= save(folder, QStringLiteral("truncated.cfb"), sound.left(sound.size() - 700));

    QByteArray names = sound;
    CompoundWriter::putInt16(names, layout.entryOffset(1) + CompoundWriter::NameLengthField, 200);
    ok &= save(folder, QStringLiteral("long-name.cfb"), names);
    return ok ? 0 : 1;
}
