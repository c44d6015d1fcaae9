// CSqlQuery's typed binding by parameter number: values go straight to the compiled statement.

#include "storage/SqlQuery.h"

#include "storage/SqlException.h"
#include "storage/SqlStorage.h"
#include "storage/SqlTextBind.h"

#include <sqlite3.h>

// The name is matched as SQLite spells it, colon included, so ":name" finds the parameter and
// "name" gives 0, which the bind*At functions skip.
int CSqlQuery::parameterIndex(const char *placeholder) {
    if (!m_db)
        throwError(SQLITE_MISUSE);
    if (!compile())
        throwError(m_lastError);
    return sqlite3_bind_parameter_index(m_stmt, placeholder);
}

sqlite3_stmt *CSqlQuery::boundStatement() {
    if (!m_db)
        throwError(SQLITE_MISUSE);
    if (!compile())
        throwError(m_lastError);
    // SQLite refuses new values on a statement that has been stepped but not reset. Clearing too
    // keeps the last row's values out of the next one: bind 1 and 2, run, then bind only 1, and
    // parameter 2 is NULL.
    if (m_resetBeforeBinding) {
        sqlite3_reset(m_stmt);
        sqlite3_clear_bindings(m_stmt);
        m_resetBeforeBinding = false;
    }
    return m_stmt;
}

void CSqlQuery::bindNullAt(int index) {
    if (index > 0)
        sqlite3_bind_null(boundStatement(), index);
}

void CSqlQuery::bindIntAt(int index, qint64 value) {
    if (index > 0)
        sqlite3_bind_int64(boundStatement(), index, value);
}

void CSqlQuery::bindDoubleAt(int index, double value) {
    if (index > 0)
        sqlite3_bind_double(boundStatement(), index, value);
}

void CSqlQuery::bindTextAt(int index, const QString &text) {
    if (index <= 0)
        return;
    sqlite3_stmt *stmt = boundStatement();
    bindSqlText(stmt, index, text);
}

void CSqlQuery::bindBoolAt(int index, bool value) {
    if (index > 0)
        sqlite3_bind_text(boundStatement(), index, value ? "true" : "false", -1, SQLITE_STATIC);
}

namespace {

// "yyyy-MM-ddThh:mm:ss" of a date in the years 1000 to 9999 (what QDateTime::toString gives it),
// written straight into text; false for other years.
bool typedBindDateTimeText(const QDateTime &value, char (&text)[20]) {
    const QDate date = value.date();
    const QTime time = value.time();
    const int year = date.year();
    if (year < 1000 || year > 9999)
        return false;
    // Fills digits from the right and pads with zeros: put(5, 7, 2) writes '7' at 6, then '0' at
    // 5.
    const auto put = [&text](int at, int number, int digits) {
        for (int i = digits - 1; i >= 0; --i, number /= 10)
            text[at + i] = char('0' + number % 10);
    };
    put(0, year, 4);
    text[4] = '-';
    put(5, date.month(), 2);
    text[7] = '-';
    put(8, date.day(), 2);
    text[10] = 'T';
    put(11, time.hour(), 2);
    text[13] = ':';
    put(14, time.minute(), 2);
    text[16] = ':';
    put(17, time.second(), 2);
    text[19] = 0;
    return true;
}

}  // namespace

void CSqlQuery::bindDateTimeAt(int index, const QDateTime &value) {
    if (index <= 0)
        return;
    if (!value.isValid()) {
        // A non-null pointer with length 0 stores an empty text; a null pointer would store NULL.
        sqlite3_bind_text(boundStatement(), index, "", 0, SQLITE_STATIC);
        return;
    }
    char text[20];
    // SQLite must copy the 19 characters, as the buffer is gone before executeBound() steps the
    // statement.
    if (typedBindDateTimeText(value, text))
        sqlite3_bind_text(boundStatement(), index, text, 19, SQLITE_TRANSIENT);
    else
        bindTextAt(index, value.toString(QStringLiteral("yyyy-MM-ddThh:mm:ss")));
}

void CSqlQuery::executeBound() {
    if (m_storage)
        m_storage->CheckTransactionState();
    sqlite3_stmt *stmt = boundStatement();
    m_stepped = false;
    m_insertRowId = 0;
    m_changes = 0;
    // The connection remembers the rowid of earlier inserts; zeroing it makes a run that inserts
    // nothing report 0.
    sqlite3_set_last_insert_rowid(m_db, 0);
    m_firstStep = sqlite3_step(stmt);
    // Set before the error check, so a failed run is also reset before its next use.
    m_resetBeforeBinding = true;
    if (m_firstStep != SQLITE_ROW && m_firstStep != SQLITE_DONE)
        throwError(m_firstStep);
    // A read-only statement leaves sqlite3_changes() at an earlier statement's count, hence the
    // explicit 0.
    m_changes = sqlite3_stmt_readonly(stmt) ? 0 : sqlite3_changes(m_db);
    m_insertRowId = sqlite3_last_insert_rowid(m_db);
    if (m_columnNames.empty())
        readColumnNames();
}
