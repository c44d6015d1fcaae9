#pragma once
// Dates, times of day and spans as the table streams store them: signed 16-bit counts of tenths
// of a minute (6-second units) and whole days after 1983-12-31 00:00:00 UTC. The results are the
// model's UTC time values, computed in 64 bits: days far past 2038 keep their dates.

#include "plugins/foreignimport/InputStream.h"
#include "plugins/foreignimport/model/CivilTime.h"

// Seconds from 1970-01-01 to the reference date 1983-12-31.
constexpr FPM::TTime FileDateReference = 441676800;

// The time value of a stored (time, days) pair; negative parts count as 0.
FPM::TTime FileDateValue(qint16 time, qint16 days);
// Reads time then days from the current position; CVIOException on a short read.
FPM::TTime ReadFileDate(CVIStream &stream);
// A time of day placed on 1970-01-02 (86400 is midnight); values of a day or more wrap around.
FPM::TTime ReadFileTime(CVIStream &stream);
// A signed span in seconds.
FPM::TSpan ReadTimeSpan(CVIStream &stream);
