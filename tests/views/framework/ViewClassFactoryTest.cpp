#include "StubViews.h"

#include "ui/ViewIds.h"
#include "ui/WaitCursorGuard.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace kvt::test;

namespace {

// The identifier texts as the program writes them, in registration order.
const char *const kIdTexts[30] = {
    "{DEE4C67B-8623-4e9f-9923-6D27A0422ACF}", "{6d3ac758-54d5-4f84-8890-96ef2653c212}",
    "{1f22620f-761e-471b-9e65-55a49225e761}", "{863C225A-40D0-4a5e-9CF5-20E4CF21A24B}",
    "{46F44434-28E9-462b-878E-7778C18A255B}", "{c65badf1-eb47-4791-b1fe-4ecc399d01cc}",
    "{73fe556d-70f4-4633-a891-9ee6cbc83055}", "{24fbfe93-5b07-4706-ab5b-ef7914b4ac1d}",
    "{5295f637-12d9-45b3-a529-8784f1101db5}", "{9d6422dd-a237-40b5-9f0b-1e6bde70a09a}",
    "{cca59cfc-b5cf-4905-a3b3-2e45446c7267}", "{33064b31-370a-4b4e-a624-028450b8de59}",
    "{1F72D967-CC56-407f-9934-D5976646B448}", "{c4528352-6149-4cd4-9d45-744bcf0ed109}",
    "{39767d24-760f-4f7c-a81d-fa5a8bbc45de}", "{94e5560d-4782-4038-a914-9363a2d7cee4}",
    "{dc3c5b98-6985-4394-8403-c90f08251f4e}", "{D8DA7551-863F-4065-BC69-5E5830C9AB65}",
    "{54A2DC8D-DECA-4af1-B9E1-115B393597EA}", "{a3a3f0e4-13b4-45f3-b3f7-f6eb14b4bea0}",
    "{0BEC9AD7-5535-45c6-A022-4F15F82E60C4}", "{63DF9455-FB38-4146-AE1A-C4F94EB3EABC}",
    "{f3d8a0d6-336d-49c2-ab02-59c6893bda39}", "{87AD7A32-B10E-40e4-A952-8749FF026700}",
    "{6C5CFD78-50F7-4503-88A8-1B8B301714ED}", "{62ba144f-e682-416f-add2-729bbbc54c19}",
    "{2D29BC99-2BD4-4360-A6E6-174151BF8E2B}", "{723395F5-1354-4f03-941A-5BA90043DA99}",
    "{3d650bd6-9e56-4397-b019-bdf57917f27e}", "{18AEEFF6-059F-4ed6-A1CB-80A14FA11C0C}",
};

class ViewClassFactoryTest : public ::testing::Test {
protected:
    void SetUp() override { registerStubViews(CViewClassFactory::registry()); }

    CStubMainFrame frame;
    StubDocument document;
};

}  // namespace

TEST(ViewIds, CompileTimeIdentifiersEqualTheirTexts) {
    ASSERT_EQ(ViewId::all.size(), 30u);
    for (int i = 0; i < 30; ++i)
        EXPECT_EQ(ViewId::all[i].id, QUuid(QString::fromLatin1(kIdTexts[i]))) << kIdTexts[i];
}

TEST_F(ViewClassFactoryTest, EveryIdentifierCreatesAViewOfThatClass) {
    CViewClassFactory factory(&frame, document.get());
    for (const ViewId::Entry &entry : ViewId::all) {
        const std::shared_ptr<QWidget> widget = factory.createView(entry.id);
        ASSERT_TRUE(widget) << entry.className;
        EXPECT_EQ(widget->parent(), nullptr);
        auto *view = dynamic_cast<IView *>(widget.get());
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->getViewClassId(), entry.id) << entry.className;
        // The view can hand out further pointers that share its ownership.
        EXPECT_EQ(view->GetSharedBase().get(), static_cast<IBase *>(view));
    }
}

TEST_F(ViewClassFactoryTest, IdentifiersCompareAsUuidsWhateverTheCase) {
    CViewClassFactory factory(&frame, document.get());
    const auto upper = factory.createView(QUuid(QStringLiteral("{5295F637-12D9-45B3-A529-8784F1101DB5}")));
    const auto lower = factory.createView(QUuid(QStringLiteral("{5295f637-12d9-45b3-a529-8784f1101db5}")));
    ASSERT_TRUE(upper && lower);
    EXPECT_EQ(dynamic_cast<IView *>(upper.get())->getViewClassId(), ViewId::ResourceSheetView);
    EXPECT_NE(upper, lower);  // a new view each time
}

TEST_F(ViewClassFactoryTest, NullIdentifierGivesNothingAndLeavesTheCursor) {
    frame.setCursor(Qt::CrossCursor);
    CViewClassFactory factory(&frame, document.get());
    EXPECT_FALSE(factory.createView(QUuid()));
    EXPECT_EQ(frame.cursor().shape(), Qt::CrossCursor);
}

TEST_F(ViewClassFactoryTest, UnknownIdentifierThrowsWithTheIdentifierInBraces) {
    CViewClassFactory factory(&frame, document.get());
    const QUuid unknown(QStringLiteral("{00000000-1111-2222-3333-444444444444}"));
    try {
        factory.createView(unknown);
        FAIL() << "no exception";
    } catch (const std::invalid_argument &error) {
        EXPECT_STREQ(error.what(), "Can`t find view with ID: {00000000-1111-2222-3333-444444444444}");
    }
}

TEST_F(ViewClassFactoryTest, NullAndDuplicateRegistrationsAreIgnored) {
    CViewClassFactory factory(&frame, document.get());
    EXPECT_FALSE(factory.registerView(QUuid(), CViewClassFactory::viewCreator<CStubView>()));
    EXPECT_FALSE(factory.registerView(QUuid::createUuid(), {}));
    // The registry already has the task sheet: the first creator stays.
    bool replacementRan = false;
    EXPECT_FALSE(factory.registerView(ViewId::TaskSheetView, [&](CViewClassFactory &) {
        replacementRan = true;
        return CViewClassFactory::ViewPtr();
    }));
    EXPECT_TRUE(factory.createView(ViewId::TaskSheetView));
    EXPECT_FALSE(replacementRan);
    // A factory's own registration does not reach the registry.
    const QUuid extra = QUuid::createUuid();
    EXPECT_TRUE(factory.registerView(extra, CViewClassFactory::viewCreator<CStubView>()));
    EXPECT_FALSE(CViewClassFactory::registry().hasView(extra));
}

TEST_F(ViewClassFactoryTest, GroupsComeWithBothHalvesThatKnowEachOther) {
    const auto group = createStubGroup(ViewId::GanttSheetViewGroup, &frame, document.get());
    ASSERT_TRUE(group);
    ASSERT_TRUE(group->left() && group->right());
    EXPECT_EQ(group->left()->id, ViewId::GanttSheetView);
    EXPECT_EQ(group->right()->id, ViewId::GanttChartView);
    EXPECT_EQ(group->left()->companion, group->right());
    EXPECT_EQ(group->right()->companion, group->left());
    EXPECT_EQ(group->document(), document.get());
}

TEST_F(ViewClassFactoryTest, WaitCursorShowsDuringCreationAndEndsAfterAFailure) {
    CViewClassFactory factory(&frame, document.get());
    const QUuid failing = QUuid::createUuid();
    Qt::CursorShape during = Qt::ArrowCursor;
    factory.registerView(failing, [&](CViewClassFactory &) -> CViewClassFactory::ViewPtr {
        during = frame.cursor().shape();
        throw std::runtime_error("construction failed");
    });
    EXPECT_THROW(factory.createView(failing), std::runtime_error);
    EXPECT_EQ(during, Qt::WaitCursor);
    EXPECT_EQ(frame.cursor().shape(), Qt::ArrowCursor);
}

TEST(WaitCursorGuard, RestoresTheCursorAlsoWhenNestedOrLeftByAnException) {
    QWidget widget;
    {
        CWaitCursorGuard outer(&widget);
        {
            CWaitCursorGuard inner(&widget);
            EXPECT_EQ(widget.cursor().shape(), Qt::WaitCursor);
        }
        // The innermost guard already ends the wait cursor.
        EXPECT_EQ(widget.cursor().shape(), Qt::ArrowCursor);
    }
    try {
        CWaitCursorGuard guard(&widget);
        throw std::logic_error("failed");
    } catch (const std::logic_error &) {
    }
    EXPECT_EQ(widget.cursor().shape(), Qt::ArrowCursor);
    CWaitCursorGuard nothing(nullptr);  // a null widget is ignored
}
