#include "tools/DocumentDump.h"
#include "tools/OneLineText.h"
#include "tools/XmlCommands.h"

#include "model/BaseLine.h"
#include "model/Project.h"
#include "storage/KVTStreamFile.h"
#include "storage/SqlException.h"
#include "storage/SqlQuery.h"
#include "storage/SqlStorage.h"
#include "storage/WellFormedUtf8.h"

#include <QTextStream>
#include <QVariant>

#include <sqlite3.h>

#include <exception>

namespace {

// One line per value: control characters and the backslash are escaped.
QString escaped(const QString &text) { return oneLineText(text); }

QString valueText(const QVariant &value) {
    if (!value.isValid() || value.isNull())
        return QStringLiteral("NULL");
    if (value.typeId() == QMetaType::QByteArray)
        return QStringLiteral("x'%1'").arg(QString::fromLatin1(value.toByteArray().toHex()));
    if (value.typeId() == QMetaType::QString)
        return QLatin1Char('\'') + escaped(value.toString()) + QLatin1Char('\'');
    return value.toString();
}

// A stored text as it stands: its characters, and each byte that belongs to no UTF-8 character
// (a lone surrogate, a character cut short) as \xNN, where reading it as Unicode would show U+FFFD.
QString storedText(QByteArrayView bytes) {
    QString result = QStringLiteral("'");
    for (;;) {
        const qsizetype whole = wellFormedUtf8Prefix(bytes);
        result += escaped(QString::fromUtf8(bytes.first(whole)));
        if (whole == bytes.size())
            break;
        result += QStringLiteral("\\x%1").arg(uint(uchar(bytes[whole])), 2, 16, QLatin1Char('0'));
        bytes = bytes.sliced(whole + 1);
    }
    return result + QLatin1Char('\'');
}

QString dateText(const QDateTime &date) {
    return date.isValid() ? date.toString(QStringLiteral("yyyy-MM-ddThh:mm:ss")) : QStringLiteral("-");
}

// The logical name of a stream: its stored name decoded, without the document identifier.
QString logicalName(const CKVTStream &stream, const QString &documentUuid) {
    const QByteArray stored(stream.storedName());
    const QByteArray decoded = QByteArray::fromBase64(stored);
    const QByteArray prefix = documentUuid.toLatin1();
    if (decoded.startsWith(prefix))
        return escaped(QString::fromLatin1(decoded.mid(prefix.size())));
    return QStringLiteral("(foreign) ") + escaped(QString::fromLatin1(stored));
}

void dumpHeader(const QString &path, QTextStream &out) {
    CKVTStreamFile container;
    if (!container.Open(path))
        return;  // the storage read it a moment ago; nothing more to say when it changed since
    out << "header\n";
    out << "  version " << container.GetVersion() << '\n';
    out << "  document " << container.GetDocumentUuid() << '\n';
    out << "  streams " << container.Streams().size() << '\n';
    out << "streams\n";
    for (const auto &stream : container.Streams())
        out << "  kind " << stream->kind() << " size " << stream->size() << " name "
            << logicalName(*stream, container.GetDocumentUuid()) << '\n';
}

QString quotedIdentifier(const QString &name) {
    QString doubled = name;
    doubled.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + doubled + QLatin1Char('"');
}

void dumpTables(CSqlStorage &storage, QTextStream &out) {
    CSqlQueryPtr tables = storage.GetQuery(
        QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name;"));
    tables->execute();
    QStringList names;
    while (tables->next())
        names << tables->value(0).toString();
    tables.reset();
    for (const QString &name : names) {
        CSqlQueryPtr rows = storage.GetQuery(QStringLiteral("SELECT * FROM %1;").arg(quotedIdentifier(name)));
        rows->execute();
        QStringList lines;
        while (rows->next()) {
            QStringList values;
            for (int i = 0; i < rows->columnCount(); ++i)
                values << (rows->columnType(i) == SQLITE_TEXT ? storedText(rows->utf8At(i)) : valueText(rows->value(i)));
            lines << values.join(QLatin1String(" | "));
        }
        rows.reset();
        CSqlQueryPtr columns = storage.GetQuery(QStringLiteral("SELECT name FROM pragma_table_info(:table);"));
        columns->bindValue(QStringLiteral(":table"), name);
        columns->execute();
        QStringList columnNames;
        while (columns->next())
            columnNames << escaped(columns->value(0).toString());
        out << "table " << escaped(name) << " rows " << lines.size() << '\n';
        out << "  columns " << columnNames.join(QLatin1String(" | ")) << '\n';
        for (const QString &line : lines)
            out << "  " << line << '\n';
    }
}

void dumpBaseLines(const CProject &project, QTextStream &out) {
    const std::vector<CBaseLine *> &baseLines = project.GetBaseLines();
    out << "baselines " << baseLines.size() << " current ";
    const CBaseLine *current = project.GetCurrentBaseLine();
    int currentIndex = -1;
    for (std::size_t i = 0; i < baseLines.size(); ++i)
        if (baseLines[i] == current)
            currentIndex = int(i);
    out << currentIndex << '\n';
    if (!project.GetBaseLinesError().isEmpty())
        out << "  damaged: " << project.GetBaseLinesError() << '\n';
    for (std::size_t i = 0; i < baseLines.size(); ++i) {
        const CBaseLine &baseLine = *baseLines[i];
        out << "  baseline " << i << " name '" << escaped(baseLine.GetName()) << "' date "
            << dateText(baseLine.GetDate()) << " comments '" << escaped(baseLine.GetComments()) << "' entries "
            << baseLine.Entries().size() << '\n';
        for (const auto &[taskId, entry] : baseLine.Entries())
            out << "    task " << taskId << " start " << dateText(entry.start) << " finish " << dateText(entry.finish)
                << " work " << entry.work.value() << " cost " << QString::number(entry.cost, 'g', 17) << '\n';
    }
}

}  // namespace

int dumpDocument(const QString &path, QTextStream &out, QTextStream &err) {
    CSqlStorage storage(nullptr);
    CProject project(nullptr);
    try {
        checkDocumentEnding(path);
        storage.Open(path, &project);
    } catch (const std::exception &error) {
        err << documentOpenFailure(QString::fromUtf8(error.what())) << '\n';
        return 1;
    }
    out << "file " << escaped(path) << '\n';
    dumpHeader(path, out);
    dumpTables(storage, out);
    dumpBaseLines(project, out);
    out.flush();
    return 0;
}
