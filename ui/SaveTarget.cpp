#include "ui/SaveTarget.h"

#include "platform/ReadOnlyMark.h"
#include "ui/FileDialogs.h"
#include "ui/MessageBox.h"
#include "ui/SaveNameExtension.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QWidget>

namespace {

QString saveTargetTr(const char *text) { return QCoreApplication::translate("SaveTarget", text); }

std::function<QList<COpenDocumentWindow>(const QString &)> &openDocumentLookup() {
    static std::function<QList<COpenDocumentWindow>(const QString &)> lookup;
    return lookup;
}

// The windows other than asking's own that hold the plan at path.
QList<COpenDocumentWindow> otherWindowsHolding(QWidget *asking, const QString &path) {
    const auto &lookup = openDocumentLookup();
    if (!lookup)
        return {};
    QList<COpenDocumentWindow> others;
    for (const COpenDocumentWindow &found : lookup(path)) {
        if (!found.window || (asking && (found.window == asking || found.window->isAncestorOf(asking))))
            continue;
        others << found;
    }
    return others;
}

}  // namespace

void setOpenDocumentLookup(std::function<QList<COpenDocumentWindow>(const QString &)> lookup) {
    openDocumentLookup() = std::move(lookup);
}

SaveTargetAnswer confirmSaveTarget(QWidget *asking, const QString &path) {
    const QFileInfo target(path);
    if (!target.exists())
        return SaveTargetAnswer::Write;
    const QString name = target.fileName();
    if (isMarkedReadOnly(path)) {
        showWarningMessage(saveTargetTr("%1 is read-only and cannot be replaced.\nChoose another name.").arg(name));
        return SaveTargetAnswer::ChooseAgain;
    }
    const QList<COpenDocumentWindow> others = otherWindowsHolding(asking, path);
    const QString question =
        !others.isEmpty() ? saveTargetTr("%1 already exists and is open in the window \"%2\".\n"
                                         "Do you want to replace it? That window keeps the plan it shows, unsaved.")
                                .arg(name, others.first().title)
                          : saveTargetTr("%1 already exists.\nDo you want to replace it?").arg(name);
    if (showMessageBox(question, QMessageBox::Warning, QMessageBox::Yes | QMessageBox::No, QMessageBox::No) !=
        QMessageBox::Yes)
        return SaveTargetAnswer::ChooseAgain;
    // The file is to hold another plan: a window over it keeps its own as changed since saved, so
    // that closing it asks to save instead of losing it.
    for (const COpenDocumentWindow &other : others)
        if (other.markChanged)
            other.markChanged();
    return SaveTargetAnswer::Write;
}

QString getSaveTargetInLastDir(QWidget *parent, const QString &caption, const QString &defaultName,
                               const QString &filter, QString *selectedFilter, QFileDialog::Options options) {
    QString chosenFilter = selectedFilter ? *selectedFilter : QString();
    QString offered = defaultName;
    for (;;) {
        // The dialog's own question would see the name as typed, before its extension is added.
        const QString typed = getSaveFileNameInLastDir(parent, caption, offered, filter, &chosenFilter,
                                                       options | QFileDialog::DontConfirmOverwrite);
        if (typed.isEmpty())
            return QString();
        // A dialog given one type may leave the chosen one unset.
        const QString path = withChosenExtension(typed, filter, chosenFilter.isEmpty() ? filter : chosenFilter);
        if (confirmSaveTarget(parent, path) == SaveTargetAnswer::Write) {
            if (selectedFilter)
                *selectedFilter = chosenFilter;
            return path;
        }
        offered = path;
    }
}
