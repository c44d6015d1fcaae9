#pragma once

// A list of time-phased records that owns them.

#include <vector>

#include "plugins/foreignimport/model/TimephasedData.h"

namespace FPM {

class CTimephasedDataCollection {
public:
    CTimephasedDataCollection() = default;
    CTimephasedDataCollection(const CTimephasedDataCollection &) = delete;
    CTimephasedDataCollection &operator=(const CTimephasedDataCollection &) = delete;
    ~CTimephasedDataCollection();

    long GetCount() const { return static_cast<long>(m_records.size()); }
    // Null when the position is negative or not below the count.
    CTimephasedData *GetAt(int index) const;
    // Appends the record; the collection owns it from now on.
    void Add(CTimephasedData *record) { m_records.push_back(record); }
    // Empties the list without deleting the records (they become the caller's).
    void Clear() { m_records.clear(); }

private:
    std::vector<CTimephasedData *> m_records;
};

}  // namespace FPM
