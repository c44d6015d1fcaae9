#pragma once
// IETool::ProjectXmlTool: the entry point of project XML for the import and export dispatch.
// Each operation creates a new writer or reader with the tool's engine, progress delegate and
// source kind, runs it, and keeps it until the next operation or the tool's end (so the caller
// can still read the reader's warnings).

#include "pluginhost/ExchangeImpl.h"
#include "sdk/PluginString.h"

#include <QStringList>

#include <memory>

namespace IETool {

class ProjectXmlTool {
public:
    ProjectXmlTool(IScheduleEngine *engine, plugin::IProgressDelegate *progress, int sourceKind = SourceXml);
    ~ProjectXmlTool();

    // Reader runs: a file's bytes or the text. Failures are thrown as std::exception types with
    // their message (a file that cannot be opened as std::runtime_error "Can't open file %1\n").
    void importFromFile(const QString &path);
    void importFromText(const QString &xml);
    void importFromBytes(const QByteArray &bytes);
    // Writer runs. Failures are thrown as std::runtime_error.
    void exportToFile(const QString &path);
    QString exportToText();
    // The same text as UTF-8, never held as a QString: the spreadsheet route of a large plan
    // takes a third of the memory this way.
    CPluginString exportToUtf8();

    // The last import's report: what changed in the plan first, then one line per place of the
    // file whose elements are not kept. After an export, what the file or text holds otherwise
    // than the plan (the characters no XML text can hold, left out, with the texts they were left
    // out of); empty when nothing.
    QStringList warnings() const;
    // Its first part alone: what changed in the plan (after an export, as warnings()).
    QStringList changes() const;
    // Every element not kept, one line each, as the report's details.
    QStringList details() const;
    // The lines only Details show, without the elements the reader skipped.
    QStringList detailLines() const;
    // The tasks whose dates the schedule moved, one line each, when changes() sums them up.
    QStringList movedDates() const;
    // The format of the dates the report lines of later imports show (empty: ISO dates).
    void setReportDateFormat(const QString &format) { m_reportDateFormat = format; }

private:
    IScheduleEngine *m_engine;               // not owned
    plugin::IProgressDelegate *m_progress;   // not owned; may be null
    int m_sourceKind;
    QString m_reportDateFormat;
    std::unique_ptr<ExchangeImpl> m_current;  // the writer or reader of the last operation
};

}  // namespace IETool
