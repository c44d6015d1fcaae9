#pragma once
// A statement with typed input parameters; a statement without parameters runs its SQL directly.
// Parameters are bound at every execution (large values are sent in chunks through
// SQLPutData); a parameter of kind 0 is bound as SQL NULL.
//   lsql_statement insert(&db, "INSERT INTO t VALUES (?, ?)");
//   insert.param(0).set_int(1); insert.param(1).set_text("a");
//   insert.execute();

#include "plugins/spreadsheet/odbc/LsqlConnection.h"

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

class lblob_read;

enum lsql_var_kind {
    lsql_none = 0, lsql_bool, lsql_short, lsql_int, lsql_int64, lsql_float, lsql_double,
    lsql_date_kind, lsql_time_kind, lsql_timestamp_kind, lsql_text, lsql_blob
};

class lsql_data_in_var {
public:
    void set_none() { m_kind = lsql_none; }
    void set_bool(bool value);
    void set_short(int16_t value);
    void set_int(int32_t value);
    void set_int64(int64_t value);
    void set_float(float value);
    void set_double(double value);
    void set_text(const std::string &value);
    void set_date(int year, int month, int day);
    void set_time(int hour, int minute, int second);
    void set_timestamp(int year, int month, int day, int hour, int minute, int second);
    // The reader stays the caller's until the statement has executed.
    void set_blob(lblob_read *reader);
    lblob_read *blob() const { return m_kind == lsql_blob ? m_blob : nullptr; }
    lsql_var_kind kind() const { return m_kind; }

private:
    friend class lsql_statement;
    lsql_var_kind m_kind = lsql_none;
    std::string m_text;
    SQL_DATE_STRUCT m_date{};
    SQL_TIME_STRUCT m_time{};
    SQL_TIMESTAMP_STRUCT m_timestamp{};
    union {
        unsigned char b;
        int16_t s;
        int32_t i;
        int64_t l;
        float f;
        double d;
    } m_value{};
    lblob_read *m_blob = nullptr;
    SQLLEN m_indicator = 0;
};

class lsql_statement {
public:
    lsql_statement(lsql_connection *connection, const char *sql);
    ~lsql_statement();
    lsql_statement(const lsql_statement &) = delete;
    lsql_statement &operator=(const lsql_statement &) = delete;

    bool set_sql(const char *sql);
    bool prepare();
    bool execute();
    bool execute_direct();
    // The parameter at index (from 0); the list grows as needed.
    lsql_data_in_var &param(size_t index);
    SQLHSTMT handle();
    void report() { lsql_report(SQL_HANDLE_STMT, m_stmt); }

private:
    bool bind();
    bool allocate();
    lsql_connection *m_connection;
    SQLHSTMT m_stmt = SQL_NULL_HSTMT;
    std::string m_sql;
    std::deque<lsql_data_in_var> m_params;  // stable addresses for the bound buffers
    bool m_prepared = false;
};
