// The Options dialog over a real new document: what OK writes (and what it leaves alone), the
// startup choice, the default views shown as their view group, the project calendar as two undo
// steps (also without the "Unassigned" resource), the Calendar tab's lower bounds, a refused
// project edit, and the dialog without a document.

#include "LiveDocumentFixture.h"

#include "dialogs/settings/OptionsDialogEx.h"
#include "dialogs/settings/SpellDictionariesListMdl.h"
#include "engine/IScheduleEngine.h"
#include "model/ICalendar.h"
#include "model/IResource.h"
#include "storage/GlobalConfig.h"
#include "storage/IConfig.h"
#include "tests/support/RecordingSinks.h"
#include "tests/support/TestSupport.h"
#include "ui/ViewIds.h"
#include "views/framework/ViewNames.h"
#include "views/sheet/editing/ComboBoxEditor.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTimeEdit>
#include <QUndoStack>

using namespace kvt::test;

namespace {

// The document's settings, every write recorded.
class RecordingConfig : public IConfig {
public:
    explicit RecordingConfig(IConfig *inner) : m_inner(inner) {}
    QVariant GetProperty(const QString &name, const QVariant &defaultValue) override {
        return m_inner->GetProperty(name, defaultValue);
    }
    void SetProperty(const QString &name, const QVariant &value) override {
        writes << name;
        m_inner->SetProperty(name, value);
    }
    void EnsureProperty(const QString &name, const QVariant &value) override { m_inner->EnsureProperty(name, value); }
    QStringList writes;

private:
    IConfig *m_inner;
};

// A real document whose configuration records its writes.
class RecordingDocument : public IDocument {
public:
    RecordingDocument(IDocument *inner) : m_inner(inner), config(inner->GetConfig()) {}
    QUndoStack *GetUndoStack() override { return m_inner->GetUndoStack(); }
    ISqlStorage *GetStorage() override { return m_inner->GetStorage(); }
    IScheduleEngine *GetScheduleEngine() override { return m_inner->GetScheduleEngine(); }
    IProject *GetProject() override { return m_inner->GetProject(); }
    IConfig *GetConfig() override { return &config; }
    bool CheckConsistency() override { return m_inner->CheckConsistency(); }
    const QString &GetName() const override { return m_inner->GetName(); }
    void SetName(const QString &name) override { m_inner->SetName(name); }
    const QString &GetFilePath() const override { return m_inner->GetFilePath(); }
    void SetManualLevelingCallback(ManualLevelingCallback callback) override {
        m_inner->SetManualLevelingCallback(std::move(callback));
    }
    const ManualLevelingCallback &GetManualLevelingCallback() const override {
        return m_inner->GetManualLevelingCallback();
    }
    void SetLevelingExceptionsCallback(LevelingExceptionsCallback callback) override {
        m_inner->SetLevelingExceptionsCallback(std::move(callback));
    }
    const LevelingExceptionsCallback &GetLevelingExceptionsCallback() const override {
        return m_inner->GetLevelingExceptionsCallback();
    }
    bool IsResourcePool() override { return m_inner->IsResourcePool(); }
    void SetResourcePoolFilePath(const QString &path) override { m_inner->SetResourcePoolFilePath(path); }
    QString GetResourcePoolFilePath() override { return m_inner->GetResourcePoolFilePath(); }
    QString GetDocumentUuid() override { return m_inner->GetDocumentUuid(); }
    quint64 GetDocumentId() const override { return m_inner->GetDocumentId(); }

private:
    IDocument *m_inner;

public:
    RecordingConfig config;
};

// The global names written while it lives (CGlobalConfig announces every write).
struct GlobalWrites {
    GlobalWrites() {
        connection = QObject::connect(&CGlobalConfig::instance(), &CGlobalConfig::OnPropertyChanged,
                                      [this](const QVariant &, const QString &name) { names << name; });
    }
    ~GlobalWrites() { QObject::disconnect(connection); }
    QStringList names;
    QMetaObject::Connection connection;
};

// The global names the tests change, with the defaults the program reads them with (a first read
// with another default would be cached for the whole run).
const std::pair<const char *, QVariant> kTouchedGlobals[] = {
    {"@show_status_bar", true}, {"@show_scroll_bars", true}, {"@startup_action", 0},
    {"@spell_checker_dict_list", QByteArray()}, {"@spell_checker_path", QString()},
    {"@default_topmostview", ViewId::GanttSheetViewGroup.toString()},
    {"@default_bottomlessview", ViewId::TaskDetailsForm.toString()}, {"@fixed_costs_accrual", 3},
    {"@critical_path_sensitivity", 0}, {"@leveling_calculation", 3}, {"@hours_per_day", 8},
    {"@hours_per_week", 40}, {"@days_per_month", 20}, {"@duration_precision", 2},
};

class OptionsDialog : public ::testing::Test {
protected:
    static void SetUpTestSuite() { installViewNames(); }
    void SetUp() override {
        ASSERT_TRUE(QStandardPaths::isTestModeEnabled());
        for (const auto &[name, fallback] : kTouchedGlobals)
            saved.insert(QLatin1String(name), CGlobalConfig::instance().GetProperty(QLatin1String(name), fallback));
    }
    void TearDown() override {
        for (auto it = saved.cbegin(); it != saved.cend(); ++it)
            if (it.value().isValid())
                CGlobalConfig::instance().SetProperty(it.key(), it.value());
    }
    template <class T>
    static T *child(QWidget &dialog, const char *name) {
        T *widget = dialog.findChild<T *>(QLatin1String(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    static void clickOk(QDialog &dialog) {
        child<QDialogButtonBox>(dialog, "buttonBox")->button(QDialogButtonBox::Ok)->click();
    }

    QHash<QString, QVariant> saved;
    LiveDocument doc;
};

}  // namespace

TEST_F(OptionsDialog, OkWithoutAChangeWritesOnlyTheListAndTheLevelingMode) {
    RecordingDocument document(doc.document.get());
    GlobalWrites globals;
    {
        COptionsDialogEx dialog(nullptr, &document);
        clickOk(dialog);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    EXPECT_EQ(globals.names, (QStringList{QStringLiteral("@spell_checker_dict_list"), QStringLiteral("@leveling_calculation")}));
    EXPECT_TRUE(document.config.writes.isEmpty()) << document.config.writes.join(QLatin1Char(' ')).toStdString();

    // Without a document only the list; Cancel nothing.
    globals.names.clear();
    {
        COptionsDialogEx dialog(nullptr, nullptr);
        clickOk(dialog);
    }
    {
        COptionsDialogEx dialog(nullptr, &document);
        child<QCheckBox>(dialog, "chxShowScrollBars")->toggle();
        dialog.reject();
    }
    EXPECT_EQ(globals.names, QStringList{QStringLiteral("@spell_checker_dict_list")});
}

TEST_F(OptionsDialog, AStartupActionOutOfRangeShowsNoChoiceAndOkStoresCreateNew) {
    CGlobalConfig::instance().SetProperty(QStringLiteral("@startup_action"), 5);
    {
        COptionsDialogEx dialog(nullptr, nullptr);
        for (const char *name : {"rbCreateNewDoc", "rbLoadLastDoc", "rbNone"})
            EXPECT_FALSE(child<QRadioButton>(dialog, name)->isChecked()) << name;
        clickOk(dialog);
    }
    EXPECT_EQ(CGlobalConfig::instance().GetProperty(QStringLiteral("@startup_action")).toInt(), 0);
    // The setting reaches the user's store, so a restarted store reads it back.
    QSettings store(QStringLiteral("Quorvel"), QStringLiteral("Kavetra"));
    store.beginGroup(QStringLiteral("KVT_SETTINGS"));
    EXPECT_EQ(store.value(QStringLiteral("@startup_action")).toInt(), 0);
}

TEST_F(OptionsDialog, ThePaneOfATwoPaneViewShowsAsItsGroupAndOkStoresTheGroup) {
    CGlobalConfig::instance().SetProperty(QStringLiteral("@default_topmostview"), ViewId::GanttSheetView.toString());
    {
        COptionsDialogEx dialog(nullptr, nullptr);
        EXPECT_EQ(child<CComboBoxEditor>(dialog, "cbDefTopmostView")->currentText(), QStringLiteral("Gantt Chart"));
        EXPECT_EQ(child<CComboBoxEditor>(dialog, "cbDefTopmostView")->count(), 17);
        clickOk(dialog);
    }
    EXPECT_EQ(QUuid(CGlobalConfig::instance().GetProperty(QStringLiteral("@default_topmostview")).toString()),
              ViewId::GanttSheetViewGroup);
}

TEST_F(OptionsDialog, WithoutADocumentTheDocumentControlsAreOff) {
    COptionsDialogEx dialog(nullptr, nullptr);
    for (const char *name : {"rbAutomaticLeveling", "rbManualLeveling", "rbInfoLeveling", "rbNoLeveling"})
        EXPECT_FALSE(child<QRadioButton>(dialog, name)->isEnabled()) << name;
    EXPECT_TRUE(child<QRadioButton>(dialog, "rbNoLeveling")->isChecked());
    for (const char *name : {"chxShowPrjSummaryTask", "chxShowCriticalPath", "chxCalculateMultiCriticalPaths"})
        EXPECT_FALSE(child<QCheckBox>(dialog, name)->isEnabled()) << name;
    EXPECT_EQ(child<QSpinBox>(dialog, "spbHoursPerDay")->value(), 0);
    EXPECT_EQ(child<QComboBox>(dialog, "cbProjectCalendar")->count(), 0);
    EXPECT_FALSE(child<QComboBox>(dialog, "cbProjectCalendar")->isEnabled());
}

TEST_F(OptionsDialog, WorkingTimeConversionsStayAboveZeroAndRestoreDefaultsWritesNothingBeforeOk) {
    IConfig *config = doc.document->GetConfig();
    config->SetProperty(QStringLiteral("@hours_per_day"), 0);
    GlobalWrites globals;
    {
        COptionsDialogEx dialog(nullptr, doc.document.get());
        EXPECT_EQ(child<QSpinBox>(dialog, "spbHoursPerDay")->value(), 1);
        child<QDialogButtonBox>(dialog, "buttonBox")->button(QDialogButtonBox::RestoreDefaults)->click();
        EXPECT_EQ(child<QSpinBox>(dialog, "spbHoursPerDay")->value(), 8);
        EXPECT_TRUE(globals.names.isEmpty());
        dialog.reject();
    }
    {
        COptionsDialogEx dialog(nullptr, doc.document.get());
        clickOk(dialog);
    }
    EXPECT_EQ(config->GetProperty(QStringLiteral("@hours_per_day")).toInt(), 1);
    config->SetProperty(QStringLiteral("@hours_per_day"), 8);
}

TEST_F(OptionsDialog, AnotherProjectCalendarIsOneUndoStepAndNeedsNoUnassignedResource) {
    IProject &project = *doc.document->GetProject();
    ICalendar *night = project.AddCalendar(QStringLiteral("Night"), INVALID_DBOID);
    ASSERT_NE(night, nullptr);
    LiveDocument::settle();
    const DBOID standard = project.GetCalendarID();
    QUndoStack &undo = *doc.document->GetUndoStack();

    auto chooseNight = [&] {
        COptionsDialogEx dialog(nullptr, doc.document.get());
        auto *calendars = child<QComboBox>(dialog, "cbProjectCalendar");
        calendars->setCurrentIndex(calendars->findText(QStringLiteral("Night")));
        clickOk(dialog);
        LiveDocument::settle();
        return dialog.result() == QDialog::Accepted;
    };

    const DBOID nightId = night->getID();
    IResource *unassigned = project.GetResource(DBOID(1));
    ASSERT_NE(unassigned, nullptr);
    ASSERT_NE(unassigned->GetCalendar(), nullptr);
    const int before = undo.count();
    ASSERT_TRUE(chooseNight());
    EXPECT_EQ(project.GetCalendarID(), night->getID());
    EXPECT_EQ(unassigned->GetCalendar()->baseCalendarID(), night->getID());
    EXPECT_EQ(undo.count(), before + 1);
    EXPECT_EQ(undo.text(before), QStringLiteral("Edit Project Calendar"));
    undo.undo();
    LiveDocument::settle();
    EXPECT_EQ(project.GetCalendarID(), standard);
    EXPECT_EQ(unassigned->GetCalendar()->baseCalendarID(), standard);

    // A file from elsewhere without the "Unassigned" resource: only the project calendar changes.
    doc.sql(QStringLiteral("DELETE FROM Resource_Rates WHERE Group_ID IN (SELECT ID FROM Resource_Rate_Groups WHERE "
                           "Resource_ID = 1); DELETE FROM Resource_Rate_Groups WHERE Resource_ID = 1; "
                           "DELETE FROM Resources WHERE ID = 1;"));
    TempDir dir;
    const QString path = dir.file(QStringLiteral("no-unassigned.kvt"));
    doc.document->Save(path);
    doc.open(path);
    IProject &opened = *doc.document->GetProject();
    for (IResource *resource : opened.GetResourcesList())
        ASSERT_NE(resource->GetID(), DBOID(1));
    QUndoStack &openedUndo = *doc.document->GetUndoStack();
    const int withoutResource = openedUndo.count();
    ASSERT_TRUE(chooseNight());
    EXPECT_EQ(doc.document->GetProject()->GetCalendarID(), nightId);
    EXPECT_EQ(openedUndo.count(), withoutResource + 1);
}

TEST_F(OptionsDialog, TheShownTabIsRememberedForTheNextDialog) {
    {
        COptionsDialogEx dialog(nullptr, nullptr);
        child<QTabWidget>(dialog, "tbMainWidget")->setCurrentIndex(3);
    }
    COptionsDialogEx dialog(nullptr, nullptr);
    EXPECT_EQ(child<QTabWidget>(dialog, "tbMainWidget")->currentIndex(), 3);
    child<QTabWidget>(dialog, "tbMainWidget")->setCurrentIndex(0);
}

TEST_F(OptionsDialog, EveryPageAndTheDictionaryWarningShowTheirPictures) {
    COptionsDialogEx dialog(nullptr, nullptr);
    auto *tabs = child<QTabWidget>(dialog, "tbMainWidget");
    for (int i = 0; i < tabs->count(); ++i)
        EXPECT_FALSE(tabs->tabIcon(i).availableSizes().isEmpty()) << tabs->tabText(i).toStdString();
    for (const char *name : {":/GUI/Icons/CriticalTask.png", ":/GUI/Icons/options_view.png",
                             ":/GUI/Icons/options_calculations.png"})
        EXPECT_FALSE(QPixmap(QLatin1String(name)).isNull()) << name;
    // The warning beside the dictionary is the program's picture, not the style's stand-in.
    const QImage shown = child<QLabel>(dialog, "lbSpellCheckerWarning")->pixmap().toImage();
    const QImage drawn = QIcon(QStringLiteral(":/GUI/Icons/CriticalTask.png")).pixmap(18, 18).toImage();
    EXPECT_EQ(shown.convertToFormat(QImage::Format_ARGB32), drawn.convertToFormat(QImage::Format_ARGB32));
}

TEST_F(OptionsDialog, ARefusedProjectEditIsShownAndKeepsTheDialogOpen) {
    MessageBoxRecorder boxes;
    IProject &project = *doc.document->GetProject();
    const QTime start = project.GetDefaultStartTime();
    const int steps = doc.document->GetUndoStack()->count();
    COptionsDialogEx dialog(nullptr, doc.document.get());
    dialog.show();
    // A working day cannot start after its first shift ends.
    child<QTimeEdit>(dialog, "teDefStartTime")->setTime(QTime(23, 30));
    clickOk(dialog);
    LiveDocument::settle();
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_FALSE(boxes.shown().first().text.isEmpty());
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(project.GetDefaultStartTime(), start);
    EXPECT_EQ(doc.document->GetUndoStack()->count(), steps);
    dialog.reject();
}
