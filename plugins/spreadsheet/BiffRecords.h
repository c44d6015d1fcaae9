#pragma once
// Records of the BIFF8 workbook stream (Excel 97-2003 .xls) that the writer puts out, with a small
// buffer that builds one record's body in little-endian order. A record's body holds at most
// kMaxBody bytes; longer contents go on in CONTINUE records.
//   BiffBody body; body.u16(row); body.u16(column); body.u16(xf); body.f64(value);
//   stream.append(body.record(BiffRecord::Number));

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <cstring>

namespace BiffRecord {
enum : uint16_t {
    EndOfFile = 0x000A,
    CalcCount = 0x000C,
    CalcMode = 0x000D,
    Precision = 0x000E,
    RefMode = 0x000F,
    Iteration = 0x0011,
    DateMode = 0x0022,
    Font = 0x0031,
    Continue = 0x003C,
    Window1 = 0x003D,
    CodePage = 0x0042,
    DefColWidth = 0x0055,
    ColInfo = 0x007D,
    BoundSheet = 0x0085,
    InterfaceEnd = 0x00E2,
    InterfaceHdr = 0x00E1,
    Xf = 0x00E0,
    Sst = 0x00FC,
    LabelSst = 0x00FD,
    ExtSst = 0x00FF,
    Dimensions = 0x0200,
    Blank = 0x0201,
    Number = 0x0203,
    Row = 0x0208,
    DefaultRowHeight = 0x0225,
    Window2 = 0x023E,
    Style = 0x0293,
    Format = 0x041E,
    Bof = 0x0809,
};
constexpr int kMaxBody = 8224;
constexpr uint16_t kVersion = 0x0600;     // BIFF8
constexpr uint16_t kGlobals = 0x0005;     // kind of substream in the beginning-of-file record
constexpr uint16_t kWorksheet = 0x0010;
constexpr uint16_t kUtf16CodePage = 1200;
}  // namespace BiffRecord

class BiffBody {
public:
    void u8(unsigned value) { m_bytes.append(char(value & 0xFF)); }
    void u16(unsigned value) {
        u8(value);
        u8(value >> 8);
    }
    void u32(uint32_t value) {
        u16(value & 0xFFFF);
        u16(value >> 16);
    }
    void f64(double value) {
        uint64_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        for (int i = 0; i < 8; ++i)
            u8(unsigned(bits >> (8 * i)));
    }
    void zeros(int count) { m_bytes.append(count, '\0'); }
    // Characters one byte each when every one fits (the flags byte says so), else UTF-16.
    static bool needsWide(const QString &text) {
        for (QChar c : text)
            if (c.unicode() > 0xFF)
                return true;
        return false;
    }
    void chars(const QString &text, qsizetype from, qsizetype count, bool wide) {
        for (qsizetype i = from; i < from + count; ++i) {
            if (wide)
                u16(text[i].unicode());
            else
                u8(text[i].unicode());
        }
    }
    // A text with its character count in one byte (names of sheets and fonts), then its flags.
    void shortString(const QString &text) {
        const bool wide = needsWide(text);
        u8(unsigned(text.size()));
        u8(wide ? 1 : 0);
        chars(text, 0, text.size(), wide);
    }
    // A text with its character count in two bytes, then its flags.
    void string(const QString &text) {
        const bool wide = needsWide(text);
        u16(unsigned(text.size()));
        u8(wide ? 1 : 0);
        chars(text, 0, text.size(), wide);
    }
    qsizetype size() const { return m_bytes.size(); }
    const QByteArray &bytes() const { return m_bytes; }
    // The whole record: type, length and this body.
    QByteArray record(uint16_t type) const {
        BiffBody head;
        head.u16(type);
        head.u16(unsigned(m_bytes.size()));
        return head.m_bytes + m_bytes;
    }

private:
    QByteArray m_bytes;
};
