#pragma once
// CBaseDocument and CDocument: one open project file. The document owns its storage, project
// configuration, schedule engine (which owns the object model) and undo stack, creates them in
// that fixed order in Initialize and wires their change signals:
//   storage OnStorageModified -> engine onDatabaseModified
//   engine onProjectModified  -> document OnDocumentModified
//   undo stack onBeginMacro / onEndMacro -> engine disableProjectUpdate / enableProjectUpdate
//   project BaseLinesChanged  -> the undo stack leaves its clean state (baselines are saved data
//                                outside the undo history, so closing asks to save)
//
//   auto document = CHeapComObject<CDocument>::Create();
//   document->Initialize();
//   document->Open(path);          // or Open("") for a new document, or NewFromFile(path)
//   ...
//   document->Save(path);          // throws when the file cannot be written; nothing changes then
//
// Failures are exceptions (CSqlException, std::runtime_error, CModelLoadError, CMessageError from
// import and export), shown by the document window. GUI thread only.

#include "engine/IDocument.h"
#include "engine/IDocumentServices.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class CConfig;
class CKvtUndoStack;
class CScheduleEngine;
class CSqlStorage;

class CBaseDocument : public QObject, public IDocument {
    Q_OBJECT
    Q_INTERFACES(IBase IDocument)

public:
    // services: message boxes, delayed calls, import and export (not owned; null takes the
    // registered services).
    explicit CBaseDocument(IDocumentServices *services = nullptr);
    ~CBaseDocument() override;

    // Creates and wires undo stack, storage, configuration and engine, and writes the missing
    // settings defaults. Called once, right after construction.
    void Initialize();
    // Opens the file at path, or creates a new document ("unnamed") when path is empty. A damaged
    // baselines stream does not stop the open: the baselines read before the damage are kept and
    // a message is posted. The file is read into a new storage, configuration, engine and undo
    // stack, which replace the document's only when it opened: a failed open leaves the document
    // that was open (or none) as it was and throws the failure on.
    void Open(const QString &path);
    // A new document with the file at path imported into it; nothing to undo afterwards. The
    // import fills a new storage, configuration, engine and undo stack, which replace the
    // document's only when it succeeded: when it fails (a missing or unreadable file, a cancel)
    // they are dropped, the document stays as it was, and the failure is thrown on.
    void NewFromFile(const QString &path);
    // Opens an auto-save copy as the plan it was taken of: the document has no path (saving asks
    // where), takes the name of that plan (AutoSaveCopy::documentName) and remembers its path
    // (GetRecoveredPath). A copy in AutoSaveFolder() becomes this document's own copy: this run
    // holds it, and it goes when the document is saved, copied anew or its copy discarded.
    // Throws like Open.
    void Recover(const QString &copy);
    // Writes the whole document to path through a temporary file, then makes path the document's
    // path and marks the undo stack clean. The document's auto-save copy goes: the file holds all
    // of it. Throws when the file cannot be written: the previous file, the path, the copy and the
    // modified state stay as they were.
    void Save(const QString &path);
    // Writes a copy named the document's name + "_autotmp." + local "yyyy-MM-dd-hh-mm-ss" into
    // AutoSaveFolder(), with the record of the plan it belongs to (its path, or for a recovered
    // document the recovered plan's), and removes this document's previous copy. A name another
    // copy holds is never reused: the time stamp moves on by a second until the name is free.
    // Path, name and modified state are not touched. Throws like Save.
    void AutoSave();
    // Deletes this document's auto-save copy: the user has given up its changes (closed it
    // without saving).
    void DiscardAutoSaveCopy();
    // The folder of the auto-save copies: the one set, else "AutoSave/" in the application's
    // local data folder (QStandardPaths). Ends with "/".
    static QString AutoSaveFolder();
    // Sets the folder for the whole process; an empty text restores the default.
    static void SetAutoSaveFolder(const QString &folder);
    bool IsSaveAsRequired() const;
    // The file of the last auto-save; empty before the first and once the copy has gone.
    const QString &GetLastAutoSaveFile() const { return m_lastAutoSaveFile; }
    // For a document opened by Recover, the path of the plan its copy was taken of until it is
    // saved; empty otherwise (and for a copy of a plan never saved).
    const QString &GetRecoveredPath() const { return m_recoveredPath; }
    // Whether the document was opened by Recover and has not been saved since.
    bool IsRecovered() const { return m_recovered; }

    virtual void ImportFile(const QString &path);
    virtual void ExportFile(const QString &path);
    virtual void UpdateFile(const QString &path);

    // IDocument
    QUndoStack *GetUndoStack() override;
    ISqlStorage *GetStorage() override;
    IScheduleEngine *GetScheduleEngine() override;
    IProject *GetProject() override;
    IConfig *GetConfig() override;
    bool CheckConsistency() override;
    const QString &GetName() const override { return m_name; }
    void SetName(const QString &name) override { m_name = name; }
    const QString &GetFilePath() const override { return m_filePath; }
    void SetManualLevelingCallback(ManualLevelingCallback callback) override;
    const ManualLevelingCallback &GetManualLevelingCallback() const override { return m_manualLeveling; }
    void SetLevelingExceptionsCallback(LevelingExceptionsCallback callback) override;
    const LevelingExceptionsCallback &GetLevelingExceptionsCallback() const override {
        return m_levelingExceptions;
    }
    bool IsResourcePool() override;
    void SetResourcePoolFilePath(const QString &path) override;
    QString GetResourcePoolFilePath() override;
    QString GetDocumentUuid() override;
    quint64 GetDocumentId() const override { return m_documentId; }

    // The display name of a path: "unnamed" for an empty one, else the file name without its
    // last extension.
    static QString NameFromPath(const QString &path);
    // Writes the login and proxy settings defaults that are missing (never a password).
    static void WriteSettingsDefaults();

signals:
    void OnDocumentModified();

protected:
    IDocumentServices *services() const { return m_services; }

private:
    // A new engine on this document's storage, configuration and undo stack.
    std::shared_ptr<CScheduleEngine> CreateEngine();
    // Creates the undo stack, storage, configuration and engine and wires their signals.
    void CreateParts();
    // New parts filled by fill replace the document's; when fill throws, the new parts go, the
    // document keeps its own and the failure is thrown on.
    void ReplaceParts(const std::function<void()> &fill);
    // Frees the parts in the order that keeps every reference valid: the undo stack (its commands
    // refer to the engine and the storage), the engine, the configuration, the storage.
    void ReleaseParts();
    // Replaces the resource pool file with the just-saved document; reports a failure.
    void ReplaceResourcePoolFile();
    // Posts a message about baselines that could not be read in full.
    void ReportDamagedBaseLines();

    std::shared_ptr<CSqlStorage> m_storage;          // null until Initialize
    std::shared_ptr<CScheduleEngine> m_engine;       // null until Initialize
    std::shared_ptr<CConfig> m_config;               // null until Initialize
    QString m_filePath;                              // empty for a new or imported document
    QString m_name;                                  // display name
    QString m_lastAutoSaveFile;                      // empty before the first auto-save
    QString m_recoveredPath;                         // see GetRecoveredPath
    bool m_recovered = false;                        // opened by Recover, not saved since
    CKvtUndoStack *m_undoStack = nullptr;            // Qt child of this object
    ManualLevelingCallback m_manualLeveling;         // may be empty
    LevelingExceptionsCallback m_levelingExceptions; // may be empty
    IDocumentServices *m_services;                   // not owned; never null
    const quint64 m_documentId;                      // unique in the process, never reused
};

// The document the application creates: import and export go through the dispatch of the
// document services.
class CDocument : public CBaseDocument {
    Q_OBJECT

public:
    using CBaseDocument::CBaseDocument;

    void ImportFile(const QString &path) override;
    void ExportFile(const QString &path) override;
    void UpdateFile(const QString &path) override;
};
