/*
 * Opens an ODBC link in the order ODBC demands: environment handle, connection handle, then the
 * driver connect. Disconnecting undoes these steps in reverse. Transactions own no handle; they
 * switch automatic commit off and on again on the connection's handle. Diagnostics of failed calls
 * are read from the handle concerned, masked and passed to one sink shared by the whole process.
 */
#include "plugins/spreadsheet/odbc/LsqlConnection.h"

#include "plugins/spreadsheet/odbc/LsqlDriverTable.h"

#include <cstdio>

namespace {

// A local static is built at first use, so a sink can be set even while other static objects are
// being initialised. It starts empty, which selects standard error.
lsql_log_sink &sink() {
    static lsql_log_sink current;
    return current;
}

std::string text(const char *value) { return value ? value : ""; }

// An empty secret would match at every position, hence the early return. The search resumes 3
// characters on, past the mask just written: with the secret "*" it would otherwise find its own
// "***" and never end.
void blank(std::string &message, const std::string &secret) {
    if (secret.empty())
        return;
    for (size_t at = message.find(secret); at != std::string::npos; at = message.find(secret, at + 3))
        message.replace(at, secret.size(), "***");
}

}  // namespace

void lsql_set_log_sink(lsql_log_sink replacement) { sink() = std::move(replacement); }

// Diagnostic records are numbered from 1, and the loop ends at the first number the driver has no
// record for. Call it straight after the failure, because the next ODBC call on the same handle
// discards the records.
void lsql_report(SQLSMALLINT type, SQLHANDLE handle, const std::string &secret) {
    if (!handle)
        return;
    for (SQLSMALLINT record = 1;; ++record) {
        SQLCHAR state[6] = {};
        SQLINTEGER native = 0;
        SQLCHAR message[256] = {};
        SQLSMALLINT length = 0;
        if (!lsql_ok(SQLGetDiagRecA(type, handle, record, state, &native, message, sizeof message, &length)))
            return;
        std::string line(reinterpret_cast<const char *>(message));
        blank(line, secret);
        if (sink())
            sink()(line);
        else
            std::fprintf(stderr, "%s\n", line.c_str());
    }
}

lsql_connection::lsql_connection(int kind, const char *database, const char *server, const char *user,
                                 const char *password, const char *options)
    : m_kind(kind), m_server(text(server)), m_user(text(user)), m_password(text(password)),
      m_database(text(database)), m_options(text(options)) {}

lsql_connection::~lsql_connection() { disconnect(); }

std::string lsql_connection::connection_string() const {
    return lsql_connection_string(m_kind, m_database, m_server, m_user, m_password, m_options);
}

// A live link is dropped first. Handles left by a failed attempt are kept and used again by the
// next one, until disconnect frees them. A kind without a driver name fails before any handle is
// allocated.
bool lsql_connection::connect() {
    if (m_connected)
        disconnect();
    const std::string connection = connection_string();
    if (connection.empty())
        return false;
    if (!m_env) {
        if (!lsql_ok(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &m_env)))
            return false;
        // The ODBC version must be declared before a connection handle can be allocated from the
        // environment.
        if (!lsql_ok(SQLSetEnvAttr(m_env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0))) {
            lsql_report(SQL_HANDLE_ENV, m_env);
            return false;
        }
    }
    if (!m_dbc) {
        if (!lsql_ok(SQLAllocHandle(SQL_HANDLE_DBC, m_env, &m_dbc))) {
            // No connection handle exists yet, so the records are on the environment.
            lsql_report(SQL_HANDLE_ENV, m_env);
            return false;
        }
        // The results of these two settings are not checked: a driver that refuses one can still
        // connect.
        SQLSetConnectAttr(m_dbc, SQL_ATTR_ODBC_CURSORS, reinterpret_cast<SQLPOINTER>(SQL_CUR_USE_DRIVER), 0);
        SQLSetConnectAttr(m_dbc, SQL_ATTR_TXN_ISOLATION, reinterpret_cast<SQLPOINTER>(SQL_TXN_READ_COMMITTED), 0);
    }
    // The ODBC call takes a pointer to non-const characters, hence the copy.
    std::string buffer = connection;
    const SQLRETURN code = SQLDriverConnectA(m_dbc, nullptr, reinterpret_cast<SQLCHAR *>(buffer.data()),
                                             static_cast<SQLSMALLINT>(buffer.size()), nullptr, 0, nullptr,
                                             SQL_DRIVER_NOPROMPT);
    if (!lsql_ok(code)) {
        report();
        return false;
    }
    m_connected = true;
    return true;
}

// Stops at the first failing step and keeps the remaining handles in the members, so a later call
// resumes there. Once everything is freed another call does nothing and answers true, which lets
// the destructor follow an explicit close.
bool lsql_connection::disconnect() {
    if (m_connected) {
        if (!lsql_ok(SQLDisconnect(m_dbc))) {
            report();
            return false;
        }
        m_connected = false;
    }
    if (m_dbc) {
        if (!lsql_ok(SQLFreeHandle(SQL_HANDLE_DBC, m_dbc))) {
            report();
            return false;
        }
        m_dbc = SQL_NULL_HDBC;
    }
    if (m_env) {
        if (!lsql_ok(SQLFreeHandle(SQL_HANDLE_ENV, m_env))) {
            lsql_report(SQL_HANDLE_ENV, m_env);
            return false;
        }
        m_env = SQL_NULL_HENV;
    }
    return true;
}

// ODBC has no call to begin a transaction; with automatic commit off, the next statement starts
// one.
bool lsql_transaction::begin() {
    if (!lsql_ok(SQLSetConnectAttr(m_connection->handle(), SQL_ATTR_AUTOCOMMIT,
                                   reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF), 0))) {
        m_connection->report();
        return false;
    }
    m_active = true;
    return true;
}

// On failure the transaction stays active and automatic commit stays off, so a failed commit can
// still be rolled back.
bool lsql_transaction::end(SQLSMALLINT completion) {
    if (!lsql_ok(SQLEndTran(SQL_HANDLE_DBC, m_connection->handle(), completion))) {
        m_connection->report();
        return false;
    }
    // Automatic commit again: a connection left inside a transaction cannot disconnect.
    SQLSetConnectAttr(m_connection->handle(), SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON), 0);
    m_active = false;
    return true;
}
