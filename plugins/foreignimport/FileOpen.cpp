// Opening a foreign project file: the container and its format, the refusals with their reasons,
// the project header and links, and the table readers of the format in their fixed order.

#include "plugins/foreignimport/FileOpen.h"

#include "plugins/foreignimport/CompObj.h"
#include "plugins/foreignimport/CompoundFile.h"
#include "plugins/foreignimport/ExtProjManager.h"
#include "plugins/foreignimport/FileStream.h"
#include "plugins/foreignimport/IoException.h"
#include "plugins/foreignimport/MemoryStream.h"
#include "plugins/foreignimport/MppReader.h"
#include "plugins/foreignimport/PoolFileOpener.h"
#include "plugins/foreignimport/PropsMap.h"
#include "plugins/foreignimport/PropsMapSource.h"
#include "plugins/foreignimport/Protection.h"
#include "plugins/foreignimport/RecordsNotRead.h"
#include "plugins/foreignimport/model/Application.h"
#include "plugins/foreignimport/model/Project.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <utility>

namespace {

QString tr(const char *text) { return QCoreApplication::translate("FileOpen", text); }

struct Refusal {
    QString reason;
};

// The refusal for what a reader of the file (the file itself, its container, its CompObj record)
// could not read. Each reader says why in a whole sentence that names what it read ("The file is
// too short to be a compound document."), which stands as it is: a heading before it would say the
// same twice. What stands when the reader gave no reason.
Refusal readerRefusal(const QString &readersReason, const QString &withoutReason) {
    return Refusal{readersReason.trimmed().isEmpty() ? withoutReason : readersReason.trimmed()};
}

// What a table of the file holds, in the user's words.
QString tableContents(const QString &table) {
    static const std::pair<const char *, const char *> names[] = {
        {"TBkndCal", QT_TRANSLATE_NOOP("FileOpen", "its calendars")},
        {"TBkndRsc", QT_TRANSLATE_NOOP("FileOpen", "its resources")},
        {"TBkndTask", QT_TRANSLATE_NOOP("FileOpen", "its tasks")},
        {"TBkndCons", QT_TRANSLATE_NOOP("FileOpen", "its task links")},
        {"TBkndAssn", QT_TRANSLATE_NOOP("FileOpen", "its assignments")},
        {"CTable", QT_TRANSLATE_NOOP("FileOpen", "its tables")},
        {"CFilter", QT_TRANSLATE_NOOP("FileOpen", "its filters")},
        {"CGrouping", QT_TRANSLATE_NOOP("FileOpen", "its groups")},
    };
    for (const auto &[name, words] : names)
        if (table == QLatin1String(name))
            return tr(words);
    return tr("its project data");
}

// The header fields of the root property map: whether a pool was loaded, its precedence and the
// file's own stored path.
void readHeader(FPM::CProject &project, CVPropsMap &rootMap, bool nameOnly) {
    const CPropsMapSource source(rootMap);
    if (source.GetItem(11))
        project.SetResourcePoolLoaded(true);
    if (auto precedence = source.GetItem(10)) {
        std::int16_t value = 0;
        if (precedence->ReadShort(value))
            project.SetResourcePoolPresedence(FPM::CProject::eResPoolInfo(value));
    }
    if (auto ownPath = source.GetItem(8)) {
        std::wstring stored;
        ownPath->ReadString(stored);
        if (nameOnly) {
            // The name without folder and extension: C:\plans\Office.mpp gives Office.
            const std::size_t slash = stored.rfind(L'\\');
            std::wstring name = slash == std::wstring::npos ? stored : stored.substr(slash + 1);
            name.resize(name.size() > 4 ? name.size() - 4 : 0);
            stored = name;
        }
        project.GetProjectFileName() = stored;
    }
}

class Opener {
public:
    Opener(FPM::CApplication &application, const std::wstring &path, CMppReader &reader)
        : m_application(application), m_path(path), m_reader(reader) {}

    void open() {
        if (!m_file.Open(QString::fromStdWString(m_path)))
            throw readerRefusal(m_file.Error(), tr("The file cannot be read."));
        m_container = std::make_unique<CompoundFile>(&m_file);
        if (!m_container->Open())
            throw readerRefusal(m_container->Error(), tr("The file is not a compound document."));
        m_root = m_container->GetRoot();
        if (!m_root)
            throw Refusal{tr("The compound document has no root storage.")};
        CompoundEntry *compObjEntry = m_root->Find(QChar(1) + QStringLiteral("CompObj"));
        if (!compObjEntry)
            throw Refusal{tr("The file has no CompObj record.")};
        CVCompObj compObj;
        if (!compObj.Read(*compObjEntry->GetStream()))
            throw readerRefusal(compObj.Error(), tr("The CompObj record cannot be read."));
        const QByteArray format = compObj.GetClipboardFormat();
        if (format == "MSProject.MPP9")
            return openVersion(9);
        if (format == "MSProject.MPP12")
            return openVersion(12);
        static const QRegularExpression numbered(QStringLiteral("^MSProject\\.MPP(\\d+)$"));
        const QRegularExpressionMatch match = numbered.match(QString::fromLatin1(format));
        if (match.hasMatch()) {
            // A newer writer can save its file in the 2007 format; an older file needs a newer writer first.
            const QString remedy = match.captured(1).toInt() > 12
                                       ? tr("Save it in the program that made it in the 2007 format or as a project "
                                            "XML file, and open that file.")
                                       : tr("Open it in a later version of the program that made it, save it in the "
                                            "2007 format or as a project XML file, and open that file.");
            throw Refusal{tr("The file is saved in format %1, which cannot be opened. %2\n"
                             "Details: the clipboard format is \"%3\"; formats 9 and 12 are read.")
                              .arg(match.captured(1), remedy, QString::fromLatin1(format))};
        }
        throw Refusal{tr("The clipboard format \"%1\" is not one of a project file.").arg(QString::fromLatin1(format))};
    }

private:
    void openVersion(int version) {
        const QString propsName = version == 9 ? QStringLiteral("Props9") : QStringLiteral("Props12");
        const QString storageName = version == 9 ? QStringLiteral("   19") : QStringLiteral("   112");
        FPM::CProject *project = nullptr;
        const auto createProject = [&] {
            project = new FPM::CProject;
            m_application.GetProjects()->Add(project);
            project->GetProjectFilePath() = m_path;
            project->SetResourcePoolLoaded(false);
        };
        if (version == 9)
            createProject();

        CompoundEntry *propsEntry = m_root->Find(propsName);
        CVIStream *propsStream = propsEntry ? propsEntry->GetStream() : nullptr;
        std::unique_ptr<CVPropsMap> rootMap;
        if (propsStream && propsStream->IsOpen()) {
            rootMap = std::make_unique<CVPropsMap>(propsStream, nullptr);
            if (!rootMap->Load(false))
                rootMap.reset();
        }
        if (!rootMap)
            throw Refusal{tr("The property stream \"%1\" is missing or cannot be read.").arg(propsName)};
        std::unique_ptr<CVMPProtection> protection;
        if (version == 9)
            protection = std::make_unique<CVMP9Protection>(*rootMap);
        else
            protection = std::make_unique<CVMP12Protection>(*rootMap);
        // No password can be given here: only an unprotected file, or a format-9 file without a
        // stored password, is read.
        if (protection->IsProtected() && (version == 12 || !protection->NeedsNoPassword()))
            throw Refusal{tr("The file is password-protected.")};
        if (version == 12)
            createProject();
        readHeader(*project, *rootMap, version == 12);

        CompoundEntry *storage = m_root->Find(storageName);
        if (!storage || !storage->IsStorage())
            throw Refusal{tr("The storage \"%1\" is missing.").arg(storageName)};
        if (CompoundEntry *props = storage->Find(QStringLiteral("Props"))) {
            CVIStream *stream = props->GetStream();
            if (stream->IsOpen()) {
                CVMStream window(stream, 0, stream->Size(), protection->GetPropsDecrypter());
                CVPropsMap map(&window, nullptr);
                if (map.Load(false))
                    project->LoadProperties(CPropsMapSource(map));
            }
        }

        auto manager = std::make_unique<CExtProjManager>();
        manager->LoadLinks(*m_root, *protection);
        CExtProjManager &node = *manager;
        project->SetExtProjManager(std::move(manager));
        CMppReader &reader = m_reader;
        if (node.HasPool()) {
            CExtProjManager &poolNode = node.GetPoolNode();
            CPoolFileOpener opener(reader);
            if (!poolNode.IsValid() || !project->LoadResourcePool(poolNode, opener))
                // The report names the pool that was not read, by the path the file records.
                m_application.GetImportReport().Skip(L"linked resource pool \"" + node.GetPoolPath() + L"\"");
        }

        QString current;
        try {
            CVMPProtection &p = *protection;
            FPM::CProject &pr = *project;
            CompoundEntry &root = *m_root;
            const bool nine = version == 9;
            // The tables in the order they are read; the first that cannot be read ends the open.
            const std::pair<const char *, std::function<bool()>> tables[] = {
                {"TBkndCal", [&] { return nine ? reader.ReadCalendarsMPP9(pr, p, root, node, false, true)
                                               : reader.ReadCalendarsMPP12(pr, p, root, node, false, true); }},
                {"TBkndRsc", [&] { return nine ? reader.ReadResourcesMPP9(pr, p, root, node)
                                               : reader.ReadResourcesMPP12(pr, p, root, node); }},
                {"TBkndTask", [&] { return nine ? reader.ReadTasksMPP9(pr, p, root, node) : reader.ReadTasksMPP12(pr, p, root, node); }},
                {"TBkndCons", [&] { return nine ? reader.ReadConstraintsMPP9(pr, p, root, node)
                                                : reader.ReadConstraintsMPP12(pr, p, root, node); }},
                {"TBkndAssn", [&] { return nine ? reader.ReadAssignmentsMPP9(pr, p, root, node)
                                                : reader.ReadAssignmentsMPP12(pr, p, root, node); }},
                {"CTable", [&] { return nine ? reader.ReadTablesMPP9(pr, p, root) : reader.ReadTablesMPP12(pr, p, root); }},
                {"CFilter", [&] { return nine ? reader.ReadFiltersMPP9(pr, p, root) : reader.ReadFiltersMPP12(pr, p, root); }},
                {"CGrouping", [&] { return nine ? reader.ReadGroupingsMPP9(pr, p, root) : reader.ReadGroupingsMPP12(pr, p, root); }},
            };
            for (const auto &[table, read] : tables) {
                current = QLatin1String(table);
                if (!read()) {
                    // A reader that found the table's streams wanting names the stream.
                    const CMppReader::Position &at = reader.GetPosition();
                    QString why = at.table == current && !at.field.isEmpty()
                                      ? at.field
                                      : tr("the table is missing or one of its streams cannot be read");
                    if (why.endsWith(QLatin1Char('.')))
                        why.chop(1);
                    throw Refusal{tr("The file cannot be opened: %1 cannot be read, the file may be damaged. Open it "
                                     "in the program that made it, save it again or as a project XML file, and open "
                                     "that file.\nDetails: table \"%2\": %3.")
                                      .arg(tableContents(current), current, why)};
                }
            }
        } catch (const CRecordsNotRead &error) {
            // The table is there and whole enough to count its records, but none could be read.
            const CMppReader::Position &at = reader.GetPosition();
            throw Refusal{tr("The file cannot be opened: %1 cannot be read. Open it in the program that made it, save "
                             "it again or as a project XML file, and open that file.\n"
                             "Details: table \"%2\", field \"%3\": %4.")
                              .arg(tableContents(at.table.isEmpty() ? current : at.table),
                                   at.table.isEmpty() ? current : at.table, at.field, QString::fromUtf8(error.what()))};
        } catch (const CVException &error) {
            // The user learns what the file holds that cannot be read and what to do; the
            // reader's position follows as details. A read that fails before the reader names its
            // position (while its streams load) names the table being read.
            const CMppReader::Position &at = reader.GetPosition();
            const QString table = at.table.isEmpty() ? current : at.table;
            throw Refusal{tr("This file was saved by a program whose layout of %1 is not read, so the file cannot be "
                             "opened. Save it as a project XML file in the program that made it and open that file.\n"
                             "Details: reading table \"%2\", row %3, field \"%4\" failed: %5")
                              .arg(tableContents(table), table)
                              .arg(at.rowUniqueId)
                              .arg(at.field, QString::fromUtf8(error.what()))};
        }
        m_application.SetActiveProject(project);
    }

    FPM::CApplication &m_application;
    const std::wstring &m_path;
    CMppReader &m_reader;
    CVFileIOStream m_file;
    std::unique_ptr<CompoundFile> m_container;
    CompoundEntry *m_root = nullptr;
};

// The files being opened on this thread, by canonical path: a file that inserts projects opens
// them while it is open itself, and an inserted project may insert further ones. A file already
// among them, or one more level past the deepest allowed, is refused, so that a cycle of inserted
// projects ends with each file read once.
class OpenChain {
public:
    static constexpr int MaxDepth = 8;

    explicit OpenChain(const std::wstring &path) {
        std::error_code error;
        const std::filesystem::path canonical = std::filesystem::weakly_canonical(std::filesystem::path(path), error);
        m_path = error ? path : canonical.wstring();
        Files &files = open();
        if (files.count(m_path))
            throw Refusal{tr("The file is already being opened: an inserted project refers back to it.")};
        if (int(files.size()) >= MaxDepth)
            throw Refusal{tr("Inserted projects are nested more than %1 files deep.").arg(MaxDepth)};
        files.insert(m_path);
    }
    ~OpenChain() { open().erase(m_path); }
    OpenChain(const OpenChain &) = delete;
    OpenChain &operator=(const OpenChain &) = delete;

private:
    using Files = std::set<std::wstring>;
    static Files &open() {
        thread_local Files files;
        return files;
    }
    std::wstring m_path;
};

}  // namespace

bool OpenForeignFile(FPM::CApplication &application, const std::wstring &path, CMppReader &reader,
                     std::wstring &reason) {
    reason.clear();
    try {
        const OpenChain chain(path);
        Opener(application, path, reader).open();
        return true;
    } catch (const Refusal &refusal) {
        reason = refusal.reason.toStdWString();
    } catch (const CVException &error) {
        reason = tr("The file cannot be read: %1").arg(QString::fromUtf8(error.what())).toStdWString();
    }
    return false;
}

bool FPM::CApplication::FileOpen(const std::wstring &path) {
    CMppReader reader;
    return OpenForeignFile(*this, path, reader, m_openError);
}
