#pragma once
// Logging category of the SQL storage ("kvt.storage.sql"). Debug lines (every script, every
// transaction step) are off unless enabled with QT_LOGGING_RULES; warnings are on.

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcSql)
