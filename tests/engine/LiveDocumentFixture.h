#pragma once
// A real document (storage, configuration, engine, undo stack, torn down in the document's own
// order) on a new project, with the check that the live model and its computed schedule equal
// those of a fresh load of the same database.

#include "ModelCompare.h"

#include "engine/Document.h"
#include "engine/IDocumentServices.h"
#include "engine/ScheduleEngine.h"
#include "model/Project.h"
#include "storage/ComObject.h"
#include "storage/ISqlStorage.h"
#include "storage/SqlQuery.h"

#include <QCoreApplication>
#include <QUndoStack>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace kvt::test {

// Records the messages; import runs the function a test sets.
class CLiveServices : public IDocumentServices {
public:
    void showCriticalMessageWithDetails(const QString &text, const QString &details) override {
        messages.append(text + QLatin1String(": ") + details);
    }
    void postDelayedCall(DelayedFunctionType call) override { call(); }
    void importDocument(IScheduleEngine *engine, const QString &path) override {
        if (import)
            import(engine, path);
    }
    void exportDocument(IScheduleEngine *, const QString &) override {}

    std::function<void(IScheduleEngine *, const QString &)> import;
    QStringList messages;
};

struct LiveDocument {
    CLiveServices services;  // outlives the document
    std::shared_ptr<CBaseDocument> document;

    // A new document, or with path the file imported through the given services (null: these).
    explicit LiveDocument(const QString &path = QString(), IDocumentServices *importer = nullptr) {
        open(path, importer);
    }

    // Replaces the document: the file at path opened (or imported through importer).
    void open(const QString &path, IDocumentServices *importer = nullptr) {
        document.reset();
        document = CHeapComObject<CDocument>::Create(importer ? importer : &services);
        document->Initialize();
        if (importer)
            document->NewFromFile(path);
        else
            document->Open(path);
        settle();
    }

    CScheduleEngine &engine() { return *static_cast<CScheduleEngine *>(document->GetScheduleEngine()); }
    CProject &project() { return *engine().project(); }
    QUndoStack &undoStack() { return *document->GetUndoStack(); }
    ISqlStorage &storage() { return *document->GetStorage(); }

    // Runs the queued flushes.
    static void settle() {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    void sql(const QString &script) { storage().ExecuteScript(script); }

    // SQL as one named transaction that notifies the engine, as a compound edit does.
    void namedTransaction(const QString &script) {
        storage().BeginTransaction(QStringLiteral("Edit"));
        storage().ExecuteScript(script);
        storage().EndTransaction(true, true);
    }

    // After the pending flush: the model and the schedule equal a fresh load of the database.
    void expectEqualsFreshLoad() {
        settle();
        auto fresh = CHeapComObject<CScheduleEngine>::Create(document->GetConfig(), &storage(), nullptr);
        // A schedule that cannot be computed (a calendar without working time) fails the fresh
        // load's pass as it failed the live one: then the models alone are compared, without what
        // a pass computes (the live model keeps what its last good pass laid out).
        bool scheduled = true;
        try {
            fresh->initialize(false);
        } catch (...) {
            scheduled = false;
        }
        expectSameModel(project(), *fresh->project(), scheduled);
        if (scheduled)
            expectSameSchedule(project(), *fresh->project());
    }

    // Tasks "A", "B", ... numbered from 1, each 1 day long, at the top level.
    void addTasks(int count) {
        for (int i = 0; i < count; ++i) {
            ITask *task = engine().addTask(-1);
            engine().editTaskName(task->GetID(), QString(QChar(u'A' + i)));
            engine().editTaskDuration(task->GetID(), Duration(8 * 3600), false);
        }
        settle();
    }

    ITask *task(int number) { return project().GetTaskByNumber(number); }

    // Every row of every document table in a stable order, as text (the undo log and SQLite's
    // own tables left out).
    QStringList allRows() {
        QStringList names;
        {
            CSqlQueryPtr tables = storage().GetQuery(QStringLiteral(
                "SELECT name FROM sqlite_master WHERE type = 'table' AND name <> '__UNDO_TABLE' AND name NOT LIKE "
                "'sqlite%' ORDER BY name;"));
            tables->execute();
            while (tables->next())
                names << tables->value(0).toString();
        }
        QStringList rows;
        for (const QString &name : names) {
            CSqlQueryPtr query = storage().GetQuery(QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid;").arg(name));
            query->execute();
            while (query->next()) {
                QStringList values;
                for (int i = 0; i < query->columnCount(); ++i)
                    values << (query->value(i).isNull() ? QStringLiteral("NULL") : query->value(i).toString());
                rows << name + QLatin1String(": ") + values.join(QLatin1Char('|'));
            }
        }
        return rows;
    }
    DBOID id(int number) { return task(number)->GetID(); }
};

}  // namespace kvt::test
