/*
 * Runs SQL statements against the storage and hands their rows to callbacks, then turns single
 * column values into Qt and C++ types. The row loops report a failed statement as a CSqlException,
 * so a callback's caller can tell the end of the rows from an error. Two families of readers work
 * on the values: the plain conversions fall back to a default for what they cannot convert, while
 * the checked ones pass a damaged value to refuseRow with its table, column and row ID. Overloads
 * taking a column name look up the index and forward to the index versions, which suit loops over
 * many rows.
 */
#include "engine/ModelLoader.h"

#include "storage/SqlException.h"

#include <QCoreApplication>

#include <sqlite3.h>

#include <vector>

namespace kvt::load {

namespace {

void throwIfFailed(const CSqlQuery &query) {
    const CSqlQuery::Error error = query.lastError();
    // SQLITE_ROW and SQLITE_DONE are non-zero yet report normal progress, so testing for zero
    // alone would turn a finished statement into an exception.
    if (error.code != 0 && error.code != SQLITE_DONE && error.code != SQLITE_ROW)
        throw CSqlException(error.code, error.message, query.text());
}

// Each call of onRow gets the same query object, moved on by next(). A callback must therefore
// copy out the values it wants to keep and not hold the reference.
void runRows(const CSqlQueryPtr &query, const RowFunction &onRow) {
    query->execute();
    while (query->next())
        onRow(*query);
    // next() returns false at the end of the rows and also when a step fails. Without this check a
    // read broken off halfway would pass for a complete one.
    throwIfFailed(*query);
}

}  // namespace

void forEachRow(ISqlStorage *storage, const QString &sql, const RowFunction &onRow) {
    runRows(storage->GetQuery(sql), onRow);
}

// The name is handed to bindValue unchanged, so it has to be written as in the statement, colon
// included, like ":ID".
void forEachRow(ISqlStorage *storage, const QString &sql, const QString &name, int value, const RowFunction &onRow) {
    CSqlQueryPtr query = storage->GetQuery(sql);
    query->bindValue(name, value);
    runRows(query, onRow);
}

void forEachRow(ISqlStorage *storage, const QString &sql, const QString &name, const QVariant &value,
                const RowFunction &onRow) {
    CSqlQueryPtr query = storage->GetQuery(sql);
    query->bindValue(name, value);
    runRows(query, onRow);
}

void forEachChangedRow(ISqlStorage *storage, const std::map<int, int> &rows, const QString &sql,
                       const ChangedRowFunction &onRow) {
    // Copy the identifiers first: onRow may change the model that owns the map.
    std::vector<int> ids;
    ids.reserve(rows.size());
    for (const auto &entry : rows)
        ids.push_back(entry.first);
    // One statement serves all identifiers; only the bound ID changes from one execution to the
    // next.
    CSqlQueryPtr query = storage->GetQuery(sql);
    for (int id : ids) {
        query->bindValue(QStringLiteral(":ID"), id);
        query->execute();
        const bool found = query->next();
        // Checked before onRow, because a null row tells the callback that the row is gone.
        // ReloadTaskRows removes the held task on that signal, so a failed read must not reach it
        // as one.
        throwIfFailed(*query);
        onRow(id, found ? query.get() : nullptr);
    }
}

// Fetches the rows with a single statement and merges them with the identifiers. The statement
// must take the JSON array bound to :ids, return the identifier as its first column and sort by it
// ascending, since std::map yields the identifiers in that order. Asked for 3, 7 and 12 with rows
// 3 and 12 stored, onRow gets row 3, then null for 7, then row 12.
void forEachChangedRowIn(ISqlStorage *storage, const std::map<int, int> &rows, const QString &sql,
                         const ChangedRowFunction &onRow) {
    std::vector<int> ids;
    ids.reserve(rows.size());
    QString array = QStringLiteral("[");
    for (const auto &entry : rows) {
        // ids is still empty only for the first entry, so the comma goes between entries: 3, 7 and
        // 12 give "[3,7,12]", and an empty map gives "[]".
        if (!ids.empty())
            array += QLatin1Char(',');
        array += QString::number(entry.first);
        ids.push_back(entry.first);
    }
    array += QLatin1Char(']');
    CSqlQueryPtr query = storage->GetQuery(sql);
    query->bindValue(QStringLiteral(":ids"), array);
    query->execute();
    bool found = query->next();
    for (int id : ids) {
        // Rows of identifiers not asked for (none, unless the text says otherwise) are passed by.
        while (found && toInt(query->value(0)) < id)
            found = query->next();
        // A matched row is not stepped past here. The loop above does that for the next
        // identifier, and so also skips further rows with the same identifier. A row with a larger
        // identifier stays current until its turn comes.
        const bool match = found && toInt(query->value(0)) == id;
        onRow(id, match ? query.get() : nullptr);
    }
    throwIfFailed(*query);
}

qsizetype tableRowCount(ISqlStorage *storage, const char *table) {
    qsizetype count = 0;
    // A table name cannot be bound as a parameter, so it is put into the statement text and must
    // be a plain identifier from the code.
    forEachRow(storage, QStringLiteral("SELECT COUNT(*) FROM %1;").arg(QLatin1String(table)),
               [&](const CSqlQuery &row) { count = qsizetype(row.int64At(0)); });
    return count;
}

int toInt(const QVariant &value) { return value.toInt(); }

qint64 toInt64(const QVariant &value) { return value.toLongLong(); }

double toDouble(const QVariant &value) { return value.toDouble(); }

bool toBool(const QVariant &value) {
    // Integers: non-zero; texts: anything but "", "0" and "false" in any case.
    return value.toBool();
}

QString toText(const QVariant &value) { return value.toString(); }

QDate toDate(const QVariant &value) {
    const QString text = value.toString().trimmed();
    // Only the first ten characters count, so "2024-03-05T08:30:00" gives 5 March 2024. Empty text
    // gives an invalid date.
    return text.isEmpty() ? QDate() : QDate::fromString(text.left(10), Qt::ISODate);
}

QTime toTime(const QVariant &value) {
    const QString text = value.toString().trimmed();
    return text.isEmpty() ? QTime() : QTime::fromString(text, Qt::ISODate);
}

// QTime has no hour 24, so a shift ending at the close of the day comes back as 00:00. Callers
// have to read a finish of 00:00 as the end of the day, not its start.
QTime toShiftFinish(const QVariant &value) {
    const QString text = value.toString().trimmed();
    if (text == QLatin1String("24:00") || text == QLatin1String("24:00:00"))
        return QTime(0, 0);
    return toTime(value);
}

QDateTime toDateTime(const QVariant &value) {
    QString text = value.toString().trimmed();
    if (text.isEmpty())
        return {};
    if (text.endsWith(QLatin1Char('Z')))
        text.chop(1);
    // Date and time are parsed apart so that no local-time rule (a DST gap) can move the value.
    const QDate date = QDate::fromString(text.left(10), Qt::ISODate);
    if (!date.isValid())
        return {};
    QTime time(0, 0);
    // Ten characters are the date and the eleventh is the separator. A text with nothing after
    // them means midnight, while an unreadable time makes the whole value invalid instead of
    // midnight.
    if (text.size() > 11) {
        time = QTime::fromString(text.mid(11), Qt::ISODate);
        if (!time.isValid())
            return {};
    }
    return QDateTime(date, time, Qt::UTC);
}

namespace {

// "yyyy-MM-ddThh:mm:ss" (or with a space) as written by the storage, read straight from its
// bytes; false for any other form, which the general reader takes.
bool loaderParseStoredDateTime(QByteArrayView text, QDateTime &out) {
    // The length is tested first, so the fixed positions read here and below lie inside the text.
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || (text[10] != 'T' && text[10] != ' ') ||
        text[13] != ':' || text[16] != ':')
        return false;
    bool digits = true;
    const auto number = [&](qsizetype at, qsizetype length) {
        int value = 0;
        for (qsizetype i = at; i < at + length; ++i) {
            const char c = text[i];
            // A non-digit only clears the flag and the sum runs on. The numbers mean nothing until
            // digits has been tested below.
            digits = digits && c >= '0' && c <= '9';
            value = value * 10 + (c - '0');
        }
        return value;
    };
    const int year = number(0, 4), month = number(5, 2), day = number(8, 2);
    const int hour = number(11, 2), minute = number(14, 2), second = number(17, 2);
    if (!digits || !QDate::isValid(year, month, day) || !QTime::isValid(hour, minute, second))
        return false;
    out = QDateTime(QDate(year, month, day), QTime(hour, minute, second), Qt::UTC);
    return true;
}

}  // namespace

QDateTime dateTimeAt(const CSqlQuery &row, int index) {
    switch (row.columnType(index)) {
    case SQLITE_NULL:
        return {};
    case SQLITE_TEXT: {
        QDateTime parsed;
        // A text in another form is not an error here; it goes on to toDateTime, which also takes
        // a date alone or a trailing Z.
        if (loaderParseStoredDateTime(row.utf8At(index), parsed))
            return parsed;
        break;
    }
    default:
        break;
    }
    return toDateTime(row.value(index));
}

namespace {

QString loaderRowTr(const char *text) { return QCoreApplication::translate("CScheduleEngine", text); }

// In a joined row "ID" may belong to another table than the column at fault. The task reader
// passes the index of Attributes_Row for the two flags, so that the refusal names the attributes
// row.
QVariant rowId(const CSqlQuery &row, int idIndex) {
    return idIndex >= 0 ? row.value(idIndex) : row.value(QStringLiteral("ID"));
}

// Callers end on this call without returning a value, so it must never return, which rests on
// refuseRow always throwing.
[[noreturn]] void refuse(const CSqlQuery &row, const char *table, const char *column, const QString &value,
                         int idIndex = -1) {
    refuseRow(row, table, rowId(row, idIndex), loaderRowTr("the %1 \"%2\" is not valid.").arg(columnInWords(column), value),
              QStringLiteral("%1 holds the invalid value \"%2\".").arg(QString::fromLatin1(column), value));
}

}  // namespace

QDateTime checkedDateTime(const CSqlQuery &row, int index, const char *table, const char *column) {
    const int type = row.columnType(index);
    if (type == SQLITE_NULL)
        return {};
    if (type == SQLITE_TEXT) {
        const QDateTime value = dateTimeAt(row, index);
        // Blank text counts as no date, like NULL, and returns the invalid value.
        if (value.isValid() || row.textAt(index).trimmed().isEmpty())
            return value;
    }
    // A number, a blob or a text that is no date: no value this program wrote. Read as no date it
    // would move the task and everything after it without a word.
    const QString stored = row.value(index).toString();
    refuseRow(row, table, row.value(QStringLiteral("ID")), loaderRowTr("the %1 \"%2\" is not a date.").arg(columnInWords(column), stored),
              QStringLiteral("%1 holds \"%2\", which is not a date.").arg(QString::fromLatin1(column), stored));
}

int checkedCodeOr(const CSqlQuery &row, const char *table, const char *column, int low, int high, int nullValue) {
    return checkedCodeOr(row, row.columnIndex(QLatin1StringView(column)), table, column, low, high, nullValue);
}

int checkedCode(const CSqlQuery &row, const char *table, const char *column, int low, int high) {
    return checkedCode(row, row.columnIndex(QLatin1StringView(column)), table, column, low, high);
}

int checkedCodeOr(const CSqlQuery &row, int index, const char *table, const char *column, int low, int high,
                  int nullValue) {
    if (row.columnType(index) == SQLITE_INTEGER) {
        const qint64 code = row.int64At(index);
        // Compared as 64 bits before narrowing: 4294967297 cut to an int would become 1 and pass
        // for a valid code.
        if (code >= low && code <= high)
            return int(code);
    }
    // Reached by integers out of range, which are refused below, and by other column types: the
    // text "3" still converts to code 3. NULL gives nullValue, which is not itself held against
    // the range.
    const QVariant value = row.value(index);
    if (value.isNull())
        return nullValue;
    bool ok = false;
    const qlonglong code = value.toLongLong(&ok);
    if (!ok || code < low || code > high)
        refuse(row, table, column, value.toString());
    return int(code);
}

// Stricter than toBool: an integer 2 or a text "yes" is refused instead of read as true. NULL and
// empty text mean false.
bool checkedFlag(const CSqlQuery &row, int index, const char *table, const char *column, int idIndex) {
    switch (row.columnType(index)) {
    case SQLITE_NULL:
        return false;
    case SQLITE_INTEGER: {
        const qint64 flag = row.int64At(index);
        if (flag == 0 || flag == 1)
            return flag == 1;
        break;
    }
    case SQLITE_TEXT: {
        const QLatin1StringView text(row.utf8At(index));
        if (text.isEmpty() || text == QLatin1StringView("0") ||
            text.compare(QLatin1StringView("false"), Qt::CaseInsensitive) == 0)
            return false;
        if (text == QLatin1StringView("1") || text.compare(QLatin1StringView("true"), Qt::CaseInsensitive) == 0)
            return true;
        break;
    }
    default:
        break;
    }
    // Anything else is no flag this program wrote: a damaged byte must not pass for "true".
    refuse(row, table, column, row.value(index).toString(), idIndex);
}

QString checkedText(const CSqlQuery &row, int index, const char *table, const char *column) {
    if (row.columnType(index) != SQLITE_BLOB)
        return row.textAt(index);
    refuseRow(row, table, row.value(QStringLiteral("ID")), loaderRowTr("the %1 holds binary data, not text.").arg(columnInWords(column)),
              QStringLiteral("%1 holds binary data, not text.").arg(QString::fromLatin1(column)));
}

QString checkedText(const CSqlQuery &row, const char *table, const char *column) {
    return checkedText(row, row.columnIndex(QLatin1StringView(column)), table, column);
}

bool checkedFlag(const CSqlQuery &row, const char *table, const char *column) {
    return checkedFlag(row, row.columnIndex(QLatin1StringView(column)), table, column);
}

// NULL gives 0 even when low is above 0. Texts are refused even if they hold a number, unlike in
// checkedCodeOr.
qint64 checkedAtLeast(const CSqlQuery &row, int index, const char *table, const char *column, qint64 low) {
    switch (row.columnType(index)) {
    case SQLITE_NULL:
        return 0;
    case SQLITE_INTEGER:
    case SQLITE_FLOAT: {
        const qint64 number = row.int64At(index);
        if (number >= low)
            return number;
        break;
    }
    default:
        break;
    }
    refuse(row, table, column, row.value(index).toString());
}

double checkedUnits(const CSqlQuery &row, const char *table, const char *column, double low, double high) {
    const int index = row.columnIndex(QLatin1StringView(column));
    const int type = row.columnType(index);
    // NULL means 0 units and skips the range check, so 0 can come back even when low is greater.
    if (type == SQLITE_NULL)
        return 0.0;
    const double units = row.doubleAt(index);
    // NaN fails both comparisons.
    if ((type != SQLITE_INTEGER && type != SQLITE_FLOAT) || !(units >= low && units <= high))
        refuse(row, table, column, row.value(index).toString());
    return units;
}

int checkedCode(const CSqlQuery &row, int index, const char *table, const char *column, int low, int high) {
    // NULL in a code column without a default is as wrong as any other value out of range.
    if (row.columnType(index) == SQLITE_NULL)
        refuse(row, table, column, QStringLiteral("NULL"));
    // NULL has been refused above, so low only fills the nullValue parameter.
    return checkedCodeOr(row, index, table, column, low, high, low);
}

}  // namespace kvt::load
