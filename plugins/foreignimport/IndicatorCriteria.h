#pragma once
// Graphical indicator criteria of custom fields: the ordered list of tests per field that a
// table's property map keeps, and the four tests (number, date, duration, text) a row's value is
// put to. Each criterion is read inside its field's block; one of an operand type the loader
// cannot size ends the field's list.

#include "plugins/foreignimport/InputStream.h"
#include "plugins/foreignimport/model/CivilTime.h"
#include "plugins/foreignimport/model/Duration.h"

#include <QString>

#include <map>
#include <vector>

namespace FPM {
class CProject;
}

struct IndicatorCriterion {
    int imageIndex = 0;
    int testCode = 0;            // 0: applies always; 1000 .. 1010
    bool operandIsField = false;
    quint32 field1 = 0, field2 = 0;
    short marker1 = 0, marker2 = 0;
    double number1 = 0, number2 = 0;
    FPM::TTime date1 = 0, date2 = 0;
    QString text1, text2;
};

struct IndicatorCriteriaMap {
    int fieldCount = 0;
    std::map<quint32, std::vector<IndicatorCriterion>> fields;
};

// The table property with this key holds the criteria.
constexpr quint32 IndicatorCriteriaKey = 0x02401390;
// A stored date with the marker -1 on the reference day stands for no date.
constexpr FPM::TTime NoIndicatorDate = 0x7FFFFFFF;

// Empties the map and reads the property; every field with criteria is entered and gets an
// unnamed custom field in the project. The scan flag looks for the first criterion of a block
// instead of taking it 36 bytes in.
void LoadIndicatorCriteria(IndicatorCriteriaMap &map, CVIStream &property, FPM::CProject &project, bool scan);

bool TestIndicatorNumber(int code, float value, float operand1, float operand2, const QString &criterionText,
                         const QString &valueText);
bool TestIndicatorDate(int code, FPM::TTime value, FPM::TTime operand1, FPM::TTime operand2,
                       const QString &criterionText, const QString &valueText);
bool TestIndicatorDuration(int code, const FPM::CDuration &value, const FPM::CDuration &operand1,
                           const FPM::CDuration &operand2, const QString &criterionText, const QString &valueText);
bool TestIndicatorText(int code, const QString &value, const QString &operand1, const QString &operand2,
                       const QString &criterionText, const QString &valueText);
