#pragma once
// The program's import and export dispatch for the documents (ImportExportDispatch.h), in place as
// the program registers it for as long as it lives; messages and delayed calls still go to the
// services it stands in front of.

#include "app/ImportExportDispatch.h"
#include "engine/IDocumentServices.h"

#include <utility>

namespace kvt::test {

class ProgramDocumentServices : public IDocumentServices {
public:
    ProgramDocumentServices() { setDocumentServices(this); }
    ~ProgramDocumentServices() override { setDocumentServices(m_previous); }
    ProgramDocumentServices(const ProgramDocumentServices &) = delete;
    ProgramDocumentServices &operator=(const ProgramDocumentServices &) = delete;

    void showCriticalMessageWithDetails(const QString &text, const QString &details) override {
        m_previous->showCriticalMessageWithDetails(text, details);
    }
    void postDelayedCall(DelayedFunctionType call) override { m_previous->postDelayedCall(std::move(call)); }
    void importDocument(IScheduleEngine *engine, const QString &path) override { ::importDocument(engine, path); }
    void exportDocument(IScheduleEngine *engine, const QString &path) override { ::exportDocument(engine, path); }

private:
    IDocumentServices *m_previous = documentServices();
};

}  // namespace kvt::test
