#pragma once
// Property filters: small objects that listen to the document's or the global configuration and
// pass on only the changes of the names they were given.
//
//   CConfigPropertyFilter *filter =
//       ConnectProjectConfigProperties(config, this, SLOT(onSettingChanged(QVariant,QString)));
//   filter->AddProperty("current_project_currency");
//
// A filter is a Qt child of its receiver and dies with it. Names can be added at any time, never
// removed. A document filter never sees "@" names: the document configuration passes them on to
// the global one, which a global filter listens to.

#include <QObject>
#include <QSet>
#include <QString>
#include <QVariant>

class IConfig;

class CConfigPropertyFilter : public QObject {
    Q_OBJECT

public:
    explicit CConfigPropertyFilter(QObject *parent);

    // Adds a name to pass on (exact, case-sensitive); an empty name is ignored.
    void AddProperty(const QString &name);

signals:
    void OnPropertyChanged(const QVariant &newValue, const QString &sPropertyName);

protected slots:
    void _OnPropertyChanged(const QVariant &newValue, const QString &sPropertyName);

private:
    QSet<QString> m_names;  // the names passed on
};

// Listens to a document configuration (the QObject behind config); a null config is never heard.
class CProjectConfigPropertyFilter : public CConfigPropertyFilter {
    Q_OBJECT

public:
    CProjectConfigPropertyFilter(QObject *parent, IConfig *config);
};

// Listens to the process-wide global configuration.
class CGlobalConfigPropertyFilter : public CConfigPropertyFilter {
    Q_OBJECT

public:
    explicit CGlobalConfigPropertyFilter(QObject *parent);
};

// A filter on config, a child of receiver, whose changes reach receiver's slot (given in Qt's
// SLOT() string form). Throws std::invalid_argument when receiver is null or has no such slot.
CConfigPropertyFilter *ConnectProjectConfigProperties(IConfig *config, QObject *receiver, const char *slot);
// The same on the global configuration.
CConfigPropertyFilter *ConnectGlobalConfigProperties(QObject *receiver, const char *slot);
