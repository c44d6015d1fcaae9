#pragma once
// CColumnViewsDialog: "Column Settings Dialog". It lists the columns of the sheet's active table
// by their long catalogue titles, shows the chosen column's header title and alignment and writes
// changes (Apply) through the header model's horizontal header data, which keeps them in the
// column container. Restore Defaults puts the catalogue title and "Center" back into the fields.

#include "widgets/KvtModalDialog.h"

#include <functional>

class CKvtSpellCheckingLineEdit;
class CTablesColumnContainerEx;
class QAbstractButton;
class QAbstractItemModel;
class QComboBox;
class QDialogButtonBox;
class QGroupBox;
class QLabel;

class CColumnViewsDialog : public CKvtModalDialog {
    Q_OBJECT

public:
    CColumnViewsDialog(CTablesColumnContainerEx *container, QWidget *parent, QAbstractItemModel *headerModel,
                       int columnType);

    void setVisible(bool visible) override;

    // The alignment value of an alignment box index: 129, 132, 130; 128 for no choice.
    static int alignmentOfIndex(int index);
    // The box index of an alignment value; -1 when it names no horizontal alignment.
    static int indexOfAlignment(int alignment);

    // The parts, for tests.
    QComboBox *columnBox() const { return m_column; }
    QComboBox *alignmentBox() const { return m_alignment; }
    CKvtSpellCheckingLineEdit *titleEdit() const { return m_title; }
    QDialogButtonBox *buttonBox() const { return m_buttons; }
    QGroupBox *headerGroup() const { return m_group; }

private slots:
    void onColumnIndexChanged(int index);
    void onDialogButtonClicked(QAbstractButton *button);

private:
    void buildForm();
    // The current column's model column; -1 without one.
    int currentPosition() const;

    CTablesColumnContainerEx *m_container;  // the model's; not owned
    QAbstractItemModel *m_headerModel;      // the sheet's proxy or table model; not owned
    QGroupBox *m_group = nullptr;
    QLabel *m_titleLabel = nullptr;
    QLabel *m_alignmentLabel = nullptr;
    CKvtSpellCheckingLineEdit *m_title = nullptr;
    QComboBox *m_alignment = nullptr;
    QComboBox *m_column = nullptr;
    QDialogButtonBox *m_buttons = nullptr;
};

// Runs the dialog modally. Tests replace the runner so that no modal loop blocks them; an empty
// runner restores exec().
using ColumnViewsDialogRunner = std::function<void(CColumnViewsDialog &)>;
void setColumnViewsDialogRunner(ColumnViewsDialogRunner runner);
void runColumnViewsDialog(CColumnViewsDialog &dialog);
