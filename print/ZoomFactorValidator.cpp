/*
 * Checks the number without its trailing "%" by QDoubleValidator's rules, then puts the sign back
 * and turns over-long unfinished input into Invalid.
 */
#include "print/ZoomFactorValidator.h"

CZoomFactorValidator::CZoomFactorValidator(QObject *parent) : QDoubleValidator(1, 1000, 1, parent) {
    setNotation(QDoubleValidator::StandardNotation);
}

QValidator::State CZoomFactorValidator::validate(QString &input, int &pos) const {
    const bool percent = input.endsWith(QLatin1Char('%'));
    if (percent)
        input.chop(1);
    State state = QDoubleValidator::validate(input, pos);
    if (percent)
        input.append(QLatin1Char('%'));
    // "00000" reads as 0, below the minimum and so Intermediate, but its five characters make it
    // Invalid here; "0000" stays Intermediate.
    if (state == Intermediate) {
        const int point = input.indexOf(locale().decimalPoint());
        const QString integral = point >= 0 ? input.left(point) : (percent ? input.chopped(1) : input);
        if (integral.size() > 4)
            state = Invalid;
    }
    return state;
}
