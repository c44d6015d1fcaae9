// Writing the fixed fields and links of external tasks back into the files they came from.
#include "importlib/ProjectImport.h"

#include "engine/IScheduleEngine.h"
#include "model/IProject.h"
#include "model/ITask.h"
#include "model/Task.h"
#include "model/TaskLink.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

QString tr(const char *text) { return QCoreApplication::translate("CProjectImport", text); }

bool isRegularFile(const QString &path) {
    const QFileInfo info(path);
    return info.exists() && info.isFile();
}

bool samePath(const QString &a, const QString &b) {
    return !a.isEmpty() && !b.isEmpty() && QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}

// The copy in file X of a task that lives outside it, made when there is none yet.
DBOID copyIn(IScheduleEngine *file, const ITask *task, const QString &documentPath) {
    if (ITask *copy = CProjectImport::GetTask(file, task, documentPath))
        return copy->GetID();
    ITask *copy = CProjectImport::AddTask(file, task, task->GetNumber(), documentPath);
    CProjectImport::ReplaceAssignments(file, copy, task);
    return copy->GetID();
}

TaskLink linkOf(const TaskLink &source, const DBOID &predecessor, const DBOID &successor) {
    TaskLink link(predecessor, successor);
    link.LinkType = source.LinkType;
    link.Lag = source.Lag;
    return link;
}

// The edits of one task in its file; the caller writes no file when any of them throws.
void writeBackTask(const CProjectImport &file, const IProject *project, const ITask *task, const QString &documentPath) {
    IScheduleEngine *engine = file.GetScheduleEngine();
    const DBOID external = task->GetExternalID();
    file.UpdateFixedTaskFields(external.value(), task);
    for (const TaskLink *link : task->GetPredecessors()) {
        const ITask *predecessor = project->GetTask(link->PredecessorID);
        DBOID inFile;
        if (predecessor->GetExternalPath() != task->GetExternalPath())
            inFile = copyIn(engine, predecessor, documentPath);
        else
            inFile = predecessor->GetExternalID();
        if (!engine->getProject()->FindTaskLink(inFile, external))
            engine->addTaskPredecessors(external, {linkOf(*link, inFile, external)});
    }
    for (const TaskLink *link : task->GetSuccessors()) {
        const ITask *successor = project->GetTask(link->SuccessorID);
        DBOID inFile;
        if (successor->GetExternalPath() != task->GetExternalPath())
            inFile = copyIn(engine, successor, documentPath);
        else
            inFile = successor->GetExternalID();
        if (!engine->getProject()->FindTaskLink(external, inFile))
            engine->addTaskSuccessors(external, {linkOf(*link, external, inFile)});
    }
}

}  // namespace

void CProjectImport::UpdateExternalTasks(const IProject *project, const QString &documentPath) {
    if (!project)
        return;
    const QList<ITask *> &tasks = project->GetTasksList();

    // The files, each opened once; the document's own file never (a task inserted from an
    // earlier copy of the document would write into the document behind its back).
    std::map<QString, std::unique_ptr<CProjectImport>> files;
    for (const ITask *task : tasks) {
        const QString &path = task->GetExternalPath();
        if (path.isEmpty() || files.count(path) || samePath(path, documentPath) || !isRegularFile(path))
            continue;
        auto file = std::make_unique<CProjectImport>(path, false);
        if (!file->GetProject())
            throw std::runtime_error(tr("The file %1 cannot be opened: %2")
                                         .arg(QDir::toNativeSeparators(path), tr("Schedule engine does not exist"))
                                         .toStdString());
        files.emplace(path, std::move(file));
    }
    if (files.empty())
        return;

    for (const ITask *task : tasks) {
        const auto file = files.find(task->GetExternalPath());
        if (file == files.end() || task->GetExternalID() == CTask::ProjectSummaryTaskID)
            continue;
        try {
            writeBackTask(*file->second, project, task, documentPath);
        } catch (const std::exception &e) {
            throw std::runtime_error(tr("The file %1 cannot be updated: %2")
                                         .arg(QDir::toNativeSeparators(file->first), QString::fromUtf8(e.what()))
                                         .toStdString());
        }
    }

    // Only the files that changed are written: first each beside itself, then all renamed over
    // their files, so that a failure leaves every file as it was.
    std::vector<std::pair<QString, QString>> written;  // (temporary, file)
    auto discard = [&written] {
        for (const auto &entry : written)
            QFile::remove(entry.first);
    };
    for (const auto &[path, file] : files) {
        if (!file->IsChanged())
            continue;
        const QString temporary = path + QStringLiteral(".writeback");
        try {
            written.emplace_back(temporary, path);
            file->SaveTo(temporary);
        } catch (const std::exception &e) {
            discard();
            throw std::runtime_error(tr("The file %1 cannot be written: %2")
                                         .arg(QDir::toNativeSeparators(path), QString::fromUtf8(e.what()))
                                         .toStdString());
        }
    }
    for (std::size_t i = 0; i < written.size(); ++i) {
        const auto &[temporary, path] = written[i];
        if (::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(path).constData()) != 0) {
            const QString reason = QString::fromLocal8Bit(std::strerror(errno));
            for (std::size_t j = i; j < written.size(); ++j)
                QFile::remove(written[j].first);
            throw std::runtime_error(tr("The file %1 cannot be written: %2")
                                         .arg(QDir::toNativeSeparators(path), reason)
                                         .toStdString());
        }
    }
}
