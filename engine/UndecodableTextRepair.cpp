// Opening a document whose texts hold bytes that are no UTF-8: a lone surrogate as CESU-8 or
// SQLite's own conversion of UTF-16 writes it (ED A0 80), a byte no UTF-8 text holds, a character
// cut short or written too long. The model reads every text as Unicode, so such bytes were shown
// as U+FFFD without a word, while the file kept them. Each text column of the tables the plan is
// read from is scanned once, in one query a table; a text that is no UTF-8 is written back as the
// plan shows it, without an undo step (opening is no edit), and named in the opening warning; the
// file changes when the document is saved.

#include "engine/ModelLoader.h"
#include "engine/ScheduleEngine.h"
#include "engine/WriteWithoutUndoStep.h"

#include "model/Project.h"
#include "storage/ISqlStorage.h"
#include "storage/SqlQuery.h"
#include "storage/WellFormedUtf8.h"

#include <QByteArrayView>
#include <QChar>
#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <sqlite3.h>

#include <vector>

using namespace kvt::load;

namespace {

// The tables the plan is read from that hold texts a user reads, in the order they are named.
constexpr const char *kUndecodableTextTables[] = {"Tasks",     "Resources",  "Assignments", "Resource_Rate_Groups",
                                                  "Calendars", "Work_Weeks", "Calendar_Exceptions", "Issues"};

// At most this many texts are named one by one; the others are counted.
constexpr int kUndecodableTextsNamed = 20;

struct UndecodableText {
    const char *table;
    qint64 row;
    QString column;
    QString shown;  // the text as the plan reads it
};

// The text columns of a stored table (its declared type holds "TEXT", "CHAR" or "CLOB", as
// SQLite gives such a column text affinity); none when the document has no such table.
QStringList textColumnsOf(ISqlStorage *storage, const char *table) {
    bool isTable = false;
    forEachRow(storage, QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = :Name;"),
               QStringLiteral(":Name"), QVariant(QString::fromLatin1(table)), [&](const CSqlQuery &) { isTable = true; });
    QStringList columns;
    if (!isTable)
        return columns;
    forEachRow(storage, QStringLiteral("PRAGMA table_info(\"%1\");").arg(QLatin1String(table)), [&](const CSqlQuery &row) {
        const QString type = row.value(QStringLiteral("type")).toString().toUpper();
        if (type.contains(QLatin1String("TEXT")) || type.contains(QLatin1String("CHAR")) || type.contains(QLatin1String("CLOB")))
            columns << row.value(QStringLiteral("name")).toString();
    });
    return columns;
}

QString quotedName(const QString &name) { return QLatin1Char('"') + name + QLatin1Char('"'); }

// A column in the words of its field: "Task_Name" -> "name", "Resource_JobTitle" -> "job title".
QString fieldInWords(const QString &column) {
    QString field = column;
    for (const char *prefix : {"Task_", "Resource_", "Assignment_", "Rate_Group_"})
        if (field.startsWith(QLatin1String(prefix)) && field.size() > int(qstrlen(prefix))) {
            field = field.mid(int(qstrlen(prefix)));
            break;
        }
    QString words;
    for (int i = 0; i < field.size(); ++i) {
        const QChar c = field.at(i);
        if (c == QLatin1Char('_')) {
            words += QLatin1Char(' ');
            continue;
        }
        if (c.isUpper() && i > 0 && field.at(i - 1).isLower())
            words += QLatin1Char(' ');
        words += c.toLower();
    }
    return words;
}

}  // namespace

void CScheduleEngine::repairUndecodableTexts() {
    std::vector<UndecodableText> found;
    for (const char *table : kUndecodableTextTables) {
        const QStringList columns = textColumnsOf(m_storage, table);
        if (columns.isEmpty())
            continue;
        QStringList selected;
        for (const QString &column : columns)
            selected << quotedName(column);
        // One pass over the table; only the bytes of its texts are looked at.
        forEachRow(m_storage,
                   QStringLiteral("SELECT rowid, %1 FROM \"%2\";").arg(selected.join(QStringLiteral(", ")), QLatin1String(table)),
                   [&](const CSqlQuery &row) {
                       for (int index = 1; index <= columns.size(); ++index) {
                           const int type = row.columnType(index);
                           if (type != SQLITE_TEXT && type != SQLITE_BLOB)
                               continue;
                           const QByteArrayView bytes = row.utf8At(index);
                           if (!isWellFormedUtf8(bytes))
                               found.push_back({table, row.int64At(0), columns[index - 1], QString::fromUtf8(bytes)});
                       }
                   });
    }
    if (found.empty())
        return;

    // Named before the write, each object as the plan reads it.
    QStringList lines;
    {
        const LoadWordsScope named(m_project->tasks(), m_project->resources());
        for (const UndecodableText &text : found) {
            if (lines.size() == kUndecodableTextsNamed)
                break;
            QString object;
            forEachRow(m_storage, QStringLiteral("SELECT * FROM \"%1\" WHERE rowid = :Row;").arg(QLatin1String(text.table)),
                       QStringLiteral(":Row"), QVariant(text.row),
                       [&](const CSqlQuery &row) { object = rowInWords(row, text.table, QVariant(text.row)); });
            if (!object.isEmpty())
                object[0] = object[0].toUpper();
            lines << QCoreApplication::translate("CScheduleEngine",
                                                 "%1: its %2 held bytes that are no Unicode text; they now read \"%3\".")
                         .arg(object, fieldInWords(text.column), QString(QChar::ReplacementCharacter));
        }
    }
    if (found.size() > std::size_t(kUndecodableTextsNamed))
        lines << QCoreApplication::translate("CScheduleEngine",
                                             "%1 other texts held such bytes as well; they now read \"%2\" too.")
                     .arg(QString::number(found.size() - std::size_t(kUndecodableTextsNamed)),
                          QString(QChar::ReplacementCharacter));

    // What the plan shows is what the document holds.
    writeWithoutUndoStep(m_storage, [&] {
        for (const UndecodableText &text : found) {
            CSqlQueryPtr write = m_storage->GetQuery(QStringLiteral("UPDATE \"%1\" SET %2 = :Text WHERE rowid = :Row;")
                                                         .arg(QLatin1String(text.table), quotedName(text.column)));
            write->bindValue(QStringLiteral(":Text"), text.shown);
            write->bindValue(QStringLiteral(":Row"), text.row);
            write->execute();
        }
    });
    m_openingRepairs << lines;
}
