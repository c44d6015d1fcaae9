#include "app/dialogs/StatisticDlg.h"

#include "engine/IDocument.h"
#include "fields/DurationParser.h"
#include "model/ICalendar.h"
#include "model/IProject.h"
#include "model/ITask.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

QString statisticTr(const char *text) {
    return QCoreApplication::translate("statisticDialog", text);
}

QString noData() {
    return QCoreApplication::translate("CStatisticDlg", "N/D");
}

QLabel *addStatisticLabel(QWidget *parent, QGridLayout *layout, const char *name, const QString &text, int row, int column) {
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    layout->addWidget(label, row, column);
    return label;
}

// The grid of value labels: row titles down column 0, value names row by row.
void fillGrid(QWidget *parent, QGridLayout *layout, const char *const *titles, const char *const *titleNames,
              int rows, const char *const *valueNames, int columns) {
    for (int row = 0; row < rows; ++row) {
        addStatisticLabel(parent, layout, titleNames[row], statisticTr(titles[row]), row + 1, 0);
        for (int column = 0; column < columns; ++column)
            addStatisticLabel(parent, layout, valueNames[row * columns + column], QStringLiteral("TextLabel"), row + 1,
                     column + 1);
    }
}

}  // namespace

CStatisticDlg::CStatisticDlg(QWidget *parent, IDocument *document) : CKvtModalDialog(parent), m_document(document) {
    setObjectName(QStringLiteral("statisticDialog"));
    resize(422, 296);
    auto *layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));

    auto *dates = new QGridLayout;
    dates->setObjectName(QStringLiteral("gridLayout"));
    addStatisticLabel(this, dates, "label", statisticTr("Start"), 0, 1);
    addStatisticLabel(this, dates, "label_2", statisticTr("Finish"), 0, 2);
    static const char *const dateTitles[] = {"Current", "BaseLine", "Variance"};
    static const char *const dateTitleNames[] = {"Current", "label_4", "label_5"};
    static const char *const dateNames[] = {"currentStart",  "currentFinish", "baseLineStart",
                                            "baseLineFinish", "varianceStart", "varianceFinish"};
    fillGrid(this, dates, dateTitles, dateTitleNames, 3, dateNames, 2);
    layout->addLayout(dates);

    auto *line = new QFrame(this);
    line->setObjectName(QStringLiteral("line"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    layout->addWidget(line);

    auto *amounts = new QGridLayout;
    amounts->setObjectName(QStringLiteral("gridLayout_2"));
    addStatisticLabel(this, amounts, "label_12", statisticTr("Duration"), 0, 1);
    addStatisticLabel(this, amounts, "label_13", statisticTr("Work"), 0, 2);
    addStatisticLabel(this, amounts, "label_14", statisticTr("Cost"), 0, 3);
    static const char *const amountTitles[] = {"Current", "BaseLine", "Actual", "Remaining"};
    static const char *const amountTitleNames[] = {"label_15", "label_16", "label_17", "label_18"};
    static const char *const amountNames[] = {
        "currentDuration", "currentWork", "currentCost", "baseLineDuration", "baseLineWork", "baseLineCost",
        "actualDuration", "actualWork", "actualCost", "remainingDuration", "remainingWork", "remainingCost"};
    fillGrid(this, amounts, amountTitles, amountTitleNames, 4, amountNames, 3);
    layout->addLayout(amounts);

    auto *group = new QGroupBox(statisticTr("Percent Complete"), this);
    group->setObjectName(QStringLiteral("groupBox"));
    auto *percents = new QHBoxLayout(group);
    percents->setObjectName(QStringLiteral("horizontalLayout"));
    for (const auto &[name, text] : {std::pair{"label_3", "Duration:"}, std::pair{"percentComplete", ""},
                                     std::pair{"label_32", "Work:"}, std::pair{"percentWorkComplete", ""}}) {
        auto *label = new QLabel(*text ? statisticTr(text) : QStringLiteral("TextLabel"), group);
        label->setObjectName(QLatin1String(name));
        percents->addWidget(label);
    }
    percents->addSpacerItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    layout->addWidget(group);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->setObjectName(QStringLiteral("buttonBox"));
    buttons->setStyleSheet(QStringLiteral("QDialogButtonBox { dialogbuttonbox-buttons-have-icons: 1; }"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    setWindowTitle(statisticTr("Project Statistic"));

    fill(m_document->GetProject()->GetTask(DBOID(1)));
    adjustSize();
    setFixedSize(minimumSizeHint());
}

QLabel *CStatisticDlg::valueLabel(const QString &name) const {
    return findChild<QLabel *>(name);
}

QString CStatisticDlg::dateText(const QDateTime &date) {
    // The text form of Qt::TextDate without a time zone: plan dates are wall-clock times.
    return date.toString(QStringLiteral("ddd MMM d hh:mm:ss yyyy"));
}

QString CStatisticDlg::durationText(Duration value) {
    return CBaseDurationParser(value, DurationType(EDurationType::None), true).toString();
}

QString CStatisticDlg::costText(double cost) {
    return QString::number(cost);
}

QString CStatisticDlg::percentText(int percent) {
    return QString::number(percent) + QStringLiteral(" %");
}

void CStatisticDlg::fill(ITask *task) {
    const auto set = [this](const char *name, const QString &text) {
        if (QLabel *label = valueLabel(QLatin1String(name)))
            label->setText(text);
    };
    const QDateTime &baselineStart = task->GetBaselineStart();
    const QDateTime &baselineFinish = task->GetBaselineFinish();
    set("currentStart", dateText(task->GetStart()));
    set("currentFinish", dateText(task->GetFinish()));
    set("baseLineStart", baselineStart.isValid() ? dateText(baselineStart) : noData());
    set("varianceStart", baselineStart.isValid() ? durationText(task->GetStartVariance()) : noData());
    set("baseLineFinish", baselineFinish.isValid() ? dateText(baselineFinish) : noData());
    set("varianceFinish", baselineFinish.isValid() ? durationText(task->GetFinishVariance()) : noData());
    set("currentDuration", durationText(task->GetDuration()));
    set("currentWork", durationText(task->GetWork()));
    set("currentCost", costText(task->GetCostWithChildren()));
    QString baselineDuration = noData();
    if (baselineStart.isValid() && baselineFinish.isValid())
        if (ICalendar *calendar = task->GetCalendar())
            baselineDuration = durationText(calendar->workTimeBetween(baselineStart, baselineFinish));
    set("baseLineDuration", baselineDuration);
    set("baseLineWork", task->GetBaselineWork().value() < 0 ? noData() : durationText(task->GetBaselineWork()));
    set("baseLineCost", task->GetBaselineCost() < 0 ? noData() : costText(task->GetBaselineCost()));
    set("actualDuration", durationText(task->GetActualDuration()));
    set("actualWork", durationText(task->GetActualWork()));
    set("actualCost", costText(task->GetActualCostWithChildren()));
    set("remainingDuration", durationText(task->GetRemainingDuration()));
    set("remainingWork", durationText(task->GetRemainingWork()));
    set("remainingCost", costText(task->GetRemainingCostWithChildren()));
    set("percentComplete", percentText(task->GetPercentComplete()));
    set("percentWorkComplete", percentText(task->GetPercentWorkComplete()));
}
