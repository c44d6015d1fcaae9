#pragma once
// A project file read in this process as the window reads it: project XML imported into a new
// document, a foreign project file (".mpp") converted to project XML by the converter first. The
// tests set it beside what kvt-tool makes of the same file as a process.

#include "engine/Document.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace kvt::test {

struct InProcessImport {
    std::shared_ptr<CBaseDocument> document;
    QStringList warnings;  // the import's report, as the window shows it
};

InProcessImport importInProcess(const QString &path);

}  // namespace kvt::test
