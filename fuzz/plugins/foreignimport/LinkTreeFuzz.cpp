// Feeds arbitrary link properties to the tree of linked files: two 16-bit lengths, the file's own
// path (property 8) and the pool link (property 11), then the table of inserted projects
// (property 162) in the rest. The table is loaded into a root and into one of its children, then
// every lookup is asked: nothing may read outside a property or make an id overflow.

#include "plugins/foreignimport/ExtProjManager.h"
#include "plugins/foreignimport/FileStream.h"

#include <QByteArray>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    if (size < 4)
        return 0;
    const std::size_t ownLength = std::size_t(data[0] | (data[1] << 8));
    const std::size_t poolLength = std::size_t(data[2] | (data[3] << 8));
    const QByteArray rest(reinterpret_cast<const char *>(data + 4), qsizetype(size - 4));
    const QByteArray own = rest.left(qsizetype(ownLength));
    const QByteArray pool = rest.mid(own.size(), qsizetype(poolLength));
    const QByteArray table = rest.mid(own.size() + pool.size());
    CVFileIOStream ownStream, poolStream, tableStream;
    ownStream.OpenBytes(own);
    poolStream.OpenBytes(pool);
    tableStream.OpenBytes(table);

    CExtProjManager root;
    root.LoadLinkProperties(&ownStream, &poolStream, &tableStream);
    if (root.GetChildCount() > table.size() / 4 + 1)
        std::abort();
    CExtProjManager &child = root.GetChildByIndex(CExtProjManager::FirstInsertedUid);
    if (child.IsValid())
        child.LoadLinkProperties(&ownStream, &poolStream, &tableStream);
    for (int id : {0, 1, 0x7FFFFF, 0x800000, 0xC00000, 0x7FFFFFFF, -1, int(0x80000000)}) {
        CExtProjManager &node = root.GetChildByIndex(id);
        if (!node.IsValid())
            continue;
        if (node.GetUniqueIdOffset(CExtProjManager::Null()) < 0)
            std::abort();
        node.ResolveNode();
        if (node.MapResourceUid(id) < -1 || root.MapResourceUid(id) < -1)
            std::abort();
        node.GetPoolNode();
    }
    return 0;
}
