/*
 * Adapts CProjectImport to the engine's IProjectImportLibrary interface. Opening for insertion
 * hands the caller an object that owns the opened document, so the project pointer it gives must
 * not be used after that object is gone.
 */
#include "importlib/ProjectImportLibrary.h"

#include "engine/IProjectImportLibrary.h"
#include "importlib/ProjectImport.h"

namespace {

class CInsertableProject : public IInsertableProject {
public:
    explicit CInsertableProject(const QString &path) : m_file(path, false) {}
    IProject *project() const override { return m_file.GetProject(); }
    void insertInto(IScheduleEngine *target, int firstNumber, int parentId) override {
        m_file.InsertProjectInTo(target, firstNumber, parentId);
    }

private:
    CProjectImport m_file;  // never written back
};

class CProjectImportLibrary : public IProjectImportLibrary {
public:
    std::unique_ptr<IInsertableProject> openForInsertion(const QString &path) override {
        // Not null after a failed open: the failure shows only as a null project().
        return std::make_unique<CInsertableProject>(path);
    }
    void updateExternalTasks(IProject *project, const QString &documentPath) override {
        CProjectImport::UpdateExternalTasks(project, documentPath);
    }
    void refreshInsertedProjects(IScheduleEngine *engine) override { CProjectImport::RefreshInsertedProjects(engine); }
};

}  // namespace

void registerProjectImportLibrary() {
    // Static because the engine gets a bare pointer, which has to stay valid after this function
    // returns.
    static CProjectImportLibrary library;
    setProjectImportLibrary(&library);
}
