#pragma once
// The compact record layout that files re-saved by the 2010 writer carry in formats 9 and 12:
// task records of 206 bytes instead of 264 and assignment records of 110 instead of 142. The
// compact record keeps the fields of the full one in the same order with some left out; those
// that were left out (baseline duration, start, finish, work and cost) live among the row's
// variable values instead. In format 9 the variable values of such a table are also numbered
// anew: each field type is raised by a fixed amount and the low types hold the moved fields.
// The readers expand a compact record into the full layout, so that one set of offsets reads
// both.

#include <QByteArray>

class CTableStorage;
class CVFixStreams;
class CVIStream;
class CVVMetaMap;

enum class RecordTable { Tasks, Assignments };

// Whether most of the table's records (those longer than a blank row) have the compact size.
bool IsCompactTable(CVFixStreams &rows, RecordTable table);

// Gives the variable values of a compact format-9 table the field types of the full layout;
// the moved fields keep types of their own that no full-layout field uses. Format 12 keeps its
// numbering.
void RenumberCompactFields(CVVMetaMap &meta, RecordTable table, int version);

// The record in the full layout: the compact record's fields at their full offsets, the moved
// fields from the row's variable values, the rest as a blank full record holds them. A record
// shorter than the compact size comes back as it is.
QByteArray ExpandCompactRecord(CVIStream &record, RecordTable table, int version, CTableStorage &storage,
                               int uniqueId);
// The sizes of a compact and of a full record.
int CompactRecordSize(RecordTable table);
int FullRecordSize(RecordTable table);
