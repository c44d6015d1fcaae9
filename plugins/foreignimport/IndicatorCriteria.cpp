#include "plugins/foreignimport/IndicatorCriteria.h"

#include "plugins/foreignimport/CompareNatural.h"
#include "plugins/foreignimport/FieldDescriptors.h"
#include "plugins/foreignimport/FileDates.h"
#include "plugins/foreignimport/IoException.h"
#include "plugins/foreignimport/MemoryStream.h"
#include "plugins/foreignimport/model/Project.h"

#include <algorithm>

namespace {

bool isTestCode(int code) { return code == 0 || (code >= 1000 && code <= 1010); }
bool isTextTest(int code) { return code == 1007 || code == 1009 || code == 1010; }

// Reads one operand; false when the field's type gives no size for it.
bool readOperand(CVIStream &block, int typeCode, int testCode, bool literal, quint32 &field, short &marker,
                 double &number, FPM::TTime &date, QString &text) {
    if (literal && isTextTest(testCode)) {
        block.ReadString(text);
        block >> marker;
        return true;
    }
    switch (typeCode) {
    case 1:
    case 10:
        if (literal)
            block >> number;
        else
            block >> field;
        return true;
    case 3:
        if (literal) {
            short time = 0, days = 0;
            block >> time >> days;
            marker = time;
            date = FileDateValue(time, days);
            if (time == -1 && date == FileDateReference)
                date = NoIndicatorDate;
        } else {
            block >> field;
        }
        return true;
    case 4: {
        int value = 0;
        block >> value;
        number = value;
        field = quint32(value);
        if (literal)
            block >> marker;
        return true;
    }
    case 11:
        if (literal)
            block.ReadString(text);
        else
            block >> field;
        return true;
    default:
        return false;
    }
}

std::vector<IndicatorCriterion> readBlock(CVIStream &block, int typeCode, bool scan) {
    std::vector<IndicatorCriterion> criteria;
    block.Seek(CVIStream::FromBegin, 0);
    int flags = 0;
    block >> flags;
    if (!(flags & 2))
        return criteria;
    int start = 36;
    if (scan) {
        for (int at = 36; at <= block.Size() - 8; at += 2) {
            block.Seek(CVIStream::FromBegin, at);
            int x = 0, y = 0;
            block >> x >> y;
            if (x > 0 && x <= 65 && (y == 0 || (y >= 1000 && y <= 1010))) {
                start = at;
                break;
            }
        }
    }
    block.Seek(CVIStream::FromBegin, start);
    try {
        while (block.Tell() < block.Size()) {
            IndicatorCriterion c;
            block >> c.imageIndex >> c.testCode;
            if (!isTestCode(c.testCode))
                break;
            if (c.testCode != 0) {
                int kind = 0;
                block >> kind;
                c.operandIsField = kind != 1;
                if (kind == 1)
                    block >> c.marker1;
                if (!readOperand(block, typeCode, c.testCode, kind == 1, c.field1, c.marker1, c.number1, c.date1, c.text1))
                    break;
                if (c.testCode == 1000 || c.testCode == 1008) {
                    block >> kind;
                    if (kind == 1)
                        block >> c.marker2;
                    if (!readOperand(block, typeCode, c.testCode, kind == 1, c.field2, c.marker2, c.number2, c.date2, c.text2))
                        break;
                }
            }
            criteria.push_back(std::move(c));
        }
    } catch (const CVIOException &) {
        // A criterion cut by the block's end is not kept.
    }
    return criteria;
}

template <class T, class Less, class Equal>
bool testOrdered(int code, const T &value, const T &a, const T &b, const QString &criterionText,
                 const QString &valueText, Less less, Equal equal) {
    if (isTextTest(code)) {
        const QString wanted = criterionText.toUpper(), have = valueText.toUpper();
        if (code == 1007)
            return have.contains(wanted);
        if (code == 1009)
            return !have.contains(wanted);
        return have == wanted;
    }
    switch (code) {
    case 1000: return !less(value, a) && !less(b, value);
    case 1001: return less(a, value);
    case 1002: return less(value, a);
    case 1003: return !less(value, a);
    case 1004: return !less(a, value);
    case 1005: return equal(value, a);
    case 1006: return !equal(value, a);
    case 1008: return less(value, a) || less(b, value);
    default: return false;
    }
}

}  // namespace

void LoadIndicatorCriteria(IndicatorCriteriaMap &map, CVIStream &property, FPM::CProject &project, bool scan) {
    map.fieldCount = 0;
    map.fields.clear();
    const qint64 size = property.Size();
    if (!property.IsOpen() || size < 8)
        return;
    property.Seek(CVIStream::FromBegin, 4);
    int count = 0;
    property >> count;
    // Only the entries the property holds.
    count = int(std::clamp<qint64>(count, 0, (size - 8) / 8));
    map.fieldCount = count;
    std::vector<std::pair<quint32, int>> entries;
    for (int k = 1; k <= count; ++k) {
        property.Seek(CVIStream::FromBegin, 8 * k);
        unsigned int fieldId = 0;
        int blockAt = 0;
        property >> fieldId >> blockAt;
        entries.emplace_back(fieldId, blockAt);
    }
    for (std::size_t k = 0; k < entries.size(); ++k) {
        const qint64 begin = entries[k].second;
        const qint64 end = std::min<qint64>(k + 1 < entries.size() ? entries[k + 1].second : size, size);
        // A field listed twice keeps its first list and one custom field.
        if (begin < 0 || begin + 4 > end || map.fields.count(entries[k].first))
            continue;
        const CFieldDescriptor *descriptor = GetFieldDescriptor(entries[k].first);
        CVMStream block(&property, int(begin), int(end - begin));
        std::vector<IndicatorCriterion> criteria = readBlock(block, descriptor ? descriptor->code : 0, scan);
        if (criteria.empty())
            continue;
        map.fields[entries[k].first] = std::move(criteria);
        project.GetCustomFields()->Add(new FPM::CCustomField(entries[k].first, std::wstring()));
    }
}

bool TestIndicatorNumber(int code, float value, float operand1, float operand2, const QString &criterionText,
                         const QString &valueText) {
    return testOrdered(code, value, operand1, operand2, criterionText, valueText, std::less<float>(),
                       std::equal_to<float>());
}

bool TestIndicatorDate(int code, FPM::TTime value, FPM::TTime operand1, FPM::TTime operand2,
                       const QString &criterionText, const QString &valueText) {
    return testOrdered(code, value, operand1, operand2, criterionText, valueText, std::less<FPM::TTime>(),
                       std::equal_to<FPM::TTime>());
}

bool TestIndicatorDuration(int code, const FPM::CDuration &value, const FPM::CDuration &operand1,
                           const FPM::CDuration &operand2, const QString &criterionText, const QString &valueText) {
    return testOrdered(
        code, value, operand1, operand2, criterionText, valueText,
        [](const FPM::CDuration &a, const FPM::CDuration &b) { return a < b; },
        [](const FPM::CDuration &a, const FPM::CDuration &b) { return a == b; });
}

bool TestIndicatorText(int code, const QString &value, const QString &operand1, const QString &operand2,
                       const QString &criterionText, const QString &valueText) {
    return testOrdered(
        code, value, operand1, operand2, criterionText, valueText,
        [](const QString &a, const QString &b) { return CompareNatural(a, b) < 0; },
        [](const QString &a, const QString &b) { return CompareNatural(a, b) == 0; });
}
