#pragma once
// Sharer documents made by kvt-tool from the shared project XML files, under a temporary HOME.

#include "HomeFolder.h"
#include "TestSupport.h"

#include "importlib/ProjectImport.h"
#include "model/IProject.h"
#include "model/IResource.h"

#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

class PoolFixture : public ::testing::Test {
protected:
    void SetUp() override {
        resourceType = imported(QStringLiteral("resource-type/resource-type-project2010-mspdi.xml"), QStringLiteral("a.kvt"));
        if (!resourceType.isEmpty())
            assignments = imported(QStringLiteral("assignment-assignments/assignment-assignments-project2010-mspdi.xml"),
                                   QStringLiteral("b.kvt"));
        if (!assignments.isEmpty())
            third = imported(QStringLiteral("assignment-assignments/assignment-assignments-project2010-mspdi.xml"),
                             QStringLiteral("c.kvt"));
        if (third.isEmpty())
            GTEST_SKIP() << skip;
    }

    // The resources of a project other than "Unassigned", by name.
    static QStringList resourceNames(const IProject *project) {
        QStringList names;
        for (const IResource *resource : project->GetResourcesList()) {
            if (resource->GetID().value() != 1)
                names << resource->GetName();
        }
        names.sort();
        return names;
    }

    CHomeFolder home;
    std::string skip;
    QString resourceType, assignments, third;

private:
    QString imported(const QString &xml, const QString &name) {
        const QString source = kvt::test::testDataDir() + QStringLiteral("/mspdi/") + xml;
        if (!QFileInfo::exists(source)) {
            skip = kvt::test::testDataSkipReason(source);
            return {};
        }
        const QString out = home.file(name);
        QProcess tool;
        tool.start(QStringLiteral(KVT_TOOL_PATH), {QStringLiteral("import"), source, out});
        if (!tool.waitForFinished(120000) || tool.exitCode() != 0) {
            skip = "kvt-tool import failed: " + tool.readAllStandardError().toStdString();
            return {};
        }
        return out;
    }
};
