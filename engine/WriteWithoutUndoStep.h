#pragma once
// Writes that repair a document as it opens: one write of the storage, no undo step (the user did
// not make them), all or nothing. A storage that cannot write in bulk takes them one by one.

#include "storage/ISqlStorage.h"
#include "storage/SqlStorage.h"

template <typename Write>
void writeWithoutUndoStep(ISqlStorage *storage, Write &&write) {
    auto *bulk = dynamic_cast<CSqlStorage *>(storage);
    if (bulk)
        bulk->BeginBulkWrite();
    try {
        write();
        if (bulk)
            bulk->EndBulkWrite(true);
    } catch (...) {
        if (bulk)
            bulk->EndBulkWrite(false);
        throw;
    }
}
