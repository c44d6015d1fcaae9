#pragma once
// The shared text table of a BIFF8 workbook stream: every distinct cell text once, in the order
// first added, written as an SST record with as many CONTINUE records as the texts need, and the
// EXTSST record that indexes it. A text is never split inside its count and flags, nor inside a
// character; a piece continued in the next record starts with its own flags byte.
//   BiffSharedTexts texts; const uint32_t index = texts.add(QStringLiteral("Task"));
//   texts.write(stream);  // appends the records at the end of the stream

#include <QByteArray>
#include <QHash>
#include <QString>

#include <cstdint>
#include <vector>

class BiffSharedTexts {
public:
    // The index of the text in the table, adding it when new; counts one more cell referring to it.
    uint32_t add(const QString &text);
    // The index of a text added before.
    uint32_t indexOf(const QString &text) const { return m_index.value(text); }
    qsizetype uniqueCount() const { return qsizetype(m_texts.size()); }
    // Appends SST, CONTINUE... and EXTSST to the stream; the stream's size is where they start.
    void write(QByteArray &stream) const;

private:
    QHash<QString, uint32_t> m_index;
    std::vector<QString> m_texts;
    uint32_t m_references = 0;
};
