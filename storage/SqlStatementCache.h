#pragma once
// Compiled statements of one connection kept for reuse, keyed by their SQL text. A query takes an
// idle statement of its text (or a newly compiled one) when it first executes and gives it back
// when it is done with it; the statement is then reset with its bindings cleared, so values never
// carry over from one use to the next. Values always stay bound parameters: the key is the text
// with its placeholders.
//
// The cache keeps a bounded number of texts: a text that arrives when the bound is reached drops
// every idle statement first (texts with values spliced in would otherwise pile up). clear()
// finalizes everything idle and must run before the connection closes.

#include <QByteArray>
#include <QHash>

#include <vector>

struct sqlite3;
struct sqlite3_stmt;

class CSqlStatementCache {
public:
    CSqlStatementCache() = default;
    ~CSqlStatementCache();
    CSqlStatementCache(const CSqlStatementCache &) = delete;
    CSqlStatementCache &operator=(const CSqlStatementCache &) = delete;

    // An idle statement of sql, or sql compiled on db; SQLite's result code of the compilation
    // (SQLITE_OK for a reused one). *stmt is null when the text compiles to nothing.
    int acquire(sqlite3 *db, const QByteArray &sql, sqlite3_stmt **stmt);
    // Gives a statement of sql back: reset, bindings cleared, kept for the next acquire.
    void release(const QByteArray &sql, sqlite3_stmt *stmt);
    // Finalizes every idle statement.
    void clear();

    // Texts kept at most, and idle statements kept of one text.
    static constexpr int kMaxTexts = 512;
    static constexpr std::size_t kMaxPerText = 4;

private:
    QHash<QByteArray, std::vector<sqlite3_stmt *>> m_idle;  // text -> idle statements; owned
};
