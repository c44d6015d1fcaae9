#pragma once
// IDocument: one open project file as the rest of the program sees it: its undo stack, storage,
// engine, project and configuration, its name and path, the levelling callbacks and the
// consistency self-check.

#include "model/LevelingException.h"
#include "storage/IBase.h"

#include <QString>

#include <functional>

class CResourceLeveler;
class IConfig;
class IProject;
class IScheduleEngine;
class ISqlStorage;
class QUndoStack;

class IDocument : public virtual IBase {
public:
    // The engine's two levelling hooks (the same types as CScheduleEngine's).
    using ManualLevelingCallback = std::function<bool(CResourceLeveler *)>;
    using LevelingExceptionsCallback = std::function<bool(LevelingExceptionMap *, IConfig *)>;

    virtual QUndoStack *GetUndoStack() = 0;
    // Null before Initialize.
    virtual ISqlStorage *GetStorage() = 0;
    virtual IScheduleEngine *GetScheduleEngine() = 0;
    // The engine's project; requires the engine.
    virtual IProject *GetProject() = 0;
    virtual IConfig *GetConfig() = 0;
    // Loads a second model from the database and compares it with the one in memory. False (and a
    // delayed "Consistency Error" message) when they differ.
    virtual bool CheckConsistency() = 0;
    virtual const QString &GetName() const = 0;
    virtual void SetName(const QString &name) = 0;
    // Empty for a new or imported document.
    virtual const QString &GetFilePath() const = 0;
    // The callbacks reach the document's engine whenever they are set.
    virtual void SetManualLevelingCallback(ManualLevelingCallback callback) = 0;
    virtual const ManualLevelingCallback &GetManualLevelingCallback() const = 0;
    virtual void SetLevelingExceptionsCallback(LevelingExceptionsCallback callback) = 0;
    virtual const LevelingExceptionsCallback &GetLevelingExceptionsCallback() const = 0;
    virtual bool IsResourcePool() = 0;
    virtual void SetResourcePoolFilePath(const QString &path) = 0;
    virtual QString GetResourcePoolFilePath() = 0;
    // The identifier kept in the container header; empty without a storage.
    virtual QString GetDocumentUuid() = 0;
    // This open document's identifier in the process: never 0 and never given to another
    // document, also after this one is closed (keys of per-document tables).
    virtual quint64 GetDocumentId() const = 0;
};

Q_DECLARE_INTERFACE(IDocument, "KVT.IDocument/1.0")
