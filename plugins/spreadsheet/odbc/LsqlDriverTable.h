#pragma once
// The driver names of the ODBC layer by driver kind (0 to 14 fixed, others added), and the
// connection string of a kind. A user-given value (server, user, password, database) holding
// ";", "{" or "}" (or blanks at its ends) is brace-quoted, so it cannot add an attribute.
//   lsql_driver_table::instance().driver_name(3);   // "DRIVER=SQLite3 ODBC Driver;"
//   lsql_connection_string(3, "/tmp/a.db", "", "", "", "")

#include <string>
#include <utility>
#include <vector>

class lsql_driver_table {
public:
    static lsql_driver_table &instance();
    bool set_driver_name(int kind, const std::string &name);
    std::string driver_name(int kind) const;

private:
    lsql_driver_table();
    std::vector<std::string> m_names;
    std::vector<std::pair<int, std::string>> m_others;
};

// The value as it is when plain, else "{value}" with every "}" doubled.
std::string lsql_quote_value(const std::string &value);

// The connection string of the kind; empty when the kind has no driver name.
std::string lsql_connection_string(int kind, const std::string &database, const std::string &server,
                                   const std::string &user, const std::string &password, const std::string &options);
