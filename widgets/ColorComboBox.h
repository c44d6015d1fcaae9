#pragma once
// CColorComboBox: the named colours Qt knows, each with a 12 x 12 swatch, then user colours
// ("User color %1") and, once enableMoreItem() was called, a last "More..." entry that opens the
// colour dialog. Every entry but "More..." carries its colour in Qt::UserRole.

#include <QColor>
#include <QComboBox>

class CColorComboBox : public QComboBox {
    Q_OBJECT

public:
    explicit CColorComboBox(QWidget *parent = nullptr);

    // Appends the "More..." entry once.
    void enableMoreItem();
    // Selects the colour's entry, adding a user entry when there is none; the remembered colour
    // becomes the colour. An invalid colour selects nothing and answers false.
    bool setCurrentColor(const QColor &color);
    // Adds a user entry (named "User color %1" when the name is empty) unless the colour has one;
    // an existing entry is selected instead.
    void addUserColor(const QColor &color, const QString &name = QString());
    // Invalid with nothing selected; the remembered colour while "More..." is selected.
    QColor currentColor() const;
    // The entry's colour; invalid for "More..." and for entries without data.
    QColor colorAt(int index) const;
    QSize sizeHint() const override;

    // The swatch of an entry: the colour inside a one-pixel black outline.
    static QIcon colorIcon(const QColor &color);

signals:
    void activated(const QColor &color);
    void highlighted(const QColor &color);

private slots:
    void emitActivatedColor(int index);
    void emitHighlightedColor(int index);

private:
    void fillNamedColors();
    // Adds an entry before "More..." and answers its index; an existing entry of the colour is
    // selected and its index answered; an invalid colour adds nothing (-1).
    int insertColor(const QColor &color, const QString &name);
    int colorEntryCount() const;
    bool isMoreIndex(int index) const;
    QString userColorName(int position) const;

    QColor m_rememberedColor;  // the last colour set or activated
    bool m_hasMoreItem = false;
};
