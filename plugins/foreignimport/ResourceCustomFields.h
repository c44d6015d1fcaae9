#pragma once
// The custom fields of a resource row of either format: Text1-30, Cost1-10, Date1-10, Duration1-10,
// Start1-10, Finish1-10 and Number1-20, each from the row's own value or, for a field with a
// value list, from the outline-code entry the value names; and the graphical indicator of each
// field with criteria (the first criterion that holds).

#include "plugins/foreignimport/IndicatorCriteria.h"

class CVVDataMap;

namespace FPM {
class CProject;
class CResource;
}

struct ResourceCustomFieldSources {
    int version;                         // 9 or 12
    CVVDataMap &rows;                    // the resource table's values
    CVVDataMap *outlineCodes;            // the outline-code table's values (format 12); null without
    const IndicatorCriteriaMap &definitions;
    CVIStream &definitionsStream;        // the property the definitions were read from
    int fieldShift = 0;                  // added to the format-9 value ids of the row being read
};

// Reads the fields of one row; a value shorter than its width throws CVIOException. `field` is
// set to the name of the field being read.
void ReadResourceCustomFields(FPM::CProject &project, FPM::CResource &resource, int key,
                              ResourceCustomFieldSources &sources, QString &field);
