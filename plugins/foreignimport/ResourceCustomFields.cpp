#include "plugins/foreignimport/ResourceCustomFields.h"

#include "plugins/foreignimport/FileDates.h"
#include "plugins/foreignimport/IndicatorFieldValues.h"
#include "plugins/foreignimport/TextConverters.h"
#include "plugins/foreignimport/VarDataMap.h"
#include "plugins/foreignimport/model/Project.h"
#include "plugins/foreignimport/model/Resource.h"

#include <array>

namespace {

constexpr quint32 ResourceFieldPrefix = 0x0C400000;
constexpr FPM::TTime Day = 86400;

// The field ids of a family, in the order of N.
template <std::size_t Count>
std::array<int, Count> ids(std::initializer_list<std::pair<int, int>> ranges) {
    std::array<int, Count> out{};
    std::size_t n = 0;
    for (const auto &[first, last] : ranges)
        for (int v = first; v <= last && n < Count; ++v)
            out[n++] = v;
    return out;
}

const auto TextIds = ids<30>({{8, 9}, {30, 32}, {97, 101}, {225, 244}});
const auto CostIds = ids<10>({{123, 125}, {166, 172}});
const auto DateIds = ids<10>({{173, 182}});
const auto DurationIds = ids<10>({{117, 119}, {183, 189}});
const auto DurationUnitIds = ids<10>({{120, 122}, {245, 251}});
const auto StartIds = ids<10>({{102, 106}, {220, 224}});
const auto FinishIds = ids<10>({{107, 111}, {190, 194}});
const auto NumberIds = ids<20>({{112, 116}, {205, 219}});

FPM::TTime midnight(FPM::TTime t) { return t - ((t % Day) + Day) % Day; }

class Reader {
public:
    Reader(FPM::CProject &project, FPM::CResource &resource, int key, ResourceCustomFieldSources &sources,
           QString &field)
        : m_project(project), m_resource(resource), m_key(key), m_s(sources), m_field(field) {}

    // The row's own value of a field, positioned at its start; null when absent.
    CVIStream *own(int v) {
        CVIStream *value = m_s.rows.GetItem(m_key, v);
        if (!value->IsOpen())
            return nullptr;
        value->Seek(CVIStream::FromBegin, 0);
        return value;
    }
    bool listed() const { return m_s.outlineCodes && m_s.definitions.fieldCount > 0; }
    const std::vector<IndicatorCriterion> *criteria(quint32 id) const {
        const auto found = m_s.definitions.fields.find(id);
        return found == m_s.definitions.fields.end() || found->second.empty() ? nullptr : &found->second;
    }

    void text(int n, int v, int stored) {
        const quint32 id = ResourceFieldPrefix + v;
        // The field's name is made only when a value is read: most rows have few custom values.
        const auto name = [&] { m_field = QStringLiteral("Text%1").arg(n); };
        QString value;
        short index = -1;
        bool found = listed() && (name(), true) && ReadIndicatorFieldText(m_s.definitions, m_s.definitionsStream, m_s.rows,
                                                        *m_s.outlineCodes, id, m_key, v, value, index, false);
        if (!found)
            if (CVIStream *stream = own(stored)) {
                name();
                stream->ReadString(value);
                found = true;
            }
        if (found)
            m_resource.GetTexts()[n - 1] = value.toStdWString();
        if (const auto *list = criteria(id)) {
            const QString current = QString::fromStdWString(m_resource.GetTexts()[n - 1]);
            QString second;
            for (const IndicatorCriterion &c : *list) {
                const QString first = c.operandIsField ? QString::fromStdWString(m_resource.GetName()) : c.text1;
                if (!c.operandIsField)
                    second = c.text2;
                if (TestIndicatorText(c.testCode, current, first, second, c.text1, current)) {
                    m_resource.GetCustomFieldIndicators()[id] = {c.imageIndex, current.toStdWString()};
                    break;
                }
            }
        }
    }

    // Costs (hundredths) and numbers.
    void real(int n, int v, int stored, bool cost) {
        const quint32 id = ResourceFieldPrefix + v;
        const auto name = [&] {
            m_field = QStringLiteral("%1%2").arg(cost ? QStringLiteral("Cost") : QStringLiteral("Number")).arg(n);
        };
        double value = 0;
        short index = -1;
        bool found = listed() && (name(), true) && ReadIndicatorFieldDouble(m_s.definitions, m_s.definitionsStream, m_s.rows,
                                                          *m_s.outlineCodes, id, m_key, v, value, index, false);
        if (!found)
            if (CVIStream *stream = own(stored)) {
                name();
                *stream >> value;
                found = true;
            }
        if (found) {
            if (cost)
                m_resource.SetCost(n - 1, value / 100.0);
            else
                m_resource.SetNumber(n, value);
        }
        const auto *list = criteria(id);
        if (!list)
            return;
        const double current = cost ? m_resource.GetCost(n - 1) : m_resource.GetNumber(n);
        std::wstring valueText;
        if (cost)
            FormatCurrencyText(valueText, current, m_project);
        else
            FormatNumberText(valueText, current, false, m_project);
        float second = 0;
        for (const IndicatorCriterion &c : *list) {
            const float scale = cost ? 100.0f : 1.0f;
            const float first = c.operandIsField ? float(cost ? m_resource.GetCost() : current) : float(c.number1) / scale;
            if (!c.operandIsField)
                second = float(c.number2) / scale;
            std::wstring criterionText;
            if (cost)
                criterionText = c.text1.toStdWString();
            else
                FormatNumberText(criterionText, c.number1, false, m_project);
            if (TestIndicatorNumber(c.testCode, float(current), first, second, QString::fromStdWString(valueText),
                                    QString::fromStdWString(criterionText))) {
                m_resource.GetCustomFieldIndicators()[id] = {c.imageIndex, valueText};
                break;
            }
        }
    }

    enum class DateKind { Date, Start, Finish };
    void date(int n, int v, int valueId, DateKind kind) {
        const quint32 id = ResourceFieldPrefix + v;
        static const QString names[] = {QStringLiteral("Date"), QStringLiteral("Start"), QStringLiteral("Finish")};
        const auto name = [&] { m_field = names[int(kind)] + QString::number(n); };
        FPM::TTime value = 0;
        short index = -1;
        bool found = listed() && (name(), true) && ReadIndicatorFieldDate(m_s.definitions, m_s.definitionsStream, m_s.rows,
                                                        *m_s.outlineCodes, id, m_key, v, value, index, false);
        if (!found)
            if (CVIStream *stream = own(valueId)) {
                name();
                value = ReadFileDate(*stream);
                found = true;
            }
        if (found) {
            if (kind == DateKind::Date)
                m_resource.SetDate(n - 1, value);
            else if (kind == DateKind::Start)
                m_resource.SetStart(n - 1, value);
            else
                m_resource.SetFinish(n - 1, value);
        }
        const auto *list = criteria(id);
        if (!list)
            return;
        const FPM::TTime stored = kind == DateKind::Date    ? m_resource.GetDate(n - 1)
                                  : kind == DateKind::Start ? m_resource.GetStart(n - 1)
                                                            : m_resource.GetFinish(n - 1);
        // An empty Date field is tested as the latest date there is.
        FPM::TTime current = kind == DateKind::Date && stored == 0 ? NoIndicatorDate : stored;
        FPM::TTime second = 0;
        for (const IndicatorCriterion &c : *list) {
            FPM::TTime first = c.operandIsField ? stored : c.date1;
            if (!c.operandIsField) {
                second = c.date2;
                // A unit of -1 compares whole days.
                if (c.marker1 == -1) {
                    first = midnight(first);
                    current = midnight(current);
                }
                if (c.marker2 == -1) {
                    second = midnight(second);
                    current = midnight(current);
                }
            }
            if (TestIndicatorDate(c.testCode, current, first, second, c.text1, QString())) {
                m_resource.GetCustomFieldIndicators()[id] = {c.imageIndex, std::wstring()};
                break;
            }
        }
    }

    void duration(int n, int v, int stored, int unitField) {
        const quint32 id = ResourceFieldPrefix + v;
        const auto name = [&] { m_field = QStringLiteral("Duration%1").arg(n); };
        int unit = int(m_project.GetDefaultDurationUnits()) & 0xFFFF;
        if (CVIStream *stream = own(unitField)) {
            name();
            short stored = 0;
            *stream >> stored;
            unit = stored;
        }
        int amount = 0;
        short index = -1;
        bool found = listed() && (name(), true) && ReadIndicatorFieldInt(m_s.definitions, m_s.definitionsStream, m_s.rows,
                                                       *m_s.outlineCodes, id, m_key, v, amount, index, false);
        if (!found)
            if (CVIStream *stream = own(stored)) {
                name();
                *stream >> amount;
                found = true;
            }
        if (found)
            *m_resource.GetDuration(n - 1) = FPM::CDuration(amount, FPM::CTimeUnit(unit), &m_project);
        const auto *list = criteria(id);
        if (!list)
            return;
        const FPM::CDuration current = *m_resource.GetDuration(n - 1);
        FPM::CDuration second;
        for (const IndicatorCriterion &c : *list) {
            const FPM::CDuration first =
                c.operandIsField ? *m_resource.GetWork()
                                 : FPM::CDuration(int(c.field1), FPM::CTimeUnit(c.marker1), &m_project);
            if (!c.operandIsField)
                second = FPM::CDuration(int(c.field2), FPM::CTimeUnit(c.marker2), &m_project);
            if (TestIndicatorDuration(c.testCode, current, first, second, c.text1, QString())) {
                m_resource.GetCustomFieldIndicators()[id] = {c.imageIndex, std::wstring()};
                break;
            }
        }
    }

private:
    FPM::CProject &m_project;
    FPM::CResource &m_resource;
    int m_key;
    ResourceCustomFieldSources &m_s;
    QString &m_field;
};

}  // namespace

void ReadResourceCustomFields(FPM::CProject &project, FPM::CResource &resource, int key,
                              ResourceCustomFieldSources &sources, QString &field) {
    Reader reader(project, resource, key, sources, field);
    // Format 9 keeps the values under ids of its own; the identifiers are those of format 12.
    const bool nine = sources.version == 9;
    const int s = sources.fieldShift;
    for (int n = 1; n <= 30; ++n)
        reader.text(n, TextIds[n - 1], nine ? 9 + n + s : TextIds[n - 1]);
    for (int n = 1; n <= 10; ++n)
        reader.real(n, CostIds[n - 1], nine ? 124 + n + s : CostIds[n - 1], true);
    for (int n = 1; n <= 10; ++n)
        reader.date(n, DateIds[n - 1], nine ? 102 + n + s : DateIds[n - 1], Reader::DateKind::Date);
    for (int n = 1; n <= 10; ++n)
        reader.duration(n, DurationIds[n - 1], nine ? 79 + n + s : DurationIds[n - 1],
                        nine ? 89 + n + s : DurationUnitIds[n - 1]);
    for (int n = 1; n <= 10; ++n)
        reader.date(n, StartIds[n - 1], nine ? 39 + n + s : StartIds[n - 1], Reader::DateKind::Start);
    for (int n = 1; n <= 10; ++n)
        reader.date(n, FinishIds[n - 1], nine ? 49 + n + s : FinishIds[n - 1], Reader::DateKind::Finish);
    for (int n = 1; n <= 20; ++n)
        reader.real(n, NumberIds[n - 1], nine ? 59 + n + s : NumberIds[n - 1], false);
}
