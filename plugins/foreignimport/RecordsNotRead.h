#pragma once
// What the table readers could not read of the records a table declares: the import report says
// it in a sentence per table and cause ("12 of 40 task records could not be read: ..."), and a
// table of which no record could be read refuses the file with the same words.

#include "plugins/foreignimport/IoException.h"

#include <string>

namespace FPM {
class CProject;
}

struct RecordTally {
    int declared = 0;       // records the table's index names, less those it marks deleted
    int read = 0;           // records read whole
    int unknownLayout = 0;  // records of a length no layout the readers know has
    int missing = 0;        // records the index names that the record stream does not hold
};

// The sentence for one cause, e.g. "3 of 40 task records could not be read: the record layout
// of this file is not known"; `records` names them in the plural ("task records").
std::wstring RecordsNotReadSentence(const std::wstring &records, int notRead, int declared, bool unknownLayout);
// The sentence for records cut short where their stream ends: "1 of 40 task records could not be
// read: the file ends early, 3 bytes short of the end of the last of them (stream "TBkndTask/FixedData")".
std::wstring RecordsCutShortSentence(const std::wstring &records, int notRead, int declared, const std::wstring &stream,
                                     int bytesShort);
// Notes a sentence for each cause the tally holds.
void ReportRecordsNotRead(FPM::CProject &project, const std::wstring &records, const RecordTally &tally);
// Whether records were declared and none could be read.
inline bool NoRecordRead(const RecordTally &tally) {
    return tally.read == 0 && tally.unknownLayout + tally.missing > 0;
}

// Thrown by a reader whose table holds records of which none could be read; its text is the
// sentence that says so.
class CRecordsNotRead : public CVIOException {
public:
    explicit CRecordsNotRead(const std::wstring &sentence);
};
