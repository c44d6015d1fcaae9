#include "plugins/spreadsheet/XlsxWriter.h"

#include "platform/ReplacingFile.h"
#include "storage/FileAccess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <xlsxwriter.h>

#include <cstdio>
#include <map>
#include <stdexcept>
#include <tuple>

namespace {

using FormatKey = std::tuple<QString, bool, bool, double>;

class XlsxFile {
public:
    explicit XlsxFile(const QByteArray &path) {
        lxw_workbook_options options{};
        options.constant_memory = LXW_TRUE;
        options.use_zip64 = LXW_TRUE;
        m_book = workbook_new_opt(path.constData(), &options);
        if (!m_book)
            throw std::runtime_error("The workbook could not be created.");
    }
    ~XlsxFile() {
        if (m_book)
            workbook_close(m_book);  // only after a failure: the result no longer matters
    }
    lxw_error close() {
        lxw_error error = workbook_close(m_book);
        m_book = nullptr;
        return error;
    }
    lxw_workbook *book() { return m_book; }

    lxw_format *format(const WorkbookCell &cell) {
        if (cell.format.isEmpty() && !cell.bold && !cell.wrap && cell.fontSize <= 0)
            return nullptr;
        const FormatKey key{cell.format, cell.bold, cell.wrap, cell.fontSize};
        auto found = m_formats.find(key);
        if (found != m_formats.end())
            return found->second;
        lxw_format *format = workbook_add_format(m_book);
        if (!cell.format.isEmpty())
            format_set_num_format(format, cell.format.toUtf8().constData());
        if (cell.bold)
            format_set_bold(format);
        if (cell.wrap)
            format_set_text_wrap(format);
        if (cell.fontSize > 0)
            format_set_font_size(format, cell.fontSize);
        m_formats.emplace(key, format);
        return format;
    }

private:
    lxw_workbook *m_book = nullptr;
    std::map<FormatKey, lxw_format *> m_formats;
};

[[noreturn]] void fail(const Worksheet &sheet, int row, int column, lxw_error error) {
    throw std::runtime_error(QStringLiteral("Cell %1!%2%3 could not be written: %4")
                                 .arg(sheet.name(), Worksheet::columnName(column))
                                 .arg(row)
                                 .arg(QString::fromUtf8(lxw_strerror(error)))
                                 .toStdString());
}

void writeSheet(XlsxFile &file, const Worksheet &sheet) {
    lxw_worksheet *out = workbook_add_worksheet(file.book(), sheet.name().toUtf8().constData());
    if (!out)
        throw std::runtime_error(QStringLiteral("The sheet \"%1\" could not be added.").arg(sheet.name()).toStdString());
    const std::vector<double> &widths = sheet.columnWidths();
    for (size_t col = 0; col < widths.size(); ++col) {
        if (widths[col] > 0)
            worksheet_set_column(out, static_cast<lxw_col_t>(col), static_cast<lxw_col_t>(col), widths[col], nullptr);
    }
    for (int r = 1; r <= sheet.rowCount(); ++r) {
        for (const auto &[col, cell] : sheet.row(r)) {
            lxw_format *format = file.format(cell);
            const auto row = static_cast<lxw_row_t>(r - 1);
            const auto column = static_cast<lxw_col_t>(col - 1);
            lxw_error error = LXW_NO_ERROR;
            switch (cell.kind) {
            case WorkbookCell::Empty:
                if (format)
                    error = worksheet_write_blank(out, row, column, format);
                break;
            case WorkbookCell::Number:
            case WorkbookCell::Date:
                error = worksheet_write_number(out, row, column, cell.number, format);
                break;
            case WorkbookCell::Text:
                error = worksheet_write_string(out, row, column, cell.text.toUtf8().constData(), format);
                break;
            }
            if (error != LXW_NO_ERROR)
                fail(sheet, r, col, error);
        }
    }
}

}  // namespace

namespace XlsxWriter {

void save(const Workbook &book, const QString &path) {
    const QFileInfo target(path);
    QString temporaryPath;
    {
        // A short name of its own: one built from the target's would be too long beside a target
        // whose name is as long as the file system takes.
        QTemporaryFile reserve(ReplacingFile::temporaryTemplateIn(target.absolutePath()));
        reserve.setAutoRemove(false);
        if (!reserve.open())
            throw std::runtime_error(QStringLiteral("The workbook cannot be saved in \"%1\": %2")
                                         .arg(QDir::toNativeSeparators(target.absolutePath()), fileWriteProblem(path, reserve))
                                         .toStdString());
        temporaryPath = reserve.fileName();
    }
    try {
        XlsxFile file(QFile::encodeName(temporaryPath));
        for (int i = 0; i < book.sheetCount(); ++i)
            writeSheet(file, book.sheetAt(i));
        const lxw_error error = file.close();
        if (error != LXW_NO_ERROR)
            throw std::runtime_error(QStringLiteral("The workbook \"%1\" could not be saved: %2")
                                         .arg(QDir::toNativeSeparators(path), QString::fromUtf8(lxw_strerror(error)))
                                         .toStdString());
        QFile::setPermissions(temporaryPath, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
        if (std::rename(QFile::encodeName(temporaryPath).constData(), QFile::encodeName(target.absoluteFilePath()).constData()) != 0)
            throw std::runtime_error(QStringLiteral("The workbook \"%1\" could not be replaced.").arg(QDir::toNativeSeparators(path)).toStdString());
    } catch (...) {
        QFile::remove(temporaryPath);
        throw;
    }
}

}  // namespace XlsxWriter
