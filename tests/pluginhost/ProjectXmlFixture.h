#pragma once
// Documents for the project XML tests: a new document, a small plan written as SQL into a new
// document (saved and opened again, so the model is loaded as from a file), and a text
// description of a project's tasks, links and calendars for comparing two documents.

#include "TestSupport.h"

#include "engine/Document.h"

#include <QStringList>

#include <memory>

#include <ostream>

// Readable QString values in assertion messages.
inline void PrintTo(const QString &text, std::ostream *out) { *out << '"' << text.toStdString() << '"'; }

namespace kvt::test {

// A new, empty document.
std::shared_ptr<CBaseDocument> newXmlDocument();
// A new document with the SQL run on it, saved into dir and opened again.
std::shared_ptr<CBaseDocument> documentFromSql(const TempDir &dir, const QString &sql);
// The small plan: five tasks (one summary with two children), four links of all types with lags,
// names and notes with markup characters, a Standard calendar with four exceptions and a work
// week, a work resource with rate groups A (with a dated rate) and B, and a material resource.
extern const char *const kSmallPlanSql;

// One line per task (number, name, outline, type, constraint, flags, notes, ...), per link and
// per calendar record; calendars by name, so documents with other identifiers compare equal.
QStringList describeTasks(CBaseDocument &document);
QStringList describeLinks(CBaseDocument &document);
QStringList describeCalendars(CBaseDocument &document);

// A file of two tasks, "Dig" (UID 1) and "Pour" (UID 2), Pour following Dig by a link whose Type
// element holds the text given; and the message a file with a type the format does not have is
// refused with.
QString linkTypeXml(const QString &type);
QString badLinkTypeMessage(const QString &type);
// The link types such a file is refused for, as the file holds them.
inline const QStringList kBadLinkTypes = {QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("-1"),
                                          QStringLiteral("99"), QStringLiteral(" 7 ")};

}  // namespace kvt::test
