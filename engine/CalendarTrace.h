#pragma once
// The trace log of calendar edits: lines that tell which edit started and which one failed, for
// reading after the fact. Each line goes to the day's file in the user's log folder,
// "<AppLocalDataLocation>/logs/log1_yyyy.MM.dd.log" (local date), appended at its end as it is
// written (the folder is made when missing). A lock on the log file serialises the lines of every
// process of the user, so lines never interleave; no line is flushed to the disk on its own, so a
// long run of edits costs little more than the edits. When the folder or the file cannot be
// written, the line is dropped: standard output belongs to the program's own output.
//
// A line reads: program base name, "#hh:mm:ss>" (local time), the message, a line break.

#include <QDate>
#include <QString>

namespace CalendarTrace {

// The folder of the log files (created on the first line written); empty when the user has no
// writable application data location.
QString logFolder();
// The log file of a day; empty without a log folder.
QString logFilePath(const QDate &day);
// Writes one trace line now. Never throws.
void write(const QString &message);

} // namespace CalendarTrace
