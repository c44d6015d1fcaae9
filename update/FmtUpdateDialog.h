#pragma once
// FmtUpdateDialog: tells the user that a release is offered and where to download it, or that
// there is none. Ticking "Don't remind me until next release" dismisses the offered version;
// unticking it restores the reminder.

#include <QDialog>
#include <QString>

class QCheckBox;
class QLabel;
class QPushButton;

class FmtUpdateDialog : public QDialog {
    Q_OBJECT
public:
    FmtUpdateDialog(const QString &url, const QString &version, QWidget *parent = nullptr);

    // The check could not ask the service: says so instead of "no new version".
    void setServiceNotReached();

    QLabel *textLabel() const { return m_labelText; }
    QLabel *setupUrlLabel() const { return m_labelSetupUrl; }
    QCheckBox *remindMeBox() const { return m_checkBoxRemindMe; }
    QPushButton *closeButton() const { return m_btnClose; }

public slots:
    void downloadSetup();
    void onClose();
    void onRemindMe(int dontRemind);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QString m_url;
    QString m_version;
    QLabel *m_labelText = nullptr;
    QLabel *m_labelSetupUrl = nullptr;
    QCheckBox *m_checkBoxRemindMe = nullptr;
    QPushButton *m_btnClose = nullptr;
};
