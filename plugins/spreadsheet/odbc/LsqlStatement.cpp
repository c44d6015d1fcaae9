/*
 * Runs SQL on an ODBC statement handle, with the parameter values kept here until the driver reads
 * them. The setters store a value with its kind; prepare calls bind, which gives the driver the
 * addresses of those stores, so they must stay in place and unchanged until the execution ends.
 * execute takes that path when there are parameters and goes through execute_direct when there are
 * none. Binary values are the exception: the driver asks for them during the execution, and
 * execute streams them from their readers. A missing handle is allocated again on the next call
 * that needs one.
 */
#include "plugins/spreadsheet/odbc/LsqlStatement.h"

#include "plugins/spreadsheet/odbc/LblobRead.h"

// The kind and the union member must be set as a pair: bind picks the C type from the kind alone,
// and the driver then reads the shared storage as that type.
void lsql_data_in_var::set_bool(bool value) { m_kind = lsql_bool; m_value.b = value ? 1 : 0; }
void lsql_data_in_var::set_short(int16_t value) { m_kind = lsql_short; m_value.s = value; }
void lsql_data_in_var::set_int(int32_t value) { m_kind = lsql_int; m_value.i = value; }
void lsql_data_in_var::set_int64(int64_t value) { m_kind = lsql_int64; m_value.l = value; }
void lsql_data_in_var::set_float(float value) { m_kind = lsql_float; m_value.f = value; }
void lsql_data_in_var::set_double(double value) { m_kind = lsql_double; m_value.d = value; }
void lsql_data_in_var::set_text(const std::string &value) { m_kind = lsql_text; m_text = value; }

void lsql_data_in_var::set_date(int year, int month, int day) {
    m_kind = lsql_date_kind;
    m_date = {static_cast<SQLSMALLINT>(year), static_cast<SQLUSMALLINT>(month), static_cast<SQLUSMALLINT>(day)};
}

void lsql_data_in_var::set_time(int hour, int minute, int second) {
    m_kind = lsql_time_kind;
    m_time = {static_cast<SQLUSMALLINT>(hour), static_cast<SQLUSMALLINT>(minute), static_cast<SQLUSMALLINT>(second)};
}

void lsql_data_in_var::set_timestamp(int year, int month, int day, int hour, int minute, int second) {
    m_kind = lsql_timestamp_kind;
    // The last member is the fraction of a second, so a timestamp carries whole seconds only.
    m_timestamp = {static_cast<SQLSMALLINT>(year), static_cast<SQLUSMALLINT>(month), static_cast<SQLUSMALLINT>(day),
                   static_cast<SQLUSMALLINT>(hour), static_cast<SQLUSMALLINT>(minute), static_cast<SQLUSMALLINT>(second),
                   0};
}

void lsql_data_in_var::set_blob(lblob_read *reader) {
    m_kind = lsql_blob;
    m_blob = reader;
}

lsql_statement::lsql_statement(lsql_connection *connection, const char *sql)
    : m_connection(connection), m_sql(sql ? sql : "") {
    allocate();
}

lsql_statement::~lsql_statement() {
    if (m_stmt)
        SQLFreeHandle(SQL_HANDLE_STMT, m_stmt);
}

// Does nothing once a handle exists, so callers may ask for it freely. After a failure m_stmt is
// null again and the next call makes a new attempt, for instance once the connection has been
// opened.
bool lsql_statement::allocate() {
    if (m_stmt)
        return true;
    if (!m_connection || !m_connection->handle() ||
        !lsql_ok(SQLAllocHandle(SQL_HANDLE_STMT, m_connection->handle(), &m_stmt))) {
        if (m_connection)
            m_connection->report();
        m_stmt = SQL_NULL_HSTMT;
        return false;
    }
    // Set while the handle is new, because the concurrency of a statement cannot be changed while
    // its cursor is open. The result is not checked: the statement is used even if the driver
    // refuses.
    if (m_connection->kind() == 6)
        SQLSetStmtAttr(m_stmt, SQL_ATTR_CONCURRENCY, reinterpret_cast<SQLPOINTER>(SQL_CONCUR_LOCK), 0);
    return true;
}

SQLHSTMT lsql_statement::handle() {
    allocate();
    return m_stmt;
}

bool lsql_statement::set_sql(const char *sql) {
    m_prepared = false;
    // The driver still holds addresses inside m_params, so its bindings are dropped before the
    // parameters themselves are destroyed. References obtained earlier from param end here too.
    if (m_stmt)
        SQLFreeStmt(m_stmt, SQL_RESET_PARAMS);
    m_params.clear();
    m_sql = sql ? sql : "";
    return true;
}

lsql_data_in_var &lsql_statement::param(size_t index) {
    // Asking for index 2 of an empty list creates three parameters; those left unset are sent as
    // NULL. Growing a deque at its end leaves references to its existing elements valid, so a
    // parameter may be held while others are added.
    if (index >= m_params.size())
        m_params.resize(index + 1);
    return m_params[index];
}

bool lsql_statement::prepare() {
    if (!allocate())
        return false;
    // The SQL is prepared once and kept until set_sql replaces it. The binding below is repeated
    // on each call, since a setter may have changed the kind or moved the text buffer.
    if (!m_prepared) {
        if (!lsql_ok(SQLPrepareA(m_stmt, reinterpret_cast<SQLCHAR *>(m_sql.data()), static_cast<SQLINTEGER>(m_sql.size())))) {
            report();
            return false;
        }
        m_prepared = true;
    }
    return bind();
}

bool lsql_statement::bind() {
    SQLFreeStmt(m_stmt, SQL_RESET_PARAMS);
    for (size_t i = 0; i < m_params.size(); ++i) {
        lsql_data_in_var &p = m_params[i];
        SQLSMALLINT cType = SQL_C_CHAR;
        SQLSMALLINT sqlType = SQL_VARCHAR;
        SQLULEN size = 0;
        // Numeric kinds use this default, as each union member starts at the same address. The
        // other kinds replace it in their case.
        SQLPOINTER buffer = &p.m_value;
        SQLLEN bufferLength = 0;
        switch (p.m_kind) {
        case lsql_none:
            size = 1;
            buffer = nullptr;
            p.m_indicator = SQL_NULL_DATA;
            break;
        case lsql_bool: cType = SQL_C_BIT; sqlType = SQL_BIT; size = 1; p.m_indicator = 1; break;
        case lsql_short: cType = SQL_C_SHORT; sqlType = SQL_SMALLINT; size = 2; p.m_indicator = 2; break;
        case lsql_int: cType = SQL_C_LONG; sqlType = SQL_INTEGER; size = 4; p.m_indicator = 4; break;
        case lsql_int64: cType = SQL_C_SBIGINT; sqlType = SQL_BIGINT; size = 8; p.m_indicator = 8; break;
        case lsql_float: cType = SQL_C_FLOAT; sqlType = SQL_FLOAT; size = 4; p.m_indicator = 4; break;
        case lsql_double: cType = SQL_C_DOUBLE; sqlType = SQL_DOUBLE; size = 8; p.m_indicator = 8; break;
        case lsql_date_kind:
            // For dates and times the size is the length of the written form: 10 for yyyy-mm-dd, 8
            // for hh:mm:ss and 19 for both with a space between. The indicator holds the size of
            // the C structure instead.
            cType = SQL_C_TYPE_DATE; sqlType = SQL_TYPE_DATE; size = 10; buffer = &p.m_date;
            p.m_indicator = sizeof p.m_date;
            break;
        case lsql_time_kind:
            cType = SQL_C_TYPE_TIME; sqlType = SQL_TYPE_TIME; size = 8; buffer = &p.m_time;
            p.m_indicator = sizeof p.m_time;
            break;
        case lsql_timestamp_kind:
            cType = SQL_C_TYPE_TIMESTAMP; sqlType = SQL_TYPE_TIMESTAMP; size = 19; buffer = &p.m_timestamp;
            p.m_indicator = sizeof p.m_timestamp;
            break;
        case lsql_text:
            // An empty text is declared with size 1 while its indicator is 0, so it arrives as an
            // empty string and not as NULL. "abc" gives 3 for both.
            size = p.m_text.size() ? p.m_text.size() : 1;
            buffer = p.m_text.data();
            bufferLength = static_cast<SQLLEN>(p.m_text.size());
            p.m_indicator = static_cast<SQLLEN>(p.m_text.size());
            break;
        case lsql_blob: {
            cType = SQL_C_BINARY;
            sqlType = SQL_LONGVARBINARY;
            const int length = p.m_blob ? p.m_blob->length() : 0;
            size = static_cast<SQLULEN>(length);
            // No data address is bound but the parameter's number, from 1, which SQLParamData
            // later returns as its token. The indicator announces the length in advance: 10 bytes
            // become -110, that is -10 - 100.
            buffer = reinterpret_cast<SQLPOINTER>(static_cast<intptr_t>(i + 1));
            p.m_indicator = SQL_LEN_DATA_AT_EXEC(static_cast<SQLLEN>(length));
            break;
        }
        }
        if (!lsql_ok(SQLBindParameter(m_stmt, static_cast<SQLUSMALLINT>(i + 1), SQL_PARAM_INPUT, cType, sqlType, size,
                                      0, buffer, bufferLength, &p.m_indicator))) {
            report();
            return false;
        }
    }
    return true;
}

bool lsql_statement::execute_direct() {
    if (!allocate())
        return false;
    const SQLRETURN code =
        SQLExecDirectA(m_stmt, reinterpret_cast<SQLCHAR *>(m_sql.data()), static_cast<SQLINTEGER>(m_sql.size()));
    // SQL_NO_DATA is a success here: an UPDATE or DELETE that matched no row returns it.
    if (!lsql_ok(code) && code != SQL_NO_DATA) {
        report();
        return false;
    }
    return true;
}

bool lsql_statement::execute() {
    if (!allocate())
        return false;
    // A cursor left open by an earlier run would make the new execution fail with an invalid
    // cursor state. Without an open cursor this call has no effect.
    SQLFreeStmt(m_stmt, SQL_CLOSE);
    if (m_params.empty())
        return execute_direct();
    if (!prepare())
        return false;
    SQLRETURN code = SQLExecute(m_stmt);
    while (code == SQL_NEED_DATA) {
        SQLPOINTER token = nullptr;
        // Each call finishes the parameter just sent and names the next one. After the last it
        // returns the result of the whole execution, which is judged below the loop.
        code = SQLParamData(m_stmt, &token);
        if (code != SQL_NEED_DATA)
            break;
        const auto number = static_cast<size_t>(reinterpret_cast<intptr_t>(token));
        lblob_read *reader = number >= 1 && number <= m_params.size() ? m_params[number - 1].blob() : nullptr;
        if (!reader || !reader->reset()) {
            // Leaves the state in which the driver waits for data, so that the handle can be used
            // again. A blob parameter with a null reader also ends here.
            SQLCancel(m_stmt);
            return false;
        }
        int length = 0;
        bool sent = true;
        for (const char *chunk = reader->read_chunk(&length); chunk; chunk = reader->read_chunk(&length)) {
            if (!lsql_ok(SQLPutData(m_stmt, const_cast<char *>(chunk), length))) {
                report();
                sent = false;
                break;
            }
        }
        // The reader is told it is finished after a failed send as well, before the statement is
        // cancelled.
        reader->done();
        if (!sent) {
            SQLCancel(m_stmt);
            return false;
        }
    }
    if (!lsql_ok(code) && code != SQL_NO_DATA) {
        report();
        return false;
    }
    return true;
}
