/*
 * Runs a statement and turns the columns of each row into C++ values. Executing describes every
 * column and binds fixed-size values and short text to a buffer of the column's own, which
 * SQLFetch then fills. After each fetch long text is read in pieces at once, while binary values
 * wait until someone asks for them. The conversions read the raw buffer according to the SQL type,
 * so call them after a successful fetch and before the next one.
 */
#include "plugins/spreadsheet/odbc/LsqlQuery.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

namespace {

// Copies the bytes because a char buffer may not be accessed as another type directly. The buffer
// must hold at least sizeof(T) bytes.
template <typename T> T read(const std::vector<char> &buffer) {
    T value{};
    std::memcpy(&value, buffer.data(), sizeof value);
    return value;
}

bool isCharacter(SQLSMALLINT type) {
    return type == SQL_CHAR || type == SQL_DECIMAL || type == SQL_VARCHAR || type == SQL_WCHAR ||
           type == SQL_WVARCHAR || type == SQL_NUMERIC;
}

// The result is cut at 63 characters.
std::string format(const char *pattern, auto... values) {
    char text[64];
    std::snprintf(text, sizeof text, pattern, values...);
    return text;
}

}  // namespace

// False means that describing or binding failed. After binding, the driver writes to m_buffer and
// m_indicator at every fetch, so this object must not move and the buffer must not be resized.
bool lsql_data_out_var::setup(SQLHSTMT statement, SQLUSMALLINT number) {
    SQLCHAR name[256] = {};
    SQLSMALLINT nameLength = 0, digits = 0, nullable = 0;
    if (!lsql_ok(SQLDescribeColA(statement, number, name, sizeof name, &nameLength, &m_sqlType, &m_size, &digits,
                                 &nullable)))
        return false;
    m_name = reinterpret_cast<const char *>(name);
    m_number = number;
    SQLSMALLINT cType = 0;
    size_t fixed = 0;
    switch (m_sqlType) {
    case SQL_INTEGER: m_kind = lsql_int; cType = SQL_C_SLONG; fixed = 4; break;
    case SQL_SMALLINT: m_kind = lsql_short; cType = SQL_C_SSHORT; fixed = 2; break;
    // Shares its kind with SQL_SMALLINT but fills only one byte, so the conversions go by
    // m_sqlType, not by m_kind.
    case SQL_TINYINT: m_kind = lsql_short; cType = SQL_C_STINYINT; fixed = 1; break;
    case SQL_FLOAT: case SQL_REAL: m_kind = lsql_float; cType = SQL_C_FLOAT; fixed = 4; break;
    case SQL_DOUBLE: m_kind = lsql_double; cType = SQL_C_DOUBLE; fixed = 8; break;
    case SQL_TYPE_DATE: m_kind = lsql_date_kind; cType = SQL_C_TYPE_DATE; fixed = sizeof(SQL_DATE_STRUCT); break;
    case SQL_TYPE_TIME: m_kind = lsql_time_kind; cType = SQL_C_TYPE_TIME; fixed = sizeof(SQL_TIME_STRUCT); break;
    case SQL_TYPE_TIMESTAMP:
        m_kind = lsql_timestamp_kind; cType = SQL_C_TYPE_TIMESTAMP; fixed = sizeof(SQL_TIMESTAMP_STRUCT);
        break;
    case SQL_BIT: m_kind = lsql_bool; cType = SQL_C_BIT; fixed = 1; break;
    case SQL_BIGINT: m_kind = lsql_int64; cType = SQL_C_SBIGINT; fixed = 8; break;
    case SQL_LONGVARCHAR: case SQL_LONGVARBINARY: case SQL_WLONGVARCHAR: case SQL_BINARY: case SQL_VARBINARY:
        m_kind = lsql_blob;
        m_chunked = true;
        // Only binary types get a reader, which borrows m_buffer for its chunks. The long
        // character types are read as text by afterFetch.
        if (binary())
            m_reader = std::make_unique<lblob_read_result>(m_size, number, statement, &m_buffer);
        return true;
    default:
        if (!isCharacter(m_sqlType) && m_sqlType != SQL_GUID)
            return true;  // no value kind: left unbound
        m_kind = lsql_text;
        // A size of 0 means the driver does not know the length. Such columns, and very wide ones,
        // are read in pieces instead of being bound.
        if (m_size == 0 || m_size > kLargestBound) {
            m_chunked = true;
            return true;
        }
        // One byte more for the terminator, and at least 256: a size of 10 gives 256 bytes, a size
        // of 300 gives 301.
        m_buffer.assign(std::max<size_t>(m_size + 1, 256), '\0');
        return lsql_ok(SQLBindCol(statement, number, SQL_C_CHAR, m_buffer.data(), static_cast<SQLLEN>(m_buffer.size()),
                                  &m_indicator));
    }
    // 16 bytes hold the largest fixed value, the timestamp record: six 2-byte fields and a 4-byte
    // fraction.
    m_buffer.assign(16, '\0');
    (void)fixed;
    return lsql_ok(SQLBindCol(statement, number, cType, m_buffer.data(), static_cast<SQLLEN>(m_buffer.size()), &m_indicator));
}

void lsql_data_out_var::afterFetch(SQLHSTMT statement) {
    m_text.clear();
    if (m_kind == lsql_text && !m_chunked) {
        // The indicator is the value's full length, or negative for NULL, which leaves the text
        // empty. It can exceed what fitted: 300 with a 256-byte buffer copies 255 bytes, leaving
        // out the terminator.
        if (m_indicator > 0)
            m_text.assign(m_buffer.data(), std::min<size_t>(static_cast<size_t>(m_indicator), m_buffer.size() - 1));
        return;
    }
    if (!m_chunked)
        return;
    if (m_reader) {
        // Read when asked for: through the reader, or whole by bytes().
        m_reader->next_row();
        m_unread = true;
        m_indicator = 0;
        return;
    }
    // Long text: 4096 bytes at a time, as characters (no terminators kept).
    const SQLSMALLINT cType = SQL_C_CHAR;
    const size_t terminator = 1;
    char chunk[4096];
    // Each SQLGetData call continues where the last one stopped. For a 5000-byte value the first
    // call reports 5000 and 4095 are taken; the second reports 905 and ends with SQL_SUCCESS.
    for (;;) {
        SQLLEN length = 0;
        const SQLRETURN code = SQLGetData(statement, m_number, cType, chunk, sizeof chunk, &length);
        // Also the way out when nothing is left or the driver fails; the text gathered so far is
        // kept.
        if (!lsql_ok(code) || length == SQL_NULL_DATA) {
            m_indicator = length == SQL_NULL_DATA ? SQL_NULL_DATA : m_indicator;
            return;
        }
        m_indicator = 0;
        const size_t room = sizeof chunk - terminator;
        const size_t got = (length == SQL_NO_TOTAL || static_cast<size_t>(length) > room) ? room : static_cast<size_t>(length);
        m_text.append(chunk, got);
        // SQL_SUCCESS means that the rest fitted; SQL_SUCCESS_WITH_INFO means that it was cut and
        // more follows.
        if (code == SQL_SUCCESS)
            return;
    }
}

bool lsql_data_out_var::binary() const {
    return m_sqlType == SQL_BINARY || m_sqlType == SQL_VARBINARY || m_sqlType == SQL_LONGVARBINARY;
}

// The driver hands out the value once, so after this call bytes() no longer reads it and gives
// only what it had already gathered. Call reset() on the reader before the first chunk, since that
// sizes the buffer.
lblob_read *lsql_data_out_var::blob_reader() {
    if (!m_reader)
        return nullptr;
    m_unread = false;  // the caller reads the value
    return m_reader.get();
}

// The first call after a fetch reads the whole value and keeps it; later calls return the same
// text. The next fetch clears it, so copy it to keep it longer.
const std::string &lsql_data_out_var::bytes() const {
    if (m_reader && m_unread) {
        m_unread = false;
        m_text.clear();
        if (m_reader->reset()) {
            int length = 0;
            for (const char *chunk = m_reader->read_chunk(&length); chunk; chunk = m_reader->read_chunk(&length))
                m_text.append(chunk, static_cast<size_t>(length));
            m_reader->done();
        }
    }
    return m_text;
}

bool lsql_data_out_var::to_bool() const {
    switch (m_sqlType) {
    case SQL_BIT: case SQL_TINYINT: return m_buffer.size() && m_buffer[0] != 0;
    default: return to_double() != 0;
    }
}

int lsql_data_out_var::to_int() const {
    switch (m_sqlType) {
    case SQL_BIGINT: return static_cast<int>(read<int64_t>(m_buffer));
    default: return static_cast<int>(to_double());
    }
}

// Read directly, because a double holds whole numbers exactly only up to 2^53: 9007199254740993
// would come back as 9007199254740992.
int64_t lsql_data_out_var::to_int64() const {
    if (m_sqlType == SQL_BIGINT)
        return read<int64_t>(m_buffer);
    return static_cast<int64_t>(to_double());
}

// An unbound column has an empty buffer and gives 0, as do types without a numeric case, such as
// dates.
double lsql_data_out_var::to_double() const {
    if (m_buffer.empty())
        return 0;
    switch (m_sqlType) {
    case SQL_INTEGER: return read<int32_t>(m_buffer);
    case SQL_SMALLINT: return read<int16_t>(m_buffer);
    case SQL_FLOAT: case SQL_REAL: return read<float>(m_buffer);
    case SQL_DOUBLE: return read<double>(m_buffer);
    case SQL_BIT: return static_cast<unsigned char>(m_buffer[0]);
    case SQL_TINYINT: return static_cast<signed char>(m_buffer[0]);
    case SQL_BIGINT: return static_cast<double>(read<int64_t>(m_buffer));
    default: return 0;
    }
}

// Floating values get two decimals (2.5 gives "2.50"), and months and days are not padded
// ("1999/3/5"). Binary and long text columns give the word "blob"; their content comes from
// bytes().
std::string lsql_data_out_var::to_string() const {
    switch (m_sqlType) {
    case SQL_INTEGER: case SQL_SMALLINT: case SQL_TINYINT: return format("%d", to_int());
    case SQL_FLOAT: case SQL_REAL: case SQL_DOUBLE: return format("%.2f", to_double());
    case SQL_BIGINT: return format("%" PRId64, to_int64());
    case SQL_BIT: return to_bool() ? "true" : "false";
    case SQL_TYPE_DATE: {
        const auto d = read<SQL_DATE_STRUCT>(m_buffer);
        return format("%04d/%d/%d", d.year, d.month, d.day);
    }
    case SQL_TYPE_TIME: {
        const auto t = read<SQL_TIME_STRUCT>(m_buffer);
        return format("%02d:%02d:%02d", t.hour, t.minute, t.second);
    }
    case SQL_TYPE_TIMESTAMP: {
        const auto s = read<SQL_TIMESTAMP_STRUCT>(m_buffer);
        return format("%04d/%d/%d %02d:%02d:%02d", s.year, s.month, s.day, s.hour, s.minute, s.second);
    }
    case SQL_LONGVARBINARY: case SQL_LONGVARCHAR: case SQL_WLONGVARCHAR: case SQL_BINARY: case SQL_VARBINARY:
        return "blob";
    default: return m_text;
    }
}

// Only stores the SQL, with null taken as empty; nothing runs before execute().
lsql_query::lsql_query(lsql_statement *statement, const char *sql) : m_statement(statement) {
    m_statement->set_sql(sql ? sql : "");
}

// The columns of an earlier run are dropped first. A statement without a result set has 0 columns
// and still succeeds.
bool lsql_query::execute() {
    m_columns.clear();
    if (!m_statement->execute())
        return false;
    SQLHSTMT statement = m_statement->handle();
    SQLSMALLINT count = 0;
    if (!lsql_ok(SQLNumResultCols(statement, &count))) {
        m_statement->report();
        return false;
    }
    // ODBC numbers result columns from 1; 0 is the bookmark column.
    for (SQLSMALLINT number = 1; number <= count; ++number) {
        // Allocated singly so that the addresses bound in setup stay valid while m_columns grows.
        auto column = std::make_unique<lsql_data_out_var>();
        if (!column->setup(statement, static_cast<SQLUSMALLINT>(number))) {
            m_statement->report();
            return false;
        }
        m_columns.push_back(std::move(column));
    }
    return true;
}

// False means either the end of the rows or an error; only an error is reported.
bool lsql_query::fetch() {
    SQLHSTMT statement = m_statement->handle();
    const SQLRETURN code = SQLFetch(statement);
    if (!lsql_ok(code)) {
        if (code != SQL_NO_DATA)
            m_statement->report();
        return false;
    }
    for (auto &column : m_columns)
        column->afterFetch(statement);
    return true;
}
