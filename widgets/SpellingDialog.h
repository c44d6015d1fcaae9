#pragma once
// CSpellingDialog ("Spelling"): walks the user through the misspelled words of a project. For
// each word it shows the checker's suggestions and where the word was found; the word can be
// ignored (once, or every later time in this check), changed (here, or every later time in this
// check), or learned into the user dictionary. Every change is one undoable edit of the document,
// written through the task or resource field setters. After the last word, or when the words are
// all done, "Project has finished checking the spelling in this project." is shown and the
// dialog closes. The records were collected before the dialog opened; the project is not read
// again, so a field is corrected from its collected text plus the corrections made here.

#include "fields/ColumnCatalogue.h"
#include "widgets/KvtModalDialog.h"
#include "widgets/Misspelling.h"

#include <vector>

class IDocument;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QDialogButtonBox;

class CSpellingDialog : public CKvtModalDialog, public CModelColumnsTextData {
    Q_OBJECT

public:
    // document is not owned and must outlive the dialog.
    CSpellingDialog(QWidget *parent, CMisspellings misspellings, IDocument *document);

    const CMisspellings &misspellings() const { return m_misspellings; }
    int currentIndex() const { return m_current; }

private slots:
    void onIgnoreClicked();
    void onIgnoreAllClicked();
    void onChangeClicked();
    void onChangeAllClicked();
    void onAddClicked();
    void onSuggestionSelected(int row);

private:
    void buildForm();
    void showMisspelling(int index);
    // Shows the next record still to do, or finishes.
    void moveOn();
    void finish();
    // Replaces the word of record index by text, shifts the later words of the same field and
    // writes the field as one undoable edit.
    void correct(int index, const QString &text);
    void writeField(const CMisspelling &record);
    // Marks every later record still to do whose word is word as done.
    void markLaterDone(const QString &word);

    IDocument *m_document;           // not owned
    CMisspellings m_misspellings;    // in the order collected
    std::vector<bool> m_done;        // records already changed or ignored with "Ignore All"
    int m_current = 0;               // the record shown

    QLineEdit *m_notInDictionary = nullptr;
    QLineEdit *m_changeTo = nullptr;
    QListWidget *m_suggestions = nullptr;
    QLabel *m_suggestionsLabel = nullptr;
    QLineEdit *m_foundIn = nullptr;
    QPushButton *m_ignore = nullptr;
    QPushButton *m_ignoreAll = nullptr;
    QPushButton *m_change = nullptr;
    QPushButton *m_changeAll = nullptr;
    QPushButton *m_add = nullptr;
    QDialogButtonBox *m_close = nullptr;
};
