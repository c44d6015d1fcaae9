// The writer's run and the "Project" element.

#include "pluginhost/Kvt2XmlExportImpl.h"
#include "pluginhost/NamedList.h"

#include "pluginhost/XmlElementStream.h"

#include "engine/IScheduleEngine.h"
#include "model/IProject.h"
#include "model/ITask.h"
#include "platform/MappedBytes.h"
#include "platform/ReplacingFile.h"
#include "sdk/XmlNode.h"
#include "storage/FileAccess.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <stdexcept>
#include <utility>
#include <vector>

namespace IETool {

namespace {

// The pieces and then rest as one text, copied once into a block taken at its whole length;
// each piece goes as soon as it is copied.
CPluginString joinPieces(std::vector<kvt::platform::MappedBytes> &pieces, CPluginString &rest) {
    if (pieces.empty())
        return std::move(rest);
    std::uint64_t total = rest.length();
    for (const kvt::platform::MappedBytes &piece : pieces)
        total += piece.size();
    if (total > std::numeric_limits<unsigned>::max() - 1)
        throw std::length_error("plug-in string too long");
    CPluginString whole;
    whole.reserve(static_cast<unsigned>(total));
    for (kvt::platform::MappedBytes &piece : pieces) {
        whole.append(piece.data(), static_cast<unsigned>(piece.size()));
        piece = {};
    }
    pieces.clear();
    whole.append(rest);
    rest.clear();
    return whole;
}

}  // namespace

const char *Kvt2XmlExportImpl::namespaceUri() { return "http://schemas.quorvel.com/kavetra/project"; }

bool Kvt2XmlExportImpl::writes(const char *name) const {
    if (m_sourceKind != SourceSpreadsheet)
        return true;
    // What the spreadsheet plug-in reads: its four sheets, then the losses it names before an
    // export (calendars, constraints, progress, lags, splits).
    static const char *const kSheetFields[] = {
        "BaseCalendarUID", "CalendarUID", "ConstraintDate", "ConstraintType", "CostPerUse", "DurationFormat",
        "DurationNumber", "EmailAddress", "Estimated", "Finish", "Group", "ID", "Initials", "LinkLag",
        "MaterialLabel", "MaxUnits", "Name", "Notes", "OutlineLevel", "PercentComplete", "PercentWorkComplete",
        "ResourceName", "ResourceUID", "StandardRate", "Start", "TaskID", "TaskName", "TaskUID", "Type", "UID",
        "Units", "WindowsUserAccount", "Work"};
    for (const char *field : kSheetFields)
        if (std::strcmp(field, name) == 0)
            return true;
    return false;
}

void Kvt2XmlExportImpl::noteLeftOut(const QString &place, const QString &characters) {
    if (place.isEmpty())
        return;
    m_leftOutPlaces.push_back(place);
    for (const QChar c : characters)
        if (!m_leftOut.contains(c))
            m_leftOut += c;
}

QString Kvt2XmlExportImpl::place(const char *kind, long long number, const QString &name, const char *field) {
    QString named = QLatin1String(kind);
    if (number >= 0)
        named += u' ' + QString::number(number);
    named += QStringLiteral(" \"%1\"").arg(storableXmlText(name).left(64));
    if (field)
        named += QStringLiteral(" (%1)").arg(QLatin1String(field));
    return named;
}

QStringList Kvt2XmlExportImpl::report() const {
    if (m_leftOutPlaces.empty())
        return m_notCarried;
    QStringList codes;
    for (const QChar c : m_leftOut)
        codes << QStringLiteral("U+%1").arg(c.unicode(), 4, 16, QLatin1Char('0')).toUpper();
    // Every text is named, a long list one text a line.
    QStringList lines;
    appendNamedList(lines,
                    QCoreApplication::translate("Kvt2XmlExport", "Characters: %1 text(s) held characters project XML "
                                                                 "cannot hold (%2); they were left out")
                        .arg(m_leftOutPlaces.size())
                        .arg(codes.join(QStringLiteral(", "))),
                    QStringList(m_leftOutPlaces.begin(), m_leftOutPlaces.end()));
    return lines + m_notCarried;
}

CXmlNode *Kvt2XmlExportImpl::addValue(CXmlNode *parent, const char *name, const QByteArray &value) const {
    if (value.isEmpty() || !writes(name))
        return nullptr;
    return parent->addChild(name, value.constData());
}

CXmlNode *Kvt2XmlExportImpl::addInt(CXmlNode *parent, const char *name, long long value) const {
    if (!writes(name))
        return nullptr;
    return parent->addChild(name, QByteArray::number(value).constData());
}

void Kvt2XmlExportImpl::run(QString &target) {
    if (!m_engine)
        return;
    m_project = m_engine->getProject();
    m_workingTime = WorkingTimeSettings::read(m_engine->getConfig());
    m_leftOutPlaces.clear();
    m_leftOut.clear();
    m_notCarried.clear();
    if (!m_project)
        return;
    // The spreadsheet route names what a workbook cannot carry itself.
    if (m_sourceKind != SourceSpreadsheet)
        m_notCarried = notCarried();
    if (m_fromFile)
        m_projectName = QFileInfo(target).completeBaseName();
    const double step = m_progress ? (m_fromFile ? 100.0 / 6 : 100.0 / 5) : 0;
    double value = 0;

    // The text is written as the document goes: the project's own fields are a small tree, each
    // section's elements are written one at a time and freed, so the whole document is never
    // held as a tree beside its text. A long text is written in pieces and joined once at the
    // end, rather than grown by copies of itself.
    CPluginString text;
    std::vector<kvt::platform::MappedBytes> pieces;
    {
        CXmlNode top;
        top.setAttribute("version", "1.0");
        top.setAttribute("encoding", "UTF-8");
        CXmlNode *project = top.addChild("Project");
        writeProject(project);
        reportProgress(value += step);
        using Section = void (Kvt2XmlExportImpl::*)(XmlElementStream &);
        static const struct {
            const char *name;
            Section write;
        } kSections[] = {{"Calendars", &Kvt2XmlExportImpl::writeCalendars},
                         {"Tasks", &Kvt2XmlExportImpl::writeTasks},
                         {"Resources", &Kvt2XmlExportImpl::writeResources},
                         {"Assignments", &Kvt2XmlExportImpl::writeAssignments}};
        // Empty stand-ins place the sections among the project's fields, in the order the
        // document keeps.
        for (const auto &section : kSections)
            project->addChild(section.name);
        XmlElementStream::openTag(text, top, 0);
        XmlElementStream::openTag(text, *project, 1);
        for (unsigned i = 0; i < project->childCount(); ++i) {
            CXmlNode *child = project->childAt(i);
            const auto section = std::find_if(std::begin(kSections), std::end(kSections), [child](const auto &s) {
                return child->childCount() == 0 && *child->getText() == 0 && child->hasName(s.name);
            });
            if (section == std::end(kSections)) {
                text.append(child->toString(2));
                continue;
            }
            XmlElementStream elements(text, section->name, 2, &pieces);
            (this->*section->write)(elements);
            elements.finish();
            reportProgress(value += step);
        }
        XmlElementStream::closeTag(text, project->getName(), 1);
        XmlElementStream::closeTag(text, top.getName(), 0);
    }
    text = joinPieces(pieces, text);
    if (!m_fromFile && m_utf8Target) {
        *m_utf8Target = std::move(text);
        return;
    }
    if (!m_fromFile) {
        target = QString::fromUtf8(text.c_str(), text.length());
        return;
    }
    // Written beside the target and renamed over it: a failure leaves the previous file whole.
    // The cause (a full disk, a read-only folder, a size limit) is said as a saved document says it.
    ReplacingFile file(target);
    if (!file.open(QIODevice::WriteOnly) || file.write(text.c_str(), text.length()) != qint64(text.length()) ||
        !file.commit()) {
        const QString problem = fileWriteProblem(target, file);
        file.cancelWriting();
        throw std::runtime_error(
            QCoreApplication::translate("CSqlStorage", "Cannot save the file. %1").arg(problem).toStdString());
    }
    reportProgress(value += step);
}

void Kvt2XmlExportImpl::writeProject(CXmlNode *project) {
    project->setAttribute("xmlns", namespaceUri());
    addInt(project, "CalendarUID", m_project->GetCalendarID().value());
    addValue(project, "Company", "Quorvel");
    addValue(project, "DefaultFinishTime", formatTime(m_project->GetDefaultEndTime()));
    addValue(project, "DefaultStartTime", formatTime(m_project->GetDefaultStartTime()));
    if (!m_projectName.isEmpty())
        addValue(project, "Name", text(m_projectName + QStringLiteral(".xml"), [] { return QString(); }));
    addValue(project, "SaveVersion", "12");
    if (const ITask *summary = m_project->GetTask(DBOID(1))) {
        addValue(project, "StartDate", formatDateTime(summary->GetStart()));
        addValue(project, "FinishDate", formatDateTime(summary->GetFinish()));
    }
}

}  // namespace IETool
