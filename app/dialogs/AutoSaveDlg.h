#pragma once
// CAutoSaveDlg: offered at start-up when the auto-save folder holds copies left by an abnormal
// end. It lists them and lets the user open one (fileOpen) or delete the chosen one (Discard);
// Cancel hides it. Not modal; it lives as long as its parent.
//
//   auto *dialog = new CAutoSaveDlg(folder, "*_autotmp.*", mainWindow);
//   if (dialog->model()->rowCount() > 0) { connect fileOpen; dialog->show(); }

#include <QDialog>
#include <QDir>

class CAutoSaveDlgModel;
#include <QAbstractButton>
class QDialogButtonBox;
class QLabel;
class QTableView;

class CAutoSaveDlg : public QDialog {
    Q_OBJECT

public:
    CAutoSaveDlg(const QString &folder, const QString &pattern, QWidget *parent = nullptr);

    CAutoSaveDlgModel *model() const { return m_model; }
    QTableView *tableView() const { return m_tableView; }
    QDialogButtonBox *buttonBox() const { return m_buttonBox; }

signals:
    // The user asked to open the recovery copy at path.
    void fileOpen(const QString &path);

protected slots:
    void buttonClicked(QAbstractButton *button);

private:
    // The table's current row when it is a row of the model, else -1.
    int currentRow() const;

    QDir m_folder;                          // the recovery folder
    CAutoSaveDlgModel *m_model = nullptr;   // child
    QTableView *m_tableView = nullptr;      // child
    QDialogButtonBox *m_buttonBox = nullptr;  // child
    QLabel *m_label = nullptr;              // child
};
