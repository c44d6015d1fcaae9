/*
 * Turns a driver kind and the login values into an ODBC connection string. The table supplies the
 * leading driver attribute, and the kind then decides which attributes follow and under which
 * names. One table serves the whole process, so a changed driver name shows in every string built
 * afterwards.
 */
#include "plugins/spreadsheet/odbc/LsqlDriverTable.h"

namespace {
constexpr int kFixedKinds = 15;
// The index is the kind. Kind 0 has an empty name, so it yields no connection string until a name
// is set.
const char *const kDriverNames[kFixedKinds] = {
    "",
    "DRIVER=MySQL ODBC 3.51 Driver;",
    "DRIVER=PostgreSQL ANSI;",
    "DRIVER=SQLite3 ODBC Driver;",
    "DRIVER={Oracle in instantclient10_2};",
    "Driver={Microsoft Access Driver (*.mdb)};",
    "DRIVER=SQL Server;",
    "Driver={Microsoft Excel Driver (*.xls)};",
    "Driver={Microsoft Excel Driver (*.xls)};",
    "Driver={Microsoft Paradox Driver (*.db)};",
    "Driver={Microsoft Text Driver (*.txt; *.csv)};",
    "Driver={Microsoft dBase Driver (*.dbf)};",
    "Driver={Microsoft Visual FoxPro Driver};",
    "Driver={Microsoft Visual FoxPro Driver};",
    "Driver={Easysoft IB7 ODBC};",
};

// These kinds are opened by file path alone: server, user and password are left out of their
// strings.
bool isFileForm(int kind) { return kind == 5 || (kind >= 7 && kind <= 11); }

// 0 means that no DriverID attribute is written; kind 7 gives "DriverID=790;".
int driverId(int kind) {
    if (kind == 7 || kind == 8)
        return 790;
    return kind == 9 ? 26 : 0;
}
}  // namespace

lsql_driver_table &lsql_driver_table::instance() {
    static lsql_driver_table table;
    return table;
}

lsql_driver_table::lsql_driver_table() : m_names(kDriverNames, kDriverNames + kFixedKinds) {}

// Kinds outside 0 to 14, negative ones included, live in a searched list. An existing entry is
// overwritten, so each kind occurs there once.
bool lsql_driver_table::set_driver_name(int kind, const std::string &name) {
    if (kind >= 0 && kind < kFixedKinds) {
        m_names[static_cast<size_t>(kind)] = name;
        return true;
    }
    for (auto &[other, text] : m_others) {
        if (other == kind) {
            text = name;
            return true;
        }
    }
    m_others.emplace_back(kind, name);
    return true;
}

std::string lsql_driver_table::driver_name(int kind) const {
    if (kind >= 0 && kind < kFixedKinds)
        return m_names[static_cast<size_t>(kind)];
    for (const auto &[other, text] : m_others)
        if (other == kind)
            return text;
    return {};
}

// For example "a;b}" becomes "{a;b}}}": the inner brace is doubled and the last one closes the
// value. Emptiness is tested before front() and back(), which need at least one character.
std::string lsql_quote_value(const std::string &value) {
    // Plain values go as they are: some drivers (SQLite's) do not take braces off.
    const bool plain = value.find_first_of(";{}") == std::string::npos && (value.empty() || (value.front() != ' ' && value.back() != ' '));
    if (plain)
        return value;
    std::string quoted = "{";
    for (char c : value) {
        quoted += c;
        if (c == '}')
            quoted += '}';
    }
    return quoted + "}";
}

// Kind 3 with only the database "/tmp/a.db" gives "DRIVER=SQLite3 ODBC
// Driver;SERVER=;UID=;PWD=;DATABASE=/tmp/a.db;".
std::string lsql_connection_string(int kind, const std::string &database, const std::string &server,
                                   const std::string &user, const std::string &password, const std::string &options) {
    std::string text = lsql_driver_table::instance().driver_name(kind);
    if (text.empty())
        return {};
    if (isFileForm(kind)) {
        text += "DBQ=" + lsql_quote_value(database) + ";";
        if (const int id = driverId(kind))
            text += "DriverID=" + std::to_string(id) + ";";
    } else if (kind == 12 || kind == 13) {
        // Kinds 12 and 13 start with the same driver name; only SourceType tells a database
        // container (DBC) from free tables (DBF).
        text += (kind == 12 ? "SourceType=DBC;SourceDb=" : "SourceType=DBF;SourceDb=") + lsql_quote_value(database) + ";";
    } else {
        text += "SERVER=" + lsql_quote_value(server) + ";UID=" + lsql_quote_value(user) + ";PWD=" +
                lsql_quote_value(password) + ";";
        if (!database.empty())
            text += (kind == 4 ? "DBQ=" : "DATABASE=") + lsql_quote_value(database) + ";";
        if (kind == 2)
            text += "ReadOnly=0;";
    }
    // The options go in unquoted, so the caller must pass complete "NAME=value;" attributes.
    return text + options;
}
