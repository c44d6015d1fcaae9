// Feeds arbitrary text to the dependency-text reader. It either refuses the text with
// std::logic_error or returns one number per part of the text without blanks, parts separated by
// ";" or ","; the numbers it returns, written back as a text, read again to the same numbers.

#include "fields/TaskDependencyParser.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <vector>

namespace {

std::vector<int> read(const QString &text, bool &refused) {
    refused = false;
    try {
        return CTaskDependencyParser::readNumbers(text, "invalid");
    } catch (const std::logic_error &) {
        refused = true;
        return {};
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    bool refused = false;
    const std::vector<int> numbers = read(text, refused);
    if (refused)
        return 0;
    QString compact = text;
    compact.remove(QLatin1Char(' '));
    compact.replace(QLatin1Char(','), QLatin1Char(';'));
    const qsizetype parts = compact.isEmpty() ? 0 : compact.split(QLatin1Char(';')).size();
    if (qsizetype(numbers.size()) != parts)
        std::abort();
    QStringList written;
    for (int number : numbers) {
        if (number < -1)
            std::abort();
        if (number >= 0)
            written << QString::number(number);
    }
    const std::vector<int> again = read(written.join(QLatin1Char(';')), refused);
    if (refused || again.size() != written.size())
        std::abort();
    for (std::size_t i = 0, j = 0; i < numbers.size(); ++i)
        if (numbers[i] >= 0 && numbers[i] != again[j++])
            std::abort();
    return 0;
}
