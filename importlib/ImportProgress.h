#pragma once
// IImportProgress: how the project-import library shows the progress of a long copy. The program
// registers a dialog; with none registered (tests, tools) nothing is shown.
//
//   CImportProgressScope progress(QObject::tr("Inserting project"), 3);
//   progress.setValue(1);   // ... ended (the dialog closed) on every exit of the scope

#include <QString>

class IImportProgress {
public:
    virtual ~IImportProgress() = default;
    virtual void begin(const QString &label, int maximum) = 0;
    virtual void setValue(int value) = 0;
    virtual void end() = 0;
};

// Not owned; null unregisters.
void setImportProgress(IImportProgress *progress);
IImportProgress *importProgress();

class CImportProgressScope {
public:
    CImportProgressScope(const QString &label, int maximum) : m_progress(importProgress()) {
        if (m_progress) {
            m_progress->begin(label, maximum);
            m_progress->setValue(0);
        }
    }
    ~CImportProgressScope() {
        if (m_progress)
            m_progress->end();
    }
    CImportProgressScope(const CImportProgressScope &) = delete;
    CImportProgressScope &operator=(const CImportProgressScope &) = delete;
    void setValue(int value) {
        if (m_progress)
            m_progress->setValue(value);
    }

private:
    IImportProgress *m_progress;  // not owned; may be null
};
