#pragma once
// The custom fields of a full task row of either format: Cost1-10, Date1-10, Duration1-10,
// Start1-10, Finish1-10, Text1-30 and Number1-20, each from the row's own value or, in format 12
// for a field with a value list, from the outline-code entry the value names; and the graphical
// indicator of each field with criteria (the first criterion that holds).

#include <QString>

class CCustomFieldTables;
class CVVDataMap;

namespace FPM {
class CProject;
class CTask;
}

// Reads the fields of the row with the file unique id `key`; a value shorter than its width
// throws CVIOException with `field` set to the name of the field being read.
void ReadTaskCustomFields(FPM::CProject &project, FPM::CTask &task, int key, int version, CVVDataMap &rows,
                          CCustomFieldTables &tables, QString &field);
