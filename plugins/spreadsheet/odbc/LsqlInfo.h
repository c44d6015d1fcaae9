/*
 * Answers questions about a connected driver by passing one SQLGetInfo code to one of two private
 * helpers, for texts or for numbers. Each call asks the driver again, as no answer is stored. The
 * separate date functions need no connection.
 */
#pragma once
// Driver information of a connection (8-bit SQLGetInfo). Texts are empty when the call fails;
// numbers answer whether the call succeeded.

#include "plugins/spreadsheet/odbc/LsqlConnection.h"

#include <ctime>
#include <string>

// Holds a borrowed connection handle, which must be connected and outlive this object. After a
// disconnect and a new connect the handle is a different one, so build a new object then.
class lsql_info {
public:
    // The handle is copied here, once, so the connection must be non-null and already connected.
    explicit lsql_info(const lsql_connection *connection) : m_dbc(connection->handle()) {}
    explicit lsql_info(SQLHDBC handle) : m_dbc(handle) {}

    std::string server_name() const { return text(SQL_SERVER_NAME); }
    std::string user_name() const { return text(SQL_USER_NAME); }
    std::string database_name() const { return text(SQL_DATABASE_NAME); }
    std::string data_source_name() const { return text(SQL_DATA_SOURCE_NAME); }
    std::string dbms_name() const { return text(SQL_DBMS_NAME); }
    std::string dbms_version() const { return text(SQL_DBMS_VER); }
    std::string driver_file_name() const { return text(SQL_DRIVER_NAME); }
    std::string driver_version() const { return text(SQL_DRIVER_VER); }
    std::string driver_odbc_version() const { return text(SQL_DRIVER_ODBC_VER); }
    std::string driver_manager_version() const { return text(SQL_DM_VER); }
    std::string odbc_version() const { return text(SQL_ODBC_VER); }
    // For the limits, ODBC uses 0 to say that there is no fixed limit or that it is unknown, so do
    // not take 0 as "none allowed".
    bool max_driver_connections(int &value) const { return number(SQL_MAX_DRIVER_CONNECTIONS, value); }
    bool max_concurrent_activities(int &value) const { return number(SQL_MAX_CONCURRENT_ACTIVITIES, value); }
    bool max_table_name_length(int &value) const { return number(SQL_MAX_TABLE_NAME_LEN, value); }
    bool max_user_name_length(int &value) const { return number(SQL_MAX_USER_NAME_LEN, value); }
    bool max_column_name_length(int &value) const { return number(SQL_MAX_COLUMN_NAME_LEN, value); }
    bool max_columns_in_table(int &value) const { return number(SQL_MAX_COLUMNS_IN_TABLE, value); }
    bool odbc_interface_conformance(int &value) const { return number(SQL_ODBC_INTERFACE_CONFORMANCE, value); }
    // The driver answers "Y" or "N". Only the first character is tested, and the empty text of a
    // failed call counts as no.
    bool need_long_data_length() const { return text(SQL_NEED_LONG_DATA_LEN).rfind('Y', 0) == 0; }
    bool describe_parameter() const { return text(SQL_DESCRIBE_PARAMETER).rfind('Y', 0) == 0; }

private:
    std::string text(SQLUSMALLINT type) const;
    bool number(SQLUSMALLINT type, int &value) const;
    SQLHDBC m_dbc;
};

// Date and time records of a count of seconds since 1970-01-01 UTC; all zero when the C library
// cannot break the value down.
SQL_DATE_STRUCT lsql_date(int64_t seconds);
// Whole days are dropped: 90061 seconds, one day and 3661 seconds, gives 01:01:01.
SQL_TIME_STRUCT lsql_time(int64_t seconds);
SQL_TIMESTAMP_STRUCT lsql_timestamp(int64_t seconds);
