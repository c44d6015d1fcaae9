// The compound-document reader over real project files written by other programs: every file
// opens with libgsf's listing, and damaged copies give a listing or a reason.

#include "CompoundListing.h"
#include "CompoundTestSupport.h"
#include "ForeignComparison.h"

#include "plugins/foreignimport/CompObj.h"

#include "TestSupport.h"

#include <QDirIterator>
#include <QFileInfo>

#include <gtest/gtest.h>

using kvt::test::OpenedCompound;

namespace {

QString mppFolder() { return kvt::test::testDataDir() + QStringLiteral("/mpp"); }


const QString kCompObj = QStringLiteral("\x01") + QStringLiteral("CompObj");

// Opens and walks a damaged copy: it opens, and every reachable stream reads to its size or
// carries a reason naming its path; or it is refused with a reason.
void expectListingOrReason(const QByteArray &bytes, const std::string &what) {
    OpenedCompound doc(bytes);
    if (!doc.opened) {
        EXPECT_FALSE(doc.file.Error().isEmpty()) << what;
        return;
    }
    EXPECT_EQ(kvt::test::checkCompound(doc.file), QString()) << what;
    if (CompoundEntry *entry = doc.file.GetRoot()->Find(kCompObj)) {
        CVCompObj record;
        if (!record.Read(*entry->GetStream())) {
            EXPECT_FALSE(record.Error().isEmpty()) << what;
        }
    }
}

}  // namespace

TEST(CompoundFileTestData, EveryFileListsLikeLibgsfAndNamesItsFormat) {
    if (!QFileInfo(mppFolder()).isDir())
        GTEST_SKIP() << kvt::test::testDataSkipReason(mppFolder());
    const QStringList files = kvt::test::foreignTestFiles(kvt::test::testDataDir());
    EXPECT_EQ(files.size(), 154);
    for (const QString &path : files) {
        SCOPED_TRACE(path.toStdString());
        CVFileIOStream source;
        ASSERT_TRUE(source.Open(path)) << source.Error().toStdString();
        CompoundFile file(&source);
        ASSERT_TRUE(file.Open()) << file.Error().toStdString();

        kvt::test::Listing gsf;
        QString error;
        ASSERT_TRUE(kvt::test::listWithGsf(source.Data(), gsf, &error)) << error.toStdString();
        const kvt::test::Listing ours = kvt::test::listCompound(file);
        EXPECT_EQ(ours, gsf);
        EXPECT_GT(ours.size(), 20u);

        CompoundEntry *entry = file.GetRoot()->Find(kCompObj);
        ASSERT_NE(entry, nullptr);
        CVCompObj record;
        ASSERT_TRUE(record.Read(*entry->GetStream())) << record.Error().toStdString();
        const QByteArray expected = kvt::test::foreignTestFileFormat(path) == 12 ? "MSProject.MPP12" : "MSProject.MPP9";
        EXPECT_EQ(record.GetClipboardFormat(), expected);
    }
}

TEST(CompoundFileTestData, ByteFlipsAndTruncationsGiveAListingOrAReason) {
    if (!QFileInfo(mppFolder()).isDir())
        GTEST_SKIP() << kvt::test::testDataSkipReason(mppFolder());
    const QStringList names = {
        QStringLiteral("/task-text/task-text-project2003-mpp9.mpp"),
        QStringLiteral("/task-text/task-text-project2007-mpp9.mpp"),
        QStringLiteral("/task-text/task-text-project2007-mpp12.mpp"),
    };
    for (const QString &name : names) {
        const QByteArray original = kvt::test::readFile(mppFolder() + name);
        ASSERT_FALSE(original.isEmpty()) << name.toStdString();
        for (qsizetype at = 0; at < original.size(); at += 64) {
            QByteArray flipped = original;
            flipped[at] = char(~flipped[at]);
            expectListingOrReason(flipped, name.toStdString() + " flip at " + std::to_string(at));
        }
        for (int k = 0; k < 20; ++k) {
            const qsizetype size = original.size() * k / 20 + k * 37;
            expectListingOrReason(original.left(size), name.toStdString() + " cut at " + std::to_string(size));
        }
    }
}
