#include "views/sheet/filters/TaskFilterPrompts.h"

#include "engine/IDocument.h"
#include "engine/IScheduleEngine.h"
#include "model/IProject.h"
#include "model/IResource.h"
#include "ui/MainFrame.h"
#include "ui/MessageBox.h"
#include "views/sheet/filters/TaskFilters.h"
#include "widgets/DatesRangeDlg.h"

#include <QCoreApplication>
#include <QDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QRegularExpression>

namespace {

QString filterPromptTr(const char *text) { return QCoreApplication::translate("", text); }

void warn(const char *message) { showWarningMessage(filterPromptTr("%1: %2").arg(filterPromptTr("Filter"), filterPromptTr(message))); }

// The dialogs over the main window.
class CDialogPrompts : public ITaskFilterPrompts {
public:
    bool askDateRange(QDate &first, QDate &second) override {
        CDatesRangeDlg dialog(mainFrameWidget(), first, second);
        if (dialog.exec() != QDialog::Accepted)
            return false;
        first = dialog.startDate();
        second = dialog.endDate();
        return true;
    }
    bool askText(const QString &title, const QString &label, QString &text) override {
        bool ok = false;
        text = QInputDialog::getText(mainFrameWidget(), title, label, QLineEdit::Normal, QString(), &ok);
        return ok;
    }
    bool askItem(const QString &title, const QString &label, const QStringList &items, QString &item) override {
        bool ok = false;
        item = QInputDialog::getItem(mainFrameWidget(), title, label, items, 0, false, &ok);
        return ok;
    }
};

std::shared_ptr<ITaskFilterPrompts> &installedFilterPrompts() {
    static std::shared_ptr<ITaskFilterPrompts> prompts = std::make_shared<CDialogPrompts>();
    return prompts;
}

bool askDateRange(QVariant &first, QVariant &second) {
    QDate from, to;
    if (!installedFilterPrompts()->askDateRange(from, to))
        return false;
    if (!from.isValid()) {
        warn(QT_TRANSLATE_NOOP("", "First date is invalid"));
        return false;
    }
    if (!to.isValid()) {
        warn(QT_TRANSLATE_NOOP("", "Second date is invalid"));
        return false;
    }
    if (!(from < to)) {
        warn(QT_TRANSLATE_NOOP("", "Second date equal or more then first"));
        return false;
    }
    first = from;
    second = to;
    return true;
}

bool askTaskRange(QVariant &first, QVariant &second) {
    QString text;
    installedFilterPrompts()->askText(filterPromptTr("Input task range"), filterPromptTr("Use format: N - N"), text);
    int from = 0, to = 0;
    if (!parseTaskRange(text, from, to))
        return false;
    first = from;
    second = to;
    return true;
}

bool askResource(IDocument *document, QVariant &first) {
    QStringList names;
    IProject *project = document && document->GetScheduleEngine() ? document->GetProject() : nullptr;
    if (project)
        for (IResource *resource : project->GetResourcesList())
            if (resource)
                names << resource->GetName();
    QString name;
    if (!installedFilterPrompts()->askItem(filterPromptTr("Filter By"), filterPromptTr("Resource"), names, name) || name.isEmpty())
        return false;
    first = name;
    return true;
}

}  // namespace

std::shared_ptr<ITaskFilterPrompts> setTaskFilterPrompts(std::shared_ptr<ITaskFilterPrompts> prompts) {
    std::shared_ptr<ITaskFilterPrompts> previous = installedFilterPrompts();
    installedFilterPrompts() = prompts ? std::move(prompts) : std::make_shared<CDialogPrompts>();
    return previous;
}

bool parseTaskRange(const QString &text, int &first, int &second) {
    static const QRegularExpression pattern(QStringLiteral("(\\d+)\\D+(\\d+)"));
    const QRegularExpressionMatch match = pattern.match(text);
    bool firstOk = false, secondOk = false;
    if (match.hasMatch()) {
        first = match.captured(1).toInt(&firstOk);
        second = match.captured(2).toInt(&secondOk);
    }
    if (!firstOk || !secondOk) {
        warn(QT_TRANSLATE_NOOP("", "Invalid task range"));
        return false;
    }
    return true;
}

bool askTaskFilterParameters(IDocument *document, int kind, QVariant &first, QVariant &second) {
    switch (kind) {
    case TaskFilterDateRange:
        return askDateRange(first, second);
    case TaskFilterTaskRange:
        return askTaskRange(first, second);
    case TaskFilterByResource:
        return askResource(document, first);
    default:
        return false;
    }
}
