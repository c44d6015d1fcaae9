#include "plugins/foreignimport/IndicatorFieldValues.h"

#include "plugins/foreignimport/FileDates.h"

#include <algorithm>

namespace {

bool listsField(const IndicatorCriteriaMap &criteria, CVIStream &property, quint32 fieldId) {
    const int count = int(std::clamp<qint64>(criteria.fieldCount, 0, (qint64(property.Size()) - 4) / 8));
    for (int k = 1; k <= count; ++k) {
        property.Seek(CVIStream::FromBegin, 8 * k);
        unsigned int id = 0;
        property >> id;
        if (id == fieldId)
            return true;
    }
    return false;
}

// The value the row's field names, positioned at its start; null when there is none.
CVIStream *fieldValue(const IndicatorCriteriaMap &criteria, CVIStream &property, CVVDataMap &rows, CVVDataMap &values,
                      quint32 fieldId, int rowUniqueId, int valueType) {
    if (!listsField(criteria, property, fieldId))
        return nullptr;
    CVIStream *row = rows.GetItem(rowUniqueId, valueType);
    if (!row->IsOpen() || row->Size() <= 25)
        return nullptr;
    row->Seek(CVIStream::FromBegin, 2);
    int reference = 0;
    *row >> reference;
    CVIStream *value = values.GetItem(reference, 22);
    if (!value->IsOpen())
        return nullptr;
    value->Seek(CVIStream::FromBegin, 0);
    return value;
}

template <class T, class Read>
bool readField(const IndicatorCriteriaMap &criteria, CVIStream &property, CVVDataMap &rows, CVVDataMap &values,
               quint32 fieldId, int rowUniqueId, int valueType, T &out, short &index, bool readIndex, Read read) {
    CVIStream *value = fieldValue(criteria, property, rows, values, fieldId, rowUniqueId, valueType);
    if (!value)
        return false;
    T read_value{};
    read(*value, read_value);
    short readIndexValue = -1;
    if (readIndex)
        *value >> readIndexValue;
    out = read_value;
    index = readIndexValue;
    return true;
}

}  // namespace

bool ReadIndicatorFieldInt(const IndicatorCriteriaMap &criteria, CVIStream &criteriaProperty, CVVDataMap &rows,
                           CVVDataMap &values, quint32 fieldId, int rowUniqueId, int valueType, int &value,
                           short &index, bool readIndex) {
    return readField(criteria, criteriaProperty, rows, values, fieldId, rowUniqueId, valueType, value, index, readIndex,
                     [](CVIStream &s, int &v) { s >> v; });
}

bool ReadIndicatorFieldDate(const IndicatorCriteriaMap &criteria, CVIStream &criteriaProperty, CVVDataMap &rows,
                            CVVDataMap &values, quint32 fieldId, int rowUniqueId, int valueType, FPM::TTime &value,
                            short &index, bool) {
    return readField(criteria, criteriaProperty, rows, values, fieldId, rowUniqueId, valueType, value, index, false,
                     [](CVIStream &s, FPM::TTime &v) { v = ReadFileDate(s); });
}

bool ReadIndicatorFieldDouble(const IndicatorCriteriaMap &criteria, CVIStream &criteriaProperty, CVVDataMap &rows,
                              CVVDataMap &values, quint32 fieldId, int rowUniqueId, int valueType, double &value,
                              short &index, bool readIndex) {
    return readField(criteria, criteriaProperty, rows, values, fieldId, rowUniqueId, valueType, value, index, readIndex,
                     [](CVIStream &s, double &v) { s >> v; });
}

bool ReadIndicatorFieldText(const IndicatorCriteriaMap &criteria, CVIStream &criteriaProperty, CVVDataMap &rows,
                            CVVDataMap &values, quint32 fieldId, int rowUniqueId, int valueType, QString &value,
                            short &index, bool readIndex) {
    return readField(criteria, criteriaProperty, rows, values, fieldId, rowUniqueId, valueType, value, index, readIndex,
                     [](CVIStream &s, QString &v) { s.ReadString(v); });
}
