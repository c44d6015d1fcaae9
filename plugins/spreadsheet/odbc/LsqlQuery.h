#pragma once
// A query over a statement and its typed result columns. Fixed-size and short character columns
// are bound; long text, binary columns (as their bytes) and character columns over 64 KiB are
// read after each fetch in 4096-byte chunks, never allocated at their declared size.
//   lsql_query q(&statement, "SELECT id, name FROM t");
//   if (q.execute()) while (q.fetch()) use(q.column(0).to_int(), q.column(1).to_string());

#include "plugins/spreadsheet/odbc/LsqlStatement.h"

#include <memory>
#include <string>
#include <vector>

class lsql_data_out_var {
public:
    static constexpr SQLULEN kLargestBound = 64 * 1024;

    lsql_var_kind kind() const { return m_kind; }
    bool is_none() const { return m_kind == lsql_none; }
    bool is_null() const { return m_indicator == SQL_NULL_DATA; }
    const std::string &name() const { return m_name; }
    SQLSMALLINT sql_type() const { return m_sqlType; }
    size_t buffer_size() const { return m_buffer.size(); }
    bool to_bool() const;
    int to_int() const;
    int64_t to_int64() const;
    double to_double() const;
    std::string to_string() const;
    // The bytes of a long column (or the text of a character column) of the current row.
    const std::string &bytes() const { return m_text; }

private:
    friend class lsql_query;
    bool setup(SQLHSTMT statement, SQLUSMALLINT number);
    void afterFetch(SQLHSTMT statement);
    bool chunked() const { return m_chunked; }

    std::string m_name;
    SQLSMALLINT m_sqlType = 0;
    SQLULEN m_size = 0;
    SQLUSMALLINT m_number = 0;
    lsql_var_kind m_kind = lsql_none;
    bool m_chunked = false;
    SQLLEN m_indicator = 0;
    std::vector<char> m_buffer;  // bound character data, or 16 bytes for a fixed-size value
    std::string m_text;
};

class lsql_query {
public:
    lsql_query(lsql_statement *statement, const char *sql);
    bool execute();
    bool fetch();
    size_t column_count() const { return m_columns.size(); }
    lsql_data_out_var &column(size_t index) { return *m_columns.at(index); }

private:
    lsql_statement *m_statement;
    std::vector<std::unique_ptr<lsql_data_out_var>> m_columns;
};
