// The editor factory and the cell editors over a task table of a real document: the editor each
// value type gets, combo lists with typed rows, the number-and-unit spin box, the date-time editor
// on a working-time calendar, and the hyperlink editor with its browse panel.

#include "CellEditingFixture.h"

#include "engine/ICalendarAccessor.h"
#include "fields/DataTableModel.h"
#include "fields/EditorDataBuilders.h"
#include "model/ICalendar.h"
#include "storage/IConfig.h"
#include "ui/ApplicationStyle.h"
#include "views/sheet/editing/ComboBoxEditor.h"
#include "views/sheet/editing/DateTimeEdit.h"
#include "views/sheet/editing/ExtendedCalendarWidget.h"
#include "views/sheet/editing/HyperLinkEditor.h"
#include "views/sheet/editing/ItemEditorFactory.h"
#include "views/sheet/editing/LineEditEditor.h"
#include "views/sheet/editing/SpinBoxEditor.h"
#include "widgets/hyperlink/HyperLinkEditPanel.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QCompleter>
#include <QDir>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QStyle>
#include <QStyleFactory>
#include <QTextCharFormat>
#include <QToolButton>

#include <functional>

using namespace kvt::test;

namespace {

void saveShot(QWidget &widget, const QString &name) {
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/shots");
    QDir().mkpath(folder);
    widget.grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

TEST_F(CellEditingTest, EachCellOpensTheEditorOfItsValueType) {
    const struct {
        int column;
        const char *editor;
        const char *shot;
    } cases[] = {
        {NameColumn, "CLineEditEditor", "editor-line-edit"},
        {DurationColumn, "CSpinBoxEditor", "editor-spin-box"},
        {StartColumn, "CDateTimeEdit", "editor-date-time"},
        {ResourcesColumn, "CComboBoxEditor", "editor-combo-box"},
        {HyperlinkColumn, "CHyperLinkEditor", "editor-hyperlink"},
        {AccrualColumn, "CComboBoxEditor", "editor-combo-box-fixed"},
    };
    for (const auto &c : cases) {
        QWidget *editor = open(2, c.column);
        ASSERT_NE(editor, nullptr) << c.editor;
        EXPECT_STREQ(editor->metaObject()->className(), c.editor);
        saveShot(*view, QString::fromLatin1(c.shot));
        QTest::keyClick(editor, Qt::Key_Escape);
        settle();
        EXPECT_EQ(delegate->currentEditor(), nullptr) << c.editor;
    }
    EXPECT_EQ(model->writes, 0);
}

TEST_F(CellEditingTest, FactoryServesPlainValuesAndLeavesOtherTypesToQt) {
    CItemEditorFactory factory;
    QWidget parent;
    for (const QVariant &value : {QVariant(42), QVariant(2.5), QVariant(QStringLiteral("plain"))}) {
        std::unique_ptr<QWidget> editor(factory.createEditor(value.userType(), &parent));
        auto *line = qobject_cast<CLineEditEditor *>(editor.get());
        ASSERT_NE(line, nullptr);
        line->setEditorData(value);
        EXPECT_EQ(line->text(), value.toString());
        EXPECT_EQ(line->editorData().typeId(), QMetaType::QString);
    }
    std::unique_ptr<QWidget> date(factory.createEditor(qMetaTypeId<CDateTimeEditData>(), &parent));
    ASSERT_NE(qobject_cast<CDateTimeEdit *>(date.get()), nullptr);
    EXPECT_TRUE(static_cast<CDateTimeEdit *>(date.get())->calendarPopup());
    std::unique_ptr<QWidget> other(factory.createEditor(QMetaType::QDate, &parent));
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(qobject_cast<CDateTimeEdit *>(other.get()), nullptr);
}

TEST(CellEditors, LineEditTakesPatternCompletionsAndTheCellLook) {
    QStandardItemModel cells(1, 2);
    cells.setData(cells.index(0, 0), QColor(Qt::yellow), Qt::BackgroundRole);
    cells.setData(cells.index(0, 1), QColor(Qt::blue), Qt::ForegroundRole);
    cells.setData(cells.index(0, 1), int(Qt::AlignRight | Qt::AlignVCenter), Qt::TextAlignmentRole);
    IDataTablePtr words = CDataTableModel::create();
    CDataTableModel::of(words)->resetSize(0, 1);
    for (const char *word : {"12", "7a", "345"})
        CDataTableModel::of(words)->setCellValue(CDataTableModel::of(words)->appendRow(), 0, QString::fromLatin1(word));

    CLineEditEditor editor;
    CLineEditEditorData record(&cells, cells.index(0, 1), false, QStringLiteral("42"), QStringLiteral("^\\d*$"));
    record.setCompleterItems(words);
    editor.setEditorData(QVariant::fromValue(record));
    EXPECT_EQ(editor.text(), QStringLiteral("42"));
    EXPECT_FALSE(editor.spellCheckingEnabled());
    EXPECT_EQ(editor.styleSheet(), QStringLiteral("CKvtLineEdit { color: rgb(0,0,255) }"));
    EXPECT_EQ(editor.alignment(), Qt::AlignRight | Qt::AlignVCenter);
    QString typed = QStringLiteral("4x");
    int position = 2;
    EXPECT_EQ(editor.validator()->validate(typed, position), QValidator::Invalid);
    ASSERT_NE(editor.completer()->model(), nullptr);
    EXPECT_EQ(editor.completer()->model()->rowCount(), 2);  // "7a" fails the pattern

    // The model's colour changes reach the open editor; a wrong value type degrades to its text.
    cells.setData(cells.index(0, 1), QColor(Qt::red), Qt::ForegroundRole);
    EXPECT_EQ(editor.styleSheet(), QStringLiteral("CKvtLineEdit { color: rgb(255,0,0) }"));
    editor.setEditorData(QVariant(QDate(2026, 12, 14)));
    EXPECT_EQ(editor.text(), QStringLiteral("2026-12-14"));

    CComboBoxEditor combo;
    CComboBoxEditorData list(&cells, cells.index(0, 0), false, false, QString(), words);
    combo.setEditorData(list);
    EXPECT_EQ(combo.styleSheet(), QStringLiteral("QComboBox { background: rgb(255,255,0); }"));
}

TEST_F(CellEditingTest, ComboListsAddTypedRowsToTheirOwnTable) {
    const QMap<int, QString> map{{1, QStringLiteral("Beta")}, {2, QStringLiteral("Alpha")}, {3, QStringLiteral("Gamma")}};
    const CComboBoxEditorData record =
        makeCellComboBoxEditorData(map, 1, nullptr, {}, false, true, 2, QString()).value<CComboBoxEditorData>();
    ASSERT_EQ(record.sortOrder, 1);
    CComboBoxEditor editor;
    editor.setEditorData(record);
    EXPECT_EQ(editor.itemText(0), QStringLiteral("Gamma"));  // descending by text
    EXPECT_EQ(editor.itemText(2), QStringLiteral("Alpha"));
    EXPECT_EQ(editor.currentText(), QStringLiteral("Beta"));
    EXPECT_EQ(editor.editorData().currentIndex, 0);  // rows of the unsorted items

    const struct {
        const char *typed;
        int row;
        int rows;
    } cases[] = {{"Alpha", 1, 3}, {"alpha", 3, 4}, {"Delta", 3, 4}, {"", -1, 3}};
    for (const auto &c : cases) {
        editor.setEditorData(record);
        editor.lineEdit()->setText(QString::fromLatin1(c.typed));
        const CComboBoxEditorData chosen = editor.editorData();
        EXPECT_EQ(chosen.currentIndex, c.row) << c.typed;
        ASSERT_TRUE(chosen.items) << c.typed;
        EXPECT_EQ(chosen.items->getRowCount(), c.rows) << c.typed;
        if (c.row >= 0) {
            EXPECT_EQ(chosen.items->getData(c.row, 0).toString(), QString::fromLatin1(c.typed));
        }
        EXPECT_TRUE(chosen.text.isEmpty());
    }
    EXPECT_EQ(record.items->getRowCount(), 3);  // the caller's table never grows

    CComboBoxEditorData fixed = record;
    fixed.editable = false;
    fixed.spellCheck = true;
    editor.setEditorData(fixed);
    EXPECT_FALSE(editor.isEditable());
    editor.setCurrentIndex(0);  // "Gamma", row 2 of the items
    EXPECT_EQ(editor.editorData().currentIndex, 2);
}

// A cell's list of 5,000 numbers, as the Predecessor ID cell offers every task: it keeps the size
// its cell gives it, shows each item's text, and hands back the item chosen from the list or typed.
TEST_F(CellEditingTest, ALongCellListShowsChoosesAndTakesTypedItems) {
    IDataTablePtr numbers = CDataTableModel::create();
    CDataTableModel *rows = CDataTableModel::of(numbers);
    rows->resetSize(5000, 2);
    for (int row = 0; row < 5000; ++row) {
        rows->setCellValue(row, 0, QString::number(row + 1));
        rows->setCellValue(row, 1, 10000 + row + 1);
    }
    CComboBoxEditorData record(model.get(), cell(2, ResourcesColumn), true, false, QStringLiteral("[0-9]+"), numbers);
    record.setCurrentValue(10042, 1);
    record.sortOrder = -1;

    CComboBoxEditor editor(view->viewport());
    editor.setGeometry(10, 10, 90, 22);  // as the delegate places it
    editor.setEditorData(record);
    editor.show();
    EXPECT_EQ(editor.size(), QSize(90, 22));
    ASSERT_EQ(editor.count(), 5000);
    EXPECT_EQ(editor.currentText(), QStringLiteral("42"));
    EXPECT_EQ(editor.itemText(4999), QStringLiteral("5000"));

    editor.showPopup();
    QAbstractItemView *list = editor.view();
    list->setCurrentIndex(list->model()->index(3999, 0));
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(editor.lineEdit()->text(), QStringLiteral("4000"));
    EXPECT_EQ(editor.editorData().currentValue(1).toInt(), 14000);

    editor.lineEdit()->clear();
    QTest::keyClicks(editor.lineEdit(), QStringLiteral("1234"));
    EXPECT_EQ(editor.editorData().currentValue(1).toInt(), 11234);
    EXPECT_EQ(numbers->getRowCount(), 5000);

    // A short list after it lays out each of its items again.
    const CComboBoxEditorData few =
        makeCellComboBoxEditorData({{1, QStringLiteral("Beta")}, {2, QStringLiteral("Alpha")}}, 1, model.get(),
                                   cell(2, ResourcesColumn), false, true, 0, QString())
            .value<CComboBoxEditorData>();
    editor.setEditorData(few);
    EXPECT_EQ(editor.count(), 2);
    EXPECT_FALSE(qobject_cast<QListView *>(editor.view())->uniformItemSizes());
}

TEST_F(CellEditingTest, TypedResourceNameIsWrittenThroughTheCombo) {
    auto *editor = qobject_cast<CComboBoxEditor *>(open(2, ResourcesColumn));
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(editor->isEditable());
    editor->lineEdit()->setText(QStringLiteral("Bob"));
    QTest::keyClick(editor, Qt::Key_Return);
    settle();
    LiveDocument::settle();
    EXPECT_EQ(model->writes, 1);
    EXPECT_EQ(cell(2, ResourcesColumn).data().toString(), QStringLiteral("Bob"));
    EXPECT_TRUE(boxes.shown().isEmpty());
}

// The spin box with its validation open to the test.
struct OpenSpinBox : CSpinBoxEditor {
    using CSpinBoxEditor::validate;
};

TEST_F(CellEditingTest, SpinBoxArrowsKeepTheUnitAndDropTheEstimate) {
    OpenSpinBox editor;
    QSignalSpy texts(&editor, &CSpinBoxEditor::onTextChanged);
    editor.setEditorData(QVariant::fromValue(CSpinBoxEditorData(nullptr, {}, QStringLiteral("5d?"))));
    EXPECT_EQ(editor.text(), QStringLiteral("5d?"));
    texts.clear();
    editor.show();
    QTest::keyClick(&editor, Qt::Key_Up);
    EXPECT_EQ(editor.text(), QStringLiteral("6d"));
    ASSERT_FALSE(texts.isEmpty());
    EXPECT_EQ(texts.last().first().toString(), QStringLiteral("6d"));
    QTest::keyClick(&editor, Qt::Key_Down);
    QTest::keyClick(&editor, Qt::Key_Down);
    EXPECT_EQ(editor.text(), QStringLiteral("4d"));
    EXPECT_EQ(editor.editorData().toString(), QStringLiteral("4d"));

    CSpinBoxEditorData wide(nullptr, {}, QStringLiteral("2.50 h"));
    wide.decimals = 12;
    editor.setEditorData(QVariant::fromValue(wide));
    EXPECT_EQ(editor.text(), QStringLiteral("2.5h"));

    CSpinBoxEditorData bounded(nullptr, {}, QStringLiteral("3w"));
    bounded.maximum = 10;
    editor.setEditorData(QVariant::fromValue(bounded));
    QString text = QStringLiteral("11w");
    int position = 2;
    EXPECT_EQ(editor.validate(text, position), QValidator::Invalid);
    text = QStringLiteral("-");
    position = 1;
    EXPECT_EQ(editor.validate(text, position), QValidator::Intermediate);
    editor.setValue(QStringLiteral("days"));  // no digits: nothing changes
    EXPECT_EQ(editor.text(), QStringLiteral("3w"));
    editor.setValue(QStringLiteral("7 mo"));
    EXPECT_EQ(editor.text(), QStringLiteral("7mo"));
}

TEST_F(CellEditingTest, DurationCellStepsUpAndIsWritten) {
    auto *editor = qobject_cast<CSpinBoxEditor *>(open(2, DurationColumn));
    ASSERT_NE(editor, nullptr);
    const QString before = editor->text();
    QTest::keyClick(editor, Qt::Key_Up);
    const QString stepped = editor->text();
    EXPECT_NE(stepped, before);
    QTest::keyClick(editor, Qt::Key_Return);
    settle();
    LiveDocument::settle();
    EXPECT_EQ(model->writes, 1);
    EXPECT_EQ(doc.task(2)->GetDuration(), Duration(2 * 8 * 3600)) << qPrintable(before + " -> " + stepped);
}

class DateTimeEditTest : public CellEditingTest {
protected:
    ICalendar *calendar() { return doc.project().GetProjectCalendar(); }
    DBOID calendarId() { return doc.project().GetCalendarID(); }
    static QDateTime at(int day, int hour) { return QDateTime(QDate(2026, 12, day), QTime(hour, 0), Qt::UTC); }
};

TEST_F(DateTimeEditTest, DayOffOpensOnTheNextWorkingTime) {
    ASSERT_NE(calendar(), nullptr);
    ASSERT_TRUE(calendar()->isDayOff(QDate(2026, 12, 19)));  // a Saturday
    CDateTimeEdit editor;
    editor.setEditorData(QVariant::fromValue(CDateTimeEditData(calendarId(), at(19, 10), doc.document.get())));
    EXPECT_EQ(editor.dateTime(), calendar()->nearestFutureWorktime(at(19, 10)));
    EXPECT_FALSE(calendar()->isDayOff(editor.date()));
    // The document's setting, or the cells' default where it is empty.
    const QString format = doc.document->GetConfig()->GetProperty(QStringLiteral("date_time_format"), QString()).toString();
    EXPECT_EQ(editor.displayFormat(), format.isEmpty() ? QStringLiteral("dd.MM.yyyy h:mm:ss") : format);
    EXPECT_EQ(editor.editorData().toDateTime(), editor.dateTime());

    doc.document->GetConfig()->SetProperty(QStringLiteral("date_time_format"), QStringLiteral("yyyy-MM-dd hh:mm"));
    editor.setEditorData(QVariant::fromValue(CDateTimeEditData(calendarId(), at(17, 9), doc.document.get())));
    EXPECT_EQ(editor.dateTime(), at(17, 9));
    EXPECT_EQ(editor.displayFormat(), QStringLiteral("yyyy-MM-dd hh:mm"));

    editor.setEditorData(QVariant::fromValue(CDateTimeEditData(DBOID(9999), at(19, 10), doc.document.get())));
    EXPECT_EQ(editor.dateTime(), at(19, 10));  // an unknown calendar marks nothing
    editor.setEditorData(QVariant::fromValue(CDateTimeEditData(at(19, 10))));
    EXPECT_EQ(editor.dateTime(), at(19, 10));
    EXPECT_EQ(dynamic_cast<CExtendedCalendarWidget *>(editor.calendarWidget()), nullptr);
}

TEST_F(DateTimeEditTest, PopupRefusesDaysOffByKeyAndMouse) {
    CDateTimeEdit editor;
    editor.setCalendarPopup(true);
    editor.setEditorData(QVariant::fromValue(CDateTimeEditData(calendarId(), at(18, 9), doc.document.get())));
    auto *popup = dynamic_cast<CExtendedCalendarWidget *>(editor.calendarWidget());
    ASSERT_NE(popup, nullptr);
    popup->setSelectedDate(QDate(2026, 12, 18));  // a Friday
    popup->resize(320, 240);
    popup->show();
    saveShot(*popup, QStringLiteral("editor-date-time-popup"));
    ASSERT_FALSE(popup->dayOffCells().isEmpty());
    EXPECT_TRUE(popup->dayOffCells().contains(QDate(2026, 12, 19)));
    EXPECT_FALSE(popup->dayOffCells().contains(QDate(2026, 12, 18)));

    auto *grid = popup->findChild<QTableView *>();
    ASSERT_NE(grid, nullptr);
    QTest::keyClick(grid, Qt::Key_Right);  // Saturday: refused
    EXPECT_EQ(popup->selectedDate(), QDate(2026, 12, 18));
    QTest::keyClick(grid, Qt::Key_Left);   // Thursday
    EXPECT_EQ(popup->selectedDate(), QDate(2026, 12, 17));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, popup->dayOffCells().value(QDate(2026, 12, 20)).center());
    EXPECT_EQ(popup->selectedDate(), QDate(2026, 12, 17));

    // Without a known calendar every date can be chosen.
    editor.setEditorData(QVariant::fromValue(CDateTimeEditData(DBOID(9999), at(18, 9), doc.document.get())));
    auto *plain = dynamic_cast<CExtendedCalendarWidget *>(editor.calendarWidget());
    ASSERT_NE(plain, nullptr);
    plain->setSelectedDate(QDate(2026, 12, 18));
    QTest::keyClick(plain->findChild<QTableView *>(), Qt::Key_Right);
    EXPECT_EQ(plain->selectedDate(), QDate(2026, 12, 19));
}

TEST_F(DateTimeEditTest, OnlyCalendarChangesMoveTheDate) {
    CDateTimeEdit editor;
    editor.setCalendarPopup(true);  // as the editor factory does
    editor.setEditorData(QVariant::fromValue(CDateTimeEditData(calendarId(), at(18, 9), doc.document.get())));
    editor.setDateTime(at(19, 10));  // now a day off
    emit doc.engine().onProjectModified(ChangedTablesMap{{QStringLiteral("Tasks"), ChangedTable()}});
    EXPECT_EQ(editor.dateTime(), at(19, 10));
    emit doc.engine().onProjectModified(ChangedTablesMap{{QStringLiteral("Calendar_Exceptions"), ChangedTable()}});
    EXPECT_EQ(editor.dateTime(), calendar()->nearestFutureWorktime(at(19, 10)));
}

// A day off from `day` to `day` on the calendar, made through the calendar as the dialogs do.
void addDayOff(ICalendar *calendar, const QDate &day) {
    CalendarException dayOff;
    dayOff.name = QStringLiteral("Day off");
    dayOff.start = day;
    dayOff.finish = day;
    dayOff.setDayCalendar(DayCalendar());
    calendar->addException(dayOff);
}

// The days off the pop-up marks once painted, out of the week of 14-20 December 2026.
QList<int> markedDays(CExtendedCalendarWidget *popup) {
    popup->setSelectedDate(QDate(2026, 12, 16));
    popup->resize(320, 240);
    popup->show();
    popup->grab();
    QList<int> days;
    for (int day = 14; day <= 20; ++day)
        if (popup->dayOffCells().contains(QDate(2026, 12, day)))
            days.append(day);
    return days;
}

TEST_F(DateTimeEditTest, ThePopupIsMadeOnceAndFollowsCalendarSwitchesAndEdits) {
    auto *accessor = dynamic_cast<ICalendarAccessor *>(&doc.engine());
    ASSERT_NE(accessor, nullptr);
    ICalendar *fridayOff = accessor->addCalendar(QStringLiteral("Friday off"), calendarId());
    ASSERT_NE(fridayOff, nullptr);
    addDayOff(fridayOff, QDate(2026, 12, 18));
    LiveDocument::settle();

    CDateTimeEdit editor;
    editor.setCalendarPopup(true);
    editor.setEditorData(QVariant::fromValue(CDateTimeEditData(calendarId(), at(16, 9), doc.document.get())));
    QPointer<CExtendedCalendarWidget> popup = dynamic_cast<CExtendedCalendarWidget *>(editor.calendarWidget());
    ASSERT_FALSE(popup.isNull());
    EXPECT_EQ(markedDays(popup), (QList<int>{19, 20}));
    const qsizetype marked = popup->dayOffCells().size();  // every weekend of the shown weeks

    // A reload on the same calendar keeps the pop-up and what it has marked.
    editor.setEditorData(QVariant::fromValue(CDateTimeEditData(calendarId(), at(17, 9), doc.document.get())));
    EXPECT_EQ(editor.calendarWidget(), popup.data());
    EXPECT_EQ(popup->dayOffCells().size(), marked);

    // Another calendar: the same pop-up marks that calendar's days off only.
    const DBOID fridayId = fridayOff->getID();
    editor.setEditorData(QVariant::fromValue(CDateTimeEditData(fridayId, at(16, 9), doc.document.get())));
    ASSERT_EQ(editor.calendarWidget(), popup.data());
    EXPECT_EQ(popup->calendar(), fridayOff);
    EXPECT_EQ(markedDays(popup), (QList<int>{18, 19, 20}));
    EXPECT_EQ(popup->dateTextFormat(QDate(2026, 12, 18)).background().color(), QColor(Qt::darkGray));

    // Back on the project calendar: Friday is a working day again, also in its colours.
    editor.setEditorData(QVariant::fromValue(CDateTimeEditData(calendarId(), at(16, 9), doc.document.get())));
    EXPECT_EQ(markedDays(popup), (QList<int>{19, 20}));
    EXPECT_FALSE(popup->dateTextFormat(QDate(2026, 12, 18)).hasProperty(QTextFormat::BackgroundBrush));

    // An edit of the shown calendar: the pop-up marks its days off afresh.
    editor.setEditorData(QVariant::fromValue(CDateTimeEditData(fridayId, at(16, 9), doc.document.get())));
    EXPECT_EQ(markedDays(popup), (QList<int>{18, 19, 20}));
    ICalendar *edited = doc.project().GetCalendar(fridayId);
    ASSERT_EQ(edited->exceptions().size(), 1);
    edited->removeException(edited->exceptions().first()->id);
    doc.engine().markProjectModified(true);
    LiveDocument::settle();
    EXPECT_EQ(markedDays(popup), (QList<int>{19, 20}));
    EXPECT_FALSE(popup->dateTextFormat(QDate(2026, 12, 18)).hasProperty(QTextFormat::BackgroundBrush));
    EXPECT_EQ(editor.calendarWidget(), popup.data());
}

TEST_F(DateTimeEditTest, ThePopupFollowsTheEditorsDateRange) {
    CDateTimeEdit editor;
    editor.setCalendarPopup(true);
    editor.setEditorData(QVariant::fromValue(CDateTimeEditData(calendarId(), at(16, 9), doc.document.get())));
    QCalendarWidget *popup = editor.calendarWidget();
    ASSERT_NE(popup, nullptr);
    editor.setDateRange(QDate(2026, 12, 1), QDate(2026, 12, 31));
    editor.setEditorData(QVariant::fromValue(CDateTimeEditData(calendarId(), at(17, 9), doc.document.get())));
    EXPECT_EQ(editor.calendarWidget(), popup);
    EXPECT_EQ(popup->minimumDate(), QDate(2026, 12, 1));
    EXPECT_EQ(popup->maximumDate(), QDate(2026, 12, 31));
}

// Installing a style polishes every widget; a widget deleted meanwhile is used after its end.
// Reloads then point the pop-up elsewhere but never replace it.
TEST_F(DateTimeEditTest, AReloadDuringAStyleChangeDeletesNoPopup) {
    auto *accessor = dynamic_cast<ICalendarAccessor *>(&doc.engine());
    ASSERT_NE(accessor, nullptr);
    ICalendar *other = accessor->addCalendar(QStringLiteral("Other"), calendarId());
    ASSERT_NE(other, nullptr);
    LiveDocument::settle();

    CDateTimeEdit editor;
    editor.setCalendarPopup(true);
    editor.setEditorData(QVariant::fromValue(CDateTimeEditData(calendarId(), at(16, 9), doc.document.get())));
    QPointer<QCalendarWidget> popup = editor.calendarWidget();
    ASSERT_FALSE(popup.isNull());
    editor.show();

    // The editor reloads on another calendar while the new style reaches it, as a form may.
    struct ReloadOnStyleChange : QObject {
        std::function<void()> reload;
        int reloads = 0;
        bool eventFilter(QObject *, QEvent *event) override {
            if (event->type() == QEvent::StyleChange && reloads++ == 0)
                reload();
            return false;
        }
    } filter;
    filter.reload = [&] {
        editor.setEditorData(QVariant::fromValue(CDateTimeEditData(other->getID(), at(16, 9), doc.document.get())));
    };
    editor.installEventFilter(&filter);
    const QString previousStyle = QApplication::style()->name();
    styleChangeInProgress = true;
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    styleChangeInProgress = false;
    editor.removeEventFilter(&filter);
    EXPECT_EQ(filter.reloads, 1);
    ASSERT_FALSE(popup.isNull());
    EXPECT_EQ(editor.calendarWidget(), popup.data());
    EXPECT_EQ(dynamic_cast<CExtendedCalendarWidget *>(popup.data())->calendar(), other);

    // A plain pop-up made before the first calendar load is kept while a style is installed, and
    // replaced by the next load after it.
    CDateTimeEdit plain;
    plain.setCalendarPopup(true);
    plain.setEditorData(QVariant::fromValue(CDateTimeEditData(at(16, 9))));
    QPointer<QCalendarWidget> first = plain.calendarWidget();
    ASSERT_FALSE(first.isNull());
    styleChangeInProgress = true;
    plain.setEditorData(QVariant::fromValue(CDateTimeEditData(calendarId(), at(19, 9), doc.document.get())));
    styleChangeInProgress = false;
    EXPECT_EQ(plain.calendarWidget(), first.data());
    EXPECT_EQ(plain.dateTime(), calendar()->nearestFutureWorktime(at(19, 9)));  // the calendar still counts
    plain.setEditorData(QVariant::fromValue(CDateTimeEditData(calendarId(), at(16, 9), doc.document.get())));
    EXPECT_TRUE(first.isNull());
    EXPECT_NE(dynamic_cast<CExtendedCalendarWidget *>(plain.calendarWidget()), nullptr);

    QApplication::setStyle(QStyleFactory::create(previousStyle));
}

TEST_F(CellEditingTest, HyperLinkEditorKeepsItsButtonClearAndOpensThePanel) {
    doc.engine().editTaskHyperlink(doc.id(1), QStringLiteral("www.example.com"));
    LiveDocument::settle();
    auto *editor = qobject_cast<CHyperLinkEditor *>(open(2, HyperlinkColumn));
    ASSERT_NE(editor, nullptr);
    for (const int width : {120, 260, 90})
        editor->resize(width, 24);
    EXPECT_EQ(editor->textMargins().right(), editor->browseButton()->width());
    EXPECT_EQ(editor->browseButton()->geometry().right(), editor->width() - 2);
    ASSERT_NE(editor->completer(), nullptr);  // the used link of task 1

    editor->browseButton()->click();
    CHyperLinkEditPanel *panel = editor->browsePanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->addressEdit(), editor);
    saveShot(*panel, QStringLiteral("editor-hyperlink-panel"));

    // Focus inside the panel keeps the cell editor open.
    auto *web = panel->findChild<QLineEdit *>(QStringLiteral("webEdit"));
    panel->findChild<QAbstractButton *>(QStringLiteral("placeButton3"))->click();
    QApplication::setActiveWindow(panel);
    web->setFocus();
    QTest::keyClicks(web, QStringLiteral("www.example.org"));
    settle();
    EXPECT_EQ(delegate->currentEditor(), editor);
    EXPECT_EQ(editor->text(), QStringLiteral("www.example.org"));

    QTest::keyClick(web, Qt::Key_Escape);
    settle();
    EXPECT_EQ(editor->browsePanel(), nullptr);
    EXPECT_FALSE(editor->browseButton()->isChecked());
    EXPECT_EQ(delegate->currentEditor(), editor);
    QApplication::setActiveWindow(view.get());
    QTest::keyClick(editor, Qt::Key_Return);
    settle();
    LiveDocument::settle();
    EXPECT_EQ(doc.task(2)->GetHyperlink(), QStringLiteral("www.example.org"));
}

// A change of the cell while its editor is open gives the editor its data again: the completer
// of the used links is replaced, the old one goes and nothing it held is read after that.
TEST_F(CellEditingTest, HyperLinkEditorTakesNewCellDataWhileOpen) {
    doc.engine().editTaskHyperlink(doc.id(1), QStringLiteral("www.example.com"));
    LiveDocument::settle();
    auto *editor = qobject_cast<CHyperLinkEditor *>(open(2, HyperlinkColumn));
    ASSERT_NE(editor, nullptr);
    const QPointer<QCompleter> first = editor->completer();
    ASSERT_FALSE(first.isNull());
    for (int round = 0; round < 2; ++round)
        emit model->dataChanged(cell(2, HyperlinkColumn), cell(2, HyperlinkColumn));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
    ASSERT_NE(editor->completer(), nullptr);
    EXPECT_EQ(editor->completer()->parent(), editor);
    EXPECT_EQ(delegate->currentEditor(), editor);
}

TEST(HyperLinkPanelPlace, BelowTheEditorInsideTheScreenAboveNearTheBottom) {
    const QRect screen(0, 0, 1000, 800);
    const QSize size(300, 200);
    const struct {
        QPoint below, above;
        bool rtl;
        QPoint at;
    } cases[] = {
        {{100, 324}, {100, 300}, false, {100, 324}},  // room below
        {{900, 324}, {900, 300}, false, {699, 324}},  // kept left of the right edge
        {{100, 700}, {100, 676}, false, {100, 476}},  // above the editor near the bottom
        {{100, 150}, {100, 126}, false, {100, 150}},
        {{500, 324}, {500, 300}, true, {200, 324}},   // right-to-left: ends at the anchor
        {{100, 324}, {100, 300}, true, {0, 324}},     // kept inside the left edge
        {{1200, 324}, {1200, 300}, true, {600, 324}}, // anchor beyond the right edge
    };
    for (const auto &c : cases)
        EXPECT_EQ(browsePanelPosition(c.below, c.above, size, screen, c.rtl), c.at) << c.below.x() << "," << c.below.y();
}

}  // namespace
