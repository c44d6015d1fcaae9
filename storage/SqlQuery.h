#pragma once
// One SQL statement on a document's connection: named placeholders bound from QVariants, rows
// stepped one by one, columns read by name or index. Created only by ISqlStorage::GetQuery.
//
//   CSqlQueryPtr q = storage->GetQuery("UPDATE Tasks SET Task_Name = :name WHERE ID = :id;");
//   q->bindValue("name", name);
//   q->bindValue(":id", id);
//   q->execute();                  // throws CSqlException on failure
//
// exec() keeps the tolerant form: a compile error makes it return false and lastError() tells
// which code. next() throws CSqlException for any failure of a step, so a read error never passes
// for the end of the rows. A broken CHECK or UNIQUE rule is reported naming the field and the value.

#include "storage/IBase.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVector>

#include <map>
#include <memory>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;
class CSqlStorage;
class ISqlStorage;

class CSqlQuery : public QObject, public virtual IBase {
    Q_OBJECT
    Q_INTERFACES(IBase)

public:
    struct Error {
        int code = 0;     // SQLite result code, 0 when none
        QString message;  // SQLite's message for the code, when there was an error
    };

    CSqlQuery(const QString &text, sqlite3 *db, CSqlStorage *storage);
    ~CSqlQuery() override;

    // Replaces the statement text and forgets bindings and results. Always true.
    bool prepare(const QString &text);
    // Binds a value to the placeholder ":name" (the colon may be left out). A name that does not
    // occur in the text is ignored; binding a name again replaces its value.
    //   null value or null string -> NULL; Int, UInt, LongLong -> integer; Double -> real;
    //   String -> text; ByteArray -> blob; Bool -> 'true'/'false'; Date -> 'yyyy-MM-dd';
    //   Time -> 'hh:mm:ss'; DateTime -> 'yyyy-MM-ddThh:mm:ss' ('' when invalid); others -> toString().
    void bindValue(const QString &name, const QVariant &value);
    // Typed binding by parameter number, for writers of many rows: no QVariant and no search by
    // name. parameterIndex gives the number of ":name" in the compiled text (0 when the text lacks
    // it; it compiles the text and throws CSqlException when that fails). The bind*At functions
    // set the values of the next executeBound() and store what bindValue stores for the same value:
    // a null text is NULL; a bool is 'true'/'false'; a date and time 'yyyy-MM-ddThh:mm:ss' ('' when
    // invalid). Index 0 is ignored.
    int parameterIndex(const char *placeholder);
    void bindNullAt(int index);
    void bindIntAt(int index, qint64 value);
    void bindDoubleAt(int index, double value);
    void bindTextAt(int index, const QString &text);
    void bindBoolAt(int index, bool value);
    void bindDateTimeAt(int index, const QDateTime &value);
    // Runs the statement with the values given by the bind*At functions since its last run (every
    // other parameter NULL; bindValue's values are not used), checked as execute() checks.
    void executeBound();
    // Compiles (once), binds and makes the first step. False on a compile error (see lastError);
    // an execution error shows through next(). Throws std::runtime_error while the storage's
    // transaction is poisoned by a nested rollback.
    bool exec();
    // exec() that checks its result: throws CSqlException (code, SQLite's message, text) when the
    // statement cannot be compiled or its first step fails.
    void execute();
    // True while a row is available; the first call after exec() returns the row exec() reached.
    // False at the end of the rows; throws CSqlException when the statement fails instead.
    bool next();
    // Column of the current row by index: integer -> qlonglong, real -> double, text -> QString,
    // blob -> QByteArray, NULL -> invalid QVariant.
    QVariant value(int index) const;
    // Column by name; an invalid QVariant before the first execution. Throws std::invalid_argument
    // "Invalid column name." for a name that is not a result column.
    QVariant value(const QString &name) const;
    virtual int columnIndex(const QString &name) const;
    // The same for a Latin-1 name, without making a QString of it (readers of many rows).
    int columnIndex(QLatin1StringView name) const;
    // Column of the current row by index as value(index) converted by QVariant::toInt, toLongLong,
    // toDouble, toBool or toString gives it, without a QVariant for NULL and for the storage class
    // each reads as it stands (integers; reals for doubleAt; texts for textAt), for readers of many
    // rows.
    int intAt(int index) const;
    qint64 int64At(int index) const;
    double doubleAt(int index) const;
    bool boolAt(int index) const;
    QString textAt(int index) const;
    // The column's SQLite storage class (SQLITE_NULL also for an index out of range) and, for a
    // text, its UTF-8 bytes (valid until the next step; empty for NULL).
    int columnType(int index) const;
    QByteArrayView utf8At(int index) const;
    // Number of result columns (known after the first execution).
    int columnCount() const { return static_cast<int>(m_columnNames.size()); }
    // Name of a result column (known after the first execution); empty for an index out of range.
    QString columnName(int index) const {
        return index >= 0 && index < columnCount() ? m_columnNames[std::size_t(index)] : QString();
    }
    Error lastError() const;
    // Rowid of the row inserted by the last execution; 0 when it inserted nothing or failed.
    qint64 lastInsertRowId() const { return m_insertRowId; }
    // Rows changed by the last execution.
    int changes() const { return m_changes; }
    const QString &text() const { return m_text; }

private slots:
    void onCleanup();
    void onReload();
    // Finalizes the statement and forgets the closing connection; later executions fail.
    void onConnectionClosing();

private:
    friend class CSqlStorage;  // tells its live queries of reloads and of the connection closing

    struct Binding {
        QString name;    // placeholder with its colon
        QVariant value;
        int index = -1;  // its parameter number in the compiled text; -1 until looked up
    };

    int step();
    // Compiles the text when it is not yet; false (lastError set) when that fails.
    bool compile();
    // The statement ready for typed values: compiled, and reset with its values cleared after a
    // run that left it stepped.
    sqlite3_stmt *boundStatement();
    // Records rc and throws CSqlException with the connection's message (a constraint's in plain words).
    [[noreturn]] void throwError(int rc);
    // The value bound to ":column", an invalid QVariant when none was.
    QVariant boundValue(const QString &column) const;
    void bindAll();
    void readColumnNames();
    void finalize();

    QString m_text;                          // the statement text
    QByteArray m_sql;                        // its UTF-8 form, the key of the storage's statement cache
    sqlite3 *m_db = nullptr;                 // the storage's connection; not owned
    sqlite3_stmt *m_stmt = nullptr;          // compiled statement; owned
    int m_lastError = 0;                     // SQLite result code of the last failure
    int m_firstStep = -1;                    // result of the step made by exec(); -1 before any
    bool m_stepped = false;                  // next() consumed the first step result
    QPointer<CSqlStorage> m_storage;         // for the transaction check; null once destroyed
    QVector<Binding> m_bindings;             // values by placeholder name
    mutable std::map<QString, int> m_columnCache;  // column name -> index, filled on demand
    std::vector<QString> m_columnNames;      // result columns, read on the first execution
    qint64 m_insertRowId = 0;                // see lastInsertRowId()
    int m_changes = 0;                       // see changes()
    // The storage's list of live queries (a list through the queries themselves: joining and
    // leaving it allocates nothing, unlike a signal connection per query).
    CSqlQuery *m_livePrev = nullptr;
    CSqlQuery *m_liveNext = nullptr;
    bool m_live = false;                     // in the list of m_storage
    bool m_resetBeforeBinding = false;       // a run left the statement stepped: reset it first
};

// The first column of the first row of sql, or an invalid QVariant (no storage, empty text, no row).
QVariant SelectScalarValue(ISqlStorage *storage, const QString &sql);
