#include "plugins/spreadsheet/XlsxWriter.h"

#include "platform/ReplacingFile.h"
#include "plugins/spreadsheet/SilencedErrorOutput.h"
#include "plugins/spreadsheet/WorkbookText.h"
#include "plugins/spreadsheet/XlsxPartsCheck.h"
#include "storage/FileAccess.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <xlsxwriter.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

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

// A failed save said as a document's save says it: "Cannot save the file. <cause>".
std::string cannotSave(const QString &cause) {
    return QCoreApplication::translate("CSqlStorage", "Cannot save the file. %1").arg(cause).toStdString();
}

// The folder the writer keeps its temporary files in: the first of $TMPDIR, /tmp and the current
// folder that takes a new file, as the writer picks it.
QString temporaryFolder() {
    QStringList folders;
    if (const char *set = std::getenv("TMPDIR"); set && *set)
        folders << QFile::decodeName(set);
    folders << QStringLiteral("/tmp") << QStringLiteral(".");
    for (const QString &folder : folders) {
        const QFileInfo info(folder);
        if (info.isDir() && info.isWritable())
            return QDir::toNativeSeparators(info.absoluteFilePath());
    }
    return QDir::toNativeSeparators(QFileInfo(folders.first()).absoluteFilePath());
}

// Why the writer's temporary files could not hold the workbook: the folder's disk is full, or a
// file-size limit cut them short.
QString temporaryFolderProblem() {
    const QString folder = temporaryFolder();
    // A device that reports no error of its own: the cause is found from the folder and the limits.
    const QString cause = fileWriteProblem(folder + QStringLiteral("/part.xml"), QFile());
    return QCoreApplication::translate("CSqlStorage", "The workbook could not be assembled in the temporary folder %1. %2")
        .arg(folder, cause);
}

// The message for the writer's failure to close the workbook.
std::string closeFailure(const QString &path, lxw_error error) {
    switch (error) {
    case LXW_ERROR_CREATING_TMPFILE:
    case LXW_ERROR_READING_TMPFILE:
        return cannotSave(temporaryFolderProblem());
    case LXW_ERROR_CREATING_XLSX_FILE:
    case LXW_ERROR_ZIP_FILE_OPERATION:
    case LXW_ERROR_ZIP_FILE_ADD:
    case LXW_ERROR_ZIP_CLOSE:
        // Assembling the file failed (in memory, so under a limit on the size of the files the
        // process writes): the cause is found from the target's folder and the limits.
        return cannotSave(fileWriteProblem(path, QFile()));
    default:
        return QStringLiteral("The workbook \"%1\" could not be saved: %2")
            .arg(QDir::toNativeSeparators(path), QString::fromUtf8(lxw_strerror(error)))
            .toStdString();
    }
}

// The file the writer assembles the workbook in: an anonymous file in memory, opened by the writer
// through its name under /proc/self/fd. Writes to memory do not fail for a full disk (they still
// do past a limit on the size of the files the process writes, which the writer, silenced, cannot
// print), and the finished workbook goes to the disk through the program's own writes, whose
// failures it names itself.
class AssemblyFile {
public:
    AssemblyFile() : m_fd(::memfd_create("kvt-workbook", MFD_CLOEXEC)), m_error(m_fd < 0 ? errno : 0) {}
    ~AssemblyFile() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    AssemblyFile(const AssemblyFile &) = delete;
    AssemblyFile &operator=(const AssemblyFile &) = delete;

    // Why the file could not be made; empty when it was.
    QString failure() const { return m_fd >= 0 ? QString() : QString::fromLocal8Bit(std::strerror(m_error)); }
    QString name() const { return QStringLiteral("/proc/self/fd/%1").arg(m_fd); }

    // Writes what the file holds to out; false when a read or a write failed.
    bool copyTo(QIODevice &out) const {
        std::vector<char> buffer(1 << 16);
        off_t offset = 0;
        for (;;) {
            const ssize_t read = ::pread(m_fd, buffer.data(), buffer.size(), offset);
            if (read < 0 && errno == EINTR)
                continue;
            if (read <= 0)
                return read == 0;
            if (out.write(buffer.data(), read) != read)
                return false;
            offset += read;
        }
    }

private:
    int m_fd;
    int m_error;
};

// Writes the sheet's cells; returns how many were written.
qint64 writeSheet(XlsxFile &file, const Worksheet &sheet) {
    lxw_worksheet *out = workbook_add_worksheet(file.book(), sheet.name().toUtf8().constData());
    if (!out)
        throw std::runtime_error(QStringLiteral("The sheet \"%1\" could not be added.").arg(sheet.name()).toStdString());
    const std::vector<double> &widths = sheet.columnWidths();
    for (size_t col = 0; col < widths.size(); ++col) {
        if (widths[col] > 0)
            worksheet_set_column(out, static_cast<lxw_col_t>(col), static_cast<lxw_col_t>(col), widths[col], nullptr);
    }
    qint64 cells = 0;
    for (int r = 1; r <= sheet.rowCount(); ++r) {
        for (const auto &[col, cell] : sheet.row(r)) {
            lxw_format *format = file.format(cell);
            bool written = true;
            const auto row = static_cast<lxw_row_t>(r - 1);
            const auto column = static_cast<lxw_col_t>(col - 1);
            lxw_error error = LXW_NO_ERROR;
            switch (cell.kind) {
            case WorkbookCell::Empty:
                written = format != nullptr;  // a blank cell without a format is no cell
                if (written)
                    error = worksheet_write_blank(out, row, column, format);
                break;
            case WorkbookCell::Number:
            case WorkbookCell::Date:
                error = worksheet_write_number(out, row, column, cell.number, format);
                break;
            case WorkbookCell::Text:
                written = !cell.text.isEmpty() || format;  // an empty text without a format is no cell
                error = worksheet_write_string(out, row, column, WorkbookText::toXlsxText(cell.text).toUtf8().constData(), format);
                break;
            }
            if (error != LXW_NO_ERROR)
                fail(sheet, r, col, error);
            if (written)
                ++cells;
        }
    }
    return cells;
}

}  // namespace

namespace XlsxWriter {

void save(const Workbook &book, const QString &path) {
    // Assembled in memory, then written under a temporary name beside the target and renamed over
    // it once the whole file is written and flushed to the disk: a failure at any point leaves the
    // previous file whole.
    ReplacingFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw std::runtime_error(cannotSave(fileWriteProblem(path, file)));
    try {
        const AssemblyFile assembly;
        if (!assembly.failure().isEmpty())
            throw std::runtime_error(cannotSave(
                QCoreApplication::translate("CSqlStorage", "The workbook could not be assembled in memory (%1).").arg(assembly.failure())));
        std::vector<qint64> cells;
        // The library prints its own lines on failing writes; the failure is said below in the
        // program's words. The silence outlasts the workbook, whose end after a failure closes it.
        const SilencedErrorOutput quiet;
        XlsxFile xlsx(QFile::encodeName(assembly.name()));
        for (int i = 0; i < book.sheetCount(); ++i)
            cells.push_back(writeSheet(xlsx, book.sheetAt(i)));
        const lxw_error error = xlsx.close();
        if (error != LXW_NO_ERROR)
            throw std::runtime_error(closeFailure(path, error));
        // The writer's temporary files are written unchecked: what it made is read back.
        if (!xlsxPartsComplete(assembly.name(), cells))
            throw std::runtime_error(cannotSave(temporaryFolderProblem()));
        if (!assembly.copyTo(file))
            throw std::runtime_error(cannotSave(fileWriteProblem(path, file)));
    } catch (...) {
        file.cancelWriting();
        throw;
    }
    if (!file.commit())
        throw std::runtime_error(cannotSave(fileWriteProblem(path, file)));
}

}  // namespace XlsxWriter
