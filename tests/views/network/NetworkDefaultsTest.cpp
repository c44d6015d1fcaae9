// The network diagram's default box styles and box templates: which style a task gets, the
// legend order, and the cells of the six templates as a box shows them.

#include "LiveDocumentFixture.h"

#include "NotBuiltInterfaces.h"
#include "engine/IScheduleEngine.h"
#include "fields/ColumnTypes.h"
#include "model/ITask.h"
#include "views/network/NetworkBoxStyles.h"
#include "views/network/NetworkBoxTemplates.h"
#include "views/network/NetworkTaskBox.h"
#include "views/network/NetworkTaskItemModel.h"

#include <gtest/gtest.h>

using namespace kvt::test;

namespace {
// A task that answers only what the style choice asks.
class KindTask : public CNotBuiltITask {
public:
    KindTask(bool critical, bool summary, bool milestone) : m_critical(critical), m_summary(summary), m_milestone(milestone) {}
    bool IsCritical() const override { return m_critical; }
    bool IsSummary() const override { return m_summary; }
    bool IsMilestone() const override { return m_milestone; }

private:
    bool m_critical, m_summary, m_milestone;
};

// The first arg() call fills %1 and %2 together and the second puts the shape number in %3, giving
// text such as "Critical Summary/Summary/5" to compare in one go.
QString describe(const CNetworkDiagramRenderInfo *style) {
    return QStringLiteral("%1/%2/%3").arg(style->caption(), style->templateName()).arg(style->borderShape());
}
}  // namespace

TEST(NetworkDefaultsTest, StyleChoiceAndLegendOrder) {
    CNetworkBoxStyles styles;
    struct Case {
        bool critical, summary, milestone;
        const char *style;
    };
    // The critical flag picks the caption's first word, while the kind picks the template and
    // border shape: 5 for summary, 4 for milestone, 2 for neither.
    const Case cases[] = {
        {true, true, true, "Critical Summary/Summary/5"},  // summary wins over milestone
        {true, false, true, "Critical Milestone/Milestone/4"},
        {true, false, false, "Critical Standard/Standard/2"},
        {false, true, false, "Noncritical Summary/Summary/5"},
        {false, false, true, "Noncritical Milestone/Milestone/4"},
        {false, false, false, "Noncritical Standard/Standard/2"},
    };
    for (const Case &c : cases) {
        const KindTask task(c.critical, c.summary, c.milestone);
        const CNetworkDiagramRenderInfo *style = styles.styleForTask(&task);
        // Must stop the test on null, because the next checks dereference the style.
        ASSERT_NE(style, nullptr);
        EXPECT_EQ(describe(style), QString::fromLatin1(c.style));
        EXPECT_EQ(style->critical(), c.critical);
    }
    // No task yields no style, so a caller has to be ready for null.
    EXPECT_EQ(styles.styleForTask(nullptr), nullptr);
    QStringList legend;
    for (const CNetworkDiagramRenderInfo *style : styles.legendStyles())
        legend << style->caption();
    // Noncritical styles come before critical ones, each group running Milestone, Summary,
    // Standard; comparing whole lists also catches a missing or extra entry.
    EXPECT_EQ(legend, (QStringList{"Noncritical Milestone", "Noncritical Summary", "Noncritical Standard",
                                   "Critical Milestone", "Critical Summary", "Critical Standard"}));
}

TEST(NetworkDefaultsTest, TemplatesAsBoxesShowThem) {
    LiveDocument doc;
    const auto templates = createNetworkBoxTemplates(doc.document.get());
    QStringList names;
    for (const auto &made : templates)
        names << made->name();
    // The span checks and the box below pick templates by index, so this order matters: 0 is
    // Standard, 1 is Cost, 2 is Milestone.
    EXPECT_EQ(names, (QStringList{"Standard", "Cost", "Milestone", "Summary", "Tracking", "Work"}));
    for (const auto &made : templates) {
        SCOPED_TRACE(made->name().toStdString());
        EXPECT_EQ(made->rowCount(), 5);
        EXPECT_EQ(made->cellField(0, 0), ColumnType::Name);
        EXPECT_TRUE(made->cellFont(0, 0).bold());
        // Checks both directions over all ten cells: a date field must give exactly this format
        // string, and any other field must not.
        for (int row = 0; row < 5; ++row)
            for (int column = 0; column < 2; ++column)
                EXPECT_EQ(made->cellValue(row, column).toString() == QLatin1String("dd.MM.yyyy"),
                          isNetworkDateField(made->cellField(row, column)));
    }
    // Spans: Standard's name, resource and % rows over the whole width; Milestone's name over three rows.
    auto spans = [](const CNetworkTaskItemModelTemplate &t) {
        QStringList out;
        for (int row = 0; row < 5; ++row) {
            // cellSpan fills these through references; a row for which it returns false adds
            // nothing to the text.
            int rows = 0, columns = 0;
            if (t.cellSpan(row, 0, rows, columns))
                out << QStringLiteral("%1:%2x%3").arg(row).arg(rows).arg(columns);
        }
        // "0:3x2" reads as row 0 spanning three rows and two columns; a template with no spans in
        // column 0, like Cost, gives an empty string.
        return out.join(QLatin1Char(' '));
    };
    EXPECT_EQ(spans(*templates[0]), QStringLiteral("0:1x2 3:1x2 4:1x2"));
    EXPECT_EQ(spans(*templates[2]), QStringLiteral("0:3x2 3:1x2 4:1x2"));
    EXPECT_EQ(spans(*templates[1]), QString());

    // A task in a Standard box: the start with four-digit year, no bare label for an empty name.
    ITask *task = doc.engine().addTask(-1);
    doc.engine().editTaskDuration(task->GetID(), Duration(8 * 3600), false);
    doc.settle();
    // Looks the task up again by ID once the edit has settled, so the model and the expected date
    // use the project's current task.
    task = doc.project().GetTask(task->GetID());
    CNetworkTaskItemModel model(task);
    // The model gets a plain pointer; the templates list keeps ownership.
    model.setItemTemplate(templates[0].get());
    EXPECT_FALSE(model.data(model.index(0, 0), Qt::DisplayRole).isValid());
    const QString start = model.data(model.index(1, 0), Qt::DisplayRole).toString();
    // Compares only the ending, which leaves room for a label before the date.
    EXPECT_TRUE(start.endsWith(task->GetStart().date().toString(QStringLiteral("dd.MM.yyyy")))) << start.toStdString();
    model.setItemTemplate(nullptr);
}
