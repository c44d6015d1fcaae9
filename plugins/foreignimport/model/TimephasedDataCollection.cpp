#include "plugins/foreignimport/model/TimephasedDataCollection.h"

namespace FPM {

CTimephasedDataCollection::~CTimephasedDataCollection() {
    for (CTimephasedData *record : m_records)
        delete record;
}

CTimephasedData *CTimephasedDataCollection::GetAt(int index) const {
    return index < 0 || static_cast<std::size_t>(index) >= m_records.size() ? nullptr : m_records[index];
}

}  // namespace FPM
