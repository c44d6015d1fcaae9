// Writes the seed corpora of the foreign import's fuzz targets, each into ROOT/<target>/: small
// compound documents from the test writer (sound ones with both sector sizes and a few with
// damaged chains and trees), property streams, and table streams.
// Usage: kvt_foreignimport_seeds ROOT

#include "CompoundWriter.h"
#include "MppTableBase.h"
#include "TableWriter.h"

#include "plugins/foreignimport/FieldDescriptors.h"

#include <QDir>
#include <QFile>

#include <cstdio>

using kvt::test::CompoundWriter;

namespace {

// Filler that is the same on each run: byte i is (i * 31 + seed) % 251, so seed 1 gives 1, 32, 63
// and so on. The pattern repeats after 251 bytes, not after 512, so neighbouring sectors of one
// stream differ, and another seed gives another sequence.
QByteArray bytesOf(int size, int seed) {
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = char((i * 31 + seed) % 251);
    return bytes;
}

QByteArray compObj() {
    QByteArray bytes(28, '\x01');
    for (QByteArray text : {QByteArray("Microsoft Project"), QByteArray("MSProject.MPP12"), QByteArray("MSProject.Project")}) {
        // putInt32 writes into bytes that already exist, so the four length bytes are made first.
        // The length counts the closing zero: "Microsoft Project" has 17 characters and is stored
        // with 18.
        QByteArray length(4, '\0');
        CompoundWriter::putInt32(length, 0, qint32(text.size() + 1));
        bytes += length + text + '\0';
    }
    return bytes;
}

// The damage done in main() relies on these sizes. FixedData, at 4500 bytes, lies above the 4096
// at which a compound file stops using mini sectors, and fills nine sectors of 512; VarMeta, at
// 120 bytes, takes two mini sectors of 64. Much smaller streams would leave sectors[2] or
// sectors[1] out of range there.
CompoundWriter project(int shift) {
    CompoundWriter writer(shift);
    // The literal is split because a hex escape takes in every hex digit that follows it, and the
    // C of CompObj is one.
    writer.addStream(QStringLiteral("\x01") + QStringLiteral("CompObj"), compObj());
    writer.addStream(QStringLiteral("Props12"), bytesOf(300, 1));
    writer.addStream(QStringLiteral("   112/Props"), bytesOf(900, 2));
    writer.addStream(QStringLiteral("   112/TBkndTask/VarMeta"), bytesOf(120, 3));
    writer.addStream(QStringLiteral("   112/TBkndTask/FixedData"), bytesOf(4500, 4));
    writer.addStream(QStringLiteral("   112/TBkndTask/FixedMeta"), bytesOf(40, 5));
    writer.addStorage(QStringLiteral("   212"));
    return writer;
}

// Gives false when the file cannot be opened or takes fewer bytes than given. The result of mkpath
// is not looked at; a folder that could not be made shows up as a failed open.
bool save(const QString &folder, const QString &name, const QByteArray &bytes) {
    QDir().mkpath(folder);
    QFile file(QDir(folder).filePath(name));
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

using kvt::test::PropEntry;

// Property streams with an entry of each handling, a deferred block and odd lengths.
std::vector<std::pair<QString, QByteArray>> propertySeeds() {
    // The explicit length keeps the closing zero, so the value has six bytes while most entries
    // below state five.
    const QByteArray five("ABCDE\0", 6);
    const std::vector<PropEntry> entries = {
        {5, 1, 0x10, 0, 0, 0, five}, {5, 2, 0x40, 0, 0, 0, five}, {9, 3, 0x05, 0, 5, 0, five},
        {0, 4, 0x40, 2, 0, 1, QByteArray("\x01\x02\x03\x04")}, {5, 7, 0x00, 1, 0, 0, five},
        {2, 9, 0x40, 5, 0, 2, QByteArray("xy")},
    };
    // A block with its own length in front, 4 + 3 = 7 bytes, handed to both table streams so that
    // they differ in the tagged flag alone.
    QByteArray tail;
    kvt::test::appendInt32(tail, 3);
    tail += "DEF";
    QByteArray protection(64, 'p');
    const std::vector<PropEntry> root = {{64, 4, 0, 0, 0, 0, protection}, {1, 7, 0, 0, 0, 0, QByteArray("\x01\0", 2)}};
    return {
        {QStringLiteral("table-props-tagged"), kvt::test::propsStream(entries, true, tail)},
        {QStringLiteral("table-props-plain"), kvt::test::propsStream(entries, false, tail)},
        {QStringLiteral("root-props"), kvt::test::propsStream(root, false)},
    };
}

// The input of the table fuzz target: the hint byte, three 16-bit lengths (VarMeta, Var2Data,
// FixedMeta), then the four streams (FixedData takes the rest).
QByteArray tableInput(quint8 hint, const QByteArray &varMeta, const QByteArray &varData, const QByteArray &fixedMeta,
                      const QByteArray &fixedData) {
    // The lengths are cut to 16 bits without a check, so the first three streams must stay small
    // enough to fit. FixedData needs no length because it runs to the end of the input.
    QByteArray bytes(1, char(hint));
    kvt::test::appendInt16(bytes, qint16(varMeta.size()));
    kvt::test::appendInt16(bytes, qint16(varData.size()));
    kvt::test::appendInt16(bytes, qint16(fixedMeta.size()));
    return bytes + varMeta + varData + fixedMeta + fixedData;
}

std::vector<std::pair<QString, QByteArray>> tableSeeds() {
    QByteArray varData;
    kvt::test::appendInt32(varData, 3);
    varData += "abc";
    kvt::test::appendInt32(varData, 5);
    varData += "hello";
    // Each item is row id, offset in varData, field. "abc" with its length takes bytes 0 to 6, so
    // "hello" starts at 7. The last two items both point at 7, which makes rows 1 and 2 share one
    // value.
    const QByteArray varMeta = kvt::test::varMeta12({{1, 0, 3}, {1, 7, 4}, {2, 7, 3}});
    // Each byte holds its own offset, 0 to 119, so a row's content tells where it was cut from.
    // The offset lists below split these 120 bytes evenly, then name 40 twice and 200 past the
    // end, then step back from 60 to 30.
    QByteArray rows(120, '\0');
    for (int i = 0; i < rows.size(); ++i)
        rows[i] = char(i);
    return {
        {QStringLiteral("three-rows"), tableInput(12, varMeta, varData, kvt::test::fixedMetaForOffsets({0, 40, 80}, 12), rows)},
        {QStringLiteral("shared-offsets"), tableInput(0, varMeta, varData, kvt::test::fixedMetaForOffsets({0, 40, 40, 200}), rows)},
        {QStringLiteral("hint-grows"), tableInput(34, varMeta, varData, kvt::test::fixedMetaForOffsets({0, 60, 30}, 36), rows)},
    };
}

// Link properties: the lengths of properties 8 and 11, both, then property 162.
QByteArray linkInput(const QString &ownPath, const QByteArray &poolLink, const QByteArray &table) {
    // Two bytes per character and no terminator; the length in front marks the end. An empty path
    // gives length 0, as in the "inserted-only" seed.
    const QByteArray own(reinterpret_cast<const char *>(ownPath.utf16()), ownPath.size() * 2);
    QByteArray bytes;
    kvt::test::appendInt16(bytes, qint16(own.size()));
    kvt::test::appendInt16(bytes, qint16(poolLink.size()));
    return bytes + own + poolLink + table;
}

std::vector<std::pair<QString, QByteArray>> linkTreeSeeds() {
    // Two inserted projects, the second with an id at offset 56 and its link at 60.
    QByteArray table;
    kvt::test::appendInt32(table, 0);
    kvt::test::appendInt32(table, 4);
    // A key holds the project above bit 6, the slot in bits 3 to 5 and high offset bits in 0 to 2.
    // 0x60 is project 1 slot 4 and 0x78 is project 1 slot 7; 0x38 is project 0 slot 7, so both
    // projects use the link at 60.
    for (const auto &[value, key] : std::vector<std::pair<int, int>>{{1, 0}, {56, 0x60}, {60, 0x78}, {60, 0x38}}) {
        kvt::test::appendInt16(table, qint16(value));
        kvt::test::appendInt16(table, qint16(key));
    }
    // Header and entries take 8 + 4 * 4 = 24 bytes, so 32 zeros bring the id to 56 and the moniker
    // to 60, the offsets named above. More than 12 entries would push both off their places.
    table += QByteArray(56 - table.size(), '\0');
    kvt::test::appendInt32(table, 99);
    table += kvt::test::fileMoniker("C:\\plans\\sub.mpp", QStringLiteral("C:\\plans\\sub.mpp"));
    QByteArray pool(100, '\0');
    CompoundWriter::putInt32(pool, 18, 4);
    const QString poolPath = QStringLiteral("C:\\plans\\pool.mpp");
    // The path has 17 characters, 34 bytes, so the two lengths are 46 and 34 and the path is
    // expected at 50 + 46 - 34 + 4 = 66. That is why the buffer is cut at 66 before the path is
    // added.
    CompoundWriter::putInt32(pool, 50, 12 + int(poolPath.size()) * 2);
    CompoundWriter::putInt32(pool, 54, int(poolPath.size()) * 2);
    pool = pool.left(66) + QByteArray(reinterpret_cast<const char *>(poolPath.utf16()), poolPath.size() * 2);
    return {
        {QStringLiteral("inserted-and-pool"), linkInput(QStringLiteral("C:\\plans\\own.mpp"), pool, table)},
        {QStringLiteral("inserted-only"), linkInput(QString(), QByteArray(), table)},
    };
}

std::vector<std::pair<QString, QByteArray>> criteriaSeeds() {
    // The low part is the field's number. The first task field whose descriptor has code 1 is
    // used; without one the bare base value stays.
    quint32 numberField = 0x0B400000;
    for (int i = 0; i < FieldDescriptorCount; ++i)
        if (const CFieldDescriptor *d = TaskFieldDescriptor(i); d && d->code == 1) {
            numberField += quint32(i);
            break;
        }
    QByteArray text;
    kvt::test::appendInt32(text, 2);
    kvt::test::appendInt32(text, 1007);
    kvt::test::appendInt32(text, 1);
    kvt::test::appendInt16(text, 0);
    // Seven characters and the terminator, 8 * 2 = 16 bytes.
    text += QByteArray(reinterpret_cast<const char *>(u"file007"), 16);
    kvt::test::appendInt16(text, 0);
    const QByteArray numbers = kvt::test::numberCriterion(3, 1000, 1, 5) + kvt::test::numberCriterion(4, 1001, 100);
    return {
        {QStringLiteral("numbers"), kvt::test::criteriaProperty(numberField, 2, numbers)},
        {QStringLiteral("scanned-text"), kvt::test::criteriaProperty(numberField, 2, text, 6)},
    };
}

}  // namespace

// Exits with 2 on a wrong argument count and 1 when a seed could not be saved. The &= does not
// short-circuit, so one failure does not keep the later seeds from being tried.
int main(int argc, char **argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s ROOT\n", argv[0]);
        return 2;
    }
    const QDir root(QString::fromLocal8Bit(argv[1]));
    const QString folder = root.filePath(QStringLiteral("fuzz_foreignimport_compound_file"));
    bool ok = true;
    for (const auto &[name, bytes] : propertySeeds())
        ok &= save(root.filePath(QStringLiteral("fuzz_foreignimport_property_map")), name, bytes);
    for (const auto &[name, bytes] : tableSeeds())
        ok &= save(root.filePath(QStringLiteral("fuzz_foreignimport_table_streams")), name, bytes);

    for (const auto &[name, bytes] : linkTreeSeeds())
        ok &= save(root.filePath(QStringLiteral("fuzz_foreignimport_link_tree")), name, bytes);
    for (const auto &[name, bytes] : criteriaSeeds())
        ok &= save(root.filePath(QStringLiteral("fuzz_foreignimport_criteria")), name, bytes);

    // Each table stream of the base file as it is, behind the byte that picks it.
    const std::map<QString, QByteArray> base = kvt::test::mppTableBaseStreams();
    // The byte in front of each stream is its index in this list, so the reader of the seeds must
    // take its list from the same function.
    const std::vector<QString> tables = kvt::test::mppTableStreamPaths(base);
    for (std::size_t k = 0; k < tables.size(); ++k)
        ok &= save(root.filePath(QStringLiteral("fuzz_foreignimport_mpp_table")), QStringLiteral("table-%1").arg(k),
                   QByteArray(1, char(k)) + base.at(tables[k]));

    CompoundWriter small = project(9);
    const QByteArray sound = small.write();
    ok &= save(folder, QStringLiteral("project-512.cfb"), sound);
    CompoundWriter large = project(12);
    ok &= save(folder, QStringLiteral("project-4096.cfb"), large.write());

    // These offsets belong to the 512-byte file, so the damaged files below are made from copies
    // of its bytes and not from the 4096 one.
    const auto &layout = small.layout();
    const auto entry = [&](const QString &path) { return layout.entries[std::size_t(layout.entryIndex(path))]; };
    const QString fixed = QStringLiteral("   112/TBkndTask/FixedData");
    const QString varMeta = QStringLiteral("   112/TBkndTask/VarMeta");

    // Three loops in one file: the third sector of FixedData links back to its first, the second
    // mini sector of VarMeta to its first, and the last directory sector to the first. A reader
    // that follows links until an end mark would not stop.
    QByteArray loop = sound;
    CompoundWriter::putInt32(loop, layout.linkOffset(entry(fixed).sectors[2]), entry(fixed).sectors[0]);
    CompoundWriter::putInt32(loop, layout.miniLinkOffset(entry(varMeta).sectors[1]), entry(varMeta).sectors[0]);
    CompoundWriter::putInt32(loop, layout.linkOffset(layout.directorySectors.back()), layout.directorySectors.front());
    ok &= save(folder, QStringLiteral("chain-loops.cfb"), loop);

    // FixedData gets its own parent storage as left sibling, and that storage gets entry 0, the
    // root, as right sibling, so a walk of the tree comes back to entries it has already passed.
    QByteArray cycle = sound;
    const int task = layout.entryIndex(QStringLiteral("   112/TBkndTask"));
    CompoundWriter::putInt32(cycle, layout.entryOffset(layout.entryIndex(fixed)) + CompoundWriter::LeftField, task);
    CompoundWriter::putInt32(cycle, layout.entryOffset(task) + CompoundWriter::RightField, 0);
    ok &= save(folder, QStringLiteral("sibling-cycle.cfb"), cycle);

    // 700 is more than one 512-byte sector and not a multiple of it, so the file ends inside a
    // sector.
    ok &= save(folder, QStringLiteral("truncated.cfb"), sound.left(sound.size() - 700));

    QByteArray names = sound;
    // A directory entry has room for 64 bytes of name, so 200 reaches beyond the entry itself.
    CompoundWriter::putInt16(names, layout.entryOffset(1) + CompoundWriter::NameLengthField, 200);
    ok &= save(folder, QStringLiteral("long-name.cfb"), names);
    return ok ? 0 : 1;
}
