#pragma once
// CAboutDlg: the program's name and version, the operating system it runs on, the about text
// (":/GUI/About.html" with the version in place of %1), the maker's copyright line and a link to
// the maker's web site. A fixed-size modal dialog; OK closes it.

#include "widgets/KvtModalDialog.h"

class QLabel;
class QTextEdit;

// The program's version text.
inline constexpr const char programVersion[] = "1.3.0";

class CAboutDlg : public CKvtModalDialog {
public:
    explicit CAboutDlg(QWidget *parent = nullptr);

    // The about page: the HTML with %1 replaced by the version (a page without %1 unchanged).
    static QString aboutHtml(const QString &html, const QString &version);
    // "Operating system: " followed by the system's name.
    static QString operatingSystemText();

    QLabel *programNameLabel() const { return m_labelProgramName; }
    QLabel *buildLabel() const { return m_labelBuild; }
    QTextEdit *aboutText() const { return m_textAbout; }
    QLabel *urlLabel() const { return m_labelUrl; }

private:
    QLabel *m_labelProgramName = nullptr;  // children
    QLabel *m_labelBuild = nullptr;
    QTextEdit *m_textAbout = nullptr;
    QLabel *m_labelUrl = nullptr;
};
