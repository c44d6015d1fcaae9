#include "plugins/foreignimport/FileDates.h"

FPM::TTime FileDateValue(qint16 time, qint16 days) {
    FPM::TTime seconds = FileDateReference;
    if (days > 0)
        seconds += FPM::TTime(days) * FPM::SecondsPerDay;
    if (time > 0)
        seconds += FPM::TTime(time) * 6;
    return seconds;
}

FPM::TTime ReadFileDate(CVIStream &stream) {
    short time = 0, days = 0;
    stream >> time >> days;
    return FileDateValue(time, days);
}

FPM::TTime ReadFileTime(CVIStream &stream) {
    short time = 0;
    stream >> time;
    FPM::TTime ofDay = (FPM::TTime(time) * 6) % FPM::SecondsPerDay;
    if (ofDay < 0)
        ofDay += FPM::SecondsPerDay;
    return FPM::SecondsPerDay + ofDay;
}

FPM::TSpan ReadTimeSpan(CVIStream &stream) {
    short amount = 0;
    stream >> amount;
    return FPM::TSpan(amount) * 6;
}
