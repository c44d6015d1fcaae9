// Table storage streams of real project files: every table loads with its reader's item size
// hint, every item lies inside its stream, every property map lists the ids and keys a plain
// decoder finds, and no file counts as protected.

#include "CompoundTestSupport.h"
#include "ForeignComparison.h"

#include "plugins/foreignimport/FixedDataStreams.h"
#include "plugins/foreignimport/FixedMetaStreams.h"
#include "plugins/foreignimport/PropsMap.h"
#include "plugins/foreignimport/Protection.h"
#include "plugins/foreignimport/VarDataMap.h"
#include "plugins/foreignimport/VarMetaMapVista.h"

#include "TestSupport.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QtEndian>

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

// Walks the storages of each test project and checks the stream loaders against a second decoding
// and against stream bounds. The root property map comes first, since the protection object built
// from it supplies the decrypters for later loads. A stack of storages then drives the walk:
// property streams are compared with decodePlainly, and storages known to hintFor get their fixed
// rows and, in format 12, their variable values checked. Metadata loads before the data it
// describes, because the data loaders take it as input.
QString tableDataFolder() { return kvt::test::testDataDir() + QStringLiteral("/mpp"); }

// Rewinds first because the test calls this after a map has loaded from the entry's stream. A
// short read shrinks the result and a negative read count gives an empty array.
QByteArray bytesOf(CVIStream *stream) {
    QByteArray bytes(stream->Size(), '\0');
    stream->Seek(CVIStream::FromBegin, 0);
    bytes.truncate(std::max(stream->Read(bytes.data(), int(bytes.size())), 0));
    return bytes;
}

// The ids and keys of a property stream, decoded plainly from its bytes.
struct PlainProps {
    std::set<CVPropsMap::Key> keys;
    // Key-only entries add nothing here, so an id can be missing although a key with it is listed.
    std::set<int> ids;
};

// Steps through the entries by their stored lengths and stops at the header's count or when no
// whole 12-byte entry head is left. A stream too short for its 16-byte header gives empty sets.
PlainProps decodePlainly(const QByteArray &bytes, bool expectTag) {
    PlainProps out;
    const auto u32 = [&](qint64 at) { return qFromLittleEndian<quint32>(bytes.constData() + at); };
    const auto u16 = [&](qint64 at) { return qFromLittleEndian<quint16>(bytes.constData() + at); };
    const qint64 size = bytes.size();
    // The 8-byte tag is skipped only when it is both expected and present; otherwise the header is
    // read from offset 0.
    qint64 at = (expectTag && size >= 8 && u32(0) == 0x47424742) ? 8 : 0;
    if (at + 16 > size)
        return out;
    const int count = u16(at + 12);
    at += 16;
    for (int n = 0; n < count && at + 12 <= size; ++n) {
        const quint32 valueSize = u32(at);
        const int id = u16(at + 4);
        const int kind = quint8(bytes[at + 6]);
        const int sub = quint8(bytes[at + 7]);
        const int shortSize = u16(at + 8);
        const int mode = u16(at + 10);
        // The 16-bit size counts only for kinds other than 0 and 0x40, and only when it is not
        // zero; otherwise the 32-bit size gives the length.
        const qint64 length = (kind != 0 && kind != 0x40 && shortSize != 0) ? shortSize : valueSize;
        // The two key words equal bytes 4 to 7 and 8 to 11 of the entry read as little-endian
        // numbers: id 0x1390, kind 0x40 and sub 2 give 0x02401390.
        const CVPropsMap::Key key(quint32(id + (kind << 16) + (sub << 24)), quint32(shortSize + (mode << 16)));
        const qint64 value = at + 12;
        // What remains for the branches below is kind 0 with a zero short size, or kind 0x40 with
        // a nonzero sub.
        const bool keyOnly = (kind == 0x10 && sub == 0 && shortSize == 0 && mode == 0) || (kind == 0x40 && sub == 0) ||
                             (kind != 0 && kind != 0x40) || (kind == 0 && shortSize != 0);
        if (keyOnly) {
            out.keys.insert(key);
            // Values are padded to an even length, so a length of 5 advances 6 bytes and the next
            // entry starts at an even offset.
            at = value + ((length + 1) & ~qint64(1));
        } else if (mode == 1) {
            out.keys.insert(key);
            out.ids.insert(id);
            // In mode 1 only four bytes follow the entry head, whatever length it states, so
            // stepping by the length would lose the next entry.
            at = value + 4;
        } else {
            // An entry with no value bytes, by its length or because the stream ends after its
            // head, is listed nowhere. A value cut short still counts.
            if (std::min(length, size - value) != 0) {
                out.keys.insert(key);
                out.ids.insert(id);
            }
            at = (value + length + 1) & ~qint64(1);
            if (at >= size)
                break;
        }
    }
    return out;
}

// The item size hint each table's reader passes.
int hintFor(const QString &table, bool second) {
    static const std::map<QString, int> hints = {
        {QStringLiteral("TBkndTask"), 47}, {QStringLiteral("TBkndRsc"), 37}, {QStringLiteral("TBkndAssn"), 34},
        {QStringLiteral("TBkndCal"), 10},  {QStringLiteral("CTable"), 0},    {QStringLiteral("CFilter"), 9},
        {QStringLiteral("CGrouping"), 0},
    };
    // Only TBkndRsc has a hint for its second fixed table.
    if (second)
        return table == QStringLiteral("TBkndRsc") ? 49 : -1;
    // A hint of 0 is a valid entry, so an unknown table is reported as -1.
    const auto found = hints.find(table);
    return found == hints.end() ? -1 : found->second;
}

// The window lies inside the stream it was cut from.
bool inside(const CVMStream &item, CVIStream *stream) {
    // The sum is made in 64 bits so that a large offset plus size cannot overflow int and pass.
    return item.Offset() >= 0 && qint64(item.Offset()) + item.Size() <= stream->Size();
}

}  // namespace

TEST(TableStreamsTestData, EveryTableAndPropertyStreamLoads) {
    if (!QFileInfo(tableDataFolder()).isDir())
        GTEST_SKIP() << kvt::test::testDataSkipReason(tableDataFolder());
    int seen = 0, tables = 0, maps = 0;
    for (const QString &path : kvt::test::foreignTestFiles(kvt::test::testDataDir())) {
        SCOPED_TRACE(path.toStdString());
        ++seen;
        const bool format12 = kvt::test::foreignTestFileFormat(path) == 12;
        kvt::test::OpenedCompound doc(kvt::test::readFile(path));
        // A failed ASSERT leaves the test function, so the remaining files go unchecked, while a
        // failed EXPECT lets the walk go on.
        ASSERT_TRUE(doc.opened);
        CompoundEntry *root = doc.file.GetRoot();

        // No file counts as protected.
        CompoundEntry *rootProps = root->Find(format12 ? QStringLiteral("Props12") : QStringLiteral("Props9"));
        ASSERT_NE(rootProps, nullptr);
        // No decrypter can be passed yet, because the protection object is built from this map.
        CVPropsMap rootMap(rootProps->GetStream(), nullptr);
        ASSERT_TRUE(rootMap.Load(false));
        std::unique_ptr<CVMPProtection> protection;
        if (format12)
            protection = std::make_unique<CVMP12Protection>(rootMap);
        else
            protection = std::make_unique<CVMP9Protection>(rootMap);
        EXPECT_FALSE(protection->IsProtected());

        // The root is on the stack too, so its property stream is loaded again in the walk and
        // counted in maps.
        std::vector<CompoundEntry *> pending{root};
        while (!pending.empty()) {
            CompoundEntry *storage = pending.back();
            pending.pop_back();
            for (int i = 0; i < storage->GetChildCount(); ++i) {
                CompoundEntry *entry = storage->GetChild(i);
                if (entry->IsStorage()) {
                    pending.push_back(entry);
                    continue;
                }
                if (!entry->GetName().startsWith(QStringLiteral("Props")))
                    continue;
                // Property maps: the root's without tag, the others with.
                SCOPED_TRACE(entry->Path().toStdString());
                const bool expectTag = storage != root;
                CVPropsMap map(entry->GetStream(), protection->GetPropsDecrypter());
                ASSERT_TRUE(map.Load(expectTag));
                ++maps;
                const PlainProps plain = decodePlainly(bytesOf(entry->GetStream()), expectTag);
                const std::vector<CVPropsMap::Key> keys = map.Keys();
                // Comparing as sets ignores the order of the entries and any repeated key.
                EXPECT_EQ(std::set<CVPropsMap::Key>(keys.begin(), keys.end()), plain.keys);
                EXPECT_EQ(std::set<int>(map.Ids().begin(), map.Ids().end()), plain.ids);
                for (const CVPropsMap::Key &key : keys)
                    EXPECT_LE(map.GetItem(key)->Size(), map.Size());
            }

            const int hint = hintFor(storage->GetName(), false);
            CompoundEntry *metaEntry = storage->Find(QStringLiteral("FixedMeta"));
            CompoundEntry *dataEntry = storage->Find(QStringLiteral("FixedData"));
            // Moves on to the next storage; the children of this one are already on the stack.
            if (hint < 0 || !metaEntry || !dataEntry)
                continue;
            SCOPED_TRACE(storage->Path().toStdString());
            ++tables;
            CVFMetaStreams meta;
            ASSERT_TRUE(meta.Load(metaEntry->GetStream(), hint)) << meta.Error().toStdString();
            CVFDataStreams rows;
            ASSERT_TRUE(rows.Load(&meta, dataEntry->GetStream(), protection->GetFixedDataDecrypter()));
            // The metadata may describe more items than there are rows, but never fewer.
            EXPECT_GE(meta.GetCount(), rows.GetCount());
            for (int r = 0; r < rows.GetCount(); ++r) {
                auto *row = static_cast<CVMStream *>(rows.GetItem(r));
                EXPECT_TRUE(inside(*row, dataEntry->GetStream())) << r;
            }
            if (CompoundEntry *second = storage->Find(QStringLiteral("Fixed2Meta")); second && format12 && hintFor(storage->GetName(), true) > 0) {
                CVFMetaStreams meta2;
                EXPECT_TRUE(meta2.Load(second->GetStream(), hintFor(storage->GetName(), true))) << meta2.Error().toStdString();
            }
            CompoundEntry *varMetaEntry = storage->Find(QStringLiteral("VarMeta"));
            CompoundEntry *varDataEntry = storage->Find(QStringLiteral("Var2Data"));
            if (!format12 || !varMetaEntry || !varDataEntry)
                continue;
            CVVMetaMapVista varMeta;
            ASSERT_TRUE(varMeta.Load(varMetaEntry->GetStream())) << varMeta.Error().toStdString();
            CVVDataMap values(&varMeta);
            ASSERT_TRUE(values.Load(varDataEntry->GetStream(), protection->GetVarDataDecrypter()));
            // Values are looked up by their offset in Var2Data, as the metadata lists them.
            for (int offset : varMeta.GetOffsets()) {
                auto *value = static_cast<CVMStream *>(values.GetItem(offset));
                ASSERT_TRUE(value->IsOpen()) << offset;
                EXPECT_TRUE(inside(*value, varDataEntry->GetStream())) << offset;
            }
        }
    }
    // The exact count must change whenever test files are added or removed; it also catches an
    // empty file list.
    EXPECT_EQ(seen, 154);
    // Requires at least 463 tables, an average of more than three per file, so that a walk that
    // skips storages cannot pass unnoticed.
    EXPECT_GT(tables, 154 * 3);
    EXPECT_GT(maps, 154 * 5);
}
