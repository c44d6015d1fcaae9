#include "views/sheet/models/BaseTaskModelImpl.h"
#include "fields/ColumnTypes.h"

#include "views/sheet/models/IndicatorPixmap.h"

#include "fields/FieldDocumentAdapter.h"
#include "fields/TaskFieldEditing.h"
#include "fields/TaskFieldText.h"
#include "model/ITask.h"
#include "print/HtmlTableGenerator.h"

#include <QCoreApplication>
#include <QPainter>
#include <QtAlgorithms>

namespace {


bool isSummedCost(e_ColumnType type) {
    return type == 0x0004 || type == 0x0005 || type == 0x0006 || type == 0x0009 || type == 0x000A || type == 0x000B;
}

bool isWorkColumn(e_ColumnType type) { return type == 0x0007 || type == 0x0008 || type == 0x000C || type == 0x001A; }

}  // namespace

CBaseTaskModelImpl::CIndicatorsHolder::CIndicatorsHolder() {
    for (int i = 0; i < Count; ++i) {
        pixmaps[i] = indicatorPixmap(path(i));
        maxHeight = std::max(maxHeight, pixmaps[i].height());
    }
}

QString CBaseTaskModelImpl::CIndicatorsHolder::path(int index) {
    static const char *const paths[Count] = {":/GUI/Icons/tick.png", ":/GUI/Icons/notes.png",
                                             ":/GUI/Icons/menu_icon_calendar.png", ":/GUI/Icons/hyperlink.png",
                                             ":/GUI/Icons/kvt-icon-file.png"};
    return QString::fromLatin1(paths[index]);
}

CBaseTaskModelImpl::CBaseTaskModelImpl()
    : m_indicators(CIndicatorsHolder::instance()), m_toolTip(std::make_unique<CHtmlTableGenerator>()) {}

CBaseTaskModelImpl::~CBaseTaskModelImpl() = default;

QString CBaseTaskModelImpl::getTaskFieldText(e_ColumnType type, ITask *task, const QVariant &format) const {
    if (!task)
        return {};
    CFieldDocumentAdapter document(getDocument());
    if (isSummedCost(type)) {
        const QVariant withChildren(true);
        return taskFieldText(type, task, &document, true, &withChildren, false);
    }
    if (isWorkColumn(type)) {
        const QString text = taskFieldText(type, task, &document, true, &format, false);
        return text.isEmpty() ? QCoreApplication::translate("CBaseTableModel", "Possible error?") : text;
    }
    const bool hideUnset = !(type >= 0x101E && type <= 0x1025);
    return taskFieldText(type, task, &document, hideUnset, &format, false);
}

QVariant CBaseTaskModelImpl::getTaskFieldEditorData(const QModelIndex &index, e_ColumnType type, ITask *task,
                                                    QAbstractItemModel *model) const {
    CFieldDocumentAdapter document(getDocument());
    const QVariant none;
    return taskFieldData(type, task, &document, true, &none, model, index);
}

void CBaseTaskModelImpl::setTaskFieldData(e_ColumnType type, ITask *task, const QVariant &value) {
    if (type == 0 || !task)
        return;
    CFieldDocumentAdapter document(getDocument());
    setTaskFieldValue(type, task, &document, value);
}

int CBaseTaskModelImpl::indicatorFlags(ITask *task) {
    if (!task)
        return 0;
    int flags = 0;
    if (task->GetPercentComplete() == 100)
        flags |= CIndicatorsHolder::Completed;
    if (!task->GetNotes().isEmpty())
        flags |= CIndicatorsHolder::Notes;
    if (!task->HasCommonCalendarWithResources())
        flags |= CIndicatorsHolder::Calendar;
    if (!task->GetHyperlink().isEmpty() || !task->GetHyperlinkAddress().isEmpty() ||
        !task->GetHyperlinkSubAddress().isEmpty())
        flags |= CIndicatorsHolder::Hyperlink;
    if (task->IsExternal())
        flags |= CIndicatorsHolder::InsertedProject;
    return flags;
}

QPixmap CBaseTaskModelImpl::getIndicatorsPixmap(ITask *task) const {
    if (!task)
        return {};
    CIndicatorsHolder &holder = *m_indicators;
    const int flags = indicatorFlags(task);
    if (flags == holder.lastFlags)
        return holder.lastComposite;
    QPixmap composite;
    int width = 0;
    for (int i = 0; i < CIndicatorsHolder::Count; ++i)
        if (flags & (1 << i))
            width += holder.pixmaps[i].width();
    if (flags != 0 && width > 0 && holder.maxHeight > 0) {
        // Twice the width the icons need: sheets size the column for two rows of icons.
        composite = QPixmap(width * 2, holder.maxHeight);
        composite.fill(Qt::transparent);
        QPainter painter(&composite);
        int x = 0;
        for (int i = 0; i < CIndicatorsHolder::Count; ++i) {
            if (!(flags & (1 << i)))
                continue;
            painter.drawPixmap(x, 0, holder.pixmaps[i]);
            x += holder.pixmaps[i].width();
        }
    }
    holder.lastFlags = flags;
    holder.lastComposite = composite;
    return composite;
}

QString CBaseTaskModelImpl::getTaskToolTip(e_ColumnType type, ITask *task, const IModelColumnsTextData *texts) const {
    if (!texts || !task)
        return {};
    if (type != ColumnType::Indicators)
        return texts->getColumnDescription(type);
    IDocument *documentPointer = getDocument();
    if (!documentPointer)
        return {};
    const int flags = indicatorFlags(task);
    const int count = int(qPopulationCount(quint32(flags)));
    if (count == 0)
        return {};
    CFieldDocumentAdapter document(documentPointer);
    m_toolTip->clear();
    m_toolTip->setSize(unsigned(count), 2);
    // Filled from the bottom up, so the last indicator that applies heads the table.
    unsigned row = unsigned(count);
    auto addRow = [&](int index, const QString &text) {
        --row;
        m_toolTip->setCellText(row, 0, CHtmlTableGenerator::imageTag(CIndicatorsHolder::path(index)));
        m_toolTip->setCellText(row, 1, text);
    };
    if (flags & CIndicatorsHolder::Completed) {
        const QVariant none;
        const QString date = taskFieldText(ColumnType::ProgressDate, task, &document, false, &none, false);
        addRow(0, QCoreApplication::translate("CBaseTableModel", "This task was completed on %1").arg(date.toHtmlEscaped()));
    }
    if (flags & CIndicatorsHolder::Notes)
        addRow(1, (texts->getColumnName(ColumnType::Notes, true) + QStringLiteral(": ") + task->GetNotes()).toHtmlEscaped());
    if (flags & CIndicatorsHolder::Calendar)
        addRow(2, QCoreApplication::translate("CBaseTableModel", "This task has resources with different calendars"));
    if (flags & CIndicatorsHolder::Hyperlink) {
        const QString link = !task->GetHyperlink().isEmpty()          ? task->GetHyperlink()
                             : !task->GetHyperlinkAddress().isEmpty() ? task->GetHyperlinkAddress()
                                                                       : task->GetHyperlinkSubAddress();
        addRow(3, link.toHtmlEscaped());
    }
    if (flags & CIndicatorsHolder::InsertedProject)
        addRow(4, QCoreApplication::translate("CBaseTableModel", "This inserted project is embedded from '%1'")
                      .arg(task->GetExternalPath().toHtmlEscaped()));
    return m_toolTip->htmlLines().join(QLatin1Char('\n'));
}

COutliningData CBaseTaskModelImpl::getOutliningData(ITask *task) {
    COutliningData data;
    if (!task)
        return data;
    data.taskId = task->GetID();
    data.childCount = int(task->GetChildren().size());
    data.level = task->GetHierarchyLevel();
    data.expanded = task->IsExpanded();
    return data;
}

void CBaseTaskModelImpl::setOutliningData(ITask *task, const QVariant &value) {
    if (task && value.canConvert<COutliningData>())
        task->SetExpanded(value.value<COutliningData>().expanded);
}
