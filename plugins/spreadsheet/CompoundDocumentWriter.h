#pragma once
// Writes a compound document (the container of .xls workbooks) holding one stream below the root,
// the counterpart of CompoundDocument: 512-byte sectors (version 3), the sector allocation table
// with as many extension sectors as a large stream needs, one directory sector. The stream must
// hold at least the 4,096 bytes below which a stream would belong in the mini stream, which this
// writer does not make: a workbook stream is padded to that size by its writer.
//   QByteArray file = CompoundDocumentWriter::singleStream(QStringLiteral("Workbook"), stream);

#include <QByteArray>
#include <QString>

namespace CompoundDocumentWriter {
constexpr int kMiniStreamCutoff = 4096;
// Throws std::invalid_argument for a stream shorter than kMiniStreamCutoff or a name longer than
// 31 characters.
QByteArray singleStream(const QString &name, const QByteArray &data);
}  // namespace CompoundDocumentWriter
