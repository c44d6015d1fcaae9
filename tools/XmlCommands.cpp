#include "tools/XmlCommands.h"

#include "engine/CalendarErrors.h"
#include "engine/ConstraintConflicts.h"
#include "engine/Document.h"
#include "engine/IScheduleEngine.h"
#include "engine/ScheduleEngine.h"
#include "engine/ScheduleState.h"
#include "model/IProject.h"
#include "model/ITask.h"
#include "pluginhost/ExportRoute.h"
#include "pluginhost/ProjectXmlTool.h"
#include "pluginhost/XlsPlanRows.h"
#include "pluginhost/XmlDocumentServices.h"
#include "sdk/PluginString.h"
#include "storage/ComObject.h"
#include "storage/MessageError.h"
#include "tools/MppCommands.h"
#include "tools/OneLineText.h"
#include "tools/WorkbookCommands.h"

#include <QFileInfo>
#include <QDateTime>
#include <QTextStream>

#include <exception>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

// The documents kept to the end of the process (keepDocumentsToExit), or null.
std::vector<std::shared_ptr<CBaseDocument>> *keptDocuments = nullptr;

// Lets a loaded document go now rather than at the end of the process: for a command that has
// taken from it all it needs and goes on to build something as large.
void releaseDocument(std::shared_ptr<CBaseDocument> &document) {
    if (keptDocuments)
        std::erase(*keptDocuments, document);
    document.reset();
}

// A document opened from a .kvt file, or a new one with an XML file imported into it.
std::shared_ptr<CBaseDocument> loadDocument(const QString &path, QTextStream &err) {
    auto document = CHeapComObject<CBaseDocument>::Create();
    if (keptDocuments)
        keptDocuments->push_back(document);
    document->Initialize();
    if (isForeignProjectPath(path)) {
        document->Open(QString());
        IETool::ProjectXmlTool tool(document->GetScheduleEngine(), nullptr, IETool::SourceForeignProject);
        tool.importFromText(foreignProjectXml(path, err));
        // As the window does: the reader's notes on the converter's own elements are left out.
        for (const QString &line : tool.warnings())
            err << "warning: " << line << '\n';
        for (const QString &line : tool.detailLines())
            err << "detail: " << line << '\n';
        return document;
    }
    if (isWorkbookPath(path)) {
        const QString xml = workbookProjectXml(path, err);
        document->Open(QString());
        // As the window does: what the workbook import left out is said, not the reader's notes on
        // the elements of the workbook's own tree.
        IETool::ProjectXmlTool(document->GetScheduleEngine(), nullptr, IETool::SourceSpreadsheet).importFromText(xml);
        return document;
    }
    if (!CXmlDocumentServices::isProjectXml(path)) {
        checkDocumentEnding(path);
        try {
            document->Open(path);
        } catch (const std::exception &error) {
            throw std::runtime_error(documentOpenFailure(QString::fromUtf8(error.what())).toStdString());
        }
        // As the window says after opening: what opening repaired (written by a save only).
        if (const auto *engine = dynamic_cast<const CScheduleEngine *>(document->GetScheduleEngine()))
            for (const QString &line : engine->openingRepairs())
                err << "warning: " << line << '\n';
        return document;
    }
    document->Open(QString());
    IETool::ProjectXmlTool tool(document->GetScheduleEngine(), nullptr);
    tool.importFromFile(path);
    // The report in the window's order: what changed first, then the elements not kept, summed up
    // and then one by one.
    for (const QString &line : tool.warnings())
        err << "warning: " << line << '\n';
    for (const QString &line : tool.details())
        err << "detail: " << line << '\n';
    return document;
}

// "yyyy-MM-ddThh:mm:ss" appended by hand (nothing for an invalid date): the schedule prints six
// dates a task, and formatting through a format string costs more than scheduling the task.
void appendXmlDate(QString &line, const QDateTime &value) {
    if (!value.isValid())
        return;
    const QDate date = value.date();
    const QTime time = value.time();
    const int year = date.year();
    if (year < 1000 || year > 9999) {
        line += value.toString(QStringLiteral("yyyy-MM-ddThh:mm:ss"));
        return;
    }
    char16_t text[19];
    const auto put = [&text](int at, int number, int digits) {
        for (int i = digits - 1; i >= 0; --i, number /= 10)
            text[at + i] = char16_t(u'0' + number % 10);
    };
    put(0, year, 4);
    text[4] = u'-';
    put(5, date.month(), 2);
    text[7] = u'-';
    put(8, date.day(), 2);
    text[10] = u'T';
    put(11, time.hour(), 2);
    text[13] = u':';
    put(14, time.minute(), 2);
    text[16] = u':';
    put(17, time.second(), 2);
    line.append(QStringView(text, 19));
}

// A number in decimal, as the text stream writes it (no group separators).
void appendNumber(QString &line, qint64 value) {
    char16_t text[21];
    int at = 21;
    quint64 magnitude = value < 0 ? 0 - quint64(value) : quint64(value);
    do {
        text[--at] = char16_t(u'0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude);
    if (value < 0)
        text[--at] = u'-';
    line.append(QStringView(text + at, 21 - at));
}

// Runs a command and turns its failures into a message and status 1.
template <class Command>
int guarded(QTextStream &err, Command command) {
    try {
        return command();
    } catch (const std::exception &error) {
        err << QString::fromLocal8Bit(error.what()).trimmed() << '\n';
    } catch (...) {
        err << "Unknown error\n";
    }
    return 1;
}

}  // namespace

void checkDocumentEnding(const QString &path) {
    // A missing file or a folder is said by the storage, as the window says it.
    const QFileInfo file(path);
    if (file.isFile() && file.suffix().compare(QLatin1String("kvt"), Qt::CaseInsensitive) != 0)
        throw std::runtime_error(QStringLiteral("Cannot open %1: kvt-tool reads Kavetra projects (.kvt), project XML "
                                                "(.xml), Microsoft Project files (.mpp) and workbooks (.xlsx, .xls).")
                                     .arg(path)
                                     .toStdString());
}

QString documentOpenFailure(const QString &message) {
    // The storage's bare refusals of a file that is no container of a project, said as the window says them.
    if (message == QLatin1String("Cannot open the file.") ||
        message == QLatin1String("Cannot open the file with unknown format"))
        return QStringLiteral("Cannot open the file: it is not a Kavetra project, or it is damaged.");
    return message;
}

void keepDocumentsToExit() {
    if (!keptDocuments)
        keptDocuments = new std::vector<std::shared_ptr<CBaseDocument>>;
}

int importXmlCommand(const QString &xmlPath, const QString &kvtPath, QTextStream &err) {
    return guarded(err, [&] {
        // The import saves a project: under a name of another kind (another program's .mpp, an
        // .xml) it is refused before anything is read, and a file of that name is left as it is.
        if (QFileInfo(kvtPath).suffix().compare(QLatin1String("kvt"), Qt::CaseInsensitive) != 0)
            throw std::runtime_error(QStringLiteral("Cannot save to %1: the import saves a Kavetra project, which is "
                                                    "written as .kvt.")
                                         .arg(QFileInfo(kvtPath).fileName())
                                         .toStdString());
        // Nothing is saved unless the whole import succeeded.
        std::shared_ptr<CBaseDocument> document = loadDocument(xmlPath, err);
        document->Save(kvtPath);
        return 0;
    });
}

int exportXmlCommand(const QString &kvtPath, const QString &xmlPath, QTextStream &err) {
    return guarded(err, [&] {
        // The ending decides the exporter, as in the window; a name that none writes is refused
        // before anything is read or the file is touched.
        const bool workbook = IETool::exportRoute(xmlPath).kind == IETool::ExportKind::Workbook;
        // A plan too large for an .xls task sheet is refused before it is loaded: its tasks are
        // counted in the stored file (an import source is not, nor a file the storage cannot count:
        // the load says what is wrong, and the count on the loaded plan follows).
        if (workbook && QFileInfo(kvtPath).suffix().compare(QLatin1String("kvt"), Qt::CaseInsensitive) == 0)
            IETool::refuseStoredXlsTaskSheetPastRows(kvtPath, xmlPath);
        std::shared_ptr<CBaseDocument> document = loadDocument(kvtPath, err);
        if (workbook) {
            // As Save As writes a workbook: an .xls refusal counted in the plan, the project XML of
            // the spreadsheet route, then the sheets.
            IETool::refuseXlsTaskSheetPastRows(document->GetScheduleEngine(), xmlPath);
            CPluginString xml = IETool::ProjectXmlTool(document->GetScheduleEngine(), nullptr, IETool::SourceSpreadsheet).exportToUtf8();
            // The plan is not read again: it goes before its project XML is parsed for the sheets.
            releaseDocument(document);
            writeWorkbook(std::move(xml), xmlPath, err);
            return 0;
        }
        IETool::ProjectXmlTool writer(document->GetScheduleEngine(), nullptr);
        writer.exportToFile(xmlPath);
        // What the file holds otherwise than the plan: characters no XML text can hold, and what
        // the plan holds that project XML does not carry (baselines, task calendars, ...).
        for (const QString &line : writer.warnings())
            err << "warning: " << line << '\n';
        return 0;
    });
}

int scheduleCommand(const QString &path, QTextStream &out, QTextStream &err) {
    return guarded(err, [&] {
        std::shared_ptr<CBaseDocument> document = loadDocument(path, err);
        IScheduleEngine *engine = document->GetScheduleEngine();
        auto *scheduler = dynamic_cast<CScheduleEngine *>(engine);
        // Opening a stored document runs the full pass, and so does the end of an import; a
        // second one would find the same dates. After automatic levelling it would not: the pass
        // runs again then, as it always did.
        const bool scheduled = scheduler && !scheduler->needsRecalculation() && scheduler->scheduleState().valid &&
                               !((CXmlDocumentServices::isProjectXml(path) || isForeignProjectPath(path)) && scheduler->isAutomaticLevelingOn());
        if (!scheduled) {
            try {
                engine->recalculate();
            } catch (const CMessageError &error) {
                // A calendar without working time: which task, calendar and date, in words.
                if (!scheduler || !isWorkingTimeAbsent(error.message()))
                    throw;
                err << scheduler->failureInWords(error) << '\n';
                return 1;
            }
        }
        // A pass that stopped leaves no schedule to print.
        if (scheduler && !scheduler->scheduleStopReason().isEmpty()) {
            err << scheduler->scheduleStopReason() << '\n';
            return 1;
        }
        // The constraints the schedule does not keep, named unless the import report just did.
        const bool importNamed = CXmlDocumentServices::isProjectXml(path) || isForeignProjectPath(path);
        if (scheduler && (!importNamed || !scheduled))
            for (const auto &[task, what] : scheduleConstraintConflicts(*scheduler))
                err << "warning: Task \"" << task->GetName() << "\" (ID " << task->GetNumber() << "): " << what
                    << '\n';
        out << "id\tuid\tname\toutline\tstart\tfinish\tearly_start\tearly_finish\tlate_start\tlate_finish\t"
               "total_slack\tfree_slack\tcritical\n";
        // The lines are made in one text, written a few hundred at a time: a stream call per field
        // cost more than the fields.
        QString lines;
        lines.reserve(1 << 16);
        for (ITask *task : document->GetProject()->GetTasksList()) {
            appendNumber(lines, task->GetNumber());
            lines += u'\t';
            appendNumber(lines, task->GetID().value());
            lines += u'\t';
            // One task, one line: a name's line breaks and tabs are written as escapes, as dump writes them.
            appendOneLineText(lines, task->GetName());
            lines += u'\t';
            lines += task->GetOutlineNumber();
            for (const QDateTime &date : {task->GetStart(), task->GetFinish(), task->GetEarlyStart(), task->GetEarlyFinish(),
                                          task->GetLateStart(), task->GetLateFinish()}) {
                lines += u'\t';
                appendXmlDate(lines, date);
            }
            lines += u'\t';
            appendNumber(lines, task->GetTotalSlack().value() / 60);
            lines += u'\t';
            appendNumber(lines, task->GetFreeSlack().value() / 60);
            lines += u'\t';
            lines += task->IsCritical() ? u'1' : u'0';
            lines += u'\n';
            if (lines.size() > (1 << 15)) {
                out << lines;
                lines.resize(0);
            }
        }
        out << lines;
        return 0;
    });
}
