#include "views/sheet/models/CellFormat.h"

CellFormat::CellFormat() : d(new Data) {}
CellFormat::~CellFormat() = default;

const CellFormat &CellFormat::defaultFormat() {
    static const CellFormat format;
    return format;
}

const QFont &CellFormat::font() const { return d->font; }
int CellFormat::alignment() const { return d->alignment; }
const QColor &CellFormat::background() const { return d->background; }
const QColor &CellFormat::foreground() const { return d->foreground; }
void CellFormat::setFont(const QFont &font) { d->font = font; }
void CellFormat::setAlignment(int alignment) { d->alignment = alignment; }
void CellFormat::setBackground(const QColor &color) { d->background = color; }
void CellFormat::setForeground(const QColor &color) { d->foreground = color; }

bool CellFormat::operator==(const CellFormat &other) const {
    return d == other.d || (d->font == other.d->font && d->alignment == other.d->alignment &&
                            d->background == other.d->background && d->foreground == other.d->foreground);
}

quint32 rotateLeft32(quint32 value, int bits) {
    bits &= 31;
    return bits == 0 ? value : (value << bits) | (value >> (32 - bits));
}

quint32 cellKey(int row, int column) { return rotateLeft32(quint32(row), 16) ^ quint32(column); }

quint32 fixedStringHash(QStringView text, quint32 seed) {
    quint32 h = seed;
    for (QChar c : text)
        h = h * 31u + c.unicode();
    return h;
}

quint32 fontHash(const QFont &font) {
    quint32 h = quint32(font.pixelSize());
    const quint32 values[] = {quint32(font.weight()),
                              quint32(font.style()),
                              quint32(font.stretch()),
                              quint32(font.styleHint()),
                              quint32(font.styleStrategy()),
                              font.fixedPitch() ? 1u : 0u,
                              fixedStringHash(font.family()),
                              quint32(font.pointSize()),
                              font.underline() ? 1u : 0u,
                              font.overline() ? 1u : 0u,
                              font.strikeOut() ? 1u : 0u,
                              font.kerning() ? 1u : 0u};
    for (quint32 value : values)
        h = h * 31u + value;
    return h;
}

quint32 cellFormatHash(const CellFormat &format) {
    return rotateLeft32(rotateLeft32(fontHash(format.font()), 16) ^ quint32(format.alignment()), 16) ^
           rotateLeft32(format.background().rgba(), 16) ^ format.foreground().rgba();
}
