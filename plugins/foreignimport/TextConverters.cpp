#include "plugins/foreignimport/TextConverters.h"

#include "plugins/foreignimport/model/Project.h"

#include <QByteArray>
#include <QString>
#include <QStringDecoder>

#include <cmath>

void ReadAnsiString(CVIStream &stream, std::wstring &text) {
    const int left = qMax(0, stream.Size() - stream.Tell());
    QByteArray bytes(left, '\0');
    bytes.resize(qMax(0, stream.Read(bytes.data(), left)));
    if (const qsizetype zero = bytes.indexOf('\0'); zero >= 0)
        bytes.truncate(zero);
    QStringDecoder decode("windows-1252");
    text = QString(decode(bytes)).toStdWString();
}

void FormatNumberText(std::wstring &text, double value, bool trim, const FPM::CProject &project) {
    constexpr double bound = double(0.001f);
    if (value > -bound && value < bound) {
        text = trim ? L"0" : L"0.00";
        return;
    }
    text = QString::asprintf("%.2f", value).toStdWString();
    if (trim && !text.empty() && text.back() == L'0') {
        text.pop_back();
        if (!text.empty() && text.back() == L'0') {
            text.resize(text.size() >= 2 ? text.size() - 2 : 0);
            return;
        }
    }
    const wchar_t separator = wchar_t(project.GetDecimalSeparator());
    if (separator != L'.')
        for (wchar_t &c : text)
            if (c == L'.')
                c = separator;
}

void FormatCurrencyText(std::wstring &text, double value, FPM::CProject &project) {
    const int digits = project.GetCurrencyDigits();
    if (digits == 0)
        value = std::floor(value + 0.5);
    else if (digits == 1)
        value = std::trunc(value * 10 + 0.5) * double(0.1f);
    std::wstring number;
    FormatNumberText(number, value, false, project);
    // A value too small to print keeps its point whatever the separator.
    std::size_t separator = number.find(wchar_t(project.GetDecimalSeparator()));
    if (separator == std::wstring::npos)
        separator = number.find(L'.');
    if (separator == std::wstring::npos)
        separator = number.size();
    if (digits == 1 && !number.empty())
        number.pop_back();
    else if (digits == 0)
        number.erase(separator);
    const wchar_t thousands = wchar_t(project.GetThousandSeparator());
    for (std::ptrdiff_t at = std::ptrdiff_t(separator) - 3; at > 0; at -= 3)
        if (!(at == 1 && number[0] == L'-'))
            number.insert(std::size_t(at), 1, thousands);
    const std::wstring &symbol = project.GetCurrencySymbol();
    switch (project.GetCurrencySymbolPosition()) {
    case 0: text = symbol + number; break;
    case 1: text = number + symbol; break;
    case 2: text = symbol + L" " + number; break;
    case 3: text = number + L" " + symbol; break;
    default: text.clear(); break;
    }
}
