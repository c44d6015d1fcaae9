#pragma once
// The SQL scripts of the document database, built into the program as Qt resources
// (":/KVT/SQL/Database.sql", ":/KVT/SQL/DatabaseData.sql", ":/KVT/SQL/UndoFunctional.sql").

#include <QString>

// The whole text of a script resource; throws CSqlException when the resource is missing.
QString readSqlResource(const QString &path);
