#pragma once
// What a workbook cell can hold of a text, as both workbook kinds are written and read back: the
// characters of XML 1.0 text (an .xlsx cell is XML; the project XML the import hands on is too),
// at most Worksheet::kMaxTextLength characters. fit leaves out the other characters (the control
// characters but tab, line feed and carriage return; U+FFFE, U+FFFF; halves of surrogate pairs
// standing alone) and, when asked, cuts a longer text to the cell (never inside a pair): to
// kMaxTextLength characters for an .xls cell, and for an .xlsx cell where the form the file holds
// (toXlsxText, whose escapes take more characters) reaches kMaxTextLength.
//   const WorkbookText::Fitted fitted = WorkbookText::fit(note, WorkbookText::CutToCell);
//   if (fitted.changed()) ...  // fitted.leftOut holds the characters left out, once each

#include <QString>

namespace WorkbookText {

enum Length { KeepLength, CutToCell, CutToXlsxCell };

struct Fitted {
    QString text;
    QString leftOut;             // the characters left out, each once, in the order met
    qsizetype cutFrom = -1;      // the length before the cut; -1 when not cut
    qsizetype xlsxCutFrom = -1;  // CutToXlsxCell: the length of the .xlsx form before the cut,
                                 // when it is longer than cutFrom; -1 otherwise
    bool changed() const { return !leftOut.isEmpty() || cutFrom >= 0; }
};

// True for a character (UTF-16 unit, pairs judged whole by fit) XML text cannot hold.
bool isUnstorable(char16_t unit);
Fitted fit(const QString &text, Length length);
// "U+0001, U+FFFF" for the characters a Fitted left out.
QString codePoints(const QString &characters);

// The .xlsx form of a cell text (the "_xHHHH_" escapes of its XML): the underscore of a text that
// reads as such an escape as "_x005F_", so that other programs and the import read the text as
// written. The writer escapes the control characters itself (a carriage return, which XML would
// read back as a line feed, as "_x000D_"), after judging the text's length.
QString toXlsxText(const QString &text);
// The text an .xlsx cell holds: each "_xHHHH_" as its character where XML text can hold that
// character; other escapes stay as they stand.
QString fromXlsxText(const QString &text);

}  // namespace WorkbookText
