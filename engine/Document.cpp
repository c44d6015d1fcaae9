#include "engine/Document.h"
#include "engine/AutoSaveCopy.h"
#include "engine/AutoSaveOwnership.h"

#include "engine/ScheduleEngine.h"
#include "model/Project.h"
#include "platform/ProgressReport.h"
#include "platform/ReplacingFile.h"
#include "storage/MessageError.h"
#include "storage/ComObject.h"
#include "storage/Config.h"
#include "storage/FileAccess.h"
#include "storage/KvtUndoStack.h"
#include "storage/NotSupportedException.h"
#include "storage/SqlStorage.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include <atomic>
#include <functional>
#include <stdexcept>
#include <utility>

namespace {

const QString kResourcePoolProperty = QStringLiteral("resource_pool_file_path");
const QString kDatabaseVersionProperty = QStringLiteral("database_version_property");
const QString kDatabaseVersion = QStringLiteral("1.3.0");
// The project-office server offered until the user names another.
const QString kDefaultOfficeServer = QStringLiteral("https://projectoffice.example.com/");

QString translate(const char *text) {
    return QCoreApplication::translate("CBaseDocument", text);
}

// The next document identifier; counts up for the life of the process.
std::atomic<quint64> nextDocumentId{1};

void setDefault(QSettings &settings, const QString &key, const QVariant &value) {
    if (!settings.contains(key))
        settings.setValue(key, value);
}

}  // namespace

CBaseDocument::CBaseDocument(IDocumentServices *services)
    : m_name(NameFromPath(QString())), m_services(services ? services : documentServices()),
      m_documentId(nextDocumentId.fetch_add(1)) {}

CBaseDocument::~CBaseDocument() { ReleaseParts(); }

void CBaseDocument::ReleaseParts() {
    // Commands on the stack may refer to the engine and the storage: they go first, while
    // everything they refer to is still there.
    delete m_undoStack;
    m_undoStack = nullptr;
    m_engine.reset();
    m_config.reset();
    m_storage.reset();
}

QString CBaseDocument::NameFromPath(const QString &path) {
    if (path.isEmpty())
        return QCoreApplication::translate("", "unnamed");
    return QFileInfo(path).completeBaseName();
}

void CBaseDocument::WriteSettingsDefaults() {
    QSettings settings(QStringLiteral("Quorvel"), QStringLiteral("Kavetra"));
    // Passwords have no default here: the online login asks for them or keeps them in a secret
    // store, never in these settings.
    settings.beginGroup(QStringLiteral("QLTAPILoginSettings"));
    setDefault(settings, QStringLiteral("Login email"), QString());
    setDefault(settings, QStringLiteral("Login quillet Uurl"), kDefaultOfficeServer);
    setDefault(settings, QStringLiteral("Login show disclaimer"), true);
    settings.beginGroup(QStringLiteral("QLTAPIProxySettings"));
    setDefault(settings, QStringLiteral("Proxy ost"), QString());
    setDefault(settings, QStringLiteral("Proxy user name"), QString());
    setDefault(settings, QStringLiteral("Proxy  port"), 8080);
    setDefault(settings, QStringLiteral("Proxy use proxy"), false);
    setDefault(settings, QStringLiteral("Proxy authentication required"), false);
    settings.endGroup();
    settings.endGroup();
}

std::shared_ptr<CScheduleEngine> CBaseDocument::CreateEngine() {
    // The engine calls the document's callbacks as they are when levelling runs, so callbacks set
    // after Initialize reach it; an unset one answers false (nothing applied, nothing accepted).
    CScheduleEngine::LevelingExceptionsCallback levelingExceptions =
        [this](LevelingExceptionMap *exceptions, IConfig *config) {
            return m_levelingExceptions ? m_levelingExceptions(exceptions, config) : false;
        };
    CScheduleEngine::ManualLevelingCallback manualLeveling = [this](CResourceLeveler *leveler) {
        return m_manualLeveling ? m_manualLeveling(leveler) : false;
    };
    auto engine = CHeapComObject<CScheduleEngine>::Create(GetConfig(), GetStorage(), GetUndoStack(),
                                                          std::move(levelingExceptions), std::move(manualLeveling));
    engine->setMessageServices(m_services);
    return engine;
}

void CBaseDocument::Initialize() {
    CreateParts();
    WriteSettingsDefaults();
}

void CBaseDocument::CreateParts() {
    m_undoStack = new CKvtUndoStack(this);
    m_storage = CHeapComObject<CSqlStorage>::Create(m_undoStack);
    m_config = CHeapComObject<CConfig>::Create();
    m_engine = CreateEngine();

    connect(m_storage.get(), &CSqlStorage::OnStorageModified, m_engine.get(), &CScheduleEngine::onDatabaseModified);
    connect(m_engine.get(), &CScheduleEngine::onProjectModified, this, &CBaseDocument::OnDocumentModified);
    connect(m_undoStack, &CKvtUndoStack::onBeginMacro, m_engine.get(), &CScheduleEngine::disableProjectUpdate);
    connect(m_undoStack, &CKvtUndoStack::onEndMacro, m_engine.get(), &CScheduleEngine::enableProjectUpdate);
    connect(m_engine->project(), &CProject::BaseLinesChanged, m_undoStack, &QUndoStack::resetClean);
}

void CBaseDocument::Open(const QString &path) {
    ReplaceParts([&] {
        // The image's integrity check runs while the model is read and scheduled; its outcome
        // decides before the document is used, and damage it finds explains any failure meanwhile.
        try {
            {
                const kvt::platform::CProgressSpan span(0, 0.3);
                m_storage->OpenCheckingBeside(path, m_engine->project());
                m_config->Load(m_storage.get());
            }
            const kvt::platform::CProgressSpan span(0.3, 1);
            m_engine->initialize(true);
        } catch (...) {
            m_storage->FinishImageCheck();
            throw;
        }
        m_storage->FinishImageCheck();
        m_config->SetProperty(kDatabaseVersionProperty, kDatabaseVersion);
    });
    m_filePath = path;
    m_name = NameFromPath(path);
    ReportDamagedBaseLines();
}

void CBaseDocument::Recover(const QString &copy) {
    Open(copy);
    // The copy's own path is a place the user never chose: saving asks where, offering the plan's.
    m_filePath.clear();
    m_recovered = true;
    m_recoveredPath = AutoSaveCopy::documentPath(copy);
    m_name = AutoSaveCopy::documentName(copy);
    // A copy in the recovery folder is this document's from now on: this run holds it, so another
    // start does not offer it meanwhile, and it goes once the document is saved or given up. A
    // copy elsewhere is the user's file and stays.
    const QFileInfo file(copy);
    const QString folder = QFileInfo(AutoSaveFolder()).canonicalFilePath();
    if (!folder.isEmpty() && QFileInfo(file.absolutePath()).canonicalFilePath() == folder &&
        AutoSaveOwnership::claim(file.absoluteFilePath()))
        m_lastAutoSaveFile = file.absoluteFilePath();
}

void CBaseDocument::ReportDamagedBaseLines() {
    const QString error = m_engine->project()->GetBaseLinesError();
    if (error.isEmpty())
        return;
    IDocumentServices *services = m_services;
    const QString text = translate("Baselines error");
    m_services->postDelayedCall([services, text, error] { services->showCriticalMessageWithDetails(text, error); });
}

void CBaseDocument::NewFromFile(const QString &path) {
    ReplaceParts([&] {
        m_storage->Open(QString(), m_engine->project());
        m_config->Load(m_storage.get());
        m_engine->initialize(false);
        ImportFile(path);
        m_undoStack->clear();
    });
}

void CBaseDocument::ReplaceParts(const std::function<void()> &fill) {
    // The document's parts stand aside while new ones are filled.
    CKvtUndoStack *undoStack = std::exchange(m_undoStack, nullptr);
    auto storage = std::move(m_storage);
    auto config = std::move(m_config);
    auto engine = std::move(m_engine);
    try {
        CreateParts();
        fill();
    } catch (...) {
        // The new parts go and the old ones come back as they were.
        ReleaseParts();
        m_undoStack = undoStack;
        m_storage = std::move(storage);
        m_config = std::move(config);
        m_engine = std::move(engine);
        throw;
    }
    // The parts set aside go, in the document's order.
    delete undoStack;
    engine.reset();
    config.reset();
    storage.reset();
}

void CBaseDocument::Save(const QString &path) {
    if (path.isEmpty())
        return;
    m_storage->Save(path, m_engine->project());  // throws with nothing changed when it fails
    m_storage->ClearSaveAsRequired();             // the document now lives in a file it wrote
    m_undoStack->setClean();
    m_filePath = path;
    m_name = NameFromPath(path);
    m_recovered = false;
    m_recoveredPath.clear();
    // The saved file holds all the copy held. A copy the user chose to save over is the file now.
    if (!m_lastAutoSaveFile.isEmpty() && QFileInfo(m_lastAutoSaveFile) == QFileInfo(path)) {
        QFile::remove(AutoSaveCopy::recordPath(m_lastAutoSaveFile));
        AutoSaveOwnership::release(m_lastAutoSaveFile);
        m_lastAutoSaveFile.clear();
    }
    DiscardAutoSaveCopy();
    if (IsResourcePool()) {
        ReplaceResourcePoolFile();
        return;
    }
    try {
        m_engine->updateExternalTasks(m_filePath);
    } catch (const CNotSupportedException &) {
        // No external tasks can be refreshed in this build; the save itself is done.
    }
}

void CBaseDocument::ReplaceResourcePoolFile() {
    const QString pool = GetResourcePoolFilePath();
    // The pool file is replaced in one step: written beside itself, then renamed over it, so a
    // failure leaves the previous pool file whole.
    QFile saved(m_filePath);
    ReplacingFile target(pool);
    QString failure;
    const bool readable = openRegularFile(saved, &failure);
    if (readable && !target.open(QIODevice::WriteOnly))
        failure = target.errorString();
    else if (readable) {
        while (!saved.atEnd() && failure.isEmpty()) {
            const QByteArray chunk = saved.read(1 << 20);
            if (chunk.isEmpty() && saved.error() != QFileDevice::NoError)
                failure = saved.errorString();
            else if (target.write(chunk) != chunk.size())
                failure = target.errorString();
        }
        if (failure.isEmpty() && !target.commit())
            failure = target.errorString();
    }
    if (failure.isEmpty())
        return;
    target.cancelWriting();
    qWarning().noquote() << "Resource pool file" << pool << "not replaced:" << failure;
    m_services->showCriticalMessageWithDetails(translate("File system error"),
                                               translate("Can not asses resource pool file"));
}

static QString &autoSaveFolderOverride() {
    static QString folder;
    return folder;
}

QString CBaseDocument::AutoSaveFolder() {
    const QString &folder = autoSaveFolderOverride();
    if (!folder.isEmpty())
        return folder;
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + QStringLiteral("/AutoSave/");
}

void CBaseDocument::SetAutoSaveFolder(const QString &folder) {
    QString &stored = autoSaveFolderOverride();
    stored = folder;
    if (!stored.isEmpty() && !stored.endsWith(QLatin1Char('/')))
        stored += QLatin1Char('/');
}

void CBaseDocument::AutoSave() {
    const QString folder = AutoSaveFolder();
    QDir().mkpath(folder);
    // Other documents and other running instances save copies in the same second: a name is
    // claimed by creating the file exclusively (one second later while it is taken), so no copy
    // ever replaces another. A document's own previous copy may be replaced.
    // The copy's name starts with the document's name, so that the recovery list tells whose
    // copy it is; characters a file name cannot hold become '_'.
    QString owner = m_name;
    for (QChar &c : owner)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control)
            c = QLatin1Char('_');
    QDateTime stamp = QDateTime::currentDateTime();
    QString file;
    for (int attempt = 0;; ++attempt, stamp = stamp.addSecs(1)) {
        file = folder + owner + QStringLiteral("_autotmp.") + stamp.toString(QStringLiteral("yyyy-MM-dd-hh-mm-ss"));
        if (file == m_lastAutoSaveFile)
            break;
        QFile claim(file);
        if (claim.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            break;
        if (!claim.exists() || attempt >= 3600)
            throw std::runtime_error(translate("Cannot save the file. %1").arg(claim.errorString()).toStdString());
    }
    // The copy belongs to this run until the run ends normally: a second start leaves it alone.
    AutoSaveOwnership::claim(file);
    try {
        // The plan the copy belongs to: a recovered document's is the plan it was recovered from.
        AutoSaveCopy::writeRecord(file, m_recovered ? m_recoveredPath : m_filePath);
        m_storage->Save(file, m_engine->project());
    } catch (...) {
        if (file != m_lastAutoSaveFile)
            AutoSaveCopy::remove(file);  // only the empty claim of this attempt and its record
        throw;
    }
    if (!m_lastAutoSaveFile.isEmpty() && m_lastAutoSaveFile != file)
        AutoSaveCopy::remove(m_lastAutoSaveFile);
    m_lastAutoSaveFile = file;
}

void CBaseDocument::DiscardAutoSaveCopy() {
    AutoSaveCopy::remove(m_lastAutoSaveFile);
    m_lastAutoSaveFile.clear();
}

bool CBaseDocument::IsSaveAsRequired() const {
    return m_storage && m_storage->IsSaveAsRequired();
}

void CBaseDocument::ImportFile(const QString &) {
    throw CMessageError(translate("Invalid format - error of XML data parsing"));
}

void CBaseDocument::ExportFile(const QString &) {
    throw CMessageError(translate("Export is not supported"));
}

void CBaseDocument::UpdateFile(const QString &) {
    throw CMessageError(translate("Update is not supported"));
}

// --- IDocument ----------------------------------------------------------------------------------

QUndoStack *CBaseDocument::GetUndoStack() { return m_undoStack; }
ISqlStorage *CBaseDocument::GetStorage() { return m_storage.get(); }
IScheduleEngine *CBaseDocument::GetScheduleEngine() { return m_engine.get(); }
IConfig *CBaseDocument::GetConfig() { return m_config.get(); }

IProject *CBaseDocument::GetProject() {
    if (!m_engine)
        throw std::logic_error("The document has no engine before Initialize");
    return m_engine->getProject();
}

bool CBaseDocument::CheckConsistency() {
    qDebug() << "-----------------CheckConsistency start---------------------------";
    std::shared_ptr<CScheduleEngine> second = CreateEngine();
    second->initialize(true);
    const CProject *mine = m_engine->project();
    const CProject *reloaded = second->project();
    bool same = true;
    try {
        if (mine && reloaded)
            mine->CompareProjects(reloaded);
    } catch (const std::runtime_error &error) {
        IDocumentServices *services = m_services;
        const QString text = QCoreApplication::translate("", "Consistency Error");
        const QString details = QString::fromUtf8(error.what());
        m_services->postDelayedCall([services, text, details] { services->showCriticalMessageWithDetails(text, details); });
        same = false;
    }
    qDebug() << "-----------------CheckConsistency end---------------------------";
    return same;
}

void CBaseDocument::SetManualLevelingCallback(ManualLevelingCallback callback) {
    m_manualLeveling = std::move(callback);
}

void CBaseDocument::SetLevelingExceptionsCallback(LevelingExceptionsCallback callback) {
    m_levelingExceptions = std::move(callback);
}

bool CBaseDocument::IsResourcePool() {
    return !GetResourcePoolFilePath().isEmpty();
}

void CBaseDocument::SetResourcePoolFilePath(const QString &path) {
    m_config->SetProperty(kResourcePoolProperty, path);
}

QString CBaseDocument::GetResourcePoolFilePath() {
    return m_config ? m_config->GetProperty(kResourcePoolProperty, QString()).toString() : QString();
}

QString CBaseDocument::GetDocumentUuid() {
    return m_storage ? m_storage->GetDocumentUuid() : QString();
}

// --- CDocument ----------------------------------------------------------------------------------

void CDocument::ImportFile(const QString &path) {
    services()->importDocument(GetScheduleEngine(), path);
}

void CDocument::ExportFile(const QString &path) {
    services()->exportDocument(GetScheduleEngine(), path);
}

void CDocument::UpdateFile(const QString &) {}
