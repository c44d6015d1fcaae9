// Message boxes through their sink, the last-folder file dialogs and the small shared helpers.

#include "tests/support/RecordingSinks.h"

#include "engine/Document.h"
#include "engine/IScheduleEngine.h"
#include "fields/EditorDataBuilders.h"
#include "model/ICalendar.h"
#include "model/IProject.h"
#include "model/IResource.h"
#include "storage/ComObject.h"
#include "storage/GlobalConfig.h"
#include "ui/ExpandCollapseBitmaps.h"
#include "ui/FileDialogs.h"
#include "ui/GuiHelpers.h"
#include "ui/MessageBox.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QListView>
#include <QScreen>
#include <QPushButton>
#include <QTest>
#include <QMenu>
#include <QStandardPaths>

namespace {

using kvt::test::AnsweringFileDialogs;
using kvt::test::MessageBoxRecorder;

TEST(MessageBoxes, WrappersPassTheirArgumentsAndEmptyTextShowsNothing) {
    MessageBoxRecorder boxes;
    EXPECT_EQ(execMessageBox(QString(), QStringLiteral("details"), QMessageBox::Critical, QMessageBox::Ok,
                             QMessageBox::Ok),
              0);
    showInformationMessage(QString());
    EXPECT_EQ(showCriticalMessageWithDetails(QString(), QStringLiteral("x")), 0);
    EXPECT_TRUE(boxes.shown().isEmpty());

    boxes.sink->answer = QMessageBox::No;
    EXPECT_EQ(showQuestionMessage(QStringLiteral("q"), QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes),
              QMessageBox::No);
    showInformationMessage(QStringLiteral("i"));
    showWarningMessage(QStringLiteral("w"));
    showCriticalMessage(QStringLiteral("c"));
    EXPECT_EQ(showCriticalMessageWithDetails(QStringLiteral("d"), QStringLiteral("more")), QMessageBox::No);
    showUnknownErrorMessage();
    EXPECT_EQ(showMessageBox(QStringLiteral("m"), QMessageBox::NoIcon, QMessageBox::Cancel, QMessageBox::Cancel),
              QMessageBox::No);

    const QList<CMessageBoxRequest> &shown = boxes.shown();
    ASSERT_EQ(shown.size(), 7);
    EXPECT_EQ(shown[0].icon, QMessageBox::Question);
    EXPECT_EQ(shown[0].buttons, QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(shown[0].defaultButton, QMessageBox::Yes);
    const QMessageBox::Icon icons[] = {QMessageBox::Information, QMessageBox::Warning, QMessageBox::Critical,
                                       QMessageBox::Critical, QMessageBox::Critical};
    for (int i = 1; i <= 5; ++i) {
        EXPECT_EQ(shown[i].icon, icons[i - 1]) << i;
        EXPECT_EQ(shown[i].buttons, QMessageBox::Ok) << i;
        EXPECT_EQ(shown[i].defaultButton, QMessageBox::Ok) << i;
    }
    EXPECT_EQ(shown[4].detailedText, QStringLiteral("more"));
    EXPECT_TRUE(shown[3].detailedText.isEmpty());
    EXPECT_EQ(shown[5].text, QStringLiteral("Unknown error"));
    EXPECT_EQ(shown[6].buttons, QMessageBox::Cancel);
}

TEST(MessageBoxes, ReturnAnswersWithTheDefaultButtonEvenWithDetails) {
    CMessageBoxRequest request{QStringLiteral("Cannot read file /tmp/plan.kvt\nThe file is damaged."),
                               QStringLiteral("On tree page 5 cell 5: Extends off end of page"),
                               QMessageBox::Critical, QMessageBox::Ok, QMessageBox::Ok};
    const std::unique_ptr<QMessageBox> box = createMessageBox(request);
    box->show();
    QApplication::setActiveWindow(box.get());
    ASSERT_NE(box->defaultButton(), nullptr);
    EXPECT_EQ(box->focusWidget(), static_cast<QWidget *>(box->defaultButton()));
    EXPECT_EQ(box->text(), request.text);  // the reason is in the box, not only behind the details
    QTest::keyClick(box.get(), Qt::Key_Return);
    EXPECT_EQ(box->clickedButton(), box->button(QMessageBox::Ok));
    EXPECT_FALSE(box->isVisible());
}

// A text of many lines keeps its first line as the box's text and lists the others in a scrolling
// list: the box fits the screen; a text of a few lines stays whole in the box.
TEST(MessageBoxes, ATextOfManyLinesListsThemAndTheBoxFitsTheScreen) {
    QStringList lines{QStringLiteral("Some values of the file were changed or left out:")};
    for (int line = 1; line <= 3000; ++line)
        lines << QStringLiteral("Task \"Task %1\" (UID %1): PercentComplete 150 % is outside 0-100 %; it was not kept").arg(line);
    const std::unique_ptr<QMessageBox> box =
        createMessageBox({lines.join(u'\n'), QString(), QMessageBox::Warning, QMessageBox::Ok, QMessageBox::Ok});
    box->show();
    QApplication::processEvents();
    EXPECT_EQ(box->text(), lines.first());
    const auto *list = box->findChild<QListView *>(QStringLiteral("messageLines"));
    ASSERT_NE(list, nullptr);
    ASSERT_NE(list->model(), nullptr);
    EXPECT_EQ(list->model()->rowCount(), 3000);
    EXPECT_EQ(list->model()->index(2999, 0).data().toString(), lines.last());
    EXPECT_TRUE(box->screen()->availableGeometry().contains(box->frameGeometry()));

    const QString few = lines.mid(0, 4).join(u'\n');
    const std::unique_ptr<QMessageBox> small = createMessageBox({few, QString(), QMessageBox::Warning, QMessageBox::Ok, QMessageBox::Ok});
    EXPECT_EQ(small->text(), few);
    EXPECT_EQ(small->findChild<QListView *>(QStringLiteral("messageLines")), nullptr);
}

TEST(MessageBoxes, WindowIconFallsBackToTheProgramIcon) {
    setMessageBoxIconProvider({});
    EXPECT_FALSE(messageBoxWindowIcon().isNull());
    QPixmap red(8, 8);
    red.fill(Qt::red);
    setMessageBoxIconProvider([&] { return QIcon(red); });
    EXPECT_EQ(messageBoxWindowIcon().pixmap(8, 8).toImage().pixelColor(1, 1), QColor(Qt::red));
    setMessageBoxIconProvider({});
}

class LastFolderDialogs : public ::testing::Test {
protected:
    void SetUp() override {
        previous = setFileDialogSink(dialogs);
        CGlobalConfig::instance().SetProperty(QStringLiteral("@last_dir"), QStringLiteral("/plans"));
    }
    void TearDown() override { setFileDialogSink(previous); }
    QString lastDir() { return CGlobalConfig::instance().GetProperty(QStringLiteral("@last_dir")).toString(); }

    std::shared_ptr<AnsweringFileDialogs> dialogs = std::make_shared<AnsweringFileDialogs>();
    std::shared_ptr<IFileDialogSink> previous;
};

TEST_F(LastFolderDialogs, SaveStartsInLastFolderAndRemembersTheChoice) {
    dialogs->answers = {QString(), QString(), QStringLiteral("/work/new/plan.kvt")};
    EXPECT_TRUE(getSaveFileNameInLastDir(nullptr, {}, QStringLiteral("plan.kvt"), {}).isEmpty());
    EXPECT_TRUE(getSaveFileNameInLastDir(nullptr, {}, QStringLiteral("/elsewhere/a.kvt"), {}).isEmpty());
    EXPECT_EQ(lastDir(), QStringLiteral("/plans"));  // a cancelled dialog changes nothing
    EXPECT_EQ(getSaveFileNameInLastDir(nullptr, {}, QString(), {}), QStringLiteral("/work/new/plan.kvt"));
    EXPECT_EQ(dialogs->startPaths,
              (QStringList{QStringLiteral("/plans/plan.kvt"), QStringLiteral("/elsewhere/a.kvt"), QStringLiteral("/plans")}));
    EXPECT_EQ(lastDir(), QStringLiteral("/work/new"));
}

TEST_F(LastFolderDialogs, OpenOneOrSeveral) {
    // One file, cancelled: a list of one empty string, the folder unchanged.
    EXPECT_EQ(getOpenFileNamesInLastDir(nullptr, {}, QString(), {}, false), QStringList{QString()});
    EXPECT_EQ(lastDir(), QStringLiteral("/plans"));
    dialogs->answers = {QStringLiteral("/a/x.kvt"), QStringLiteral("/b/y.kvt")};
    EXPECT_EQ(getOpenFileNamesInLastDir(nullptr, {}, QStringLiteral("/start"), {}, true),
              (QStringList{QStringLiteral("/a/x.kvt"), QStringLiteral("/b/y.kvt")}));
    EXPECT_EQ(dialogs->startPaths, (QStringList{QStringLiteral("/plans"), QStringLiteral("/start")}));
    EXPECT_EQ(lastDir(), QStringLiteral("/a"));
    setLastDirectory(QString());  // ignored
    EXPECT_EQ(lastDirectory(), QStringLiteral("/a"));
}

TEST(GuiHelpers, InvertedColor) {
    EXPECT_EQ(invertedColor(QColor(255, 255, 255)), QColor(0, 0, 0));
    EXPECT_EQ(invertedColor(QColor(10, 20, 30, 128)), QColor(245, 235, 225, 128));
    EXPECT_FALSE(invertedColor(QColor()).isValid());
}

TEST(GuiHelpers, ViewGroupOfPanes) {
    EXPECT_EQ(viewGroupIdOf(QUuid("{9D6422DD-A237-40B5-9F0B-1E6BDE70A09A}")),
              QUuid("{24fbfe93-5b07-4706-ab5b-ef7914b4ac1d}"));
    EXPECT_EQ(viewGroupIdOf(QUuid("{723395F5-1354-4f03-941A-5BA90043DA99}")),
              QUuid("{3d650bd6-9e56-4397-b019-bdf57917f27e}"));
    const QUuid other("{12345678-1234-1234-1234-123456789abc}");
    EXPECT_EQ(viewGroupIdOf(other), other);
    EXPECT_TRUE(viewGroupIdOf(QUuid()).isNull());
}

TEST(GuiHelpers, SortActionsByTextIsCaseSensitiveAndStable) {
    QMenu menu;
    QAction *first = menu.addAction(QStringLiteral("b"));
    menu.addAction(QStringLiteral("B"));
    menu.addAction(QStringLiteral("a"));
    QAction *second = menu.addAction(QStringLiteral("b"));
    menu.addSeparator();
    sortActionsByText(&menu);
    QStringList texts;
    for (QAction *action : menu.actions())
        texts << action->text();
    EXPECT_EQ(texts, (QStringList{QString(), QStringLiteral("B"), QStringLiteral("a"), QStringLiteral("b"),
                                  QStringLiteral("b")}));
    EXPECT_EQ(menu.actions().at(3), first);
    EXPECT_EQ(menu.actions().at(4), second);
    sortActionsByText(nullptr);
}

TEST(GuiHelpers, InactiveHighlightFollowsActive) {
    QWidget widget;
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Active, QPalette::Highlight, QColor(1, 2, 3));
    palette.setColor(QPalette::Inactive, QPalette::Highlight, QColor(9, 9, 9));
    widget.setPalette(palette);
    setInactiveHighlightFromActive(&widget);
    EXPECT_EQ(widget.palette().color(QPalette::Inactive, QPalette::Highlight), QColor(1, 2, 3));
    setInactiveHighlightFromActive(nullptr);
}

TEST(GuiHelpers, CalendarDisplayNameOfARealProject) {
    EXPECT_EQ(calendarDisplayName(nullptr, DBOID(), true), QStringLiteral("None"));
    EXPECT_TRUE(calendarDisplayName(nullptr, DBOID(5), true).isNull());

    auto document = CHeapComObject<CDocument>::Create();
    document->Initialize();
    document->Open(QString());
    IProject *project = document->GetProject();
    IScheduleEngine *engine = document->GetScheduleEngine();
    IResource *resource = engine->addResource(1);
    ASSERT_NE(resource, nullptr);
    engine->editResourceName(resource->GetID(), QStringLiteral("Anna"));
    const DBOID calendar = resource->GetCalendarID();
    ASSERT_TRUE(isValid(calendar));
    ASSERT_TRUE(project->GetCalendar(calendar)->GetName().isEmpty());

    EXPECT_TRUE(calendarDisplayName(project, calendar, false).isEmpty());
    EXPECT_EQ(calendarDisplayName(project, calendar, true),
              QStringLiteral("Anna (calendar for resource %1)").arg(resource->GetNumber()));
    EXPECT_EQ(calendarDisplayName(project, project->GetCalendarID(), true),
              project->GetCalendar(project->GetCalendarID())->GetName());
    EXPECT_TRUE(calendarDisplayName(project, DBOID(99999), true).isNull());
}

TEST(GuiHelpers, SharedPictures) {
    auto bitmaps = CExpandCollapseBitmaps::instance();
    EXPECT_EQ(bitmaps->plus.size(), QSize(9, 9));
    EXPECT_EQ(bitmaps->minus.size(), QSize(9, 9));
    EXPECT_EQ(CExpandCollapseBitmaps::instance(), bitmaps);
}

}  // namespace
