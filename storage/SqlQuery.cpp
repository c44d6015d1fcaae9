/*
 * Runs one SQL text on SQLite and reads its rows. prepare and bindValue just record the text and
 * the values; exec compiles the text if needed, binds the values and takes the first step, whose
 * result waits in m_firstStep. step and next hand out that result before they step further, so a
 * row fetched by exec is not lost. The column readers work on the current row. With a storage,
 * compiled statements come from its cache and go back to it in finalize; once the connection
 * closes, m_db is null and later runs fail.
 */
#include "storage/SqlQuery.h"

#include "storage/ISqlStorage.h"
#include "storage/SqlConstraintMessage.h"
#include "storage/SqlException.h"
#include "storage/SqlStorage.h"
#include "storage/SqlTextBind.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <sqlite3.h>

#include <limits>
#include <stdexcept>
#include <utility>

namespace {

// Text forms of the values that have no SQLite type of their own.
QString storedText(const QVariant &value) {
    // Times are cut to whole seconds: 14:03:07.250 is stored as 14:03:07.
    switch (value.typeId()) {
    case QMetaType::Bool: return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QMetaType::QDate: {
        const QDate d = value.toDate();
        return d.isValid() ? d.toString(QStringLiteral("yyyy-MM-dd")) : QString(QLatin1String(""));
    }
    case QMetaType::QTime: {
        const QTime t = value.toTime();
        return t.isValid() ? t.toString(QStringLiteral("hh:mm:ss")) : QString(QLatin1String(""));
    }
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        return dt.isValid() ? dt.toString(QStringLiteral("yyyy-MM-ddThh:mm:ss")) : QString(QLatin1String(""));
    }
    default: return value.toString();
    }
}

bool isNullValue(const QVariant &value) {
    if (value.isNull())
        return true;
    // A variant that holds a null QString is not itself null in current Qt, so the string is asked
    // too.
    if (value.typeId() == QMetaType::QString)
        return value.toString().isNull();
    if (value.typeId() == QMetaType::QByteArray)
        return value.toByteArray().isNull();
    return false;
}

int bindText(sqlite3_stmt *stmt, int index, const QString &text) { return bindSqlText(stmt, index, text); }

}  // namespace

CSqlQuery::CSqlQuery(const QString &text, sqlite3 *db, CSqlStorage *storage)
    : m_text(text), m_db(db), m_storage(storage) {}

CSqlQuery::~CSqlQuery() {
    if (m_live && m_storage)
        m_storage->delistQuery(this);
    finalize();
}

// A second call finds m_stmt null and returns. m_sql is still the text this statement was compiled
// from, since prepare calls finalize before it takes a new text.
void CSqlQuery::finalize() {
    sqlite3_stmt *stmt = std::exchange(m_stmt, nullptr);
    if (!stmt)
        return;
    // The statement goes back to the connection's cache while the connection lives.
    if (m_db && m_storage)
        m_storage->m_statements.release(m_sql, stmt);
    else
        sqlite3_finalize(stmt);
}

// Compiles nothing, so a syntax error shows up at the first run, not here. Bindings are dropped
// even when the text is unchanged.
bool CSqlQuery::prepare(const QString &text) {
    if (text != m_text) {
        finalize();
        m_columnNames.clear();
        m_columnCache.clear();
        m_text = text;
    } else if (m_stmt) {
        sqlite3_reset(m_stmt);  // the same text compiles to the same statement: keep it
        m_resetBeforeBinding = true;
    }
    m_lastError = 0;
    m_firstStep = -1;
    m_stepped = false;
    m_bindings.clear();
    return true;
}

void CSqlQuery::bindValue(const QString &name, const QVariant &value) {
    const QString placeholder = name.startsWith(QLatin1Char(':')) ? name : QLatin1Char(':') + name;
    // A name bound before is in the text: a statement run many times skips the search of its text.
    for (Binding &binding : m_bindings) {
        if (binding.name == placeholder) {
            binding.value = value;
            return;
        }
    }
    // This is a plain substring test: :Task is also found in :Task_ID. Such a binding is kept,
    // gets parameter number 0 in bindAll and is skipped there.
    if (!m_text.contains(placeholder))
        return;
    m_bindings.push_back({placeholder, value});
}

void CSqlQuery::bindAll() {
    // A parameter without a recorded value becomes NULL instead of keeping what an earlier run
    // bound.
    sqlite3_clear_bindings(m_stmt);
    for (Binding &binding : m_bindings) {
        // The same text always compiles to the same parameter numbers: each is looked up once.
        if (binding.index < 0)
            binding.index = sqlite3_bind_parameter_index(m_stmt, binding.name.toUtf8().constData());
        const int index = binding.index;
        if (index == 0)
            continue;  // the text holds the name only inside a literal or a comment
        const QVariant &v = binding.value;
        if (isNullValue(v)) {
            sqlite3_bind_null(m_stmt, index);
            continue;
        }
        switch (v.typeId()) {
        case QMetaType::Int: sqlite3_bind_int(m_stmt, index, v.toInt()); break;
        // An unsigned int goes in as 64 bits because 4294967295 does not fit a signed 32-bit
        // integer.
        case QMetaType::UInt:
        case QMetaType::LongLong: sqlite3_bind_int64(m_stmt, index, v.toLongLong()); break;
        case QMetaType::Double: sqlite3_bind_double(m_stmt, index, v.toDouble()); break;
        case QMetaType::QString: bindText(m_stmt, index, v.toString()); break;
        case QMetaType::QByteArray: {
            // The array dies at the end of this case, so SQLITE_TRANSIENT makes SQLite take its
            // own copy.
            const QByteArray bytes = v.toByteArray();
            sqlite3_bind_blob(m_stmt, index, bytes.constData(), static_cast<int>(bytes.size()),
                              SQLITE_TRANSIENT);
            break;
        }
        default: bindText(m_stmt, index, storedText(v)); break;
        }
    }
}

// Returns false when the statement could not be compiled or the connection is gone, with the code
// in m_lastError. A failed first step still returns true; its code is in m_firstStep, which
// execute and next turn into an exception.
bool CSqlQuery::exec() {
    if (m_storage)
        m_storage->CheckTransactionState();
    m_stepped = false;
    m_insertRowId = 0;
    m_changes = 0;
    if (!m_db) {  // the storage closed its connection
        m_lastError = SQLITE_MISUSE;
        m_firstStep = -1;
        return false;
    }
    if (m_stmt) {
        // SQLite refuses new bindings on a statement that is still part-way through its rows.
        sqlite3_reset(m_stmt);
    } else if (!compile()) {
        return false;
    }
    bindAll();
    m_resetBeforeBinding = true;
    // SQLite keeps the last ID per connection. Setting it to 0 means a statement that inserts
    // nothing reports 0, not the ID of an earlier insert.
    sqlite3_set_last_insert_rowid(m_db, 0);
    m_firstStep = sqlite3_step(m_stmt);
    if (m_firstStep == SQLITE_ROW || m_firstStep == SQLITE_DONE) {
        // sqlite3_changes keeps the count of the last write, so a read-only statement must be
        // given 0 here.
        m_changes = sqlite3_stmt_readonly(m_stmt) ? 0 : sqlite3_changes(m_db);
        m_insertRowId = sqlite3_last_insert_rowid(m_db);
    }
    if (m_columnNames.empty())
        readColumnNames();
    return true;
}

bool CSqlQuery::compile() {
    if (m_stmt)
        return true;
    m_sql = m_text.toUtf8();
    const int rc = m_storage ? m_storage->m_statements.acquire(m_db, m_sql, &m_stmt)
                             : sqlite3_prepare_v2(m_db, m_sql.constData(), int(m_sql.size()), &m_stmt, nullptr);
    if (rc != SQLITE_OK || !m_stmt) {
        finalize();
        m_lastError = rc != SQLITE_OK ? rc : SQLITE_MISUSE;  // an empty text compiles to nothing
        m_firstStep = -1;
        return false;
    }
    m_resetBeforeBinding = true;  // a statement from the cache may hold another run's values
    return true;
}

void CSqlQuery::execute() {
    if (!exec())
        throwError(m_lastError);
    if (m_firstStep != SQLITE_ROW && m_firstStep != SQLITE_DONE)
        throwError(m_firstStep);
}

QVariant CSqlQuery::boundValue(const QString &column) const {
    const QString placeholder = QLatin1Char(':') + column;
    // A bound null comes back as a valid variant, because constraintMessage takes an invalid one
    // to mean that nothing was bound.
    for (const Binding &binding : m_bindings)
        if (binding.name == placeholder)
            return binding.value.isNull() ? QVariant(QString()) : binding.value;
    return {};
}

void CSqlQuery::throwError(int rc) {
    m_lastError = rc;
    if (!m_db)
        throw CSqlException(rc, QStringLiteral("Database not opened"), m_text);
    // Read before the reset, as later calls on the connection can replace the message.
    QString message = QString::fromUtf8(sqlite3_errmsg(m_db));
    // The low byte of an extended code is its primary code: 2067 (a UNIQUE failure) & 0xff is 19,
    // SQLITE_CONSTRAINT.
    if ((rc & 0xff) == SQLITE_CONSTRAINT)
        message = constraintMessage(message, [this](const QString &column) { return boundValue(column); });
    if (m_stmt)
        sqlite3_reset(m_stmt);
    throw CSqlException(rc, message, m_text);
}

void CSqlQuery::readColumnNames() {
    const int count = sqlite3_column_count(m_stmt);
    m_columnNames.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        m_columnNames.push_back(QString::fromUtf8(sqlite3_column_name(m_stmt, i)));
}

int CSqlQuery::step() {
    if (!m_stmt) {
        m_columnCache.clear();
        if (!exec())
            return m_lastError;
    }
    // The first call after exec returns the step exec already took; stepping here would skip row
    // one.
    if (!m_stepped) {
        m_stepped = true;
        return m_firstStep;
    }
    return sqlite3_step(m_stmt);
}

bool CSqlQuery::next() {
    const int rc = step();
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    // A read error is never taken for the end of the rows.
    throwError(rc);
}

QVariant CSqlQuery::value(int index) const {
    // sqlite3_data_count is 0 when no row is current, so a read before the first or after the last
    // row gives an invalid variant.
    if (!m_stmt || index < 0 || index >= sqlite3_data_count(m_stmt))
        return {};
    switch (sqlite3_column_type(m_stmt, index)) {
    case SQLITE_INTEGER: return QVariant(static_cast<qlonglong>(sqlite3_column_int64(m_stmt, index)));
    case SQLITE_FLOAT: return QVariant(sqlite3_column_double(m_stmt, index));
    case SQLITE_TEXT: {
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, index));
        return QVariant(QString::fromUtf8(text, sqlite3_column_bytes(m_stmt, index)));
    }
    case SQLITE_BLOB: {
        const auto *blob = static_cast<const char *>(sqlite3_column_blob(m_stmt, index));
        return QVariant(QByteArray(blob, sqlite3_column_bytes(m_stmt, index)));
    }
    default: return {};
    }
}

// No current row and an index out of range look like NULL here, so the typed readers return their
// zero, false or null value for them.
int CSqlQuery::columnType(int index) const {
    if (!m_stmt || index < 0 || index >= sqlite3_data_count(m_stmt))
        return SQLITE_NULL;
    return sqlite3_column_type(m_stmt, index);
}

// The view points into SQLite's own memory and ends with the next step, reset or finalize; copy
// what must live longer.
QByteArrayView CSqlQuery::utf8At(int index) const {
    if (columnType(index) == SQLITE_NULL)
        return {};
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, index));
    return QByteArrayView(text, sqlite3_column_bytes(m_stmt, index));
}

int CSqlQuery::intAt(int index) const {
    switch (columnType(index)) {
    case SQLITE_NULL:
        return 0;
    case SQLITE_INTEGER: {
        const qint64 number = sqlite3_column_int64(m_stmt, index);
        if (number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max())
            return int(number);
        break;
    }
    default:
        break;
    }
    return value(index).toInt();
}

qint64 CSqlQuery::int64At(int index) const {
    switch (columnType(index)) {
    case SQLITE_NULL:
        return 0;
    case SQLITE_INTEGER:
        return sqlite3_column_int64(m_stmt, index);
    default:
        return value(index).toLongLong();
    }
}

double CSqlQuery::doubleAt(int index) const {
    switch (columnType(index)) {
    case SQLITE_NULL:
        return 0.0;
    case SQLITE_INTEGER:
        return double(sqlite3_column_int64(m_stmt, index));
    case SQLITE_FLOAT:
        return sqlite3_column_double(m_stmt, index);
    default:
        return value(index).toDouble();
    }
}

bool CSqlQuery::boolAt(int index) const {
    switch (columnType(index)) {
    case SQLITE_NULL:
        return false;
    case SQLITE_INTEGER:
        return sqlite3_column_int64(m_stmt, index) != 0;
    case SQLITE_TEXT: {
        // What a text value converts to: false for "", "0" and "false" in any case, read from
        // its bytes ('True'/'False' fill every flag column of a document).
        const QByteArrayView text = utf8At(index);
        if (text.isEmpty() || text == "0")
            return false;
        // Length is tested first as the cheap way out: "False" has 5 characters and compares
        // equal, so it gives false, while "no" gives true.
        return text.size() != 5 ||
               QLatin1StringView(text).compare(QLatin1StringView("false"), Qt::CaseInsensitive) != 0;
    }
    default:
        return value(index).toBool();
    }
}

QString CSqlQuery::textAt(int index) const {
    switch (columnType(index)) {
    case SQLITE_NULL:
        return {};
    case SQLITE_TEXT:
        return QString::fromUtf8(utf8At(index));
    default:
        return value(index).toString();
    }
}

QVariant CSqlQuery::value(const QString &name) const {
    if (!m_stmt)
        return {};
    return value(columnIndex(name));
}

// Names match by case, and the first of two equal names wins. m_columnNames is filled by exec, so
// a lookup before the first run throws.
int CSqlQuery::columnIndex(const QString &name) const {
    auto cached = m_columnCache.find(name);
    if (cached != m_columnCache.end())
        return cached->second;
    for (size_t i = 0; i < m_columnNames.size(); ++i) {
        if (m_columnNames[i] == name) {
            m_columnCache.emplace(name, static_cast<int>(i));
            return static_cast<int>(i);
        }
    }
    throw std::invalid_argument("Invalid column name.");
}

int CSqlQuery::columnIndex(QLatin1StringView name) const {
    for (size_t i = 0; i < m_columnNames.size(); ++i)
        if (m_columnNames[i] == name)
            return static_cast<int>(i);
    throw std::invalid_argument("Invalid column name.");
}

CSqlQuery::Error CSqlQuery::lastError() const {
    Error error;
    error.code = m_lastError;
    if (m_lastError != 0)
        error.message = QString::fromUtf8(sqlite3_errstr(m_lastError));
    return error;
}

void CSqlQuery::onCleanup() { m_columnCache.clear(); }

void CSqlQuery::onConnectionClosing() {
    m_db = nullptr;  // the statement is finalized, not given back to the closing connection's cache
    finalize();
}

// Repeats reads but not writes. The text must begin with the word itself, in upper or lower case;
// leading blanks or a WITH clause keep it from being run again. exec clears m_stepped, so reading
// restarts at the first row.
void CSqlQuery::onReload() {
    if (m_text.left(6).toLower() == QLatin1String("select"))
        exec();
}

// No row and a NULL in the first column both give an invalid variant; a failing statement throws
// from next.
QVariant SelectScalarValue(ISqlStorage *storage, const QString &sql) {
    if (!storage || sql.isEmpty())
        return {};
    CSqlQueryPtr query = storage->GetQuery(sql);
    if (query->next())
        return query->value(0);
    return {};
}
