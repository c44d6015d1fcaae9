// The project XML entry point.

#include "pluginhost/ProjectXmlTool.h"

#include "pluginhost/Kvt2XmlExportImpl.h"
#include "pluginhost/Xml2KvtImportImpl.h"

namespace IETool {

ProjectXmlTool::ProjectXmlTool(IScheduleEngine *engine, plugin::IProgressDelegate *progress, int sourceKind)
    : m_engine(engine), m_progress(progress), m_sourceKind(sourceKind) {}

ProjectXmlTool::~ProjectXmlTool() = default;

void ProjectXmlTool::importFromFile(const QString &path) {
    // Drops the previous run before the next is built, so the report functions below answer for
    // the latest run only. The other entry points do the same.
    m_current.reset();
    // The last argument tells the run whether its string is a file path (true) or the XML itself
    // (false).
    auto reader = std::make_unique<Xml2KvtImportImpl>(m_engine, m_progress, m_sourceKind, true);
    reader->setReportDateFormat(m_reportDateFormat);
    // Stored before it runs: if run throws, the report functions can still reach this reader.
    m_current = std::move(reader);
    // run takes a string it may change, as exportToText relies on, so it gets a copy and not the
    // caller's constant.
    QString source = path;
    m_current->run(source);
}

void ProjectXmlTool::importFromText(const QString &xml) {
    m_current.reset();
    auto reader = std::make_unique<Xml2KvtImportImpl>(m_engine, m_progress, m_sourceKind, false);
    reader->setReportDateFormat(m_reportDateFormat);
    m_current = std::move(reader);
    QString source = xml;
    m_current->run(source);
}

void ProjectXmlTool::importFromBytes(const QByteArray &bytes) {
    m_current.reset();
    auto reader = std::make_unique<Xml2KvtImportImpl>(m_engine, m_progress, m_sourceKind, false);
    reader->setReportDateFormat(m_reportDateFormat);
    // runBytes is called on the concrete type, and reader is null once moved from, so the plain
    // pointer is taken first. m_current stays the owner.
    Xml2KvtImportImpl *run = reader.get();
    m_current = std::move(reader);
    run->runBytes(bytes);
}

void ProjectXmlTool::exportToFile(const QString &path) {
    m_current.reset();
    m_current = std::make_unique<Kvt2XmlExportImpl>(m_engine, m_progress, m_sourceKind, true);
    QString target = path;
    m_current->run(target);
}

QString ProjectXmlTool::exportToText() {
    m_current.reset();
    m_current = std::make_unique<Kvt2XmlExportImpl>(m_engine, m_progress, m_sourceKind, false);
    QString target;
    // The string goes in empty and comes back holding the XML.
    m_current->run(target);
    return target;
}

CPluginString ProjectXmlTool::exportToUtf8() {
    m_current.reset();
    auto writer = std::make_unique<Kvt2XmlExportImpl>(m_engine, m_progress, m_sourceKind, false);
    CPluginString text;
    // The result arrives through this pointer, which must be set before run; the string passed to
    // run is there only to satisfy its signature.
    writer->setUtf8Target(&text);
    QString unused;
    writer->run(unused);
    // Stored after the run here: if run throws, m_current stays empty and the report functions
    // return empty lists.
    m_current = std::move(writer);
    return text;
}

QStringList ProjectXmlTool::warnings() const {
    // A dynamic_cast of a null pointer gives null, so calling this before the first run is allowed
    // and gives an empty list.
    if (const auto *writer = dynamic_cast<const Kvt2XmlExportImpl *>(m_current.get()))
        return writer->report();
    const auto *reader = dynamic_cast<const Xml2KvtImportImpl *>(m_current.get());
    return reader ? reader->warnings() : QStringList();
}

QStringList ProjectXmlTool::changes() const {
    if (const auto *writer = dynamic_cast<const Kvt2XmlExportImpl *>(m_current.get()))
        return writer->report();
    const auto *reader = dynamic_cast<const Xml2KvtImportImpl *>(m_current.get());
    return reader ? reader->changes() : QStringList();
}

QStringList ProjectXmlTool::movedDates() const {
    const auto *reader = dynamic_cast<const Xml2KvtImportImpl *>(m_current.get());
    // Kept by imports only: after an export the cast fails and the list is empty.
    return reader ? reader->movedDates() : QStringList();
}

QStringList ProjectXmlTool::detailLines() const {
    const auto *reader = dynamic_cast<const Xml2KvtImportImpl *>(m_current.get());
    return reader ? reader->detailLines() : QStringList();
}

QStringList ProjectXmlTool::details() const {
    const auto *reader = dynamic_cast<const Xml2KvtImportImpl *>(m_current.get());
    // An empty list has several meanings: no run yet, an export, or an import that reported no
    // details.
    return reader ? reader->details() : QStringList();
}

}  // namespace IETool
