/*
 * Relays a configuration's change signal to one receiver, but only for chosen names. The Connect
 * functions create a filter as a child of the receiver, its constructor hooks it to the
 * configuration, and connectReceiver hooks the receiver to the filter. A new filter holds no
 * names, so nothing passes until AddProperty is called on the result.
 */
#include "storage/ConfigPropertyFilters.h"

#include "storage/GlobalConfig.h"
#include "storage/IConfig.h"

#include <memory>
#include <stdexcept>

namespace {

// Connects the filter's signal to receiver's slot; the filter goes when that fails.
CConfigPropertyFilter *connectReceiver(std::unique_ptr<CConfigPropertyFilter> filter, QObject *receiver,
                                       const char *slot) {
    if (!QObject::connect(filter.get(), SIGNAL(OnPropertyChanged(const QVariant &, const QString &)), receiver, slot))
        throw std::invalid_argument("Cannot connect a configuration property filter to its receiver.");
    // The filter was built with the receiver as its Qt parent, which now owns it; the unique_ptr
    // only covers the time until the connection holds.
    return filter.release();
}

void requireReceiver(QObject *receiver) {
    if (!receiver)
        throw std::invalid_argument("A configuration property filter needs a receiver.");
}

}  // namespace

CConfigPropertyFilter::CConfigPropertyFilter(QObject *parent) : QObject(parent) {}

void CConfigPropertyFilter::AddProperty(const QString &name) {
    if (!name.isEmpty())
        m_names.insert(name);
}

void CConfigPropertyFilter::_OnPropertyChanged(const QVariant &newValue, const QString &sPropertyName) {
    if (m_names.contains(sPropertyName))
        emit OnPropertyChanged(newValue, sPropertyName);
}

CProjectConfigPropertyFilter::CProjectConfigPropertyFilter(QObject *parent, IConfig *config)
    : CConfigPropertyFilter(parent) {
    // IConfig is no QObject, so the cast goes through IBase to the object behind it at run time. A
    // null config stays null through both casts and skips the connection.
    if (auto *source = dynamic_cast<QObject *>(static_cast<IBase *>(config)))
        connect(source, SIGNAL(OnPropertyChanged(const QVariant &, const QString &)), this,
                SLOT(_OnPropertyChanged(const QVariant &, const QString &)));
}

CGlobalConfigPropertyFilter::CGlobalConfigPropertyFilter(QObject *parent) : CConfigPropertyFilter(parent) {
    connect(&CGlobalConfig::instance(), &CGlobalConfig::OnPropertyChanged, this,
            &CGlobalConfigPropertyFilter::_OnPropertyChanged);
}

CConfigPropertyFilter *ConnectProjectConfigProperties(IConfig *config, QObject *receiver, const char *slot) {
    requireReceiver(receiver);
    return connectReceiver(std::make_unique<CProjectConfigPropertyFilter>(receiver, config), receiver, slot);
}

CConfigPropertyFilter *ConnectGlobalConfigProperties(QObject *receiver, const char *slot) {
    requireReceiver(receiver);
    return connectReceiver(std::make_unique<CGlobalConfigPropertyFilter>(receiver), receiver, slot);
}
