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

std::function<COpenDocumentWindow(const QString &)> &openDocumentLookup() {
    static std::function<COpenDocumentWindow(const QString &)> lookup;
    return lookup;
}

// The window other than asking's own that holds the plan at path; none when the plan is open in
// the asking window itself.
COpenDocumentWindow otherWindowHolding(QWidget *asking, const QString &path) {
    const auto &lookup = openDocumentLookup();
    if (!lookup)
        return {};
    COpenDocumentWindow found = lookup(path);
    if (!found.window)
        return {};
    if (asking && (found.window == asking || found.window->isAncestorOf(asking)))
        return {};
    return found;
}

}  // namespace

void setOpenDocumentLookup(std::function<COpenDocumentWindow(const QString &)> lookup) {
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
    const COpenDocumentWindow other = otherWindowHolding(asking, path);
    const QString question =
        other.window ? saveTargetTr("%1 already exists and is open in the window \"%2\".\n"
                                    "Do you want to replace it? That window keeps the plan it shows, unsaved.")
                           .arg(name, other.title)
                     : saveTargetTr("%1 already exists.\nDo you want to replace it?").arg(name);
    return showMessageBox(question, QMessageBox::Warning, QMessageBox::Yes | QMessageBox::No, QMessageBox::No) ==
                   QMessageBox::Yes
               ? SaveTargetAnswer::Write
               : SaveTargetAnswer::ChooseAgain;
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
