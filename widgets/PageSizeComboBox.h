#pragma once
// STAND-IN until the common widgets land: the paper-size combo box with the interface the page
// setup dialog uses. Items hold the stored paper codes (0 A4, 2 Letter ...).

#include <QComboBox>
class QPrinterInfo;
#include <QSize>

class CPageSizeComboBox : public QComboBox {
    Q_OBJECT

public:
    explicit CPageSizeComboBox(QWidget *parent = nullptr);
    void fillFromPrinter(const QPrinterInfo &printer);
    void selectPageSize(int paperSize);
    int currentPageSize() const;
    static QSize paperSizeMillimetres(int paperSize, bool portrait);
};
