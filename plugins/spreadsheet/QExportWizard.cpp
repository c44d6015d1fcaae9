/*
 * Carries a plan between an XML tree and a workbook file from a single-page dialog. setImportMode
 * picks the direction, and exec runs the dialog's event loop; Finish enters accept, which calls
 * importWorkbook or exportWorkbook and then closes with done. A failure travels back through
 * m_failure: accept stores the exception, done ends the loop, and exec rethrows it to its caller.
 * Export reads m_tree while import replaces it, so tree() holds the imported plan once exec has
 * answered 0.
 */
#include "plugins/spreadsheet/QExportWizard.h"

#include "plugins/spreadsheet/QPageExport.h"
#include "plugins/spreadsheet/WorkbookLosses.h"
#include "plugins/spreadsheet/XlsExporter.h"
#include "plugins/spreadsheet/XlsImporter.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QUrl>

#include <stdexcept>

namespace {

// QDialog's own codes are the other way round (Accepted is 1, Rejected is 0), so compare exec's
// answer with these values and not with the Qt names.
constexpr int kFinished = 0;
constexpr int kCancelled = 1;

QExportWizard::Opener &opener() {
    static QExportWizard::Opener current;
    return current;
}

void openWorkbook(const QString &path) {
    if (opener())
        opener()(path);
    else
        QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

// The watermark: 141 x 341, a vertical green band with a grid of cells.
QPixmap watermark() {
    QPixmap picture(141, 341);
    QPainter painter(&picture);
    QLinearGradient band(0, 0, 0, 341);
    band.setColorAt(0, QColor(0x1d, 0x6f, 0x42));
    band.setColorAt(1, QColor(0x7c, 0xc5, 0x8f));
    painter.fillRect(picture.rect(), band);
    painter.setPen(QColor(255, 255, 255, 90));
    // The last step lands on x = 140, the rightmost column of the 141-pixel picture, where the
    // horizontal lines end too.
    for (int x = 20; x < 141; x += 30)
        painter.drawLine(x, 40, x, 300);
    for (int y = 40; y <= 300; y += 20)
        painter.drawLine(20, y, 140, y);
    return picture;
}

QString pathText(const CPluginString &path) { return QString::fromUtf8(path.c_str()); }

}  // namespace

QExportWizard::QExportWizard(const CPluginString &path, const CXmlNode &tree, QWidget *parent)
    : QWizard(parent), m_tree(tree), m_path(path) {
    setWizardStyle(QWizard::ClassicStyle);
    setPixmap(QWizard::WatermarkPixmap, watermark());
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("QExportWizardClass"));
    resize(400, 300);
    setWindowTitle(tr("Export/Import Wizard"));
    m_page = new QPageExport(this);
    addPage(m_page);
}

void QExportWizard::setImportMode(bool import) {
    m_import = import;
    // What the export leaves behind is named before Finish is pressed.
    m_page->setLosses(import ? QStringList() : workbookLosses(m_tree));
    m_page->setImportMode(import);
    setWindowTitle(import ? tr("Import Wizard") : tr("Export Wizard"));
}

int QExportWizard::exec() {
    m_failure = nullptr;
    QWizard::exec();
    if (m_failure)
        std::rethrow_exception(std::exchange(m_failure, nullptr));
    return result() == kFinished ? kFinished : kCancelled;
}

void QExportWizard::accept() {
    try {
        // With the own template chosen, exportWorkbook(false) returns true without writing, and
        // the second test of own below keeps a file that was not written from being opened.
        const bool own = m_page->ownTemplateSelected();
        if (m_import) {
            importWorkbook(true);
        } else if (exportWorkbook(!own) && !own) {
            openWorkbook(pathText(m_path));
        }
        done(kFinished);
    } catch (...) {
        m_failure = std::current_exception();
        done(kCancelled);
    }
}

void QExportWizard::reject() { done(kCancelled); }

bool QExportWizard::exportWorkbook(bool run) {
    if (!run)
        return true;
    // Cleared first so that a failed export does not leave the message of an earlier one.
    m_exportMessage.clear();
    XlsExporter exporter(&m_tree);
    if (!exporter.exportTo(pathText(m_path)))
        throw std::runtime_error(tr("The workbook could not be written.").toStdString());
    m_exportMessage = exporter.changes().join(u'\n');
    return true;
}

bool QExportWizard::importWorkbook(bool run) {
    if (!run)
        return true;
    m_lossMessage.clear();
    // Reads into a fresh tree: when importFrom fails, the throw comes before the assignment and
    // m_tree still holds the earlier plan.
    CXmlNode read;
    XlsImporter importer(&read);
    importer.setStartTime(m_page->startTime());
    importer.setEndTime(m_page->endTime());
    if (!importer.importFrom(pathText(m_path)))
        throw std::runtime_error(tr("The workbook holds no task or resource to import.").toStdString());
    m_tree = read;
    m_lossMessage = importer.lossMessage();
    return true;
}

void QExportWizard::setOpener(Opener replacement) { opener() = std::move(replacement); }
