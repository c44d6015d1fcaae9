// Feeds arbitrary formulas to the syntax check and to the evaluation for a few objects. Neither
// may crash the program or hang it; every object gets one result, and a failed one shows "#".

#include "fields/ScriptFieldsDecoder.h"
#include "fields/ScriptFormula.h"

#include <QString>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

class CSampleDecoder : public IKvtScriptFieldsDecoderIf {
public:
    explicit CSampleDecoder(int seed) : m_seed(seed) {}
    QString decode(int field) override { return QString::number((field * 7919 + m_seed * 104729) % 20001 - 10000); }
    IConfig *getConfig() override { return nullptr; }

private:
    int m_seed;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    if (size > 4096)
        return 0;
    const CScriptFormula formula(QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size)));
    formula.checkSyntax(nullptr);
    CSampleDecoder first(1), second(2), third(3);
    const std::vector<IKvtScriptFieldsDecoderIf *> objects{&first, &second, &third};
    const auto results = formula.evaluateAll(objects);
    if (results.size() != objects.size())
        std::abort();
    for (const auto &result : results)
        if (result.failed() && !result.text.startsWith(QLatin1Char('#')))
            std::abort();
    return 0;
}
