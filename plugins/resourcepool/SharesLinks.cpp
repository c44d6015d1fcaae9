#include "plugins/resourcepool/SharesLinks.h"

#include "plugins/resourcepool/LinksXml.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QSaveFile>
#include <QUuid>

QString sharedResourcesFolder() {
    return QStringLiteral("%1/%2/%3").arg(QDir::homePath(), QStringLiteral("Kavetra"), QStringLiteral("SharedResources"));
}

QString sharesLinksFile() { return sharedResourcesFolder() + QStringLiteral("/shares.links"); }

QString newPoolFileName() { return QUuid::createUuid().toString(); }

bool isPoolPathInFolder(const QString &path) {
    if (path.isEmpty())
        return false;
    const QString folder = QDir::cleanPath(sharedResourcesFolder());
    const QString clean = QDir::cleanPath(QDir::fromNativeSeparators(path));
    if (!clean.startsWith(folder + QLatin1Char('/')))
        return false;
    const QString name = clean.mid(folder.size() + 1);
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && name != QLatin1String("..") &&
           name != QLatin1String("shares.links");
}

bool CSharesLinks::load() {
    m_links.clear();
    QFile file(sharesLinksFile());
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QMap<QString, QString> read = sharing::readLinksXml(file.readAll());
    for (auto it = read.cbegin(); it != read.cend(); ++it) {
        if (isPoolPathInFolder(it.value()))
            m_links.insert(it.key(), it.value());
    }
    return true;
}

bool CSharesLinks::save() const {
    if (m_links.isEmpty())
        return QFile::remove(sharesLinksFile()) || !QFile::exists(sharesLinksFile());
    QSaveFile file(sharesLinksFile());
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = sharing::writeLinksXml(m_links);
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

bool CSharesLinks::add(const QString &name, const QString &poolPath) {
    if (!isPoolPathInFolder(poolPath))
        return false;
    if (!QDir().mkpath(sharedResourcesFolder()))
        return false;
    QLockFile lock(sharesLinksFile() + QStringLiteral(".lock"));
    if (!lock.lock())
        return false;
    const QMap<QString, QString> before = m_links;
    load();
    m_links.insert(name, poolPath);
    if (!save()) {
        m_links = before;
        return false;
    }
    return true;
}

void CSharesLinks::remove(const QString &name) {
    if (!loadWhenEmpty())
        return;
    const auto found = m_links.find(name);
    if (found == m_links.end())
        return;
    const QString pool = found.value();
    m_links.erase(found);
    for (const QString &other : std::as_const(m_links)) {
        if (other == pool)
            return;
    }
    QFile::remove(pool);
}

bool CSharesLinks::isShared(const QString &name) { return loadWhenEmpty() && m_links.contains(name); }

QString CSharesLinks::poolOf(const QString &name) { return loadWhenEmpty() ? m_links.value(name) : QString(); }

bool CSharesLinks::list(QStringList &names) {
    if (!loadWhenEmpty())
        return false;
    names.append(m_links.keys());
    return !names.isEmpty();
}

bool CSharesLinks::loadWhenEmpty() { return !m_links.isEmpty() || load(); }
