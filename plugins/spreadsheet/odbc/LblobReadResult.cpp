#include "plugins/spreadsheet/odbc/LsqlQuery.h"

#include <climits>

lsql_data_out_var::lblob_read_result::lblob_read_result(SQLULEN declaredSize, SQLUSMALLINT column, SQLHSTMT statement,
                                                        std::vector<char> *buffer)
    : m_declaredSize(declaredSize), m_column(column), m_statement(statement), m_buffer(buffer) {}

int lsql_data_out_var::lblob_read_result::length() {
    if (m_length >= 0)
        return m_length;
    // A read of no bytes tells the length of the whole value and takes nothing of it. The
    // declared size alone can be shorter than the value (255 for a BLOB of one driver), and a
    // statement given it as the parameter's size would cut the value there.
    SQLLEN total = 0;
    char none = 0;
    const SQLRETURN code = m_statement ? SQLGetData(m_statement, m_column, SQL_C_BINARY, &none, 0, &total) : SQL_ERROR;
    if (lsql_ok(code) && total >= 0)
        m_length = total > static_cast<SQLLEN>(INT_MAX) ? INT_MAX : static_cast<int>(total);
    else if (lsql_ok(code) && total == SQL_NULL_DATA)
        m_length = 0;
    else
        m_length = m_declaredSize > static_cast<SQLULEN>(INT_MAX) ? INT_MAX : static_cast<int>(m_declaredSize);
    return m_length;
}

bool lsql_data_out_var::lblob_read_result::reset() {
    if (!m_buffer)
        return false;
    if (m_buffer->size() < static_cast<size_t>(kChunk))
        m_buffer->resize(kChunk);
    return true;
}

const char *lsql_data_out_var::lblob_read_result::read_chunk(int *length) {
    *length = 0;
    if (!m_buffer || m_buffer->size() < static_cast<size_t>(kChunk) || !m_statement)
        return nullptr;
    SQLLEN got = 0;
    const SQLRETURN code = SQLGetData(m_statement, m_column, SQL_C_BINARY, m_buffer->data(), kChunk, &got);
    // SQL_NO_DATA after the last piece, SQL_NULL_DATA for NULL, an error: the end. A driver that
    // cannot tell the rest's length (SQL_NO_TOTAL) has filled the chunk, as it has for a rest
    // longer than the chunk.
    if (!lsql_ok(code) || (got <= 0 && got != SQL_NO_TOTAL))
        return nullptr;
    *length = got == SQL_NO_TOTAL || got > kChunk ? kChunk : static_cast<int>(got);
    return m_buffer->data();
}
