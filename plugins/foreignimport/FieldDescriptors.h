#pragma once
// What kind of value each field of a foreign file holds, by field identifier: task fields are
// 0x0B400000 + index, resource fields 0x0C400000 + index, each table 1184 entries long. Codes:
// 1 cost, 3 date, 4 duration, 10 number, 11 text; the others are told apart only by being
// present and by how they group (2, 5 to 9, 12 to 14).

#include <QtGlobal>

struct CFieldDescriptor {
    int code = 0; // value type code, 1 to 14
};

// Entries in each table.
constexpr int FieldDescriptorCount = 1184;

// The descriptor of a task or resource field index; null where the index names no field.
const CFieldDescriptor *TaskFieldDescriptor(int index);
const CFieldDescriptor *ResourceFieldDescriptor(int index);
// The descriptor of a field identifier; null for other prefixes, indexes of 1184 or more and
// indexes that name no field. The flag changes nothing.
const CFieldDescriptor *GetFieldDescriptor(quint32 fieldId, bool flag = false);
