#pragma once
// CZoomFactorValidator: the validator of the print preview's zoom box. It accepts a percentage
// from 1 to 1000 with one decimal, with or without a trailing "%"; more than four characters
// before the decimal point cannot be typed at all.

#include <QDoubleValidator>

class CZoomFactorValidator : public QDoubleValidator {
    Q_OBJECT

public:
    explicit CZoomFactorValidator(QObject *parent = nullptr);

    State validate(QString &input, int &pos) const override;
};
