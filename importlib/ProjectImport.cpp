/*
 * Opens a second document with its own storage, configuration and engine, and decides on closing
 * whether to write it back. The constructor either sets up all three objects or leaves all three
 * null, so a test of one pointer tells whether the open succeeded. Change detection compares
 * SQLite's running change count with the value taken at the end of the open.
 */
#include "importlib/ProjectImport.h"

#include "engine/ScheduleEngine.h"
#include "model/Project.h"
#include "storage/ComObject.h"
#include "storage/Config.h"
#include "storage/SqlQuery.h"
#include "storage/SqlStorage.h"

#include <QDebug>
#include <QFileInfo>

#include <stdexcept>

namespace {

// How many rows the storage's connection has changed since it was opened.
qint64 totalChanges(CSqlStorage &storage) {
    CSqlQueryPtr query = storage.GetQuery(QStringLiteral("SELECT total_changes();"));
    query->exec();
    return query->next() ? query->value(0).toLongLong() : 0;
}

}  // namespace

CProjectImport::CProjectImport(const QString &path, bool saveOnClose) : m_path(path), m_saveOnClose(saveOnClose) {
    try {
        m_storage = CHeapComObject<CSqlStorage>::Create(nullptr);
        m_config = CHeapComObject<CConfig>::Create();
        m_engine = CHeapComObject<CScheduleEngine>::Create(m_config.get(), m_storage.get(), nullptr);
        // The file's baselines go to the project, so that a write-back keeps them. A path that
        // names no file starts a new empty document.
        m_storage->Open(!path.isEmpty() && QFileInfo::exists(path) ? path : QString(), m_engine->project());
        m_config->Load(m_storage.get());
        m_engine->initialize(true);
        QObject::connect(m_storage.get(), &CSqlStorage::OnStorageModified, m_engine.get(),
                         &CScheduleEngine::onDatabaseModified);
        // Taken last, so that rows changed while loading and initializing don't count as edits.
        // With 40 here and 43 later, IsChanged() is true; the count never goes down, so an edit
        // that is reversed by another still counts as a change.
        m_openedChanges = totalChanges(*m_storage);
    } catch (const std::exception &e) {
        qDebug() << "CProjectImport: cannot open" << path << e.what();
        m_engine.reset();
        m_config.reset();
        m_storage.reset();
    } catch (...) {
        qDebug() << "CProjectImport: cannot open" << path;
        m_engine.reset();
        m_config.reset();
        m_storage.reset();
    }
}

CProjectImport::~CProjectImport() {
    // A path that names no file is written even when nothing was edited, so that a new document
    // gets its file.
    if (m_storage && m_saveOnClose && !m_path.isEmpty() && (IsChanged() || !QFileInfo::exists(m_path))) {
        try {
            SaveTo(m_path);
        } catch (const std::exception &e) {
            qWarning() << "CProjectImport: cannot write" << m_path << e.what();
        }
    }
    // The engine refers to the storage and the configuration: it goes first.
    m_engine.reset();
    m_config.reset();
    m_storage.reset();
}

IProject *CProjectImport::GetProject() const { return m_engine ? m_engine->getProject() : nullptr; }

IScheduleEngine *CProjectImport::GetScheduleEngine() const {
    if (!m_engine)
        throw std::runtime_error(QObject::tr("Schedule engine does not exist").toStdString());
    return m_engine.get();
}

bool CProjectImport::IsChanged() const { return m_storage && totalChanges(*m_storage) != m_openedChanges; }

void CProjectImport::SaveTo(const QString &path) const {
    if (m_storage)
        m_storage->Save(path, m_engine->project());
}
