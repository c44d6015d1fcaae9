// The widgets of the task usage form and their layout.

#include "views/timephased/graph/TaskUsageFormView.h"

#include "views/timephased/graph/ResourceGraphTableView.h"
#include "views/timephased/graph/TaskUsageFormChartView.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QSplitter>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Looks the text up under the context "taskUsageForm"; translations are keyed by context and
// source text, so changing either one loses them. Without a translation the source text itself is
// returned.
QString formTr(const char *text) { return QCoreApplication::translate("taskUsageForm", text); }

// Returns the pointer with its own type, so that a widget can be created, named and stored in one
// expression without a cast.
template <class Widget>
Widget *named(Widget *widget, const char *name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

template <class Layout>
Layout *namedLayout(Layout *layout, const char *name) {
    layout->setObjectName(QString::fromLatin1(name));
    return layout;
}

// The caption is translated but the object name is not, so the name stays the same in every
// language.
QLabel *label(QWidget *parent, const char *name, const char *text) {
    return named(new QLabel(formTr(text), parent), name);
}

// A label kept narrow beside its field, but never narrower than its text.
void limitLabelWidth(QLabel *label, int width) { label->setMaximumWidth(std::max(width, label->sizeHint().width())); }

}  // namespace

// Creates the whole widget tree and stores in m_form the widgets needed after construction;
// captions, group boxes and layouts stay local. Parents delete their children in Qt, so nothing is
// freed here. It should run once per view, since a widget accepts only one top-level layout and a
// second call would build another tree.
void CTaskUsageFormView::buildForm() {
    auto *content = named(new QWidget(this), "taskUsageForm");
    // Only a starting size: once the outer layout is active, the content follows the size of the
    // view.
    content->resize(915, 784);
    content->setWindowTitle(formTr("Form"));
    auto *outer = new QVBoxLayout(this);
    // Without margins here the content reaches the edges of the view, and only the content's own
    // layout adds spacing.
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(content);

    auto *verticalLayout8 = namedLayout(new QVBoxLayout(content), "verticalLayout_8");
    // Qt::Vertical stacks the halves with a movable divider between them. A widget created with
    // the splitter as its parent is added to it at once, so the order of creation puts the chart
    // half above the graph half.
    m_form.splitter = named(new QSplitter(Qt::Vertical, content), "splitter");
    verticalLayout8->addWidget(m_form.splitter);

    // Upper half: the chart and the task panel.
    auto *layoutWidget = named(new QWidget(m_form.splitter), "layoutWidget");
    auto *horizontalLayout8 = namedLayout(new QHBoxLayout(layoutWidget), "horizontalLayout_8");
    horizontalLayout8->setContentsMargins(0, 0, 0, 0);
    m_form.taskView = named(new CTaskUsageFormChartView(layoutWidget), "taskView");
    // QWIDGETSIZE_MAX is Qt's value for no limit, so the chart may grow as far as the layout and
    // the splitter let it.
    m_form.taskView->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    horizontalLayout8->addWidget(m_form.taskView);
    // A nested layout is created without a parent and gets one from addLayout(). The chart was
    // added first, so this column stands to its right.
    auto *verticalLayout7 = namedLayout(new QVBoxLayout(), "verticalLayout_7");
    horizontalLayout8->addLayout(verticalLayout7);
    auto *groupBox5 = named(new QGroupBox(formTr("Task"), layoutWidget), "groupBox_5");
    auto *verticalLayout5 = namedLayout(new QVBoxLayout(groupBox5), "verticalLayout_5");
    auto *horizontalLayout4 = namedLayout(new QHBoxLayout(), "horizontalLayout_4");
    QLabel *selectTask = label(groupBox5, "label_11", "Select Task");
    // 90 is a soft limit: a caption 60 pixels wide gets a maximum of 90, while a longer
    // translation of 110 pixels gets 110 and is not cut off.
    limitLabelWidth(selectTask, 90);
    m_form.taskComboBox = named(new QComboBox(groupBox5), "taskComboBox");
    m_form.taskComboBox->setMinimumWidth(130);
    horizontalLayout4->addWidget(selectTask);
    horizontalLayout4->addWidget(m_form.taskComboBox);
    verticalLayout5->addLayout(horizontalLayout4);
    auto *horizontalLayout5 = namedLayout(new QHBoxLayout(), "horizontalLayout_5");
    QLabel *start = label(groupBox5, "label_10", "Start");
    start->setMinimumWidth(75);
    m_form.startDateTimeEdit = named(new QDateTimeEdit(groupBox5), "startDateTimeEdit");
    horizontalLayout5->addWidget(start);
    horizontalLayout5->addWidget(m_form.startDateTimeEdit);
    verticalLayout5->addLayout(horizontalLayout5);
    auto *horizontalLayout6 = namedLayout(new QHBoxLayout(), "horizontalLayout_6");
    QLabel *finish = label(groupBox5, "label_9", "Finish");
    limitLabelWidth(finish, 90);
    m_form.finishDateTimeEdit = named(new QDateTimeEdit(groupBox5), "finishDateTimeEdit");
    m_form.finishDateTimeEdit->setMinimumWidth(130);
    horizontalLayout6->addWidget(finish);
    horizontalLayout6->addWidget(m_form.finishDateTimeEdit);
    verticalLayout5->addLayout(horizontalLayout6);
    // The project's dates are wall-clock values held as UTC: the edits show them as they are.
    for (QDateTimeEdit *edit : {m_form.startDateTimeEdit, m_form.finishDateTimeEdit})
        edit->setTimeSpec(Qt::UTC);
    auto *horizontalLayout7 = namedLayout(new QHBoxLayout(), "horizontalLayout_7");
    m_form.newTaskButton = named(new QPushButton(formTr("New Task"), groupBox5), "newTaskButton");
    m_form.assigneResourceButton = named(new QPushButton(formTr("Assign Resource"), groupBox5), "assigneResourceButton");
    // The button has no behaviour yet.
    m_form.assigneResourceButton->setEnabled(false);
    horizontalLayout7->addWidget(m_form.newTaskButton);
    horizontalLayout7->addWidget(m_form.assigneResourceButton);
    verticalLayout5->addLayout(horizontalLayout7);
    m_form.taskDetalsButton = named(new QPushButton(formTr("Task Detals"), groupBox5), "taskDetalsButton");
    verticalLayout5->addWidget(m_form.taskDetalsButton);
    verticalLayout7->addWidget(groupBox5);
    // The expanding spacer takes the spare height below the group box and so keeps it at the top
    // of the column. The layout owns the spacer and deletes it.
    verticalLayout7->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));

    // Lower half: the two graphs and the resource panel.
    auto *layoutWidget1 = named(new QWidget(m_form.splitter), "layoutWidget1");
    auto *horizontalLayout3 = namedLayout(new QHBoxLayout(layoutWidget1), "horizontalLayout_3");
    auto *verticalLayout3 = namedLayout(new QVBoxLayout(), "verticalLayout_3");
    // Both graphs start as children of the content widget, not of the lower half. They move to
    // layoutWidget1 when their column joins its layout below.
    m_form.resourceGraphView = named(new CResourceGraphTableView(content), "resourceGraphView");
    m_form.compareResourceGraphView = named(new CResourceGraphTableView(content), "compareResourceGraphView");
    verticalLayout3->addWidget(m_form.resourceGraphView);
    verticalLayout3->addWidget(m_form.compareResourceGraphView);
    // Attaching the column gives its widgets the parent that owns the layout, which moves both
    // graphs into the splitter's lower half. Without this call they would stay outside it and no
    // layout would place them.
    horizontalLayout3->addLayout(verticalLayout3);
    auto *verticalLayout4 = namedLayout(new QVBoxLayout(), "verticalLayout_4");
    auto *groupBox = named(new QGroupBox(formTr("Select Resource"), layoutWidget1), "groupBox");
    // Passing the group box to the constructor installs the layout on it at once, so the rows
    // added later are placed inside the box.
    auto *verticalLayout = namedLayout(new QVBoxLayout(groupBox), "verticalLayout");
    auto *horizontalLayout = namedLayout(new QHBoxLayout(), "horizontalLayout");
    QLabel *name = label(groupBox, "label", "Resource Name");
    limitLabelWidth(name, 90);
    m_form.resourceComboBox = named(new QComboBox(groupBox), "resourceComboBox");
    horizontalLayout->addWidget(name);
    horizontalLayout->addWidget(m_form.resourceComboBox);
    verticalLayout->addLayout(horizontalLayout);
    // These two labels are kept in m_form, unlike the caption above, so their text can be replaced
    // after the form is built.
    m_form.resCompliteWork = label(groupBox, "resCompliteWork", "Remove this ext");
    m_form.resRemWork = label(groupBox, "resRemWork", "Remove this ext");
    verticalLayout->addWidget(m_form.resCompliteWork);
    verticalLayout->addWidget(m_form.resRemWork);
    verticalLayout4->addWidget(groupBox);
    // Repeats the structure of the group above for the second resource, with its own combo box and
    // pair of labels. A change to the layout of one group has to be made in the other too if they
    // are to stay alike.
    auto *groupBox2 = named(new QGroupBox(formTr("Compare With Resource"), layoutWidget1), "groupBox_2");
    auto *verticalLayout2 = namedLayout(new QVBoxLayout(groupBox2), "verticalLayout_2");
    auto *horizontalLayout2 = namedLayout(new QHBoxLayout(), "horizontalLayout_2");
    QLabel *compareName = label(groupBox2, "label_2", "Resource Name");
    limitLabelWidth(compareName, 90);
    m_form.compareResourceComboBox = named(new QComboBox(groupBox2), "compareResourceComboBox");
    horizontalLayout2->addWidget(compareName);
    horizontalLayout2->addWidget(m_form.compareResourceComboBox);
    verticalLayout2->addLayout(horizontalLayout2);
    m_form.compResCompliteWork = label(groupBox2, "compResCompliteWork", "Remove this ext");
    m_form.compResRemWork = label(groupBox2, "compResRemWork", "Remove this ext");
    verticalLayout2->addWidget(m_form.compResCompliteWork);
    verticalLayout2->addWidget(m_form.compResRemWork);
    verticalLayout4->addWidget(groupBox2);
    // As in the task panel, the spacer absorbs the spare height, so both resource groups stay
    // together at the top.
    verticalLayout4->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    // Added after the column of graphs, which puts the resource panel on the right. Until this
    // call the column has no parent layout, and its group boxes would not be positioned.
    horizontalLayout3->addLayout(verticalLayout4);
}
