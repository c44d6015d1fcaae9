// .xls workbooks. The files in data/ are workbooks the program exported as .xlsx (plan, long) or
// python3-openpyxl wrote (merged), each converted to .xls by LibreOffice in headless mode
// ("soffice --headless --convert-to xls"); formula.xls holds a formula in C4. Each .xls imports as
// the same plan as the .xlsx it was made from; damaged, protected and older files are refused in
// words, with the root as it was.

#include "plugins/spreadsheet/CompoundDocument.h"
#include "plugins/spreadsheet/XlsImporter.h"
#include "plugins/spreadsheet/XlsReader.h"
#include "plugins/spreadsheet/XlsxReader.h"
#include "sdk/XmlNode.h"
#include "CompoundWriter.h"
#include "SpreadsheetTestSupport.h"

#include <gtest/gtest.h>

#include <QFile>

#include <cstring>

namespace {

const QString kData = QStringLiteral(KVT_SPREADSHEET_TEST_DATA "/");

QByteArray fileBytes(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The imported tree as text and what the import left out, or the refusal.
struct Imported {
    QString tree;
    QString losses;
    QString refusal;
};

Imported importFile(const QString &path) {
    Imported result;
    CXmlNode root;
    XlsImporter importer(&root);
    importer.setStartTime(QStringLiteral("08:00:00"));
    importer.setEndTime(QStringLiteral("17:00:00"));
    try {
        importer.importFrom(path);
    } catch (const XlsxError &error) {
        result.refusal = QString::fromUtf8(error.what());
        return result;
    }
    result.tree = QString::fromUtf8(root.toString(0).c_str());
    result.losses = importer.lossMessage();
    return result;
}

// The bytes written to an .xls file, imported; the refusal or "accepted".
QString refusalOf(const QByteArray &bytes, CXmlNode *root) {
    return SpreadsheetTest::importRefusal(bytes, QStringLiteral("hostile.xls"), root);
}

quint16 half(const QByteArray &bytes, qsizetype at) { return quint16(quint8(bytes[at]) | quint8(bytes[at + 1]) << 8); }

// The offset of the first record of a type in the workbook stream's global records; -1 when none.
qsizetype recordAt(const QByteArray &stream, quint16 type) {
    for (qsizetype at = 0; at + 4 <= stream.size(); at += 4 + half(stream, at + 2)) {
        if (half(stream, at) == type)
            return at;
        if (half(stream, at) == 0x000A)
            break;
    }
    return -1;
}

QByteArray container(const QMap<QString, QByteArray> &streams) {
    kvt::test::CompoundWriter writer;
    for (auto it = streams.cbegin(); it != streams.cend(); ++it)
        writer.addStream(it.key(), it.value());
    return writer.write();
}

}  // namespace

TEST(XlsWorkbook, ImportsAsTheSamePlanAsTheXlsxItWasMadeFrom) {
    for (const char *name : {"plan", "long", "merged"}) {
        SCOPED_TRACE(name);
        const Imported xlsx = importFile(kData + QLatin1String(name) + QStringLiteral(".xlsx"));
        const Imported xls = importFile(kData + QLatin1String(name) + QStringLiteral(".xls"));
        ASSERT_TRUE(xlsx.refusal.isEmpty()) << xlsx.refusal.toStdString();
        ASSERT_TRUE(xls.refusal.isEmpty()) << xls.refusal.toStdString();
        EXPECT_TRUE(xlsx.tree.contains(QStringLiteral("<Task>")));
        EXPECT_EQ(xls.tree.toStdString(), xlsx.tree.toStdString());
        EXPECT_EQ(xls.losses.toStdString(), xlsx.losses.toStdString());
    }
    // Every cell of the three sheets reads the same, value and shown text.
    const QStringList sheets{QStringLiteral("Task_Table"), QStringLiteral("Resource_Table"), QStringLiteral("Assignment_Table")};
    const Workbook xlsx = XlsxReader::read(kData + QStringLiteral("long.xlsx"), sheets);
    const Workbook xls = XlsReader::read(kData + QStringLiteral("long.xls"), sheets);
    ASSERT_EQ(xls.sheetCount(), 3);
    for (const QString &name : sheets) {
        const Worksheet &a = *xlsx.sheet(name);
        const Worksheet &b = *xls.sheet(name);
        ASSERT_EQ(b.usedRange().rowCount, a.usedRange().rowCount) << name.toStdString();
        for (int row = 1; row <= a.rowCount(); ++row) {
            for (const auto &[column, cell] : a.row(row)) {
                EXPECT_EQ(b.value(row, column), a.value(row, column)) << name.toStdString() << " " << row << ":" << column;
                EXPECT_EQ(b.text(row, column), a.text(row, column)) << name.toStdString() << " " << row << ":" << column;
            }
        }
    }
}

TEST(XlsWorkbook, DamagedProtectedAndOlderFilesAreRefusedInWords) {
    const QByteArray plan = fileBytes(kData + QStringLiteral("plan.xls"));
    ASSERT_FALSE(plan.isEmpty());
    const QByteArray stream = CompoundDocument(plan).stream(QStringLiteral("Workbook"));
    ASSERT_EQ(half(stream, 0), 0x0809);

    // A password: the protection record follows the first one, as the spreadsheet program writes it.
    QByteArray locked = stream;
    const qsizetype second = 4 + half(stream, 2);
    locked[second] = 0x2F;
    locked[second + 1] = 0x00;
    // The task sheet placed past the end of the stream.
    QByteArray lost = stream;
    const qsizetype sheetRecord = recordAt(stream, 0x0085);
    ASSERT_GT(sheetRecord, 0);
    lost[sheetRecord + 4 + 3] = char(0x7F);
    const qsizetype taskSheet = qsizetype(half(stream, sheetRecord + 4)) | qsizetype(half(stream, sheetRecord + 6)) << 16;
    ASSERT_EQ(half(stream, taskSheet), 0x0809);
    // A beginning record of the Excel 5.0/95 format.
    QByteArray biff5 = stream;
    biff5[4] = 0x00;
    biff5[5] = 0x05;
    // A shared text index past the table.
    QByteArray badText = stream;
    qsizetype label = -1;
    for (qsizetype at = recordAt(stream, 0x000A); at >= 0 && at + 4 <= stream.size(); at += 4 + half(stream, at + 2)) {
        if (half(stream, at) == 0x00FD) {
            label = at;
            break;
        }
    }
    ASSERT_GT(label, 0);
    std::memset(badText.data() + label + 4 + 6, 0x7F, 4);
    // A cell in column IW (index 256), right of the 256 columns an .xls sheet has.
    QByteArray wide = stream;
    wide[label + 4 + 2] = 0x00;
    wide[label + 4 + 3] = 0x01;
    // An Excel 4.0 worksheet: its records alone, with no container (beginning and end of file).
    const QByteArray excel4 = QByteArray::fromHex("0904060000001000000000000a000000");

    const struct {
        const char *what;
        QByteArray bytes;
        const char *message;
    } cases[] = {
        {"the first 100 bytes", plan.left(100), "the file is cut short"},
        {"half the file", plan.left(plan.size() / 2), "the file is cut short"},
        {"all but its last sector", plan.left(plan.size() - 512), "the file is cut short"},
        {"a stream cut inside the task sheet", container({{QStringLiteral("Workbook"), stream.left(taskSheet + 30)}}), "the file is cut short"},
        {"no workbook stream", container({{QStringLiteral("Sheet1"), stream}}), "its workbook stream is missing"},
        {"a sheet placed past the end", container({{QStringLiteral("Workbook"), lost}}), "the sheet \"Task_Table\" is missing"},
        {"a password", container({{QStringLiteral("Workbook"), locked}}), "protected by a password"},
        {"a protected .xlsx", container({{QStringLiteral("EncryptionInfo"), QByteArray(200, '\1')}, {QStringLiteral("EncryptedPackage"), QByteArray(5000, '\2')}}),
         "protected by a password"},
        {"an Excel 5.0/95 book", container({{QStringLiteral("Book"), biff5}}), "Excel 5.0/95 format"},
        {"an Excel 5.0/95 record in a workbook stream", container({{QStringLiteral("Workbook"), biff5}}), "Excel 5.0/95 format"},
        {"a shared text index past the table", container({{QStringLiteral("Workbook"), badText}}), "refers to a shared text"},
        {"a formula", fileBytes(kData + QStringLiteral("formula.xls")), "Sheet \"Task_Table\", cell C4 holds a formula"},
        {"a compound document's header alone", plan.left(512), "the file is cut short"},
        {"an Excel 4.0 worksheet", excel4, "saved in the Excel 2.0 to 4.0 format"},
        {"an Excel 2.0 worksheet", QByteArray::fromHex("090004000200100000000a000000"), "saved in the Excel 2.0 to 4.0 format"},
        {"an empty file", QByteArray(), "cannot be imported: the file is empty."},
        {"a text file", QByteArray("ID;Name;Duration\n1;One;1d\n"), "cannot be imported: it is neither an .xls nor an .xlsx workbook."},
        {"a cell in column 257", container({{QStringLiteral("Workbook"), wide}}),
         "Sheet \"Task_Table\" has a cell in column 257, outside the 256 columns of an .xls sheet."},
    };
    for (const auto &c : cases) {
        CXmlNode root;
        root.addChild("Kept");
        const QString message = refusalOf(c.bytes, &root);
        EXPECT_TRUE(message.contains(QString::fromUtf8(c.message))) << c.what << ": " << message.toStdString();
        EXPECT_EQ(root.childCount(), 1u) << c.what;
    }
    // Rewrapped whole, the same stream is a good workbook again.
    CXmlNode root;
    EXPECT_EQ(refusalOf(container({{QStringLiteral("Workbook"), stream}}), &root), QStringLiteral("accepted"));
}
