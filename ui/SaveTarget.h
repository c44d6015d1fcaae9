#pragma once
// The file a save writes, agreed with the user before anything is written. Every command that
// writes a file the user names (Save As of every type, exports, Save to PDF, a master project)
// takes its name from getSaveTargetInLastDir, or checks a name it got otherwise with
// confirmSaveTarget:
// - a name typed without an extension gets the chosen type's one first, and every question is
//   about that final name, the file that will really be written;
// - an existing file is replaced only when the user says Yes ("... already exists. Do you want to
//   replace it?", No the default), and a plan open in another window of the program is named as
//   such in that question; on Yes every other window over that file is marked changed (its title
//   shows the mark and closing it asks to save), as the question tells: the file no longer holds
//   the plan such a window shows;
// - a file marked read-only (isMarkedReadOnly) is not replaced: the user is told and chooses
//   another name.

#include <QFileDialog>
#include <QList>
#include <QString>

#include <functional>

class QWidget;

// A document window that holds an open plan: the window, its title, and how it is marked changed
// since saved.
struct COpenDocumentWindow {
    QWidget *window = nullptr;
    QString title;
    std::function<void()> markChanged;
};
// The main window answers which of its document windows hold the file at a path, in the order
// they were opened; without a lookup no file counts as open.
void setOpenDocumentLookup(std::function<QList<COpenDocumentWindow>(const QString &path)> lookup);

enum class SaveTargetAnswer {
    Write,        // nothing there, or the user agreed to replace it
    ChooseAgain,  // the user declined, or the file is read-only (the user was told)
};

// Asks about the file at path before it is written. asking is the window the save runs from: the
// plan open in it is no other window's.
SaveTargetAnswer confirmSaveTarget(QWidget *asking, const QString &path);

// The save dialog of getSaveFileNameInLastDir, with the name completed by the chosen type's
// extension (withChosenExtension) and agreed with confirmSaveTarget; a name the user declines comes
// back in the dialog for another choice. Empty when the user cancelled.
QString getSaveTargetInLastDir(QWidget *parent, const QString &caption, const QString &defaultName,
                               const QString &filter, QString *selectedFilter = nullptr,
                               QFileDialog::Options options = {});
