// Inputs that once made the compound-document reader fail under the fuzzer, replayed: each opens
// with a listing or is refused with a reason.

#include "CompoundListing.h"
#include "CompoundTestSupport.h"

#include "TestSupport.h"

#include <QDir>

#include <gtest/gtest.h>

TEST(CompoundFileRegressions, EveryStoredInputOpensOrGivesAReason) {
    const QDir dir(QStringLiteral(KVT_FOREIGNIMPORT_REGRESSION_DIR));
    const QStringList files = dir.entryList(QDir::Files, QDir::Name);
    ASSERT_FALSE(files.isEmpty()) << "no inputs in " << dir.path().toStdString();
    for (const QString &name : files) {
        SCOPED_TRACE(name.toStdString());
        kvt::test::OpenedCompound doc(kvt::test::readFile(dir.filePath(name)));
        if (!doc.opened) {
            EXPECT_FALSE(doc.file.Error().isEmpty());
            continue;
        }
        for (const auto &[path, stream] : kvt::test::listCompound(doc.file)) {
            if (!stream.refused.isEmpty()) {
                EXPECT_TRUE(stream.refused.contains(path));
            }
        }
    }
}
