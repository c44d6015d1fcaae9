/*
 * Sorts field identifiers into kinds by comparing them with fixed lists and closed ranges, and
 * adds two small helpers for times and indicator operators. Each test stands alone and keeps no
 * state, so a new field must be entered in every kind it belongs to.
 */
#include "fields/FieldKinds.h"

#include <QCoreApplication>

#include <initializer_list>

namespace {

bool among(e_ColumnType field, std::initializer_list<e_ColumnType> fields) {
    for (e_ColumnType f : fields)
        if (f == field)
            return true;
    return false;
}

bool within(e_ColumnType field, e_ColumnType first, e_ColumnType last) { return field >= first && field <= last; }

}  // namespace

bool isDateField(e_ColumnType field) {
    return among(field, {22, 23, 4099, 4107, 4108, 4135, 4147, 4148}) || within(field, 4126, 4129) ||
           within(field, 0x6000, 0x6004);
}

bool isWorkField(e_ColumnType field) { return among(field, {7, 8, 12, 20, 21, 25, 26, 27, 4111, 4112}); }

bool isDurationField(e_ColumnType field) {
    // Contains all of isWorkField (4111 and 4112 through the range), so code that treats work
    // differently must ask isWorkField first.
    return among(field, {7, 8, 12, 17, 18, 20, 21, 24, 25, 26, 27, 4115, 4116, 4142, 4146}) ||
           within(field, 4109, 4112) || within(field, 4130, 4133) || within(field, 12294, 12296);
}

bool isCostField(e_ColumnType field) {
    return among(field, {4, 5, 6, 9, 10, 11, 4106, 4113, 4114, 4123, 4124, 4125, 8207});
}

bool isBooleanField(e_ColumnType field) { return among(field, {4097, 4101, 4102, 4104, 4105, 4121, 4122, 4134}); }

bool isHyperlinkField(e_ColumnType field) { return among(field, {13, 14, 15, 8198}); }

bool isTextField(e_ColumnType field) {
    return among(field, {3, 4140, 4144, 0x6007, 0x6008}) || within(field, 13, 16) || within(field, 8196, 8203);
}

bool isIntegerField(e_ColumnType field, bool includeCodes) {
    if (among(field, {4100, 8194, 0x6005, 0x6006, 0x7001, 0x7002}) || within(field, 4117, 4120))
        return true;
    return includeCodes && among(field, {19, 4098, 4141, 4145, 8193});
}

bool isObjectNumberField(e_ColumnType field) { return among(field, {1, 4103, 4139, 4143, 12291, 12292}); }

// All four are integer fields as well; 4118 lies between them but is not a percentage.
bool isPercentField(e_ColumnType field) { return among(field, {4117, 4119, 4120, 8194}); }

bool isCenteredField(e_ColumnType field) {
    // The same set as isDurationField, written in hexadecimal: 0x1013 is 4115 and 0x3006 is 12294.
    // A change to one list does not reach the other.
    return among(field, {0x0007, 0x0008, 0x000C, 0x0011, 0x0012, 0x0014, 0x0015, 0x1013, 0x1014, 0x102E, 0x1032}) ||
           within(field, 0x0018, 0x001B) || within(field, 0x100D, 0x1010) || within(field, 0x1022, 0x1025) ||
           within(field, 0x3006, 0x3008);
}

int secondsSinceMidnight(const QTime &time) {
    // 08:30:15 gives 28800 + 1800 + 15 = 30615. The parts of an invalid QTime are -1, which would
    // otherwise add up to -3661; its 0 equals that of midnight.
    return time.isValid() ? time.hour() * 3600 + time.minute() * 60 + time.second() : 0;
}

QString indicatorTestOperatorText(int code) {
    static const char *const texts[] = {
        QT_TRANSLATE_NOOP("", "does not equal"),   QT_TRANSLATE_NOOP("", "equals"),
        QT_TRANSLATE_NOOP("", "is greater than"),  QT_TRANSLATE_NOOP("", "is greater than or equal to"),
        QT_TRANSLATE_NOOP("", "is less than"),     QT_TRANSLATE_NOOP("", "is less than or equal to"),
        QT_TRANSLATE_NOOP("", "contains"),         QT_TRANSLATE_NOOP("", "does not contain")};
    // Keeps the index inside the array: code 1 reads texts[0] and code 8 reads texts[7].
    if (code < 1 || code > 8)
        return {};
    return QCoreApplication::translate("", texts[code - 1]);
}
