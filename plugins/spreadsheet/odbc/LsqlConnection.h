#pragma once
// An ODBC connection (unixODBC), its transactions and the diagnostics sink. Failures answer
// false; the driver's diagnostic messages go to the sink (standard error unless replaced), never
// with the connection string, and with the password blanked out.
//   lsql_connection db(3, "/tmp/a.db", "", "", "", "");
//   if (db.connect()) { lsql_transaction t(&db); t.begin(); ...; t.commit(); }

#include <sql.h>
#include <sqlext.h>

#include <functional>
#include <string>

using lsql_log_sink = std::function<void(const std::string &message)>;
// Replaces the diagnostics sink; an empty one restores standard error.
void lsql_set_log_sink(lsql_log_sink sink);
// Sends the diagnostic records of the handle to the sink, each secret replaced by "***".
void lsql_report(SQLSMALLINT type, SQLHANDLE handle, const std::string &secret = {});

class lsql_connection {
public:
    lsql_connection(int kind, const char *database, const char *server, const char *user, const char *password,
                    const char *options);
    ~lsql_connection();
    lsql_connection(const lsql_connection &) = delete;
    lsql_connection &operator=(const lsql_connection &) = delete;

    bool connect();
    bool disconnect();
    bool close() { return disconnect(); }
    bool is_connected() const { return m_connected; }
    int kind() const { return m_kind; }
    SQLHDBC handle() const { return m_dbc; }
    std::string connection_string() const;
    void report() const { lsql_report(SQL_HANDLE_DBC, m_dbc, m_password); }

private:
    SQLHENV m_env = SQL_NULL_HENV;
    SQLHDBC m_dbc = SQL_NULL_HDBC;
    int m_kind;
    bool m_connected = false;
    std::string m_server, m_user, m_password, m_database, m_options;
};

class lsql_transaction {
public:
    explicit lsql_transaction(lsql_connection *connection) : m_connection(connection) {}
    bool begin();
    bool commit() { return end(SQL_COMMIT); }
    bool rollback() { return end(SQL_ROLLBACK); }
    bool is_active() const { return m_active; }

private:
    bool end(SQLSMALLINT completion);
    lsql_connection *m_connection;
    bool m_active = false;
};

inline bool lsql_ok(SQLRETURN code) { return code == SQL_SUCCESS || code == SQL_SUCCESS_WITH_INFO; }
