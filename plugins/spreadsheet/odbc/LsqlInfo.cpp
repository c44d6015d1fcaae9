/*
 * Fetches driver facts through SQLGetInfo into local buffers, reporting failures to the
 * diagnostics sink, and splits counts of seconds into the date and time records that ODBC
 * parameters use.
 */
#include "plugins/spreadsheet/odbc/LsqlInfo.h"

// The buffer is zeroed and the driver is told one byte less than its size, so the text is
// terminated in any case.
std::string lsql_info::text(SQLUSMALLINT type) const {
    char buffer[4096] = {};
    SQLSMALLINT length = 0;
    if (!lsql_ok(SQLGetInfoA(m_dbc, type, buffer, sizeof buffer - 1, &length))) {
        lsql_report(SQL_HANDLE_DBC, m_dbc);
        return {};
    }
    return length > 0 ? std::string(buffer) : std::string();
}

// The caller's value is written only on success and keeps its old content otherwise.
bool lsql_info::number(SQLUSMALLINT type, int &value) const {
    SQLUINTEGER result = 0;  // a 16-bit answer fills the low half of a zeroed word
    if (!lsql_ok(SQLGetInfoA(m_dbc, type, &result, sizeof result, nullptr))) {
        lsql_report(SQL_HANDLE_DBC, m_dbc);
        return false;
    }
    value = static_cast<int>(result);
    return true;
}

namespace {
// gmtime_r fills the caller's record instead of a static one shared between threads, and works in
// UTC whatever the local zone.
bool brokenDown(int64_t seconds, std::tm &parts) {
    const std::time_t value = static_cast<std::time_t>(seconds);
    return gmtime_r(&value, &parts) != nullptr;
}
}  // namespace

SQL_DATE_STRUCT lsql_date(int64_t seconds) {
    std::tm p{};
    if (!brokenDown(seconds, p))
        return {};
    // The C library counts years from 1900 and months from 0: second 0 gives 70 and 0, hence 1970
    // and 1.
    return {static_cast<SQLSMALLINT>(p.tm_year + 1900), static_cast<SQLUSMALLINT>(p.tm_mon + 1),
            static_cast<SQLUSMALLINT>(p.tm_mday)};
}

SQL_TIME_STRUCT lsql_time(int64_t seconds) {
    std::tm p{};
    if (!brokenDown(seconds, p))
        return {};
    return {static_cast<SQLUSMALLINT>(p.tm_hour), static_cast<SQLUSMALLINT>(p.tm_min), static_cast<SQLUSMALLINT>(p.tm_sec)};
}

SQL_TIMESTAMP_STRUCT lsql_timestamp(int64_t seconds) {
    std::tm p{};
    if (!brokenDown(seconds, p))
        return {};
    // The last field is the fraction of a second, which a count of whole seconds does not have.
    return {static_cast<SQLSMALLINT>(p.tm_year + 1900), static_cast<SQLUSMALLINT>(p.tm_mon + 1),
            static_cast<SQLUSMALLINT>(p.tm_mday), static_cast<SQLUSMALLINT>(p.tm_hour),
            static_cast<SQLUSMALLINT>(p.tm_min), static_cast<SQLUSMALLINT>(p.tm_sec), 0};
}
