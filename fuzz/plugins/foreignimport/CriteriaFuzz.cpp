// Feeds arbitrary bytes to the indicator criteria loader, with and without the scan for the first
// criterion, then puts every criterion's texts through the digit-aware order and the text tests:
// the order must answer -1, 0 or 1, be zero for a text against itself and flip with its arguments.

#include "plugins/foreignimport/CompareNatural.h"
#include "plugins/foreignimport/FileStream.h"
#include "plugins/foreignimport/IndicatorCriteria.h"
#include "plugins/foreignimport/model/Project.h"

#include <QByteArray>

#include <cstdint>
#include <cstdlib>

namespace {

void checkOrder(const QString &a, const QString &b) {
    const int ab = CompareNatural(a, b), ba = CompareNatural(b, a);
    if (ab < -1 || ab > 1 || ab != -ba || CompareNatural(a, a) != 0)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    CVFileIOStream property;
    property.OpenBytes(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    for (bool scan : {false, true}) {
        FPM::CProject project;
        IndicatorCriteriaMap map;
        LoadIndicatorCriteria(map, property, project, scan);
        if (qsizetype(map.fields.size()) > map.fieldCount || std::size_t(project.GetCustomFields()->GetCount()) != map.fields.size())
            std::abort();
        for (const auto &[field, criteria] : map.fields)
            for (const IndicatorCriterion &c : criteria) {
                checkOrder(c.text1, c.text2);
                TestIndicatorText(c.testCode, c.text1, c.text1, c.text2, c.text2, c.text1);
            }
    }
    return 0;
}
