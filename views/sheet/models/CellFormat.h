#pragma once
// CellFormat: the display format a user gave to one sheet cell (font, alignment, colours),
// implicitly shared so that cells with equal formats can hold one record. The default format is
// "Tahoma" 10 pt, left and vertically centred, no colours.
//
// Keys and hashes are fixed functions of their inputs (no per-run or per-version seeds), because
// the stored cell formats of a sheet refer to their formats by hash:
//   cellKey (row, column)  row rotated left by 16 bits, XOR the column
//   fontHash (font)        h = pixel size, then h = h * 31 + value over the font's properties,
//                          the family by fixedStringHash
//   cellFormatHash         rotl(rotl(fontHash, 16) ^ alignment, 16) ^ rotl(background, 16) ^ foreground

#include <QColor>
#include <QFont>
#include <QSharedDataPointer>
#include <QStringView>

class CellFormat {
    struct Data : public QSharedData {
        QFont font{QStringLiteral("Tahoma"), 10};
        int alignment = 129;
        QColor background;  // invalid: none
        QColor foreground;  // invalid: none
    };

public:
    // The default format.
    CellFormat();
    CellFormat(const CellFormat &) = default;
    CellFormat &operator=(const CellFormat &) = default;
    ~CellFormat();

    static const CellFormat &defaultFormat();
    static constexpr int DefaultAlignment = 129;  // Qt::AlignLeft | Qt::AlignVCenter

    const QFont &font() const;
    int alignment() const;
    const QColor &background() const;
    const QColor &foreground() const;
    void setFont(const QFont &font);
    void setAlignment(int alignment);
    void setBackground(const QColor &color);
    void setForeground(const QColor &color);

    // Equal in all four values.
    bool operator==(const CellFormat &other) const;
    bool isDefault() const { return *this == defaultFormat(); }
    // Both hold the same shared record.
    bool sharesDataWith(const CellFormat &other) const { return d == other.d; }

private:
    QSharedDataPointer<Data> d;
};

quint32 rotateLeft32(quint32 value, int bits);
quint32 cellKey(int row, int column);
// A string hash that stays the same in every run and library version: h = h * 31 + code unit,
// from the seed, over the UTF-16 code units.
quint32 fixedStringHash(QStringView text, quint32 seed = 0);
quint32 fontHash(const QFont &font);
quint32 cellFormatHash(const CellFormat &format);
