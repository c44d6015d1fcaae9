#pragma once
// The value of a custom field that has indicator criteria: the row's value names a value of type
// 22 in the value map, which holds the field's value and, where asked, a 16-bit index after it.

#include "plugins/foreignimport/IndicatorCriteria.h"
#include "plugins/foreignimport/VarDataMap.h"

// Each answers false when the criteria property does not list the field, the row's value is
// missing or 25 bytes or shorter, or the value it names is missing. A value that ends too early
// throws CVIOException. The index is -1 unless it is read; dates never carry one.
bool ReadIndicatorFieldInt(const IndicatorCriteriaMap &criteria, CVIStream &criteriaProperty, CVVDataMap &rows,
                           CVVDataMap &values, quint32 fieldId, int rowUniqueId, int valueType, int &value,
                           short &index, bool readIndex);
bool ReadIndicatorFieldDate(const IndicatorCriteriaMap &criteria, CVIStream &criteriaProperty, CVVDataMap &rows,
                            CVVDataMap &values, quint32 fieldId, int rowUniqueId, int valueType, FPM::TTime &value,
                            short &index, bool readIndex);
bool ReadIndicatorFieldDouble(const IndicatorCriteriaMap &criteria, CVIStream &criteriaProperty, CVVDataMap &rows,
                              CVVDataMap &values, quint32 fieldId, int rowUniqueId, int valueType, double &value,
                              short &index, bool readIndex);
bool ReadIndicatorFieldText(const IndicatorCriteriaMap &criteria, CVIStream &criteriaProperty, CVVDataMap &rows,
                            CVVDataMap &values, quint32 fieldId, int rowUniqueId, int valueType, QString &value,
                            short &index, bool readIndex);
