#pragma once
// A list of item windows cut from one table stream, in the order they were made: the fixed
// records of a table ("FixedMeta" items, "FixedData" rows).

#include "plugins/foreignimport/MemoryStream.h"

#include <QString>

#include <vector>

class CVFixStreams {
public:
    virtual ~CVFixStreams() = default;

    int GetCount() const { return int(m_items.size()); }
    // The window at index, positioned at its start; theNullStream out of range.
    CVIStream *GetItem(int index);
    // Why the last Load failed, naming the stream.
    const QString &Error() const { return m_error; }

protected:
    bool fail(const QString &reason);

    std::vector<CVMStream> m_items; // windows over the loaded stream
    QString m_error;                // reason of the last failed Load
};
