/*
 * Builds the progress windows of a print job and keeps them responsive while the job runs on the
 * same thread. The base constructor makes the text, picture, bar and Cancel button; a derived one
 * then fills the picture and fixes the size. Cancel stops nothing by itself: it sets a flag that
 * the page loop polls, and the event processing in step and setValue lets the click arrive.
 */
#include "print/PrintProgressDialog.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMovie>
#include <QProgressBar>
#include <QSpacerItem>
#include <QVBoxLayout>

CPrintProgressDialogBase::CPrintProgressDialogBase(const QString &text, QWidget *parent)
    : QDialog(parent, Qt::FramelessWindowHint) {
    // While events are processed in the middle of a job, modality keeps the user from operating
    // the application's other windows.
    setModal(true);
    auto *frame = new QFrame(this);
    frame->setFrameShape(QFrame::Box);
    frame->setFrameShadow(QFrame::Plain);
    auto *layout = new QVBoxLayout(frame);
    m_textLabel = new QLabel(frame);
    // The text is read as markup, so callers have to escape titles they put into it.
    m_textLabel->setTextFormat(Qt::RichText);
    m_textLabel->setAlignment(Qt::AlignCenter);
    m_textLabel->setText(text);
    layout->addWidget(m_textLabel);
    m_pictureLabel = new QLabel(frame);
    m_pictureLabel->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_pictureLabel);
    m_progress = new QProgressBar(frame);
    m_progress->setOrientation(Qt::Horizontal);
    m_progress->setValue(0);
    layout->addWidget(m_progress);
    auto *row = new QHBoxLayout;
    row->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, frame);
    buttons->setStyleSheet(QStringLiteral("QDialogButtonBox { dialogbuttonbox-buttons-have-icons: 1; }"));
    connect(buttons, &QDialogButtonBox::rejected, this, &CPrintProgressDialogBase::reject);
    row->addWidget(buttons);
    layout->addLayout(row);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);
}

void CPrintProgressDialogBase::step() {
    // QProgressBar ignores values outside its range: with a range of 6, a seventh step leaves the
    // bar at 6.
    m_progress->setValue(m_progress->value() + 1);
    QApplication::processEvents();
}

// A current value above the new maximum resets the bar, so set the value after the range.
void CPrintProgressDialogBase::setRange(int count) { m_progress->setRange(0, count); }

int CPrintProgressDialogBase::range() { return m_progress->maximum() - m_progress->minimum(); }

void CPrintProgressDialogBase::setValue(int value) {
    m_progress->setValue(value);
    QApplication::processEvents();
}

int CPrintProgressDialogBase::value() { return m_progress->value(); }

void CPrintProgressDialogBase::reject() {
    // Only hides the window; the object lives on, so the loop can still read the flag.
    m_canceled = true;
    QDialog::reject();
}

CPrintProgressDialog::CPrintProgressDialog(const QString &text, QWidget *parent)
    : CPrintProgressDialogBase(text, parent), m_movie(new QMovie(QStringLiteral(":/GUI/Bitmaps/printer-animation.gif"), {}, this)) {
    m_pictureLabel->setFrameShape(QFrame::Box);
    m_pictureLabel->setFrameShadow(QFrame::Plain);
    m_pictureLabel->setMovie(m_movie);
    m_movie->start();
    adjustSize();
    // Measured after the picture is set, so that the picture counts in the fixed size.
    setFixedSize(minimumSizeHint());
}

CPdfExportDialog::CPdfExportDialog(const QString &text, QWidget *parent) : CPrintProgressDialogBase(text, parent) {
    m_pictureLabel->setPixmap(QPixmap(QStringLiteral(":/GUI/Logo/pdf_logo.png")));
    adjustSize();
    setFixedSize(minimumSizeHint());
}

std::unique_ptr<IProgress> showPrintProgress(IPrintUi::ProgressKind kind, const QString &text) {
    // Null when no window is active; the dialog then has no parent. A parent must outlive the
    // returned pointer, since it would delete the dialog too.
    QWidget *parent = QApplication::activeWindow();
    std::unique_ptr<CPrintProgressDialogBase> dialog;
    if (kind == IPrintUi::ProgressKind::PdfExport)
        dialog = std::make_unique<CPdfExportDialog>(text, parent);
    else
        dialog = std::make_unique<CPrintProgressDialog>(text, parent);
    dialog->show();
    return dialog;
}
