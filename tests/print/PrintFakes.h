#pragma once
// Recording fakes of the printing tests: a printable that logs every call the renderer makes and
// paints a solid page, a progress sink that cancels on request, and a user interface that answers
// the file prompt and records what it was shown.

#include "storage/MessageError.h"
#include "print/IPrintUi.h"
#include "print/IPrintable.h"
#include "print/IProgress.h"
#include "print/Printable.h"

#include <QColor>
#include <QDialog>
#include <QFont>
#include <QPainter>
#include <QStringList>

#include <functional>

namespace kvt::test {

class FakePrintable : public IPrintable {
public:
    void setScaling(const CPageScaling &s) override { log << QStringLiteral("setScaling"); m_scaling = s; }
    const CPageScaling &scaling() const override { return m_scaling; }
    bool isTallerThanWide() override { return false; }
    void setPageRect(const QRect &rect) override {
        log << QStringLiteral("setPageRect");
        m_rect = rect;
    }
    const QRect &pageRect() const override {
        log << QStringLiteral("pageRect");
        return m_rect;
    }
    int pageCount() override {
        log << QStringLiteral("pageCount");
        return pages;
    }
    QString title() override { return QStringLiteral("Gantt <Chart>"); }
    QSize contentSize() override { return QSize(); }
    void printPage(int page, QPaintDevice *device) override {
        QPainter painter(device);
        paintPage(page, &painter);
    }
    void paintPage(int page, QPainter *painter) override {
        log << QStringLiteral("paintPage %1").arg(page);
        if (throwOnPage == page)
            throw CMessageError(QStringLiteral("cannot paint"));
        painter->fillRect(QRect(0, 0, m_rect.width(), m_rect.height() / 2), QColor(30, 60, 200));
        QFont font = painter->font();
        font.setPointSize(24);
        painter->setFont(font);
        painter->drawText(QRect(0, m_rect.height() / 2, m_rect.width(), 100), Qt::AlignCenter,
                          QStringLiteral("Body %1").arg(page + 1));
    }
    void createPrintCache(IProgress *progress) override {
        log << QStringLiteral("createPrintCache");
        cacheEmpty = false;
        if (onCreateCache)
            onCreateCache(progress);
    }
    void releasePrintCache() override {
        log << QStringLiteral("releasePrintCache");
        cacheEmpty = true;
    }
    bool isPrintCacheEmpty() override {
        log << QStringLiteral("isPrintCacheEmpty");
        return cacheEmpty;
    }
    bool checkPrintable() override {
        log << QStringLiteral("checkPrintable");
        if (!printableMessage.isEmpty())
            throw CMessageError(printableMessage);
        return printableAnswer;
    }
    bool canFitToPages() override { return true; }
    bool canScale() override { return true; }
    void beginPrinting() override { log << QStringLiteral("beginPrinting"); }
    void endPrinting() override { log << QStringLiteral("endPrinting"); }

    mutable QStringList log;
    int pages = 3;
    int throwOnPage = -1;
    bool cacheEmpty = true;
    bool printableAnswer = true;  // what checkPrintable answers
    QString printableMessage;     // when set, checkPrintable throws it
    std::function<void(IProgress *)> onCreateCache;

private:
    CPageScaling m_scaling;
    QRect m_rect;
};

// A chart whose page grid is rows x columns; when dated, one column per started 30 days of the
// printed range (the whole default range when none is set).
class FakeGridChart : public CPrintable {
public:
    bool isTallerThanWide() override { return false; }
    QString title() override { return QStringLiteral("chart"); }
    QDate defaultDateFrom() override { return from; }
    QDate defaultDateTo() override { return to; }
    bool usesDateRange() override { return dated; }

    int rows = 2;
    int columns = 3;
    bool dated = false;
    QDate from = QDate(2026, 1, 5);
    QDate to = QDate(2026, 3, 20);

protected:
    int rowCount(const QRect &) override { return rows; }
    int columnCount(const QRect &) override { return columns; }
    int datedRowCount(const QRect &, const QDate &, const QDate &) override { return rows; }
    int datedColumnCount(const QRect &, const QDate &first, const QDate &last) override {
        const QDate a = first.isValid() ? first : from;
        const QDate b = last.isValid() ? last : to;
        return int(a.daysTo(b) / 30) + 1;
    }
    void paintGridPage(int row, int column, QPainter *painter, const QRect &rect) override {
        painter->fillRect(rect.adjusted(0, 0, 0, -rect.height() / 2), QColor(30, 140, 60));
        painter->drawText(rect, Qt::AlignCenter, QStringLiteral("%1,%2").arg(row).arg(column));
    }
};

class FakeProgress : public IProgress {
public:
    bool wasCanceled() override { return canceled || (cancelAfterSteps >= 0 && steps >= cancelAfterSteps); }
    void step() override { ++steps; }
    void setRange(int count) override { m_range = count; }
    int range() override { return m_range; }
    void setValue(int value) override { m_value = value; }
    int value() override { return m_value; }
    void setFormat(const QString &format) override { formats << format; }

    bool canceled = false;
    int cancelAfterSteps = -1;
    int steps = 0;
    QStringList formats;

private:
    int m_range = 0;
    int m_value = 0;
};

// The user interface of printing with a fixed printer list (none installed unless filled) and
// dialogs that are driven by onDialog instead of run; without onDialog they answer Rejected.
class FakePrintUi : public IPrintUi {
public:
    QList<QPrinterInfo> availablePrinters() override { return printers; }
    QPrinterInfo defaultPrinter() override { return QPrinterInfo(); }
    int execDialog(QDialog &dialog) override {
        dialogs << dialog.objectName();
        return onDialog ? onDialog(dialog) : int(QDialog::Rejected);
    }

    QString getSaveFileName(const QString &caption, const QString &proposedName, const QString &filter) override {
        prompts << caption + QLatin1Char('|') + proposedName + QLatin1Char('|') + filter;
        return answer;
    }
    void showWarning(const QString &text) override { warnings << text; }
    std::unique_ptr<IProgress> openProgress(ProgressKind kind, const QString &text) override {
        progressTexts << QString::number(int(kind)) + QLatin1Char('|') + text;
        auto progress = std::make_unique<FakeProgress>();
        progress->cancelAfterSteps = cancelAfterSteps;
        return progress;
    }

    QList<QPrinterInfo> printers;
    std::function<int(QDialog &)> onDialog;
    QStringList dialogs;  // object names of the dialogs run
    QString answer;
    int cancelAfterSteps = -1;  // the progress windows opened cancel after this many pages
    QStringList prompts;
    QStringList warnings;
    QStringList progressTexts;
};

}  // namespace kvt::test
