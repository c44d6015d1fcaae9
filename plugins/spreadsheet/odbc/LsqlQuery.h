#pragma once
// A query over a statement and its typed result columns. Fixed-size and short character columns
// are bound; long text and character columns over 64 KiB are read after each fetch in 4096-byte
// chunks, never allocated at their declared size. A binary column is not read by the fetch: its
// reader (blob_reader) streams it in 4096-byte chunks, for instance into a parameter of another
// statement, or bytes() reads it whole on first asking.
//   lsql_query q(&statement, "SELECT id, name FROM t");
//   if (q.execute()) while (q.fetch()) use(q.column(0).to_int(), q.column(1).to_string());

#include "plugins/spreadsheet/odbc/LblobRead.h"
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
    // The bytes of a long column (or the text of a character column) of the current row. A
    // binary value is read through the column's reader on the first call for a row; after the
    // reader streamed it elsewhere it is empty.
    const std::string &bytes() const;

    // Reads the current row's value of a binary column in chunks of up to 4096 bytes into the
    // column's own buffer: reset readies the buffer, and read_chunk returns null and 0 at the end
    // of the value, on NULL and on a driver error. A value can be read once per row. length is
    // the value's own length when the driver tells it before the reading (a statement that takes
    // the value as a parameter declares that many bytes), else the declared column size.
    class lblob_read_result : public lblob_read {
    public:
        static constexpr int kChunk = 4096;
        lblob_read_result(SQLULEN declaredSize, SQLUSMALLINT column, SQLHSTMT statement, std::vector<char> *buffer);
        int length() override;
        bool reset() override;
        bool done() override { return true; }
        const char *read_chunk(int *length) override;
        // A new row: its length is asked for again.
        void next_row() { m_length = -1; }

    private:
        SQLULEN m_declaredSize;
        SQLUSMALLINT m_column;
        SQLHSTMT m_statement;
        std::vector<char> *m_buffer;  // the column's
        int m_length = -1;            // the current row's, once asked; -1: not yet
    };
    // The reader of a binary column for the current row; null for other columns. Streaming it
    // uses the row's value up.
    lblob_read *blob_reader();

private:
    friend class lsql_query;
    bool setup(SQLHSTMT statement, SQLUSMALLINT number);
    void afterFetch(SQLHSTMT statement);
    bool chunked() const { return m_chunked; }
    bool binary() const;

    std::string m_name;
    SQLSMALLINT m_sqlType = 0;
    SQLULEN m_size = 0;
    SQLUSMALLINT m_number = 0;
    lsql_var_kind m_kind = lsql_none;
    bool m_chunked = false;
    SQLLEN m_indicator = 0;
    std::vector<char> m_buffer;  // bound character data, 16 bytes for a fixed-size value, or a binary chunk
    mutable std::string m_text;
    mutable std::unique_ptr<lblob_read_result> m_reader;  // binary columns only
    mutable bool m_unread = false;  // a binary value of the current row waits for its reader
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
