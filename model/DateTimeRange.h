#pragma once
// A (start, finish) pair of model date-times: a task chunk, a working interval, a date range.

#include <QDateTime>
#include <QList>

#include <utility>

using DateTimeRange = std::pair<QDateTime, QDateTime>;
using DateTimeRanges = QList<DateTimeRange>;
