/*
 * Lays out a progress dialog as a single row and adapts it to the progress interface that long
 * print jobs report to. The label, bar and button are handed to the base class, which drives them,
 * while this class places them itself on each resize. The animation runs only between showing and
 * hiding.
 */
#include "print/PreviewProgressDialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QMovie>
#include <QProgressBar>
#include <QPushButton>
#include <QResizeEvent>
#include <QStyle>

CPreviewProgressDialog::CPreviewProgressDialog(QWidget *parent)
    : QProgressDialog(parent, Qt::FramelessWindowHint), m_label(new QLabel(this)), m_bar(new QProgressBar(this)) {
    setWindowModality(Qt::WindowModal);
    setLabel(m_label);
    setBar(m_bar);
    QDialogButtonBox box(QDialogButtonBox::Cancel);
    m_cancel = box.button(QDialogButtonBox::Cancel);
    // The box is a local object and would delete its button on leaving the constructor; the new
    // parent keeps the button alive.
    m_cancel->setParent(this);  // taken out of the box before it goes
    setCancelButton(m_cancel);
    fixWidth();
}

void CPreviewProgressDialog::fixWidth() {
    // A parent 900 pixels wide gives 300; without a parent the width stays as it is.
    if (parentWidget())
        setFixedWidth(parentWidget()->width() / 3);
}

void CPreviewProgressDialog::step() { setValue(value() + 1); }

// A count of 10 gives 0 to 9, so range() then answers 9, not 10.
void CPreviewProgressDialog::setRange(int count) { QProgressDialog::setRange(0, count - 1); }

int CPreviewProgressDialog::range() { return maximum() - minimum(); }

// The qualified call avoids calling this override again. As the dialog is modal, the base class
// may process pending events here, so callers must expect handlers to run during a step.
void CPreviewProgressDialog::setValue(int value) { QProgressDialog::setValue(value); }

int CPreviewProgressDialog::value() { return QProgressDialog::value(); }

void CPreviewProgressDialog::setFormat(const QString &format) {
    m_bar->setFormat(format);
    fixWidth();
}

void CPreviewProgressDialog::setVisible(bool visible) {
    if (visible) {
        if (!m_movie) {
            m_movie = new QMovie(QStringLiteral(":/GUI/Bitmaps/loading.gif"), {}, this);
            m_label->setMovie(m_movie);
        }
        m_movie->start();
        fixWidth();
    } else if (m_movie) {
        m_movie->stop();
    }
    QProgressDialog::setVisible(visible);
}

void CPreviewProgressDialog::resizeEvent(QResizeEvent *event) {
    // One row: the animation at its preferred width, the bar, then Cancel.
    const int spacing = style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing);
    // A style may answer -1 when it has no single spacing, hence the fallback.
    const int gap = spacing > 0 ? spacing : 6;
    const int rowHeight = std::max(m_bar->sizeHint().height(), m_cancel->sizeHint().height());
    const int labelWidth = m_label->sizeHint().width();
    const int cancelWidth = m_cancel->sizeHint().width();
    const int width = event->size().width();
    m_label->setGeometry(gap, gap, labelWidth, rowHeight);
    const int barLeft = gap + labelWidth + gap;
    const int cancelLeft = width - gap - cancelWidth;
    // With width 300, gap 6, label 32 and Cancel 75, the bar starts at 44, Cancel at 219, and the
    // bar gets 219 - 6 - 44 = 169. A dialog too narrow for all three gives the bar width 0.
    m_bar->setGeometry(barLeft, gap, std::max(0, cancelLeft - gap - barLeft), rowHeight);
    m_cancel->setGeometry(cancelLeft, gap, cancelWidth, rowHeight);
    // The height depends on size hints and not on the event, so the further resize this may cause
    // settles at the same height.
    setFixedHeight(rowHeight + 2 * gap);
    // Skips QProgressDialog's own handler, which would lay the widgets out again and undo this
    // row.
    QDialog::resizeEvent(event);
}
