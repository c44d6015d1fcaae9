/*
 * Packs rows of mixed values into parallel arrays and unpacks them again. appendValue() grows the
 * tags, numbers and text starts together, so that one index reaches all three, and value() turns a
 * slot back into a QVariant. The range accessors give the bytes of a block of rows for a request;
 * assign() checks such arrays at the receiving end before taking them over.
 */
#include "fields/ScriptRowValues.h"

#include <cstring>

namespace ScriptEngine {

namespace {

// A view into the vector's own memory: it is valid only until the vector next changes.
template <typename T>
QByteArrayView bytesOf(const std::vector<T> &items, std::size_t first, std::size_t count) {
    return QByteArrayView(reinterpret_cast<const char *>(items.data() + first), qsizetype(count * sizeof(T)));
}

template <typename T>
bool readBytes(const QByteArray &bytes, std::size_t count, std::vector<T> &items) {
    if (std::size_t(bytes.size()) != count * sizeof(T))
        return false;
    items.resize(count);
    // An empty vector's data() may be null, which memcpy() must not be given.
    if (count > 0)
        std::memcpy(items.data(), bytes.constData(), std::size_t(bytes.size()));
    return true;
}

}  // namespace

// Every kind of value notes a start, before its own text is added: "ab", 5 and "c" give the starts
// 0, 2, 2 and the texts "abc".
void CScriptRowValues::appendValue(const QVariant &value) {
    // A request frame holds far fewer characters than a qint32 counts.
    m_textStarts.push_back(qint32(m_texts.size()));
    // The type has to match exactly: an int is stored as undefined, not converted to a number.
    switch (value.typeId()) {
    case QMetaType::Double:
        m_tags.push_back(Number);
        m_numbers.push_back(value.toDouble());
        break;
    case QMetaType::Bool:
        m_tags.push_back(Boolean);
        m_numbers.push_back(value.toBool() ? 1 : 0);
        break;
    case QMetaType::QString:
        m_tags.push_back(Text);
        m_numbers.push_back(0);
        m_texts += value.toString();
        break;
    default:
        m_tags.push_back(Undefined);
        m_numbers.push_back(0);
    }
}

void CScriptRowValues::appendRow(const QVariantList &values) {
    // Rows without values leave no trace in the arrays, so they are counted apart.
    if (m_width == 0)
        ++m_emptyRows;
    for (int argument = 0; argument < m_width; ++argument)
        appendValue(argument < values.size() ? values.at(argument) : QVariant());
}

void CScriptRowValues::appendRows(const CScriptRowValues &other, std::size_t first, std::size_t count) {
    for (std::size_t row = first; row < first + count; ++row)
        appendRow(other.row(row));
}

QVariant CScriptRowValues::value(std::size_t row, int argument) const {
    if (argument < 0 || argument >= m_width || row >= rows())
        return {};
    const std::size_t index = row * std::size_t(m_width) + std::size_t(argument);
    switch (m_tags[index]) {
    case Number: return m_numbers[index];
    case Boolean: return m_numbers[index] != 0;
    // A text ends where the next value's begins; after the last value textStart() gives the end of
    // all texts.
    case Text: return m_texts.mid(m_textStarts[index], textStart(index + 1) - m_textStarts[index]);
    default: return {};
    }
}

QVariantList CScriptRowValues::row(std::size_t row) const {
    QVariantList values;
    values.reserve(m_width);
    for (int argument = 0; argument < m_width; ++argument)
        values.append(value(row, argument));
    return values;
}

void CScriptRowValues::reserve(std::size_t rows) {
    const std::size_t values = (this->rows() + rows) * std::size_t(m_width);
    m_tags.reserve(values);
    m_numbers.reserve(values);
    m_textStarts.reserve(values);
}

QByteArrayView CScriptRowValues::tags(std::size_t first, std::size_t count) const {
    return bytesOf(m_tags, first * std::size_t(m_width), count * std::size_t(m_width));
}

QByteArrayView CScriptRowValues::numbers(std::size_t first, std::size_t count) const {
    return bytesOf(m_numbers, first * std::size_t(m_width), count * std::size_t(m_width));
}

// Gives one entry more than there are values, for the last end. With width 1 and the starts 0, 2,
// 2 over "abc", rows 1 and 2 give 2, 2, 3, or 0, 0, 1 with fromZero.
QByteArray CScriptRowValues::textStarts(std::size_t first, std::size_t count, bool fromZero) const {
    const std::size_t begin = first * std::size_t(m_width);
    const std::size_t size = count * std::size_t(m_width);
    const qint32 base = fromZero ? textStart(begin) : 0;
    QByteArray bytes(qsizetype((size + 1) * sizeof(qint32)), Qt::Uninitialized);
    auto *starts = reinterpret_cast<qint32 *>(bytes.data());
    for (std::size_t i = 0; i <= size; ++i)
        starts[i] = textStart(begin + i) - base;
    return bytes;
}

QStringView CScriptRowValues::texts(std::size_t first, std::size_t count) const {
    const qint32 begin = textStart(first * std::size_t(m_width));
    return QStringView(m_texts).mid(begin, textStart((first + count) * std::size_t(m_width)) - begin);
}

bool CScriptRowValues::assign(int width, std::size_t rows, const QByteArray &tags, const QByteArray &numbers,
                              const QByteArray &textStarts, const QString &texts) {
    if (width < 0)
        return false;
    const std::size_t values = rows * std::size_t(width);
    // Filled apart and moved in at the end, so that a failed check cannot leave half-read rows
    // here.
    CScriptRowValues read(width);
    std::vector<qint32> starts;
    if (!readBytes(tags, values, read.m_tags) || !readBytes(numbers, values, read.m_numbers) ||
        !readBytes(textStarts, values + 1, starts))
        return false;
    for (const quint8 tag : read.m_tags) {
        if (tag > Text)
            return false;
    }
    // Each text starts where the one before ended: the starts run from 0 to the end of texts.
    if (starts.front() != 0 || starts.back() != texts.size())
        return false;
    // With both ends fixed, starts that never fall keep each text inside texts; 0, 3, 2, 4 would
    // give one a negative length.
    for (std::size_t i = 1; i < starts.size(); ++i) {
        if (starts[i] < starts[i - 1])
            return false;
    }
    // The closing end is not kept, as textStart() derives it from the size of m_texts.
    starts.pop_back();
    read.m_textStarts = std::move(starts);
    read.m_texts = texts;
    read.m_emptyRows = width == 0 ? rows : 0;
    *this = std::move(read);
    return true;
}

}  // namespace ScriptEngine
